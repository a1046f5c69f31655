// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vektrano-batch: the calculator without a window, for parameter studies. Reads a tab-separated
// table (a file, or standard input) and writes the results of each row as they are done.
#include "batch/io.h"
#include "batch/options.h"
#include "batch/pipeline.h"
#include "batch/row.h"
#include "batch/table.h"
#include "batch/trajectory.h"
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "runtime/utf.h"
#include "runtime/version.h"
#include "study/optimize.h"
#include "study/solve.h"
#include "study/sweep.h"
#include "study/text.h"
#include "toolkit/separator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kExitReadWrite = 1;
constexpr int kExitUsage = 2;
constexpr int kExitNoAnswer = 3;

// A study that has no answer (no crossing, a failing run at an end of the range): exit 3.
class NoAnswer : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// A header or row that does not fit: exit 2 with the line named.
class MalformedInput : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void Say(const std::string& message) {
    const std::string line = "vektrano-batch: " + message + "\n";
    // Nothing more can be done when standard error fails too.
    [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, line.data(), line.size());
}

int UsageError(const std::string& message) {
    Say(message);
    Say("Try 'vektrano-batch --help' for more information.");
    return kExitUsage;
}

// A failed write, or no memory, on the way: say so and stop at once.
[[noreturn]] void Fatal(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        Say(e.what());
    } catch (...) {
        Say("unknown failure");
    }
    std::_Exit(kExitReadWrite);
}

// An option's text for the study module, which reads it in UTF-16; a study's usage error names
// the option.
std::u16string OptionText(std::string_view option, const std::string& text) {
    std::optional<std::u16string> decoded = FromUtf8(text);
    if (!decoded)
        throw MalformedInput("option '" + std::string(option) + "': not valid UTF-8");
    return std::move(*decoded);
}

template <class Parse>
auto ParseOption(std::string_view option, const std::string& text, Parse parse) {
    try {
        return parse(OptionText(option, text));
    } catch (const StudyUsageError& e) {
        throw MalformedInput("option '" + std::string(option) + "': " + e.what());
    }
}

// A row of the default texts with one field set to the text a study found.
batch::RowInput FoundRow(const Evaluation& found) {
    batch::RowInput row = batch::DefaultRow(1);
    row.texts[found.field] = found.fieldText;
    return row;
}

int Run(const batch::Options& options) {
    batch::Output out(STDOUT_FILENO, "standard output");
    if (options.help || options.version) {
        out.Write(options.help ? batch::kHelpText : VersionText("vektrano-batch"));
        return 0;
    }

    if (options.separator)
        SetDecimalSeparator(*options.separator);
    else
        ReadDecimalSeparator();

    int inputFd = STDIN_FILENO;
    std::string inputName = "standard input";
    if (options.input && *options.input != "-") {
        inputFd = batch::OpenForReading(*options.input);
        inputName = "'" + *options.input + "'";
    }
    const unsigned jobs =
        options.jobs ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
    const Execution execution{jobs, {}};

    // The rows: a sweep's, the one row a search finds, or the table's.
    batch::RowSettings settings;
    settings.closedForm = options.closedForm;
    settings.every = options.every;
    settings.separator = ToUtf8(std::u16string(1, DecimalSeparator()));
    std::optional<SweepPlan> sweep;
    std::optional<batch::RowInput> found;
    if (!options.vary.empty()) {
        std::vector<SweepAxis> axes;
        for (const std::string& vary : options.vary)
            axes.push_back(ParseOption("--vary", vary, ParseSweep));
        sweep = ParseOption("--vary", options.vary.front(),
                            [&](const std::u16string&) { return MakeSweepPlan(std::move(axes)); });
        for (const SweepAxis& axis : sweep->axes)
            settings.inputColumns.push_back(axis.field);
    } else if (options.solve) {
        SolveRequest request;
        request.field = ParseOption("--solve", *options.solve, ParseFieldName);
        request.target = ParseOption("--target", *options.target, ParseTarget);
        request.range = ParseOption("--range", *options.range, ParseRange);
        request.base = DefaultFieldTexts();
        const SolveOutcome outcome = Solve(request, execution);
        if (outcome.kind != SolveOutcome::Kind::Found)
            throw NoAnswer(outcome.message);
        found = FoundRow(outcome.best);
        settings.inputColumns = {request.field};
    } else if (options.maximize || options.minimize) {
        const std::string& label = options.maximize ? *options.maximize : *options.minimize;
        const FieldRange over = ParseOption("--over", *options.over, ParseFieldRange);
        OptimizeRequest request;
        request.field = over.field;
        request.label =
            ParseOption(options.maximize ? "--maximize" : "--minimize", label, ParseLabelName);
        request.goal = options.maximize ? Goal::Maximize : Goal::Minimize;
        request.range = over.range;
        request.base = DefaultFieldTexts();
        const OptimizeOutcome outcome = Optimize(request, execution);
        if (outcome.kind != OptimizeOutcome::Kind::Found)
            throw NoAnswer(outcome.message);
        Say(OptimizeReport(request, outcome));
        found = FoundRow(outcome.refined);
        settings.inputColumns = {request.field};
    }

    std::optional<batch::Output> trajectory;
    if (options.trajectory)
        trajectory.emplace(batch::OpenForWriting(*options.trajectory),
                           "'" + *options.trajectory + "'");
    settings.trajectory = trajectory.has_value();

    batch::LineReader reader(inputFd, inputName);
    std::string line;
    std::optional<batch::Header> header;
    if (!sweep && !found) {
        if (!reader.Next(line))
            throw MalformedInput("the input is empty: it has no header line");
        batch::HeaderResult parsed =
            batch::ParseHeader(batch::WithoutCarriageReturn(batch::WithoutByteOrderMark(line)));
        if (!parsed.header)
            throw MalformedInput("line 1: " + parsed.error);
        header = std::move(parsed.header);
        if (options.inputs)
            settings.inputColumns = header->fields;
    }
    if (!options.inputs && sweep)
        settings.inputColumns.clear();

    if (!options.noHeader) {
        out.Write(batch::OutputHeader(settings));
        if (trajectory)
            trajectory->Write(batch::kTrajectoryHeader);
    }

    long lineNumber = 1;
    std::uint64_t sweepIndex = 0;
    const batch::RowSource source = [&]() -> std::optional<batch::RowInput> {
        if (found)
            return std::exchange(found, std::nullopt);
        if (sweep) {
            if (sweepIndex == sweep->rowCount)
                return std::nullopt;
            const SweepRow swept = RowAt(*sweep, sweepIndex++);
            batch::RowInput input = batch::DefaultRow(static_cast<long>(sweepIndex));
            for (const auto& [field, text] : swept.set)
                input.texts[field] = text;
            return input;
        }
        if (!reader.Next(line))
            return std::nullopt;
        ++lineNumber;
        const batch::RowResult row = batch::SplitRow(batch::WithoutCarriageReturn(line), *header);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (!row.texts)
            throw MalformedInput(where + row.error);
        batch::RowInput input = batch::DefaultRow(lineNumber - 1);
        for (std::size_t i = 0; i < row.texts->size(); ++i) {
            std::optional<std::u16string> text = FromUtf8((*row.texts)[i]);
            if (!text)
                throw MalformedInput(where + "not valid UTF-8");
            input.texts[header->fields[i]] = std::move(*text);
        }
        return input;
    };
    // One job: the trajectory goes straight to its file; more: each row's is held until the
    // rows before it are written.
    const bool direct = jobs == 1;
    const batch::RowComputation compute = [&](const batch::RowInput& row) {
        return batch::RunRow(row, settings,
                             direct && trajectory ? batch::Spool(&*trajectory) : batch::Spool());
    };
    const batch::RowSink sink = [&](batch::RowOutput& row) {
        if (trajectory)
            row.trajectory.WriteTo(*trajectory);
        out.Write(row.line);
    };
    // Only a pipe or a terminal can keep the reader waiting for the next row.
    struct stat status {};
    const bool mayWait = fstat(inputFd, &status) != 0 || !S_ISREG(status.st_mode);
    batch::RunInOrder(source, jobs, compute, sink, Fatal, mayWait && !sweep && !found);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    batch::GuardStandardDescriptors();
    SetFloatingPointEnvironment();
    const batch::ParsedOptions parsed = batch::ParseOptions(argc, argv);
    if (!parsed.error.empty())
        return UsageError(parsed.error);
    try {
        return Run(parsed.options);
    } catch (const MalformedInput& e) {
        Say(e.what());
        return kExitUsage;
    } catch (const NoAnswer& e) {
        Say(e.what());
        return kExitNoAnswer;
    } catch (const std::exception& e) {
        Say(e.what());
        return kExitReadWrite;
    }
}
