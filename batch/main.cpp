// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vektrano-batch: the calculator without a window, for parameter studies. Reads a tab-separated
// table (a file, or standard input) and writes the results of each row as they are done.
#include "batch/options.h"
#include "batch/outfile.h"
#include "batch/row.h"
#include "batch/sampled.h"
#include "batch/trajectory.h"
#include "numtext/numtext.h"
#include "numtext/table_number.h"
#include "platform/cli.h"
#include "platform/separator.h"
#include "runtime/fpenv.h"
#include "runtime/utf.h"
#include "runtime/version.h"
#include "sim/flight.h"
#include "study/executor.h"
#include "study/fit.h"
#include "study/optimize.h"
#include "study/solve.h"
#include "study/summarytable.h"
#include "study/sweep.h"
#include "study/text.h"
#include "study/until.h"
#include "table/io.h"
#include "table/measured.h"
#include "table/reader.h"
#include "table/tables.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kProgram = "vektrano-batch";

// A study that has no answer (no crossing, a failing run at an end of the range): exit 3.
class NoAnswer : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// An option's text that does not fit: exit 2 with the option named.
class MalformedInput : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

void Say(const std::string& message) {
    cli::Say(kProgram, message);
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
    batch::RemovePendingOutput();
    std::_Exit(cli::kExitReadWrite);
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

// Row NUMBER of a study: the default texts with one field set to the text its search found.
batch::RowInput FoundRow(const Evaluation& found, long number) {
    batch::RowInput row = batch::DefaultRow(number);
    row.texts[found.field] = found.fieldText;
    return row;
}

// Where the table comes from: the file named, or standard input.
struct Input {
    int fd = STDIN_FILENO;
    std::string name = "standard input";
};

Input OpenInput(const batch::Options& options) {
    Input input;
    if (options.input && *options.input != "-") {
        input.fd = table::OpenForReading(*options.input);
        input.name = table::QuotedName(*options.input);
    }
    return input;
}

// Only a pipe or a terminal can keep the reader waiting for the next row.
bool MayWait(int fd) {
    struct stat status {};
    return fstat(fd, &status) != 0 || !S_ISREG(status.st_mode);
}

SweepPlan PlanSweep(const batch::Options& options) {
    std::vector<SweepAxis> axes;
    for (const std::string& vary : options.vary)
        axes.push_back(ParseOption("--vary", vary, ParseSweep));
    return ParseOption("--vary", options.vary.front(),
                       [&](const std::u16string&) { return MakeSweepPlan(std::move(axes)); });
}

// --solve: one answer for each crossing, in the order of the range.
std::vector<Evaluation> RunSolve(const batch::Options& options, const Execution& execution) {
    SolveRequest request;
    request.field = ParseOption("--solve", *options.solve, ParseFieldName);
    request.target = ParseOption("--target", *options.target, ParseTarget);
    request.range = ParseOption("--range", options.ranges.front(), ParseRange);
    const DefaultTexts defaults;
    request.base = defaults.Views();
    std::vector<SolveOutcome> found = SolveAll(request, execution);
    if (found.front().kind != SolveOutcome::Kind::Found)
        throw NoAnswer(found.front().message);
    Say(SolveAllReport(request, found));
    std::vector<Evaluation> answers;
    answers.reserve(found.size());
    for (SolveOutcome& outcome : found)
        answers.push_back(std::move(outcome.best));
    return answers;
}

Evaluation RunOptimize(const batch::Options& options, const Execution& execution) {
    const std::string& label = options.maximize ? *options.maximize : *options.minimize;
    const FieldRange over = ParseOption("--over", *options.over, ParseFieldRange);
    OptimizeRequest request;
    request.field = over.field;
    request.label =
        ParseOption(options.maximize ? "--maximize" : "--minimize", label, ParseLabelName);
    request.goal = options.maximize ? Goal::Maximize : Goal::Minimize;
    request.range = over.range;
    const DefaultTexts defaults;
    request.base = defaults.Views();
    OptimizeOutcome outcome = Optimize(request, execution);
    if (outcome.kind != OptimizeOutcome::Kind::Found)
        throw NoAnswer(outcome.message);
    Say(OptimizeReport(request, outcome));
    return std::move(outcome.refined);
}

// A user's text in a message without its quotes, control bytes as escapes.
std::string Visible(std::string_view text) {
    std::string visible;
    AppendVisible(visible, text);
    return visible;
}

std::string Number(double value) {
    return ToUtf8(ShortestText(value));
}

// --fit's reading of the log, from the options.
table::MeasuredOptions LogOptions(const batch::Options& options) {
    table::MeasuredOptions log;
    const batch::LogOptions& given = options.log;
    for (const auto& [name, text] : {std::pair{"time-column", &given.timeColumn},
                                     {"height-column", &given.heightColumn},
                                     {"time-unit", &given.timeUnit},
                                     {"height-unit", &given.heightUnit},
                                     {"rate", &given.rate},
                                     {"time-offset", &options.timeOffset}})
        if (*text)
            if (const std::string error = table::SetMeasuredOption(name, **text, log);
                !error.empty())
                throw MalformedInput(error);
    log.maxPoints = kMaxFitPoints;
    return log;
}

// --fit: the fitted fields' row, and on standard error what was read and how well it fits.
batch::RowInput RunFit(const batch::Options& options, const Execution& execution,
                       batch::RowSettings& settings) {
    FitRequest request;
    for (std::size_t i = 0; i < options.fits.size(); ++i) {
        request.fields.push_back(ParseOption("--fit", options.fits[i], ParseFieldName));
        request.ranges.push_back(ParseOption("--range", options.ranges[i], ParseRange));
    }
    if (request.fields.size() == 2 && request.fields[0] == request.fields[1])
        throw MalformedInput("option '--fit': field " + QuotedText(options.fits[0]) +
                             " fitted twice");
    if (options.log.loss && *options.log.loss != "huber" && *options.log.loss != "linear")
        throw MalformedInput("option '--loss' takes huber or linear");
    const table::MeasuredOptions log = LogOptions(options);
    const int fd = table::OpenForReading(*options.measured);
    table::MeasuredFlight flight;
    try {
        table::LineReader reader(fd, table::QuotedName(*options.measured));
        flight = table::ReadMeasuredFlight(reader, ClimbTime(1), log);
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
    Say("measured flight " + table::QuotedName(*options.measured) + ": " + flight.Description());
    SetMeasuredFlight(request, flight);
    flight = {};
    if (options.log.loss == "linear")
        request.loss = FitLoss::Linear;
    const DefaultTexts defaults;
    request.base = defaults.Views();

    const FitOutcome outcome = Fit(request, execution);
    const std::size_t p = request.fields.size();
    const auto name = [&](std::size_t j) {
        return j < p ? std::string(FieldAt(request.fields[j]).name)
                     : std::string("the time offset");
    };
    switch (outcome.kind) {
    case FitOutcome::Kind::Found:
        break;
    case FitOutcome::Kind::OnEdge:
        if (outcome.edgeField == p)
            throw NoAnswer("the best time offset lies on the end of its window " +
                           Number(request.offset - request.offsetWindow) + ":" +
                           Number(request.offset + request.offsetWindow) +
                           " s: check the log's clock and units, or give --time-offset");
        throw NoAnswer("the best " + name(outcome.edgeField) + " lies on the end of its range " +
                       Visible(options.ranges[outcome.edgeField]) + ": widen the range");
    case FitOutcome::Kind::NotConverged:
        throw NoAnswer("the fit does not converge");
    case FitOutcome::Kind::RunFailed: {
        std::string at;
        for (std::size_t j = 0; j < outcome.failedTexts.size(); ++j)
            at += (j ? ", " : "") + name(j) + "=" + ToUtf8(outcome.failedTexts[j]);
        throw NoAnswer("the run at " + at + " fails inside the range: " + ToUtf8(outcome.error));
    }
    case FitOutcome::Kind::Stopped:
        throw NoAnswer("stopped");
    case FitOutcome::Kind::Insensitive:
        throw NoAnswer("the log does not depend on " + name(outcome.edgeField) +
                       ": the model's heights at its times do not change with it (check the "
                       "log's time unit and --time-offset)");
    case FitOutcome::Kind::TooFewPoints:
        throw MalformedInput(table::Points(request.points.size()) + " in the flight: a fit of " +
                             std::to_string(p + (request.fitOffset ? 1 : 0)) +
                             " values needs more");
    case FitOutcome::Kind::Indistinct:
        throw NoAnswer("the log cannot tell " + name(outcome.edgeField) + " and " +
                       name(outcome.otherField) + " apart: fit one of them");
    }
    batch::RowInput row = batch::DefaultRow(1);
    std::string report = "fit";
    for (std::size_t j = 0; j < p; ++j) {
        row.texts[request.fields[j]] = outcome.texts[j];
        settings.inputColumns.push_back(request.fields[j]);
        report += ' ';
        report += name(j) + "=" + ToUtf8(outcome.texts[j]) + " (95% " + Number(outcome.low[j]) +
                  " to " + Number(outcome.high[j]) + ")";
    }
    if (request.fitOffset)
        report += ", time offset " + Number(outcome.offset) + " s (95% " +
                  Number(outcome.offsetLow) + " to " + Number(outcome.offsetHigh) + ")";
    report += ", residual RMS " + Number(outcome.rms) + " m, max " + Number(outcome.maxAbs) +
              " m, " + table::Points(outcome.used);
    if (request.loss == FitLoss::Huber)
        report += ", " + std::to_string(outcome.downWeighted) + " down-weighted (Huber, scale " +
                  Number(outcome.scale) + " m)";
    else
        report += " (least squares)";
    Say(report);
    return row;
}

// A spread study's plan: its spreads, seed, number of samples and the range of them to run.
struct SpreadStudy {
    SpreadPlan plan;
    std::uint64_t seed = batch::kDefaultSeed;
    std::uint64_t samples = batch::kDefaultSamples;
    batch::SampleRange range;
};

SpreadStudy PlanSpreads(const batch::Options& options) {
    SpreadStudy study;
    std::vector<Spread> spreads;
    for (const std::string& spread : options.spread)
        spreads.push_back(ParseOption("--spread", spread, ParseSpread));
    study.plan = ParseOption("--spread", options.spread.front(),
                             [&](const std::u16string&) { return MakeSpreadPlan(spreads); });
    if (options.samples)
        study.samples = ParseOption("--samples", *options.samples, ParseSampleCount);
    if (options.seed)
        study.seed = ParseOption("--seed", *options.seed, ParseSeed);
    study.range = {0, study.samples};
    if (options.sampleRange)
        study.range = ParseOption("--sample-range", *options.sampleRange, [&](const auto& text) {
            return batch::ParseSampleRange(text, study.samples);
        });
    return study;
}

// The rows of a study instead of a table's: a sweep's, a spread's samples, or the rows a search
// found.
struct StudyRows {
    std::optional<SweepPlan> sweep;
    std::optional<batch::SampleRows> samples;
    std::vector<batch::RowInput> found;
    std::uint64_t next = 0;

    std::optional<batch::RowInput> Next() {
        if (!found.empty())
            return next < found.size() ? std::optional(std::move(found[next++])) : std::nullopt;
        if (samples)
            return samples->Next();
        if (!sweep || next == sweep->rowCount)
            return std::nullopt;
        const SweepRow swept = RowAt(*sweep, next++);
        batch::RowInput input = batch::DefaultRow(static_cast<long>(next));
        for (const auto& [field, text] : swept.set)
            input.texts[field] = text;
        return input;
    }
};

// Runs the search of a study now; the input columns are the fields the study sets.
StudyRows PlanStudy(const batch::Options& options, const Execution& execution,
                    batch::RowSettings& settings) {
    using batch::Mode;
    StudyRows rows;
    switch (options.mode) {
    case Mode::Sweep:
        rows.sweep = PlanSweep(options);
        for (const SweepAxis& axis : rows.sweep->axes) {
            if (options.inputs)
                settings.inputColumns.push_back(axis.field);
            if (IsAngledField(axis.field))
                settings.columns.Set(table::ResultGroup::Angled);
        }
        break;
    case Mode::Spread: {
        SpreadStudy spread = PlanSpreads(options);
        for (const Spread& s : spread.plan.spreads) {
            if (options.inputs)
                settings.inputColumns.push_back(s.field);
            if (IsAngledField(s.field))
                settings.columns.Set(table::ResultGroup::Angled);
        }
        rows.samples.emplace(std::move(spread.plan), spread.seed, spread.range);
        break;
    }
    case Mode::Fit:
        rows.found.push_back(RunFit(options, execution, settings));
        settings.columns.Set(table::ResultGroup::Angled, NamesAngledField(settings.inputColumns));
        break;
    case Mode::Solve:
    case Mode::Optimize: {
        const std::vector<Evaluation> found = options.mode == Mode::Solve
                                                  ? RunSolve(options, execution)
                                                  : std::vector{RunOptimize(options, execution)};
        for (const Evaluation& at : found)
            rows.found.push_back(FoundRow(at, static_cast<long>(rows.found.size() + 1)));
        settings.inputColumns = {found.front().field};
        settings.columns.Set(table::ResultGroup::Angled, IsAngledField(found.front().field));
        break;
    }
    case Mode::Table:
    case Mode::Sensitivity:
    case Mode::Summarize:
        break; // no rows of a study
    }
    return rows;
}

// The table's rows after its header, each with the default texts where the header names no field.
class TableRows {
  public:
    TableRows(const Input& input) : reader_(input.fd, input.name) {}

    // The header, checked; nothing may be written before it is.
    const table::Header& ReadHeader() {
        if (!reader_.Next())
            throw table::EmptyInput();
        header_ = table::ParseInputHeader(reader_.line());
        return header_;
    }

    std::optional<batch::RowInput> Next() {
        if (!reader_.Next())
            return std::nullopt;
        table::SplitRow(reader_.line(), reader_.number(), header_, texts_);
        batch::RowInput input = batch::DefaultRow(static_cast<long>(reader_.number() - 1));
        for (std::size_t i = 0; i < texts_.size(); ++i)
            input.texts[header_.fields[i]] = *FromUtf8(texts_[i]); // the reader checked UTF-8
        return input;
    }

  private:
    table::LineReader reader_;
    table::Header header_;
    std::vector<std::string_view> texts_;
};

// --summarize FILE: the summary of a results table, as --summary writes it.
int Summarize(const batch::Options& options) {
    Input input;
    if (*options.summarize != "-") {
        input.fd = table::OpenForReading(*options.summarize);
        input.name = table::QuotedName(*options.summarize);
    }
    table::LineReader reader(input.fd, input.name);
    const std::string summary = SummarizeTable(reader, DecimalSeparator(), !options.noHeader);
    table::Output(STDOUT_FILENO, "standard output").Write(summary);
    return cli::kExitSuccess;
}

// --sensitivity: the Saltelli design of --samples rows through the executor.
int Sensitivity(const batch::Options& options, const Execution& execution) {
    const SpreadStudy study = PlanSpreads(options);
    if (options.samples)
        ParseOption("--samples", *options.samples, [&](const std::u16string&) {
            CheckSensitivitySize(study.samples, study.plan.spreads.size());
            return 0;
        });
    const batch::SensitivityResult result = batch::SensitivityTable(
        study.plan, study.samples, study.seed, execution, DecimalSeparator(), !options.noHeader);
    if (result.failedRuns > 0)
        Say(std::to_string(result.failedRuns) + " of " + std::to_string(result.runs) +
            " runs failed, their rows left out; the first: " + ToUtf8(result.firstError));
    if (!result.anyIndex)
        throw NoAnswer(result.failedRuns == result.runs
                           ? "no sensitivity index: every run failed"
                           : "no sensitivity index: no label varies over the rows left");
    table::Output(STDOUT_FILENO, "standard output").Write(result.table);
    return cli::kExitSuccess;
}

// --until: the samples in blocks, each run to its end before the rule is checked, so the rows
// drawn are the same first samples for every number of jobs. The rule's label is summarised from
// the rows' texts, as --summary does.
template <class Compute, class Sink>
void RunUntil(const batch::Options& options, const UntilRule& rule, const StudyRows& study,
              const batch::RowSettings& settings, const Execution& execution, Compute& compute,
              Sink& sink) {
    const SpreadStudy spread = PlanSpreads(options);
    const std::size_t column = settings.inputColumns.size() + Index(rule.label);
    const char16_t separator = DecimalSeparator();
    std::vector<double> values;
    std::uint64_t failed = 0;
    std::vector<std::string_view> texts;
    const auto watch = [&](batch::RowOutput& row) {
        table::SplitFields(std::string_view(row.line).substr(0, row.line.size() - 1), texts);
        const std::optional<double> value =
            texts.back().empty() ? ParseTableNumber(texts[column], separator) : std::nullopt;
        if (value && std::isfinite(*value))
            values.push_back(*value);
        else
            ++failed;
        sink(row);
    };
    std::uint64_t drawn = 0;
    bool met = false;
    Summary summary;
    while (!met && drawn < spread.samples) {
        const std::uint64_t next = UntilNextCheck(drawn, spread.samples);
        batch::SampleRows block(study.samples->Plan(), spread.seed, {drawn, next - drawn});
        RunInOrder([&] { return block.Next(); }, execution, compute, watch,
                   SourceTraits{false, nullptr});
        drawn = next;
        summary = ::Summarize(values, failed);
        met = UntilMet(rule, summary);
    }
    const UntilInterval interval = RuleInterval(rule, summary);
    std::string report = "until " + *options.until + ": ";
    report += met ? "met" : "not met";
    report += " after " + std::to_string(drawn) + " samples, 95% ";
    if (std::isnan(interval.low)) {
        report += "interval not yet there";
    } else {
        report += FormatTableNumber(interval.low, separator) + " to " +
                  FormatTableNumber(interval.high, separator);
    }
    Say(report);
}

int Run(const batch::Options& options) {
    if (options.help || options.version)
        return cli::WriteInformation(kProgram,
                                     options.help ? batch::kHelpText : VersionText(kProgram));
    if (options.separator)
        SetDecimalSeparator(*options.separator);
    else
        ReadDecimalSeparator();

    using batch::Mode;
    if (options.mode == Mode::Summarize)
        return Summarize(options);
    // Only a table's rows come from the input: a study never reads it.
    const bool fromTable = options.mode == Mode::Table;
    const Input input = fromTable ? OpenInput(options) : Input{};
    if (options.trajectory) {
        const std::string problem = batch::SameFileProblem(
            *options.trajectory, fromTable ? input.fd : -1, options.measured);
        if (!problem.empty())
            throw MalformedInput(problem);
    }
    const unsigned jobs =
        options.jobs ? options.jobs : std::max(1U, std::thread::hardware_concurrency());
    const Execution execution{jobs, {}};

    batch::RowSettings settings;
    settings.columns = options.columns;
    settings.every = options.every;
    settings.separator = ToUtf8(std::u16string(1, DecimalSeparator()));
    if (options.mode == Mode::Spread || options.mode == Mode::Sensitivity)
        Say("seed " + std::to_string(PlanSpreads(options).seed));
    if (options.mode == Mode::Sensitivity)
        return Sensitivity(options, execution);
    std::optional<StudyRows> study;
    std::optional<TableRows> tableRows;
    if (fromTable) {
        const table::Header& header = tableRows.emplace(input).ReadHeader();
        if (options.inputs)
            settings.inputColumns = header.fields;
        settings.columns.Set(table::ResultGroup::Angled, NamesAngledField(header.fields));
    } else {
        study = PlanStudy(options, execution, settings);
    }
    std::optional<UntilRule> until;
    if (options.until)
        until = ParseOption("--until", *options.until, ParseUntil);

    // Opened once the input is known to be a table, so a bad one leaves the file as it was; it
    // takes its name only once every row is written.
    std::optional<batch::OutputFile> trajectoryFile;
    table::Output* trajectory = nullptr;
    if (options.trajectory) {
        batch::RemovePendingOutputOnSignals();
        trajectory = &trajectoryFile.emplace(*options.trajectory).Out();
    }
    settings.trajectory = trajectory != nullptr;

    table::Output out(STDOUT_FILENO, "standard output");
    if (!options.noHeader && !options.summary) {
        out.Write(batch::OutputHeader(settings));
        if (trajectory)
            trajectory->Write(table::TrajectoryHeader(
                settings.inputColumns, settings.columns.Has(table::ResultGroup::Angled)));
    }

    // One job: the trajectory goes straight to its file; more: each row's is held until the
    // rows before it are written, all of them within one memory budget.
    const bool direct = jobs == 1;
    batch::SpoolStore store;
    const auto compute = [&](const batch::RowInput& row) {
        return batch::RunRow(
            row, settings, direct && trajectory ? batch::Spool(trajectory) : batch::Spool(&store));
    };
    // --summary: the rows' label texts summarised as --summarize reads them from a table.
    std::optional<LabelSummaries> summaries;
    std::vector<std::string_view> texts;
    long long summaryLine = 1; // the rows' lines in the table --summarize would read
    if (options.summary) {
        const std::string header = batch::OutputHeader(settings);
        summaries.emplace(table::ParseResultsHeader(std::string_view(header).substr(
                              0, header.size() - 1)), // without its line feed
                          DecimalSeparator(),
                          study && study->samples ? study->samples->Count() : 0);
    }
    const auto sink = [&](batch::RowOutput& row) {
        if (trajectory)
            row.trajectory.WriteTo(*trajectory);
        if (summaries) {
            table::SplitFields(std::string_view(row.line).substr(0, row.line.size() - 1), texts);
            summaries->Add(texts, ++summaryLine);
        } else {
            out.Write(row.line);
        }
    };
    if (until) {
        RunUntil(options, *until, *study, settings, execution, compute, sink);
    } else {
        const auto source = [&]() { return fromTable ? tableRows->Next() : study->Next(); };
        const bool mayWait = fromTable && MayWait(input.fd);
        if (mayWait || trajectory) {
            RunInOrder(source, execution, compute, sink, SourceTraits{mayWait, Fatal});
        } else {
            // Rows that need not be handed on the moment they arrive go a few at a time, so that
            // their flights can be stepped two in one loop.
            auto chunks = Chunked(source, batch::kRowsPerChunk);
            RunInOrder(
                chunks, execution,
                [&](const std::vector<batch::RowInput>& rows) {
                    return batch::RunRows(rows, settings);
                },
                [&](std::vector<batch::RowOutput>& rows) {
                    for (batch::RowOutput& row : rows)
                        sink(row);
                },
                SourceTraits{false, Fatal});
        }
    }
    if (trajectoryFile)
        trajectoryFile->Commit();
    if (summaries)
        out.Write(summaries->Finish(!options.noHeader));
    return cli::kExitSuccess;
}

} // namespace

int main(int argc, char** argv) {
    cli::GuardStandardDescriptors();
    cli::UseEnglishSystemReasons();
    SetFloatingPointEnvironment();
    const batch::ParsedOptions parsed = batch::ParseOptions(argc, argv);
    if (!parsed.error.empty())
        return cli::UsageError(kProgram, parsed.error);
    try {
        return Run(parsed.options);
    } catch (const MalformedInput& e) {
        Say(e.what());
        return cli::kExitUsage;
    } catch (const table::FormatError& e) {
        Say(e.what());
        return cli::kExitUsage;
    } catch (const NoAnswer& e) {
        Say(e.what());
        return cli::kExitNoAnswer;
    } catch (const std::exception& e) {
        Say(e.what());
        return cli::kExitReadWrite;
    }
}
