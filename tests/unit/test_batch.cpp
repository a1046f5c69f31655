// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch tool's parts without the program: the trajectory of a row, and rows through the
// ordered executor on several threads.
#include "batch/options.h"
#include "batch/row.h"
#include "batch/spool.h"
#include "batch/trajectory.h"
#include "numtext/numtext.h"
#include "runtime/utf.h"
#include "sim/start.h"
#include "study/executor.h"
#include "study/spread.h"
#include "study/text.h"
#include "table/io.h"
#include "table/tables.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// A row's trajectory as the tool writes it, read back into numbers.
struct Line {
    long row;
    std::string phase;
    long step;
    double time, height, speed;
    // One line's seven tab-separated cells in order; hasAcceleration is only whether the seventh
    // cell has any text, and the launch line's is empty.
    bool hasAcceleration;
};

// Reads a comma-typed cell by turning every comma into a point, since from_chars reads only the
// point; a text not consumed to its end fails the test and shows the text, and a text that does
// not parse gives 0.
double Number(std::string text) {
    for (char& c : text)
        if (c == ',')
            c = '.';
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(ec == std::errc() && end == text.data() + text.size()) << text;
    return value;
}

class Trajectory : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(u','); }
    // Puts back the point, not whatever separator was in use before the test.
    void TearDown() override { SetDecimalSeparator(u'.'); }

    // The trajectory and output line of one row with `changes` typed in.
    std::vector<Line> Record(std::initializer_list<std::pair<int, std::u16string>> changes,
                             std::int64_t every = 1, std::string* outputLine = nullptr) {
        // The argument 3 is the row's number, which comes back in every line's first cell; the
        // changes are numbered from 1 like the fields, hence number - 1.
        batch::RowInput row = batch::DefaultRow(3);
        for (const auto& [number, text] : changes)
            row.texts[static_cast<std::size_t>(number - 1)] = text;
        batch::RowSettings settings;
        settings.trajectory = true;
        settings.every = every;
        settings.separator = ",";
        batch::RowOutput output = batch::RunRow(row, settings);
        if (outputLine)
            *outputLine = output.line;

        // The trajectory is written through the tool's own output path into a temporary file and
        // read back, so the test sees the bytes a user would get.
        std::FILE* file = std::tmpfile();
        table::Output out(fileno(file), "a temporary file");
        output.trajectory.WriteTo(out);
        std::rewind(file);
        std::vector<Line> lines;
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, file)) {
            std::vector<std::string> cells(1);
            for (const char* p = buffer; *p && *p != '\n'; ++p) {
                if (*p == '\t')
                    cells.emplace_back();
                else
                    cells.back() += *p;
            }
            EXPECT_EQ(cells.size(), 7U) << buffer;
            // Stops at a line of the wrong width so that stol and Number are never given cells
            // that are not there.
            if (cells.size() != 7)
                break;
            lines.push_back({std::stol(cells[0]), cells[1], std::stol(cells[2]), Number(cells[3]),
                             Number(cells[4]), Number(cells[5]), !cells[6].empty()});
        }
        std::fclose(file);
        return lines;
    }
};

long Count(const std::vector<Line>& lines, const char* phase) {
    long n = 0;
    // Each matching line adds 1, as the comparison converts to 0 or 1.
    for (const Line& line : lines)
        n += line.phase == phase;
    return n;
}

TEST_F(Trajectory, OfTheDefaultRowEndsExactlyOnTheLabelValues) {
    const std::vector<Line> lines = Record({});
    // The ascent's 5301 lines are the launch line at step 0 plus steps 1 to 5300; the descent
    // numbers its steps from 1 again.
    ASSERT_EQ(Count(lines, "ascent"), 5301);
    ASSERT_EQ(Count(lines, "descent"), 7983);

    const Line& launch = lines.front();
    EXPECT_EQ(launch.row, 3);
    EXPECT_EQ(launch.step, 0);
    EXPECT_EQ(launch.time, 0.001); // the model's clock starts at 1 ms
    EXPECT_EQ(launch.height, 2.0);
    EXPECT_FALSE(launch.hasAcceleration);
    EXPECT_TRUE(lines[1].hasAcceleration);

    std::vector<double> values;
    RunStart(DefaultFieldTexts(),
             [&](ResultLabel, double value, std::u16string_view) { values.push_back(value); });
    // Index 0 is the launch, so index 5300 is ascent step 5300, the last ascent line; its height
    // and time must equal the run's result values exactly, not merely be close.
    const Line& top = lines[5300];
    EXPECT_EQ(top.phase, "ascent");
    EXPECT_EQ(top.step, 5300);
    EXPECT_EQ(top.height, values[Index(ResultLabel::Label14)]);
    EXPECT_EQ(top.time, values[Index(ResultLabel::Label20)]);
    EXPECT_EQ(lines[5301].phase, "descent");
    EXPECT_EQ(lines[5301].step, 1);
    const Line& impact = lines.back();
    EXPECT_EQ(impact.step, 7983);
    EXPECT_EQ(impact.time, values[Index(ResultLabel::Label22)]);
    EXPECT_EQ(-impact.speed, values[Index(ResultLabel::Label24)]);
}

TEST_F(Trajectory, EveryNthStepKeepsEachPhasesFirstAndLastLine) {
    std::vector<long> steps;
    for (const Line& line : Record({}, 1000))
        steps.push_back(line.phase == "ascent" ? line.step : -line.step);
    // Kept are step 0, each multiple of 1000, each phase's first and last step (5300 and 7983),
    // and descent step 1.
    const std::vector<long> want{0,     1000,  2000,  3000,  4000,  5000,  5300,  -1,
                                 -1000, -2000, -3000, -4000, -5000, -6000, -7000, -7983};
    EXPECT_EQ(steps, want);
}

TEST_F(Trajectory, OfAFailingRowEndsAtItsLastCompleteStep) {
    // Cw 1000 turns the speed over in the first step; the descent overflows at its 26th.
    std::string output;
    const std::vector<Line> lines = Record({{7, u"1000"}}, 1, &output);
    EXPECT_NE(output.find("Floating point overflow."), std::string::npos);
    // Two ascent lines: the launch and step 1, as the speed turns over in the first step.
    ASSERT_EQ(Count(lines, "ascent"), 2);
    ASSERT_GT(Count(lines, "descent"), 0);
    // The same launch as the default fields with Cw 1000, flown directly, so the observer records
    // the last step completed before EOverflow; the row's trajectory must end on that very step.
    Flight flight(ComputeLaunch({10, 2, 50, 5, 50, 1.4, 9.80665}), {1.18, 1000, 4.4});
    flight.Ascend();
    struct LastStep {
        std::int64_t last = 0;
        void OnLaunch(const FlightState&) {}
        void OnStep(FlightPhase, std::int64_t step, const FlightState&, double) { last = step; }
    } observer;
    EXPECT_THROW(flight.Descend(observer), EOverflow);
    EXPECT_EQ(lines.back().step, observer.last);
    // With --every the held-back last step is written too.
    EXPECT_EQ(Record({{7, u"1000"}}, 1000).back().step, observer.last);
    // A run that fails before the flight has no lines.
    EXPECT_TRUE(Record({{4, u"abc"}}).empty());
}

// Everything a spool held, written out.
std::string Written(batch::Spool& spool) {
    // Copies everything the spool writes, byte by byte, through a temporary file.
    std::FILE* file = std::tmpfile();
    table::Output out(fileno(file), "a temporary file");
    spool.WriteTo(out);
    std::string bytes;
    std::rewind(file);
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes += char(c);
    std::fclose(file);
    return bytes;
}

// With input columns, every line ends in the row's texts of them as typed, so the trajectory
// alone says which inputs drew each curve; the results line still starts with them.
TEST_F(Trajectory, EveryLineEndsInTheRowsInputTexts) {
    batch::RowInput row = batch::DefaultRow(2);
    row.texts[3] = u"8,50";
    batch::RowSettings settings;
    settings.trajectory = true;
    settings.every = 1000;
    settings.separator = ",";
    // Columns are counted from 0 here, so 3 is the field just typed as 8,50 and 4 the next one,
    // which keeps its default text.
    settings.inputColumns = {3, 4};
    batch::RowOutput output = batch::RunRow(row, settings);
    EXPECT_EQ(output.line.rfind("8,50\t" + ToUtf8(kFields[4].defaultText) + "\t", 0), 0U);
    const std::string lines = Written(output.trajectory);
    const std::string tail = "\t8,50\t" + ToUtf8(kFields[4].defaultText) + "\n";
    std::istringstream in(lines);
    int count = 0;
    for (std::string line; std::getline(in, line); ++count) {
        EXPECT_TRUE(std::string_view(line + "\n").ends_with(tail)) << line;
        // Seven trajectory cells and two input cells make nine cells, that is eight tabs.
        EXPECT_EQ(std::count(line.begin(), line.end(), '\t'), 8) << line;
    }
    EXPECT_GT(count, 10);
}

// A text of n bytes that tells its pieces apart.
std::string Pattern(std::size_t n, char seed) {
    std::string text(n, '\0');
    for (std::size_t i = 0; i < n; ++i)
        text[i] = char(seed + i * 7 % 61);
    return text;
}

TEST(Spool, ManyHeldTrajectoriesShareOneBudgetAndSpillPastIt) {
    constexpr std::size_t kChunk = batch::kSpoolChunk;
    // A budget of four chunks, past which the store spills into files in /tmp.
    batch::SpoolStore store(4 * kChunk, "/tmp");
    // Lengths below, at and above a chunk, in odd pieces as a recorder appends lines.
    const std::vector<std::size_t> lengths{10, kChunk, 3 * kChunk + 17, 9 * kChunk - 1, 1, 0};
    std::vector<batch::Spool> spools;
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        texts.push_back(Pattern(lengths[i], char('a' + i)));
        batch::Spool& spool = spools.emplace_back(&store);
        // Pieces of at most 1000 bytes; the text of length 0 appends nothing at all.
        for (std::size_t at = 0; at < texts[i].size(); at += 1000)
            spool.Append(std::string_view(texts[i]).substr(at, 1000));
        spool.Close();
        // Closed spools are within the budget; only the one being written may hold more.
        EXPECT_LE(store.Held(), 4 * kChunk) << i;
    }
    // The 9-chunk text alone is larger than the whole budget, so some of it must have gone past
    // it.
    EXPECT_GT(store.Slots(), 0U);
    // Written in another order than held: each gets its own bytes back, and the slots it frees
    // are reused.
    for (std::size_t i : {3, 0, 5, 2, 4, 1})
        EXPECT_EQ(Written(spools[i]), texts[i]) << i;
    // Writing a spool out releases everything it held in the store.
    EXPECT_EQ(store.Held(), 0U);
    const std::size_t slots = store.Slots();
    batch::Spool again(&store);
    again.Append(Pattern(9 * kChunk, 'z'));
    again.Close();
    // A second 9-chunk spool needs no slots beyond those the earlier ones freed.
    EXPECT_EQ(store.Slots(), slots);
    EXPECT_EQ(Written(again), Pattern(9 * kChunk, 'z'));
}

TEST(Spool, AFailureToSpillEndsTheRunAndIsTheToolsNotTheRows) {
    SetDecimalSeparator(u',');
    // A budget of one chunk and a spill directory that cannot exist, so a spill of the default
    // row's trajectory has nowhere to go.
    batch::SpoolStore store(batch::kSpoolChunk, "/nonexistent-directory");
    batch::RowSettings settings;
    settings.trajectory = true;
    settings.separator = ",";
    try {
        batch::RunRow(batch::DefaultRow(1), settings, batch::Spool(&store));
        ADD_FAILURE() << "the row ran as if its trajectory were held";
    } catch (const table::IoError& e) {
        // RunRow must throw table::IoError rather than put the failure in the row's line, and the
        // message names the directory and the system's error text.
        EXPECT_STREQ(e.what(), "cannot open a temporary file in '/nonexistent-directory': No such "
                               "file or directory");
    }
    SetDecimalSeparator(u'.');
}

TEST(Spool, TemporaryFilesAreUnnamedAndPrivate) {
    char directory[] = "/tmp/spool-test-XXXXXX";
    ASSERT_NE(mkdtemp(directory), nullptr);
    // mkdtemp makes a fresh directory, so nothing else is in it.
    const int fd = batch::OpenTemporaryFile(directory);
    struct stat status {};
    ASSERT_EQ(fstat(fd, &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    EXPECT_EQ(status.st_nlink, 0U); // no name left in the directory
    close(fd);
    // rmdir succeeds only on an empty directory, showing that the temporary file left nothing
    // behind.
    EXPECT_EQ(rmdir(directory), 0);
}

TEST(Executor, HandsRowsOnInInputOrderWhateverTheirCost) {
    SetDecimalSeparator(u',');
    // failAt 0 never throws, as next is at least 1 once it has been incremented; the source stops
    // after 24 rows numbered 1 to 24.
    const auto run = [](unsigned jobs, long failAt, std::string* failure, bool mayWait = true) {
        long next = 0;
        std::string out;
        const auto source = [&]() -> std::optional<batch::RowInput> {
            if (next == 24)
                return std::nullopt;
            if (++next == failAt)
                throw std::runtime_error("line " + std::to_string(next));
            batch::RowInput row = batch::DefaultRow(next);
            // Rows of very different lengths: tube length 0 is one step, pressures vary.
            row.texts[next % 3 == 0 ? 1 : 3] =
                next % 3 == 0 ? u"0" : std::u16string(u"1") + char16_t(u'0' + next % 10);
            return row;
        };
        batch::RowSettings settings;
        settings.inputColumns = {1, 3};
        try {
            RunInOrder(
                source, Execution{jobs},
                [&](const batch::RowInput& row) { return batch::RunRow(row, settings); },
                [&](batch::RowOutput& row) { out += row.line; },
                SourceTraits{mayWait, [](const std::exception_ptr&) { std::abort(); }});
        } catch (const std::runtime_error& e) {
            *failure = e.what();
        }
        return out;
    };
    std::string failure;
    // One job is the reference; with more threads, or with the source read ahead, the output must
    // be identical byte for byte.
    const std::string one = run(1, 0, &failure);
    EXPECT_EQ(std::count(one.begin(), one.end(), '\n'), 24);
    EXPECT_EQ(run(2, 0, &failure), one);
    EXPECT_EQ(run(3, 0, &failure), one);
    EXPECT_EQ(run(2, 0, &failure, false), one); // read ahead, as from a regular file
    // A failing source: every row before it is handed on, then its failure leaves.
    const std::string before = run(2, 10, &failure);
    EXPECT_EQ(failure, "line 10");
    // Failing at the second row, read ahead: the first is still handed on.
    failure.clear();
    const std::string first = run(2, 2, &failure, false);
    EXPECT_EQ(failure, "line 2");
    EXPECT_EQ(first, one.substr(0, one.find('\n') + 1));
    // The length of one's first nine lines, found by walking to just past the ninth newline: rows
    // 1 to 9 come before the failing row 10.
    EXPECT_EQ(before, one.substr(0, [&] {
        std::size_t at = 0;
        for (int i = 0; i < 9; ++i)
            at = one.find('\n', at) + 1;
        return at;
    }()));
    SetDecimalSeparator(u'.');
}

} // namespace

namespace {

batch::ParsedOptions Parse(std::vector<std::string> words) {
    // The program name goes in front as argv[0], and argv ends in a null pointer as main receives
    // it; words is taken by value so that data() gives writable char pointers that outlive the
    // call.
    words.insert(words.begin(), "vektrano-batch");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    return batch::ParseOptions(static_cast<int>(words.size()), argv.data());
}

} // namespace

TEST(DefaultRow, TypesTheDefaultValuesWithTheSeparatorInUse) {
    // The slash shows that any separator character is used, not only the two usual ones.
    for (const char16_t separator : {u',', u'.', u'/'}) {
        SeparatorScope scope(separator);
        // Written with commas and then given the separator under test; the line ends in an empty
        // last cell.
        std::string want = "0,00098175\t458,59\t134,71\t211,39\t5,301\t13,28\t39,00\t\n";
        std::replace(want.begin(), want.end(), ',', static_cast<char>(separator));
        EXPECT_EQ(batch::RunRow(batch::DefaultRow(1), batch::RowSettings{}).line, want)
            << static_cast<char>(separator);
        const DefaultTexts defaults(separator);
        // Field 6's default typed with the separator in use.
        EXPECT_EQ(defaults[5], separator == u',' ? u"1,18" : separator == u'.' ? u"1.18" : u"1/18");
        EXPECT_EQ(defaults.Views()[9], DefaultText(kFields[9], separator));
    }
}

TEST(Options, TheModeIsDecidedOnceFromTheOptions) {
    using batch::Mode;
    const struct {
        std::vector<std::string> words;
        Mode mode;
    } cases[] = {
        {{}, Mode::Table},
        {{"table.tsv", "--inputs"}, Mode::Table},
        {{"--vary", "Edit5=10:30:10"}, Mode::Sweep},
        {{"--spread", "Edit7=normal:0,33:0,03", "--summary"}, Mode::Spread},
        {{"--spread", "Edit7=normal:0,33:0,03", "--sensitivity"}, Mode::Sensitivity},
        {{"--solve", "Edit4", "--target", "Label14=250", "--range", "1:50"}, Mode::Solve},
        {{"--maximize", "Label14", "--over", "Edit5=10:300"}, Mode::Optimize},
        {{"--minimize", "Label14", "--over", "Edit5=10:300"}, Mode::Optimize},
        {{"--fit", "Edit7", "--range", "0,2:0,8", "--measured", "log.csv"}, Mode::Fit},
        {{"--summarize", "-"}, Mode::Summarize},
    };
    for (const auto& c : cases) {
        const batch::ParsedOptions parsed = Parse(c.words);
        // An empty error means the words parsed.
        EXPECT_EQ(parsed.error, "");
        EXPECT_EQ(parsed.options.mode, c.mode) << (c.words.empty() ? "" : c.words.front());
    }
}

TEST(Options, AnOptionOfOneValueGivenTwiceIsAUsageErrorAListRepeats) {
    const struct {
        std::vector<std::string> words;
        std::string error;
    } cases[] = {
        {{"--trajectory", "a", "--trajectory", "b"}, "option '--trajectory' given twice"},
        {{"--separator", ".", "--separator=,"}, "option '--separator' given twice"},
        {{"-j2", "--jobs", "3"}, "option '--jobs' given twice"},
        {{"--trajectory", "a", "--every", "2", "--every", "2"}, "option '--every' given twice"},
        {{"--spread", "Edit7=uniform:0:1", "--seed", "1", "--seed", "1"},
         "option '--seed' given twice"},
        {{"--solve", "Edit4", "--solve", "Edit5"}, "option '--solve' given twice"},
        {{"--trajectory", "-"},
         "option '--trajectory': '-' would be standard output, which carries the results (a file "
         "named '-': './-')"},
        {{"--vary", "Edit5=1:2:1", "--vary", "Edit4=1:2:1"}, ""},
        {{"--spread", "Edit5=uniform:0:1", "--spread", "Edit4=uniform:0:1"}, ""},
        {{"--fit", "Edit7", "--range", "0:1", "--fit", "Edit5", "--range", "0:1", "--measured",
          "m"},
         ""},
        {{"--no-header", "--no-header", "--inputs", "--inputs"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Parse(c.words).error, c.error) << c.words.front();
}

// --closed-form's help names the group's columns from the list, wrapped as the rest of the help
// is (no line beyond 80 columns); --closed-form adds them to the header.
TEST(BatchHelp, NamesTheClosedFormColumnsOfTheList) {
    EXPECT_NE(batch::kHelpText.find(
                  "  --closed-form      add the exact solution of the same launch: columns\n"
                  "                     ClosedClimbHeight, ClosedClimbTime, ClosedFlightTime,\n"
                  "                     ClosedImpactSpeed\n\n"),
              std::string::npos);
    std::istringstream lines(batch::kHelpText);
    for (std::string line; std::getline(lines, line);)
        EXPECT_LE(line.size(), 80u) << line;
    const batch::ParsedOptions parsed = Parse({"--closed-form"});
    ASSERT_EQ(parsed.error, "");
    batch::RowSettings settings;
    settings.columns = parsed.options.columns;
    const std::string header = batch::OutputHeader(settings);
    for (const table::ResultColumn& column : table::ColumnsOf(table::ResultGroup::ClosedForm)) {
        EXPECT_NE(batch::kHelpText.find(std::string(column.name)), std::string::npos)
            << column.name;
        // Tabs on both sides mean that no closed-form column may be the header's first or last.
        EXPECT_NE(header.find("\t" + std::string(column.name) + "\t"), std::string::npos)
            << column.name;
    }
}

// Every distribution of the table is in --help, is read back from the form it lists, and makes
// a valid spread of a tolerance around a value; each kind has its one entry.
TEST(BatchHelp, ListsEveryDistributionOfTheTable) {
    // The point separator, so that the numbers ShortestText writes read back the same way in the
    // help's forms.
    SeparatorScope separator(u'.');
    const std::string forms = SpreadForms();
    EXPECT_NE(batch::kHelpText.find("  --spread EditK=" + forms + "\n"), std::string::npos);
    for (const Distribution& distribution : Distributions()) {
        // Looking up a kind must give back this very entry of the table, so each kind has exactly
        // one entry.
        EXPECT_EQ(&DistributionOf(distribution.kind), &distribution);
        // Parameters for a value of 50 with a tolerance of 4; the spread's median must then lie in
        // 50 ± 4.
        const std::array<double, 3> p = distribution.fromTolerance(50, 4);
        EXPECT_TRUE(distribution.fault(p).empty());
        std::u16string text = u"Edit5=" + std::u16string(distribution.name);
        // Only the distribution's own parameters are typed, but the whole array is compared below,
        // so entries past ParameterCount must agree too.
        for (std::size_t k = 0; k < distribution.ParameterCount(); ++k)
            text.append(u":").append(ShortestText(p[k]));
        const Spread spread = ParseSpread(text);
        EXPECT_EQ(spread.kind, distribution.kind);
        EXPECT_EQ(spread.parameters, p);
        const double median = SpreadQuantile(spread, 0.5);
        EXPECT_GE(median, 46);
        EXPECT_LE(median, 54);
        const std::string name(distribution.name.begin(), distribution.name.end());
        EXPECT_NE(forms.find(name + ":"), std::string::npos);
    }
    // The full forms text, with the three distributions in this order.
    EXPECT_EQ(forms, "normal:MEAN:SD | uniform:FROM:TO | triangular:LOW:MODE:HIGH");
}
