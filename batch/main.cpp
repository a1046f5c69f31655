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
#include "toolkit/separator.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kExitReadWrite = 1;
constexpr int kExitUsage = 2;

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
    std::optional<batch::Output> trajectory;
    if (options.trajectory)
        trajectory.emplace(batch::OpenForWriting(*options.trajectory),
                           "'" + *options.trajectory + "'");

    batch::LineReader reader(inputFd, inputName);
    std::string line;
    if (!reader.Next(line))
        throw MalformedInput("the input is empty: it has no header line");
    const batch::HeaderResult header =
        batch::ParseHeader(batch::WithoutCarriageReturn(batch::WithoutByteOrderMark(line)));
    if (!header.header)
        throw MalformedInput("line 1: " + header.error);

    batch::RowSettings settings;
    settings.trajectory = trajectory.has_value();
    settings.every = options.every;
    settings.separator = ToUtf8(std::u16string(1, DecimalSeparator()));
    if (!options.noHeader) {
        out.Write(batch::OutputHeader(settings));
        if (trajectory)
            trajectory->Write(batch::kTrajectoryHeader);
    }

    long lineNumber = 1;
    const batch::RowSource source = [&]() -> std::optional<batch::RowInput> {
        if (!reader.Next(line))
            return std::nullopt;
        ++lineNumber;
        const batch::RowResult row =
            batch::SplitRow(batch::WithoutCarriageReturn(line), *header.header);
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (!row.texts)
            throw MalformedInput(where + row.error);
        batch::RowInput input = batch::DefaultRow(lineNumber - 1);
        for (std::size_t i = 0; i < row.texts->size(); ++i) {
            std::optional<std::u16string> text = FromUtf8((*row.texts)[i]);
            if (!text)
                throw MalformedInput(where + "not valid UTF-8");
            input.texts[header.header->fields[i]] = std::move(*text);
        }
        return input;
    };
    const unsigned jobs =
        options.jobs ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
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
    batch::RunInOrder(source, jobs, compute, sink, Fatal);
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
    } catch (const std::exception& e) {
        Say(e.what());
        return kExitReadWrite;
    }
}
