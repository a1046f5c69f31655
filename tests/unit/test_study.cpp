// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Studies on the Start action: sweep rows, the value that reaches a target, the best value, the
// closed form beside the stepped flight, and the same answers on one thread or two.
#include "numtext/numtext.h"
#include "runtime/exceptions.h"
#include "runtime/failure.h"
#include "runtime/utf.h"
#include "sim/flight.h"
#include "sim/start.h"
#include "study/closedform.h"
#include "study/executor.h"
#include "study/optimize.h"
#include "study/resultline.h"
#include "study/solve.h"
#include "study/sweep.h"
#include "study/text.h"
#include "table/tables.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

std::string Hex(double x) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", x);
    return buf;
}

std::string Utf8(std::u16string_view text) {
    return ToUtf8(text);
}

std::u16string U16(std::string_view bytes) {
    return *FromUtf8(bytes);
}

// Every case names its separator; the process-wide one is put back afterwards.
class Study : public CommaSeparatorTest {};

FieldTexts With(std::size_t field, std::u16string_view text) {
    FieldTexts fields = DefaultFieldTexts();
    fields[field] = text;
    return fields;
}

constexpr std::size_t kPressure = 3, kMass = 4, kDensity = 5, kCw = 6, kDiameter = 7, kKappa = 8,
                      kGravity = 9;

// ---- texts of values ----

TEST_F(Study, ShortestTextInTheSeparator) {
    const struct {
        double value;
        char16_t separator;
        const char* text;
    } cases[] = {
        {0.1, u',', "0,1"},
        {0.1, u'.', "0.1"},
        {16.269645414547995, u',', "16,269645414547995"},
        {1e-05, u',', "1e-05"},
        {-1.5e-07, u',', "-1,5e-07"},
        {1e20, u',', "1e+20"},
        {-0.0, u',', "-0"},
        {300, u',', "300"},
        {5e-324, u',', "5e-324"},
        {1.7976931348623157e308, u',', "1,7976931348623157e+308"},
        // to_chars' shortest "7.1066665664525e-11" rounds to extended and then to the double
        // below this one: the text needs one digit more to read back.
        {0x1.388df3c6bdd2dp-34, u',', "7,106666566452499e-11"},
        // to_chars' shortest is 127.78794859999999; 127,7879486 rounds to the extended value
        // just above the midpoint of two doubles and then to this one.
        {127.78794859999999, u',', "127,7879486"},
    };
    for (const auto& c : cases) {
        SetDecimalSeparator(c.separator);
        const std::u16string text = ShortestText(c.value);
        EXPECT_EQ(Utf8(text), c.text) << Hex(c.value);
        const double read = ReadField(text);
        EXPECT_EQ(read, c.value) << c.text;
        EXPECT_EQ(std::signbit(read), std::signbit(c.value)) << c.text;
    }
}

// The significant digits of a text, without the zeros that lead or end them.
std::size_t SignificantDigits(std::string_view text) {
    std::string digits;
    for (char c : text.substr(0, text.find('e')))
        if (c >= '0' && c <= '9')
            digits += c;
    const std::size_t first = digits.find_first_not_of('0');
    return first == std::string::npos ? 0 : digits.find_last_not_of('0') - first + 1;
}

// Beyond the largest double, a text overflows as it is stored.
bool ReadsBack(const std::u16string& text, double value) {
    try {
        return ReadField(text) == value;
    } catch (const Exception&) {
        RecoverFromFailure(std::current_exception());
        return false;
    }
}

TEST_F(Study, ShortestTextReadsBackForRandomDoubles) {
    std::mt19937_64 random(20260117);
    int longerThanToChars = 0, shorterThanToChars = 0;
    for (int i = 0; i < 100000; ++i) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!std::isfinite(value))
            continue;
        const std::u16string text = ShortestText(value);
        ASSERT_EQ(ReadField(text), value) << Hex(value) << " " << Utf8(text);
        char shortest[64];
        const std::size_t length =
            static_cast<std::size_t>(std::to_chars(shortest, shortest + 64, value).ptr - shortest);
        longerThanToChars += text.size() > length;
        shorterThanToChars += text.size() < length;
        if (i % 10 != 0)
            continue;
        // No text with fewer digits reads back: of those, only the two that enclose the value
        // could, read here from its expansion to 40 digits.
        char expansion[80];
        std::snprintf(expansion, sizeof expansion, "%.40Le",
                      static_cast<long double>(std::fabs(value)));
        const std::string_view digits(expansion);
        const std::string power(digits.substr(digits.find('e')));
        const std::string mantissa =
            std::string(1, expansion[0]) + std::string(digits.substr(2, 39));
        for (std::size_t p = 1; p < SignificantDigits(Utf8(text)); ++p) {
            for (int up = 0; up < 2; ++up) {
                // The first p digits, and the same plus one in the last: 0 .. 10^p.
                std::uint64_t n = std::stoull(mantissa.substr(0, p)) + std::uint64_t(up);
                std::string nearby = value < 0 ? "-" : "";
                nearby.append(std::to_string(n))
                    .append("e")
                    .append(std::to_string(std::stoi(power.substr(1)) - static_cast<int>(p) + 1));
                ASSERT_FALSE(ReadsBack(U16(nearby), value))
                    << Hex(value) << ": " << nearby << " reads back, shorter than " << Utf8(text);
            }
        }
    }
    // About one in ten thousand needs a longer text and one in a few thousand has a shorter one;
    // none would show a missing fallback or a search that stops at to_chars.
    EXPECT_GT(longerThanToChars, 0);
    EXPECT_GT(shorterThanToChars, 0);
}

// ---- sweeps ----

struct SweepCase {
    const char* option;
    char16_t separator;
    std::size_t field;
    std::vector<const char*> texts; // every value's text, in order
};

TEST_F(Study, SweepValues) {
    const SweepCase cases[] = {
        {"Edit5=10:50:10", u',', kMass, {"10", "20", "30", "40", "50"}},
        // FROM + i·STEP at extended precision: each value is the double of its decimal text,
        // where repeated double additions give 0,30000000000000004 and miss 1 by 1e-16.
        {"Edit6=0:1:0,1",
         u',',
         kDensity,
         {"0", "0,1", "0,2", "0,3", "0,4", "0,5", "0,6", "0,7", "0,8", "0,9", "1"}},
        {"Edit6=0.5:1.5:0.5", u'.', kDensity, {"0.5", "1", "1.5"}},
        {"Edit4=5:1:-2", u',', kPressure, {"5", "3", "1"}},
        {"Edit4=7:7:-1", u',', kPressure, {"7"}},
        {"Edit7=0:1:0,3", u',', kCw, {"0", "0,3", "0,6", "0,9"}},
        // TO short of the last value by half a millionth of STEP: included; by two: not.
        {"Edit7=0:0,29999995:0,1", u',', kCw, {"0", "0,1", "0,2", "0,3"}},
        {"Edit7=0:0,2999998:0,1", u',', kCw, {"0", "0,1", "0,2"}},
        {"Edit10=1e-05:3E-5:1e-05", u',', kGravity, {"1e-05", "2e-05", "3e-05"}},
        {"Edit1= 2 :-1:-1,5", u',', 0, {"2", "0,5", "-1"}},
    };
    for (const SweepCase& c : cases) {
        SetDecimalSeparator(c.separator);
        const SweepAxis axis = ParseSweep(U16(c.option));
        EXPECT_EQ(axis.field, c.field) << c.option;
        ASSERT_EQ(axis.count, c.texts.size()) << c.option;
        const SweepPlan plan = MakeSweepPlan({axis});
        for (std::uint64_t i = 0; i < axis.count; ++i) {
            const SweepRow row = RowAt(plan, i);
            EXPECT_EQ(Utf8(row.set.at(0).second), c.texts[i]) << c.option << " row " << i;
            // The text reads back to the row's value, with this separator.
            EXPECT_EQ(ReadField(row.Apply(DefaultFieldTexts())[c.field]), row.values.at(0))
                << c.option << " row " << i;
        }
    }
}

TEST_F(Study, SweepStepsAddUpInDecimal) {
    const struct {
        const char* option;
        char16_t separator;
        std::uint64_t count, row;
        const char* text; // row's text
    } cases[] = {
        // Binary steps end at -5,421010862427522e-20 and 0,8999999999999999.
        {"Edit6=-1:0:0,001", u',', 1001, 1000, "0"},
        {"Edit6=-1:0:0,001", u',', 1001, 999, "-0,001"},
        {"Edit4=600:0:-0,3", u',', 2001, 1997, "0,9"},
        {"Edit4=600:0:-0,3", u',', 2001, 2000, "0"},
        {"Edit7=-1:1:0,001", u',', 2001, 1000, "0"},
        {"Edit7=-1:1:0.001", u'.', 2001, 1999, "0.999"},
        {"Edit10=1E-3:5e-3:1E-3", u',', 5, 2, "0,003"},
        {"Edit10=2,5e-7:1e-6:5e-8", u',', 16, 3, "4e-07"},
        {"Edit5=1e20:1,5e20:1e19", u',', 6, 5, "1,5e+20"},
        {"Edit5=-7,25:100: 0,25 ", u',', 430, 29, "0"},
        // Too many digits for 128-bit integers: the extended sum as before, in its shortest text.
        {"Edit6=-1,0000000000000000000000000000000:0:0,001", u',', 1001, 1000,
         "-5,421010862427522e-20"},
    };
    for (const auto& c : cases) {
        SetDecimalSeparator(c.separator);
        const SweepAxis axis = ParseSweep(U16(c.option));
        ASSERT_EQ(axis.count, c.count) << c.option;
        const SweepRow row = RowAt(MakeSweepPlan({axis}), c.row);
        EXPECT_EQ(Utf8(row.set.at(0).second), c.text) << c.option;
        EXPECT_EQ(Utf8(axis.Text(c.row)), c.text) << c.option;
        // The value is the one the text reads to.
        EXPECT_EQ(Hex(axis.Value(c.row)), Hex(ReadField(row.set[0].second))) << c.option;
        EXPECT_EQ(Hex(row.values[0]), Hex(axis.Value(c.row))) << c.option;
    }
    // The drag coefficient's 0 row has its closed form (a value just below 0 has none).
    SetDecimalSeparator(u',');
    const SweepRow zero = RowAt(MakeSweepPlan({ParseSweep(u"Edit7=-1:1:0,001")}), 1000);
    const FieldTexts fields = zero.Apply(DefaultFieldTexts());
    EXPECT_FALSE(ClosedFormColumns(fields, RecordRun(fields))[0].empty());
}

TEST_F(Study, SweepUsageErrors) {
    const struct {
        const char* option;
        char16_t separator;
        const char* message;
    } cases[] = {
        {"Edit5=10:300:0", u',', "'Edit5=10:300:0': the step is zero"},
        {"Edit5=10:300:-1", u',', "'Edit5=10:300:-1': the step leads away from TO"},
        {"Edit5=300:10:5", u',', "'Edit5=300:10:5': the step leads away from TO"},
        {"Edit11=1:2:1", u',', "unknown field 'Edit11'"},
        {"edit5=1:2:1", u',', "unknown field 'edit5'"},
        {"Edit5", u',', "'Edit5': expected EditK=FROM:TO:STEP"},
        {"Edit5=1:2", u',', "'Edit5=1:2': expected EditK=FROM:TO:STEP"},
        {"Edit5=1:2:1:1", u',', "'Edit5=1:2:1:1': expected EditK=FROM:TO:STEP"},
        {"Edit5=1:x:1", u',', "'Edit5=1:x:1': TO 'x' is not a number"},
        {"Edit5=1,5:2:1", u'.', "'Edit5=1,5:2:1': FROM '1,5' is not a number"},
        {"Edit5=1:2:", u',', "'Edit5=1:2:': STEP '' is not a number"},
        {"Edit5=0:1E400:1", u',',
         "'Edit5=0:1E400:1': TO '1E400' lies beyond the range of a double"},
        {"Edit5=0:1E9:0,01", u',', "'Edit5=0:1E9:0,01': more than 10000000 values"},
        {"Edit5=1:2:1", u':',
         "'Edit5=1:2:1': ranges cannot be read with ':' as the decimal "
         "separator"},
    };
    for (const auto& c : cases) {
        SetDecimalSeparator(c.separator);
        try {
            ParseSweep(U16(c.option));
            ADD_FAILURE() << c.option << ": no error";
        } catch (const StudyUsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    // Exactly the limit is still a sweep.
    SetDecimalSeparator(u',');
    EXPECT_EQ(ParseSweep(u"Edit5=1:10000000:1").count, kMaxSweepRows);
}

TEST_F(Study, TwoSweepsMakeEveryCombinationTheLastFastest) {
    const SweepPlan plan =
        MakeSweepPlan({ParseSweep(u"Edit4=8:10:2"), ParseSweep(u"Edit5=40:60:10")});
    ASSERT_EQ(plan.rowCount, 6u);
    const char* expected[][2] = {{"8", "40"},  {"8", "50"},  {"8", "60"},
                                 {"10", "40"}, {"10", "50"}, {"10", "60"}};
    for (std::uint64_t i = 0; i < plan.rowCount; ++i) {
        const SweepRow row = RowAt(plan, i);
        const FieldTexts fields = row.Apply(DefaultFieldTexts());
        EXPECT_EQ(Utf8(fields[kPressure]), expected[i][0]) << i;
        EXPECT_EQ(Utf8(fields[kMass]), expected[i][1]) << i;
        EXPECT_EQ(Utf8(fields[kCw]), "0,33") << i; // untouched fields keep the base text
    }
}

TEST_F(Study, SweepPlanUsageErrors) {
    const auto message = [](std::vector<SweepAxis> axes) -> std::string {
        try {
            MakeSweepPlan(std::move(axes));
        } catch (const StudyUsageError& e) {
            return e.what();
        }
        return "no error";
    };
    EXPECT_EQ(message({ParseSweep(u"Edit5=1:2:1"), ParseSweep(u"Edit4=1:2:1"),
                       ParseSweep(u"Edit5=3:4:1")}),
              "field 'Edit5' varied twice");
    EXPECT_EQ(message({ParseSweep(u"Edit5=1:5000:1"), ParseSweep(u"Edit4=1:2001:1")}),
              "the sweep makes more than 10000000 rows");
    EXPECT_EQ(
        MakeSweepPlan({ParseSweep(u"Edit5=1:5000:1"), ParseSweep(u"Edit4=1:2000:1")}).rowCount,
        kMaxSweepRows);
}

// What a run left, in one comparable line.
std::string Line(const RunRecord& record) {
    std::string line;
    for (std::size_t i = 0; i < kResultCount; ++i)
        line +=
            Utf8(record.texts[i]) + "|" + (i < record.written ? Hex(record.values[i]) : "") + "\t";
    return line + Utf8(record.error);
}

TEST_F(Study, SweepRunsTheSameOnOneAndTwoThreads) {
    // Negative drag coefficients overflow in the ascent: failures in the middle of the rows.
    const SweepPlan plan =
        MakeSweepPlan({ParseSweep(u"Edit7=-0,4:0,4:0,2"), ParseSweep(u"Edit5=20:120:5")});
    std::vector<std::string> lines[2];
    for (unsigned jobs : {1u, 2u}) {
        std::uint64_t expectedIndex = 0;
        const bool complete = RunOrdered(
            plan.rowCount, {jobs},
            [&](std::uint64_t index) {
                SweepRow row = RowAt(plan, index);
                RunRecord record = RecordRun(row.Apply(DefaultFieldTexts()));
                return std::pair(std::move(row), std::move(record));
            },
            [&](std::uint64_t, std::pair<SweepRow, RunRecord>&& done) {
                const auto& [row, record] = done;
                EXPECT_EQ(row.index, expectedIndex++);
                lines[jobs - 1].push_back(Utf8(row.set[0].second) + " " + Utf8(row.set[1].second) +
                                          " " + Line(record));
            });
        EXPECT_TRUE(complete);
    }
    ASSERT_EQ(lines[0].size(), plan.rowCount);
    EXPECT_EQ(lines[0], lines[1]);
    EXPECT_EQ(lines[0][0].substr(0, 7), "-0,4 20");
    EXPECT_NE(lines[0][0].find("Floating point overflow."), std::string::npos) << lines[0][0];
    EXPECT_EQ(lines[0][plan.rowCount - 1].substr(0, 18), "0,4 120 0,00098175");
    EXPECT_NE(lines[0][plan.rowCount - 1].find("\t201,84|"), std::string::npos);
    EXPECT_EQ(lines[0][plan.rowCount - 1].back(), '\t'); // no error text
}

// ---- the executor ----

// Rows whose flights are stepped two at a time give each row the record it has alone: the same
// texts and doubles, the same failure after the same labels, whatever rows it is paired with.
TEST_F(Study, RecordRunsMatchesEachRowRunAlone) {
    std::vector<std::u16string> texts; // kept alive for the views below
    std::mt19937_64 random(7);
    for (int i = 0; i < 60; ++i) {
        texts.push_back(ShortestText(std::uniform_real_distribution<double>(0.5, 20)(random)));
        texts.push_back(ShortestText(std::uniform_real_distribution<double>(-0.1, 2)(random)));
    }
    std::vector<FieldTexts> rows;
    for (std::size_t i = 0; i < texts.size(); i += 2) {
        FieldTexts fields = DefaultFieldTexts();
        fields[kPressure] = texts[i];
        fields[kCw] = texts[i + 1];
        rows.push_back(fields);
    }
    // Failures in the ascent, in the descent, in the launch, a text that is no number, and rows
    // that end soon, put between the others.
    const std::pair<std::size_t, std::u16string_view> special[] = {
        {kCw, u"1000"},      {kCw, u"-0,33"},   {kMass, u"0"},  {kKappa, u"1"},  {kDensity, u"x"},
        {kPressure, u"0,1"}, {kDiameter, u"0"}, {kCw, u"1000"}, {kGravity, u"0"}};
    for (std::size_t i = 0; i < std::size(special); ++i)
        rows.insert(rows.begin() + std::ptrdiff_t(i * 7),
                    With(special[i].first, special[i].second));
    // Two that end their phases at the same step.
    rows.push_back(DefaultFieldTexts());
    rows.push_back(DefaultFieldTexts());
    // Asked whether to stop and never told to, the flights are stepped in bursts between the
    // questions, with the same records.
    const std::function<bool()> never = [] { return false; };
    for (std::size_t count : {std::size_t(0), std::size_t(1), rows.size()}) {
        const std::span<const FieldTexts> some(rows.data(), count);
        const std::vector<RunRecord> together = RecordRuns(some);
        const std::vector<RunRecord> asked = RecordRuns(some, never);
        ASSERT_EQ(together.size(), count);
        ASSERT_EQ(asked.size(), count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(Line(together[i]), Line(RecordRun(rows[i]))) << "row " << i;
            EXPECT_EQ(Line(asked[i]), Line(together[i])) << "row " << i;
        }
    }
}

// Told to stop, rows stepped together end as cancelled records within a burst of steps: those
// done keep their records, those in flight and those not started are cancelled.
TEST_F(Study, RecordRunsStopsWhenToldAndCancelsTheRowsNotDone) {
    // Row 0 lands within a few bursts; rows 1 and 2 climb until the step bound.
    const std::vector<FieldTexts> rows{DefaultFieldTexts(), With(kGravity, u"0"),
                                       With(kGravity, u"0"), DefaultFieldTexts()};
    int asked = 0;
    // After about 800 000 steps of each lane: far past row 0's landing, far short of the bound.
    const std::vector<RunRecord> records = RecordRuns(rows, [&asked] { return ++asked > 200; });
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(Line(records[0]), Line(RecordRun(rows[0])));
    EXPECT_FALSE(records[0].cancelled);
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_TRUE(records[i].cancelled) << "row " << i;
        EXPECT_FALSE(records[i].failed) << "row " << i;
    }
    EXPECT_LT(asked, 210);
    // Told at once, no row starts.
    for (const RunRecord& record : RecordRuns(rows, [] { return true; }))
        EXPECT_TRUE(record.cancelled && record.written == 0);
}

// A failure of the source comes after the items pulled before it, and the end is the end.
TEST_F(Study, ChunkedHandsOnTheItemsBeforeAFailure) {
    int next = 0, pulls = 0;
    auto source = [&]() -> std::optional<int> {
        ++pulls;
        if (next == 12)
            throw std::runtime_error("line 13");
        return ++next;
    };
    auto chunks = Chunked(source, 8);
    EXPECT_EQ(chunks(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(chunks(), (std::vector<int>{9, 10, 11, 12}));
    EXPECT_THROW(chunks(), std::runtime_error); // the one failure, handed on
    EXPECT_EQ(pulls, 13);

    int left = 3;
    auto three = [&]() -> std::optional<int> {
        ++pulls;
        return left > 0 ? std::optional<int>(left--) : std::nullopt;
    };
    pulls = 0;
    auto chunksOfThree = Chunked(three, 2);
    EXPECT_EQ(chunksOfThree(), (std::vector<int>{3, 2}));
    EXPECT_EQ(chunksOfThree(), (std::vector<int>{1}));
    EXPECT_EQ(chunksOfThree(), std::nullopt);
    EXPECT_EQ(chunksOfThree(), std::nullopt);
    EXPECT_EQ(pulls, 4); // not pulled again after its end
}

TEST_F(Study, RunOrderedHandsOnInOrderAndStops) {
    for (unsigned jobs : {1u, 2u, 5u}) {
        std::vector<std::uint64_t> seen;
        EXPECT_TRUE(RunOrdered(
            1000, {jobs}, [](std::uint64_t i) { return i * i; },
            [&](std::uint64_t i, std::uint64_t square) {
                EXPECT_EQ(square, i * i);
                seen.push_back(i);
            }));
        ASSERT_EQ(seen.size(), 1000u) << jobs;
        for (std::uint64_t i = 0; i < seen.size(); ++i)
            ASSERT_EQ(seen[i], i) << jobs;

        // A failing task ends the run with its exception, after the indices before it.
        seen.clear();
        EXPECT_THROW(RunOrdered(
                         1000, {jobs},
                         [](std::uint64_t i) {
                             if (i == 37)
                                 throw std::runtime_error("task");
                             return i;
                         },
                         [&](std::uint64_t i, std::uint64_t) { seen.push_back(i); }),
                     std::runtime_error);
        EXPECT_LE(seen.size(), 37u) << jobs;

        // A stop request from the sink: a prefix, and false.
        std::stop_source stop;
        seen.clear();
        EXPECT_FALSE(RunOrdered(
            1000, {jobs, stop.get_token()}, [](std::uint64_t i) { return i; },
            [&](std::uint64_t i, std::uint64_t) {
                seen.push_back(i);
                if (i == 10)
                    stop.request_stop();
            }));
        EXPECT_EQ(seen.size(), 11u) << jobs;
    }
}

// ---- solve ----

TEST_F(Study, SolveFindsThePressureForAClimbOf250m) {
    SolveRequest request;
    request.field = kPressure;
    request.target = ParseTarget(u"Label14=250");
    request.range = ParseRange(u"1:50");
    request.base = DefaultFieldTexts();
    const SolveOutcome one = Solve(request, {1});
    ASSERT_EQ(one.kind, SolveOutcome::Kind::Found) << one.message;
    EXPECT_EQ(Utf8(one.best.run.texts[Index(ResultLabel::Label14)]), "250,00");
    EXPECT_NEAR(*one.best.run.Value(ResultLabel::Label14), 250, 1e-6);
    // The reported text is the one the row is run with.
    EXPECT_EQ(Line(one.best.run), Line(RecordRun(With(kPressure, one.best.fieldText))));
    // The grid, then the bisection of one grid interval.
    EXPECT_GT(one.runs, kSolveGridPoints + 20);
    EXPECT_LT(one.runs, kSolveGridPoints + 80);
    EXPECT_EQ(one.crossings, 1u);
    EXPECT_FALSE(one.jumps);

    const SolveOutcome two = Solve(request, {2});
    EXPECT_EQ(Hex(two.best.fieldValue), Hex(one.best.fieldValue));
    EXPECT_EQ(two.runs, one.runs);

    // The range in the other order finds the same value.
    request.range = ParseRange(u"50:1");
    EXPECT_EQ(Hex(Solve(request).best.fieldValue), Hex(one.best.fieldValue));
}

TEST_F(Study, SolveBisectsTheFirstCrossingTheGridSees) {
    const struct {
        std::size_t field;
        const char* target;
        const char* range;
        std::uint64_t crossings;
        bool jumps;
        double near;      // the answer, within 1e-6
        const char* text; // the label's text there
    } cases[] = {
        // The climb height peaks at 226,85 near 83,6 g: both ends lie below 220, the grid sees
        // the rise and the fall; the lighter crossing is written, whichever end is typed first.
        {kMass, "Label14=220", "10:300", 2, false, 59.961790381, "220,00"},
        {kMass, "Label14=220", "300:10", 2, false, 59.961790381, "220,00"},
        // The climb time moves in 1 ms steps: 5,0005 lies inside the jump from 5 to 5,001.
        {kPressure, "Label20=5,0005", "1:50", 1, true, 6.2550407487, "5"},
        {kPressure, "Label14=250", "1:50", 1, false, 16.269645412, "250,00"},
    };
    for (const auto& c : cases) {
        SolveRequest request{c.field, ParseTarget(U16(c.target)), ParseRange(U16(c.range)),
                             DefaultFieldTexts()};
        const SolveOutcome one = Solve(request, {1});
        ASSERT_EQ(one.kind, SolveOutcome::Kind::Found) << c.target << " " << one.message;
        EXPECT_EQ(one.crossings, c.crossings) << c.target;
        EXPECT_EQ(one.crossing, 1u) << c.target;
        EXPECT_EQ(one.jumps, c.jumps) << c.target;
        EXPECT_NEAR(one.best.fieldValue, c.near, 1e-6) << c.target;
        const std::size_t label = Index(request.target.label);
        EXPECT_EQ(Utf8(one.best.run.texts[label]), c.text) << c.target;
        // The final bracket is the tolerance wide, inside the grid interval, its ends on either
        // side of the target.
        EXPECT_LE(one.interval[0].fieldValue, one.bracket[0].fieldValue) << c.target;
        EXPECT_LE(one.bracket[1].fieldValue, one.interval[1].fieldValue) << c.target;
        EXPECT_LE(one.bracket[1].fieldValue - one.bracket[0].fieldValue,
                  1e-9 * one.bracket[1].fieldValue)
            << c.target;
        const double target = request.target.value;
        EXPECT_LT((one.bracket[0].run.values[label] - target) *
                      (one.bracket[1].run.values[label] - target),
                  0)
            << c.target;
        const SolveOutcome two = Solve(request, {2});
        EXPECT_EQ(Hex(two.best.fieldValue), Hex(one.best.fieldValue)) << c.target;
        EXPECT_EQ(two.runs, one.runs) << c.target;
    }
}

TEST_F(Study, SolveReportNamesTheCrossingsAndAJump) {
    const struct {
        std::size_t field;
        const char* target;
        const char* range;
        const char* report;
    } cases[] = {
        {kMass, "Label14=220", "10:300",
         "2 crossings of Label14=220 on the grid of 101 values of Edit5, the first written, "
         "between "
         "Edit5=59,3 (Label14 219,56) and Edit5=62,2 (Label14 221,37)"},
        {kPressure, "Label20=5,0005", "1:50",
         "1 crossing of Label20=5,0005 on the grid of 101 values of Edit4, between Edit4=5,9 "
         "(Label20 4,959) and Edit4=6,39 (Label20 5,015); Label20 jumps across 5,0005 between "
         "Edit4=6,255040748715402 (Label20 5) and Edit4=6,255040752366186 (Label20 5,001), no "
         "value reaches it"},
    };
    for (const auto& c : cases) {
        SolveRequest request{c.field, ParseTarget(U16(c.target)), ParseRange(U16(c.range)),
                             DefaultFieldTexts()};
        EXPECT_EQ(SolveReport(request, Solve(request, {2})), c.report);
    }
}

TEST_F(Study, SolveAllBisectsEachCrossingInTheOrderOfTheRange) {
    // A target that is a grid point's own result: Edit4=5,9 is the 11th point of 1:50, Edit5=155
    // the 51st of 10:300 (past the climb height's peak near 83,6 g).
    const auto height = [](std::size_t field, double value) {
        return *Evaluate(DefaultFieldTexts(), field, value).run.Value(ResultLabel::Label14);
    };
    const struct {
        std::size_t field;
        double target;
        const char* range;
        std::vector<const char*> texts; // the field's text of each answer, to the first digits
        std::vector<bool> onPoint;      // the answer is a grid point's
        const char* report;
    } cases[] = {
        {kPressure,
         250,
         "1:50",
         {"16,2696454"},
         {false},
         "1 crossing of Label14=250 on the grid of 101 values of Edit4, between Edit4=16,19 "
         "(Label14 249,61) and Edit4=16,68 (Label14 252,00)"},
        {kMass,
         220,
         "10:300",
         {"59,9617903", "114,6434555"},
         {false, false},
         "2 crossings of Label14=220 on the grid of 101 values of Edit5, each written: between "
         "Edit5=59,3 (Label14 219,56) and Edit5=62,2 (Label14 221,37); between Edit5=114,4 "
         "(Label14 220,09) and Edit5=117,3 (Label14 218,97)"},
        {kPressure,
         height(kPressure, 5.9),
         "1:50",
         {"5,9"},
         {true},
         "1 crossing of Label14=171,09369330985928 on the grid of 101 values of Edit4"},
        {kMass,
         height(kMass, 155),
         "300:10",
         {"42,2066074", "155"},
         {false, true},
         "2 crossings of Label14=201,128980943423 on the grid of 101 values of Edit5, each "
         "written: between Edit5=41,9 (Label14 200,65) and Edit5=44,8 (Label14 204,94); at "
         "Edit5=155 (Label14 201,13)"},
    };
    for (const auto& c : cases) {
        SolveRequest request{c.field,
                             {ResultLabel::Label14, c.target},
                             ParseRange(U16(c.range)),
                             DefaultFieldTexts()};
        const std::vector<SolveOutcome> all = SolveAll(request, {1});
        ASSERT_EQ(all.size(), c.texts.size()) << c.range << " " << all.front().message;
        const SolveOutcome first = Solve(request, {1});
        for (std::size_t i = 0; i < all.size(); ++i) {
            const SolveOutcome& at = all[i];
            ASSERT_EQ(at.kind, SolveOutcome::Kind::Found) << c.range << " " << i;
            EXPECT_EQ(at.crossings, all.size()) << c.range;
            EXPECT_EQ(at.crossing, i + 1) << c.range;
            EXPECT_EQ(Utf8(at.best.fieldText).rfind(c.texts[i], 0), 0u)
                << c.range << " " << Utf8(at.best.fieldText);
            EXPECT_EQ(at.interval[0].fieldValue == at.interval[1].fieldValue, c.onPoint[i]);
            EXPECT_NEAR(*at.best.run.Value(ResultLabel::Label14), c.target, 1e-6) << c.range;
            if (i > 0) {
                EXPECT_LT(all[i - 1].best.fieldValue, at.best.fieldValue) << c.range;
                EXPECT_GE(at.runs, all[i - 1].runs) << c.range;
            }
        }
        // The first is Solve's, and the answers are the same on two threads.
        EXPECT_EQ(Hex(all.front().best.fieldValue), Hex(first.best.fieldValue)) << c.range;
        EXPECT_EQ(all.front().runs, first.runs) << c.range;
        const std::vector<SolveOutcome> two = SolveAll(request, {2});
        ASSERT_EQ(two.size(), all.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            EXPECT_EQ(Hex(two[i].best.fieldValue), Hex(all[i].best.fieldValue)) << c.range;
        EXPECT_EQ(SolveAllReport(request, all), c.report);
    }
    // Without an answer, the one outcome says why, as Solve's does.
    SolveRequest none{kPressure, ParseTarget(u"Label14=2500"), ParseRange(u"1:50"),
                      DefaultFieldTexts()};
    const std::vector<SolveOutcome> all = SolveAll(none, {2});
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all.front().kind, SolveOutcome::Kind::NoCrossing);
    EXPECT_EQ(all.front().message, Solve(none, {2}).message);
}

TEST_F(Study, SolveWithoutAnAnswer) {
    const struct {
        const char* target;
        const char* range;
        SolveOutcome::Kind kind;
        const char* message;
    } cases[] = {
        {"Label14=2500", "1:50", SolveOutcome::Kind::NoCrossing,
         "Label14 does not reach 2500 between Edit4=1 (Label14 60,04) and Edit4=50 (Label14 "
         "341,92)"},
        {"Label14=250", "0:50", SolveOutcome::Kind::RunFailed,
         "the run at Edit4=0 writes no Label14: Invalid floating point operation."},
        {"Label14=250", "-5:50", SolveOutcome::Kind::RunFailed,
         "the run at Edit4=-5 writes no Label14: Invalid floating point operation."},
    };
    for (const auto& c : cases) {
        SolveRequest request{kPressure, ParseTarget(U16(c.target)), ParseRange(U16(c.range)),
                             DefaultFieldTexts()};
        const SolveOutcome outcome = Solve(request, {2});
        EXPECT_EQ(outcome.kind, c.kind) << c.target << " " << c.range;
        EXPECT_EQ(outcome.message, c.message);
    }
    // Just above the climb height's peak: no grid interval brackets it; the ends are kept.
    SolveRequest above{kMass, ParseTarget(u"Label14=226,9"), ParseRange(u"300:10"),
                       DefaultFieldTexts()};
    const SolveOutcome outcome = Solve(above, {2});
    EXPECT_EQ(outcome.kind, SolveOutcome::Kind::NoCrossing);
    EXPECT_EQ(Utf8(outcome.ends[0].fieldText), "10");
    EXPECT_EQ(Utf8(outcome.ends[1].fieldText), "300");
    // Before it says so, the grid's largest height is refined, as --maximize refines it.
    EXPECT_GT(outcome.runs, kSolveGridPoints);
    EXPECT_EQ(Utf8(outcome.nearest.run.texts[Index(ResultLabel::Label14)]), "226,85");
    EXPECT_NEAR(outcome.nearest.fieldValue, 83.63, 0.1);
}

TEST_F(Study, SolveFindsAnExcursionNarrowerThanTheGrid) {
    // The climb height exceeds 226,8487 only between about 83,55 and 83,71 g, inside one grid
    // interval (82,5 to 85,4): the grid's largest height, refined, reaches it, and the rise to it
    // from the grid point below is bisected.
    SolveRequest request{kMass, ParseTarget(u"Label14=226,8487"), ParseRange(u"10:300"),
                         DefaultFieldTexts()};
    const SolveOutcome one = Solve(request, {1});
    ASSERT_EQ(one.kind, SolveOutcome::Kind::Found) << one.message;
    EXPECT_EQ(one.crossings, 0u);
    ASSERT_TRUE(one.refinedCrossing);
    EXPECT_EQ(*one.refinedCrossing, Goal::Maximize);
    EXPECT_GT(one.best.fieldValue, 83.54);
    EXPECT_LT(one.best.fieldValue, 83.72);
    EXPECT_NEAR(*one.best.run.Value(ResultLabel::Label14), 226.8487, 1e-3);
    EXPECT_EQ(Utf8(one.interval[0].fieldText), "82,5");
    const double target = request.target.value;
    EXPECT_LT((one.bracket[0].run.values[Index(ResultLabel::Label14)] - target) *
                  (one.bracket[1].run.values[Index(ResultLabel::Label14)] - target),
              0);
    EXPECT_EQ(SolveReport(request, one),
              "0 crossings of Label14=226,8487 on the grid of 101 values of Edit5; the largest "
              "Label14, refined, reaches it, between Edit5=82,5 (Label14 226,84) and "
              "Edit5=83,63434759002381 (Label14 226,85)");
    const SolveOutcome two = Solve(request, {2});
    EXPECT_EQ(Hex(two.best.fieldValue), Hex(one.best.fieldValue));
    EXPECT_EQ(two.runs, one.runs);
    request.range = ParseRange(u"300:10");
    EXPECT_EQ(Hex(Solve(request, {2}).best.fieldValue), Hex(one.best.fieldValue));
}

TEST_F(Study, SolveOptionUsageErrors) {
    const struct {
        std::u16string_view text;
        bool target;
        const char* message;
    } cases[] = {
        {u"Label14", true, "'Label14': expected LabelN=VALUE"},
        {u"Label15=3", true, "unknown result label 'Label15'"},
        {u"Label14=2.5", true, "'Label14=2.5': VALUE '2.5' is not a number"},
        {u"1:1,0", false, "'1:1,0': FROM and TO are the same value"},
        {u"1", false, "'1': expected FROM:TO"},
        // A width beyond a double's range would make every step of the search infinite.
        {u"-1e308:1e308", false,
         "'-1e308:1e308': the range is so wide that TO - FROM lies beyond the range of a double"},
        {u"1,7e308:-1,7e308", false,
         "'1,7e308:-1,7e308': the range is so wide that TO - FROM lies beyond the range of a "
         "double"},
    };
    for (const auto& c : cases) {
        try {
            c.target ? (void)ParseTarget(c.text) : (void)ParseRange(c.text);
            ADD_FAILURE() << c.message;
        } catch (const StudyUsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    const FieldRange range = ParseFieldRange(u"Edit5=10:300");
    EXPECT_EQ(range.field, kMass);
    EXPECT_EQ(range.range.from, 10);
    EXPECT_EQ(range.range.to, 300);
    // Every option and dialog that takes a range reads it through MakeRange.
    EXPECT_EQ(ParseRange(u"-8e307:8e307").to, 8e307L);
    const auto message = [](auto read) {
        try {
            read();
        } catch (const StudyUsageError& e) {
            return std::string(e.what());
        }
        return std::string("none");
    };
    EXPECT_EQ(message([] { ParseFieldRange(u"Edit5=-1e308:1e308"); }),
              "'Edit5=-1e308:1e308': the range is so wide that TO - FROM lies beyond the range "
              "of a double");
    EXPECT_EQ(message([] { MakeRange(u"-1e308", u"1e308"); }),
              "the range is so wide that TO - FROM lies beyond the range of a double");
}

// ---- maximize and minimize ----

TEST_F(Study, MaximizeClimbHeightOverTheMass) {
    OptimizeRequest request;
    request.field = kMass;
    request.label = ResultLabel::Label14;
    request.goal = Goal::Maximize;
    request.range = ParseFieldRange(u"Edit5=10:300").range;
    request.base = DefaultFieldTexts();
    const OptimizeOutcome outcome = Optimize(request, {1});
    ASSERT_EQ(outcome.kind, OptimizeOutcome::Kind::Found) << outcome.message;
    EXPECT_EQ(outcome.gridRuns, kDefaultGridPoints);
    EXPECT_FALSE(outcome.notUnimodal);
    const double grid = *outcome.gridBest.run.Value(ResultLabel::Label14);
    const double best = *outcome.refined.run.Value(ResultLabel::Label14);
    EXPECT_GE(best, grid);
    const double mass = outcome.refined.fieldValue;
    for (double neighbour : {mass - 1, mass + 1}) {
        const Evaluation at = Evaluate(request.base, kMass, neighbour);
        EXPECT_LT(*at.run.Value(ResultLabel::Label14), best) << neighbour;
    }

    EXPECT_EQ(OptimizeReport(request, outcome),
              "grid best Edit5=82,5 (Label14 226,84), refined Edit5=83,63434759002381 (Label14 "
              "226,85)");
    // What the row shows is what a run of its texts gives.
    EXPECT_EQ(Line(outcome.refined.run), Line(RecordRun(outcome.refined.Apply(request.base))));

    const OptimizeOutcome two = Optimize(request, {2});
    EXPECT_EQ(Hex(two.gridBest.fieldValue), Hex(outcome.gridBest.fieldValue));
    EXPECT_EQ(Hex(two.refined.fieldValue), Hex(mass));
}

TEST_F(Study, MaximizeOnASawtoothKeepsTheBestOfAFinerGrid) {
    // The impact speed jumps as the flight gains or loses a 1 ms step: the golden section alone
    // ends on one tooth, at 168,136 g (52,541439 m/s).
    OptimizeRequest request{kMass,
                            ResultLabel::Label24,
                            Goal::Maximize,
                            ParseFieldRange(u"Edit5=10:300").range,
                            kDefaultGridPoints,
                            DefaultFieldTexts()};
    const OptimizeOutcome outcome = Optimize(request, {2});
    ASSERT_EQ(outcome.kind, OptimizeOutcome::Kind::Found);
    EXPECT_TRUE(outcome.notUnimodal);
    const double best = *outcome.refined.run.Value(ResultLabel::Label24);
    EXPECT_GT(best, 52.54237);
    // Never worse than the finer grid it sampled around the grid's best.
    const double a = outcome.notUnimodalFrom, b = outcome.notUnimodalTo;
    for (std::size_t i = 0; i < kBracketPoints; ++i) {
        const double x = static_cast<double>(a + static_cast<long double>(i) * (b - a) /
                                                     static_cast<long double>(kBracketPoints - 1));
        EXPECT_LE(*Evaluate(request.base, kMass, x).run.Value(ResultLabel::Label24), best) << x;
    }
    EXPECT_NE(OptimizeReport(request, outcome).find("; Label24 is not unimodal between "),
              std::string::npos);
    EXPECT_EQ(Hex(Optimize(request, {1}).refined.fieldValue), Hex(outcome.refined.fieldValue));
}

TEST_F(Study, OptimizeSkipsFailingRuns) {
    const struct {
        const char* over;
        Goal goal;
        ResultLabel label;
        OptimizeOutcome::Kind kind;
        const char* gridBest; // the field text of the grid's best
    } cases[] = {
        // Masses up to 0 fail in the launch; the best lies among the others.
        {"Edit5=-100:300", Goal::Maximize, ResultLabel::Label14, OptimizeOutcome::Kind::Found,
         "84"},
        // The heaviest rocket is the slowest at launch.
        {"Edit5=-100:300", Goal::Minimize, ResultLabel::Label9, OptimizeOutcome::Kind::Found,
         "300"},
        {"Edit5=-300:-10", Goal::Maximize, ResultLabel::Label14, OptimizeOutcome::Kind::NoAnswer,
         ""},
    };
    for (const auto& c : cases) {
        const FieldRange over = ParseFieldRange(U16(c.over));
        OptimizeRequest request{over.field,         c.label, c.goal, over.range, kDefaultGridPoints,
                                DefaultFieldTexts()};
        const OptimizeOutcome outcome = Optimize(request, {2});
        EXPECT_EQ(outcome.kind, c.kind) << c.over;
        if (outcome.kind == OptimizeOutcome::Kind::Found) {
            EXPECT_EQ(Utf8(outcome.gridBest.fieldText), c.gridBest) << c.over;
        } else {
            EXPECT_EQ(outcome.message, "no run of the grid (101 values of Edit5) writes Label14");
        }
    }
}

// ---- the closed form ----

std::optional<ClosedFormResult> ClosedFormOf(const FieldTexts& fields) {
    const RunRecord run = RecordRun(fields);
    const std::optional<ClosedFormInput> input = ClosedFormInputOf(fields, run);
    return input ? ClosedForm(*input) : std::nullopt;
}

TEST_F(Study, ClosedFormInVacuumIsTheThrowHeight) {
    for (const FieldTexts& fields :
         {With(kCw, u"0"), With(kDiameter, u"0"), With(kDensity, u"0"), With(kCw, u"0,33")}) {
        const RunRecord run = RecordRun(fields);
        const std::optional<ClosedFormInput> input = ClosedFormInputOf(fields, run);
        ASSERT_TRUE(input);
        if (input->dragCoefficient != 0 && input->airDensity != 0 && input->rocketDiameterCm != 0)
            continue; // the control: with drag it must climb less
        const long double v0 = *run.Value(ResultLabel::Label9), g = 9.80665L;
        const auto columns = ClosedFormColumns(fields, run);
        EXPECT_EQ(Utf8(columns[0]),
                  Utf8(FormatFixed(static_cast<double>(v0 * v0 / (2 * g) + 2), 10, 2)));
        EXPECT_EQ(Utf8(columns[0]), "927,27"); // stepped: 927,20
        // On the model's clock, which reads ClimbTime(1) at launch, as Label20 does.
        EXPECT_EQ(Utf8(columns[1]),
                  Utf8(FormatGeneral(static_cast<double>(ClimbTime(1) + v0 / g))));
        const long double fall = std::sqrt(2 * (v0 * v0 / (2 * g) + 2) / g);
        EXPECT_EQ(Utf8(columns[2]),
                  Utf8(FormatFixed(static_cast<double>(ClimbTime(1) + v0 / g + fall), 10, 2)));
    }
    EXPECT_LT(ClosedFormOf(With(kCw, u"0,33"))->climbHeight,
              ClosedFormOf(With(kCw, u"0"))->climbHeight);
}

TEST_F(Study, ClosedFormLiesNearTheSteppedDefaultLaunch) {
    const FieldTexts fields = DefaultFieldTexts();
    const RunRecord run = RecordRun(fields);
    const std::optional<ClosedFormResult> closed = ClosedFormOf(fields);
    ASSERT_TRUE(closed);
    const struct {
        ResultLabel label;
        long double closed;
    } pairs[] = {{ResultLabel::Label14, closed->climbHeight},
                 {ResultLabel::Label20, closed->climbTime},
                 {ResultLabel::Label22, closed->flightTime},
                 {ResultLabel::Label24, closed->impactSpeed}};
    for (const auto& p : pairs) {
        const double stepped = *run.Value(p.label);
        EXPECT_LT(std::fabs(static_cast<double>(p.closed) - stepped), 0.002 * stepped)
            << kResults[Index(p.label)].name;
    }
    const auto columns = ClosedFormColumns(fields, run);
    const std::vector<std::string> texts{Utf8(columns[0]), Utf8(columns[1]), Utf8(columns[2]),
                                         Utf8(columns[3])};
    EXPECT_EQ(texts, (std::vector<std::string>{"211,54", "5,30220652986891", "13,29", "39,00"}));
}

TEST_F(Study, ClosedFormColumnsEmptyWhereNoClosedFormApplies) {
    const struct {
        std::size_t field;
        std::u16string_view text;
        bool empty;
    } cases[] = {
        {kCw, u"-0,33", true},      // k below 0: the ascent overflows
        {kDensity, u"-1,18", true}, // likewise
        {kKappa, u"1", true},       // the launch fails
        {kDiameter, u"x", true},    // a flight field that cannot be read
        {kCw, u"1000", false},      // the flight was reached; its descent overflows
        {kCw, u"0", false},
    };
    for (const auto& c : cases) {
        const FieldTexts fields = With(c.field, c.text);
        const RunRecord run = RecordRun(fields);
        const auto columns = ClosedFormColumns(fields, run);
        for (const std::u16string& column : columns)
            EXPECT_EQ(column.empty(), c.empty) << kFields[c.field].name << "=" << Utf8(c.text);
    }

    // Gravity at or below 0: the ascent never ends and the run stops at the step bound, ten
    // million steps on; the record stands in for it with the launch labels it writes first.
    for (std::u16string_view gravity : {u"0", u"-9,81"}) {
        const FieldTexts fields = With(kGravity, gravity);
        const RunRecord launchOnly = RecordRun(With(kCw, u"-0,33"));
        ASSERT_EQ(launchOnly.written, 3u);
        const auto columns = ClosedFormColumns(fields, launchOnly);
        for (const std::u16string& column : columns)
            EXPECT_TRUE(column.empty()) << Utf8(gravity);
        // The same record with a positive gravity does have a closed form.
        EXPECT_FALSE(ClosedFormColumns(With(kCw, u"0,33"), launchOnly)[0].empty());
    }
}

// A results line has a text for each column its header names, for every choice of groups, the
// columns' texts from the run as the list says: a line can never drift from its header.
TEST_F(Study, ResultsLinesFollowTheirHeader) {
    using table::ResultGroup;
    const auto split = [](std::string_view line) {
        std::vector<std::string> cells(1);
        for (const char c : line.substr(0, line.size() - 1)) {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back() += c;
        }
        return cells;
    };
    for (const std::u16string_view kappa : {u"1,4", u"1"}) { // the run succeeds, fails
        const FieldTexts fields = With(kKappa, kappa);
        const RunRecord run = RecordRun(fields);
        const ClosedFormColumnTexts closed = ClosedFormColumns(fields, run);
        for (const bool angled : {false, true}) {
            for (const bool closedForm : {false, true}) {
                table::ResultGroups groups;
                groups.Set(ResultGroup::Angled, angled).Set(ResultGroup::ClosedForm, closedForm);
                const std::vector<std::size_t> inputs{kKappa, kCw};
                const std::string line = ResultsLine(fields, run, inputs, groups);
                ASSERT_EQ(line.back(), '\n');
                const std::vector<std::string> header = split(table::ResultsHeader(inputs, groups));
                const std::vector<std::string> cells = split(line);
                ASSERT_EQ(cells.size(), header.size()) << line;
                EXPECT_EQ(cells[0], Utf8(kappa));
                EXPECT_EQ(cells[1], "0,33");
                std::size_t at = inputs.size();
                for (const table::ResultColumn& column : table::kResultColumns) {
                    if (!groups.Has(column.group))
                        continue;
                    ASSERT_EQ(header[at], column.name);
                    std::string want;
                    if (const std::optional<ResultLabel> label = table::LabelOf(column))
                        want = run.Wrote(*label) ? Utf8(run.texts[Index(*label)]) : "0";
                    else if (column.group == ResultGroup::ClosedForm)
                        want = Utf8(closed[column.index]);
                    else
                        want = Utf8(run.error);
                    EXPECT_EQ(cells[at], want) << column.name << " of " << line;
                    ++at;
                }
            }
        }
    }
}

TEST_F(Study, ClosedFormAtItsNumericalHazards) {
    const double v0 = 134.71, m = 0.05, g = 9.80665;
    // k·H/m beyond the exponent range of long double: the fall is at terminal speed at once.
    const std::optional<ClosedFormResult> strong = ClosedForm({v0, m, g, 1.18, 1e9, 4.4});
    ASSERT_TRUE(strong);
    const long double k = 0.5L * 1.18L * (3.141592653589793238L / 4 * 0.044L * 0.044L) * 1e9L;
    EXPECT_TRUE(std::isfinite(strong->flightTime));
    EXPECT_NEAR(static_cast<double>(strong->impactSpeed), std::sqrt(m * g / static_cast<double>(k)),
                1e-12);
    // k·v0²/(m·g) far below the rounding of 1: still the vacuum figures, not zero.
    const std::optional<ClosedFormResult> faint = ClosedForm({v0, m, g, 1e-30, 0.33, 4.4});
    const std::optional<ClosedFormResult> vacuum = ClosedForm({v0, m, g, 0, 0.33, 4.4});
    ASSERT_TRUE(faint && vacuum);
    EXPECT_NEAR(static_cast<double>(faint->climbHeight / vacuum->climbHeight), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(faint->flightTime / vacuum->flightTime), 1, 1e-15);
    EXPECT_NEAR(static_cast<double>(faint->impactSpeed / vacuum->impactSpeed), 1, 1e-15);
    // No closed form without a positive mass or gravity.
    EXPECT_FALSE(ClosedForm({v0, -m, g, 1.18, 0.33, 4.4}));
    EXPECT_FALSE(ClosedForm({v0, m, 0, 1.18, 0.33, 4.4}));
    EXPECT_FALSE(ClosedForm({v0, m, -g, 1.18, 0.33, 4.4}));
}

} // namespace
