// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measured flights: the file as an altimeter or a hand writes it, and the fit of the model to it.
#include "sim/flight.h"
#include "sim/start.h"
#include "study/fit.h"
#include "study/probability.h"
#include "study/random.h"
#include "table/measured.h"
#include "tests/support/measured_logs.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stop_token>
#include <string>
#include <vector>

namespace {

constexpr double kLaunch = 0.001; // the model's clock at launch

table::MeasuredFlight Read(const std::string& text, const table::MeasuredOptions& options = {}) {
    table::LineReader reader = table::LineReader::FromBytes(text);
    return table::ReadMeasuredFlight(reader, kLaunch, options);
}

table::MeasuredOptions InMetres() {
    table::MeasuredOptions options;
    options.heightUnit = table::HeightUnit::Metres;
    return options;
}

TEST(MeasuredFlight, ReadsEachSeparatorDecimalFormHeaderAndUnit) {
    struct Case {
        const char* text;
        char separator;
        table::TimeUnit time;
        table::HeightUnit height;
        double secondTime, secondHeight; // of the second point: the log's clock, above the pad + 2
    };
    using T = table::TimeUnit;
    using H = table::HeightUnit;
    const Case cases[] = {
        {"Time (s)\tHeight (m)\n0\t0\n0,1\t5\n0,2\t9\n", '\t', T::Seconds, H::Metres, 0.1, 7},
        {"Zeit [ms];H\xC3\xB6he [m]\r\n0;0\r\n100;5\r\n200;9\r\n", ';', T::Milliseconds, H::Metres,
         0.1, 7},
        {"t,Altitude [ft]\n0,0\n0.1,10\n0.2,20\n", ',', T::Seconds, H::Feet, 0.1, 5.048},
        {"\xEF\xBB\xBF\"time\";\"height (m)\"\n# a comment\n\n0;0\n0,1;5\n0,2;9\n", ';', T::Seconds,
         H::Metres, 0.1, 7},
        {"time_s altitude_ft\n0 0\n0.1 10\n0.2 20\n", ' ', T::Seconds, H::Feet, 0.1, 5.048},
        {"Time (s),Height (m)\r0.0,0\r0.1,5\r0.2,9\r", ',', T::Seconds, H::Metres, 0.1, 7},
        // One number grammar: a sign, E notation.
        {"Time (s);Height (m)\n-1E-1;+0\n+0,0;5\n1e-1;9\n", ';', T::Seconds, H::Metres, 0, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const table::MeasuredFlight flight = Read(c.text);
        EXPECT_EQ(flight.columnSeparator, c.separator);
        EXPECT_EQ(flight.timeUnit, c.time);
        EXPECT_EQ(flight.heightUnit, c.height);
        ASSERT_GE(flight.points.size(), 3u);
        EXPECT_NEAR(flight.points[1].time, c.secondTime, 1e-12);
        EXPECT_NEAR(flight.points[1].height, c.secondHeight, 1e-12);
    }
    // Without a header, the time and the height by position, the height's unit as given.
    const table::MeasuredFlight plain = Read("0\t0\n0.1\t5\n0.2\t9\n", InMetres());
    EXPECT_EQ(plain.time.source, table::Source::Position);
    EXPECT_EQ(plain.heightUnitSource, table::Source::Option);
    EXPECT_EQ(plain.points[2].height, 11);
    // The offset as given.
    table::MeasuredOptions offset = InMetres();
    offset.timeOffset = 0.5;
    EXPECT_EQ(Read("0\t0\n1\t5\n2\t9\n", offset).offset, 0.5);
}

TEST(MeasuredFlight, RejectsWhatItCannotReadWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"t\th (m)\n0\t0\n1\t5\n", "line 4: 2 points, a fit needs 3"},
        {"t\th (m)\n0\t0\n", "line 3: 1 point, a fit needs 3"},
        {"t\th (m)\n0\t0\n1\t5\n0.5\t6\n", "line 4: the time '0.5' is not after the line before's"},
        {"t\th (m)\n0\t0\n1\t5\n1\t6\n", "line 4: the time '1' is not after the line before's"},
        {"t\th (m)\n0\t0\n1\tx\n2\t4\n", "line 3: 'x' is not a height"},
        {"t\th (m)\n0\t0\n+0,1\t5\n-\t4\n", "line 4: '-' is not a time"},
        {"Time (min)\tHeight (m)\n0\t0\n1\t5\n2\t4\n",
         "line 1: unknown unit 'min' of the time (s or ms)"},
        {"Time\tHeight (km)\n0\t0\n1\t5\n2\t4\n",
         "line 1: unknown unit 'km' of the height (m or ft)"},
        {"Speed\tHeight (m)\n0\t0\n1\t5\n2\t4\n",
         "line 2: no time among the columns 1 'Speed', 2 'Height (m)': choose one with "
         "--time-column NAME|N, or give --rate HZ"},
        {"Time\tSpeed (m/s)\n0\t0\n1\t5\n2\t4\n",
         "line 2: no height among the columns 1 'Time', 2 'Speed (m/s)': choose one with "
         "--height-column NAME|N"},
        {"Time\tAltitude\n0\t0\n1\t5\n2\t4\n",
         "line 1: the file says nowhere in which unit the height (column 2 'Altitude') is: give "
         "it with --height-unit m or --height-unit ft"},
        {"0\t0\n1\t5\n2\t4\n", "line 1: the file says nowhere in which unit the height (column 2) "
                               "is: give it with --height-unit m or --height-unit ft"},
        {"Samples in metres\n\n1,\n2,\n3,\n",
         "line 3: one value per line and no time: give the rate with --rate HZ"},
        {"t\th (m)\n0\t5\n1\t5\n2\t4\n",
         "line 4: the height never rises above the pad's noise: no flight"},
        {"Apogee: 300 m\nno numbers here\n", "line 2: no line of numbers: no data in the file"},
        {"", "line 1: the input is empty: it has no header line"},
    };
    for (const auto& [text, message] : cases) {
        try {
            Read(text);
            ADD_FAILURE() << text;
        } catch (const table::FormatError& e) {
            EXPECT_STREQ(e.what(), message);
        }
    }
    // Columns chosen that the file does not have.
    table::MeasuredOptions options;
    options.heightColumn = table::ParseColumnChoice("7");
    EXPECT_THROW(Read("Time\tHeight (m)\n0\t0\n1\t5\n2\t9\n", options), table::MeasuredError);
    options.heightColumn = table::ParseColumnChoice("Druck");
    try {
        Read("Time\tHeight (m)\n0\t0\n1\t5\n2\t9\n", options);
        ADD_FAILURE();
    } catch (const table::FormatError& e) {
        EXPECT_STREQ(e.what(), "line 2: option '--height-column': no column named 'Druck' among "
                               "1 'Time', 2 'Height (m)'");
    }
    // More points than the fit takes.
    table::MeasuredOptions few = InMetres();
    few.maxPoints = 3;
    EXPECT_THROW(Read("0\t0\n1\t5\n2\t9\n3\t4\n", few), table::MeasuredError);
}

TEST(MeasuredFlight, ColumnsChosenByNameOrNumberAndTheUnitsGiven) {
    const std::string text = "a;b (ft);c\n0;0;0\n1;0;0\n2;0;100\n3;0;200\n4;0;150\n";
    table::MeasuredOptions options;
    options.timeColumn = table::ParseColumnChoice("A");
    options.heightColumn = table::ParseColumnChoice("3");
    options.heightUnit = table::HeightUnit::Feet;
    options.timeUnit = table::TimeUnit::Milliseconds;
    const table::MeasuredFlight flight = Read(text, options);
    EXPECT_EQ(flight.time.number, 1u);
    EXPECT_EQ(flight.height.number, 3u);
    EXPECT_EQ(flight.height.name, "c");
    EXPECT_EQ(flight.points[1].time, 0.001);
    EXPECT_NEAR(flight.points[2].height, 2 + 100 * 0.3048, 1e-12);
    options.heightColumn = table::ParseColumnChoice("b");
    options.heightUnit.reset();
    EXPECT_THROW(Read(text, options), table::MeasuredError); // never rises: b is all 0
}

// Each layout as it comes, made from the model's flight: what the reader takes.
struct LayoutCase {
    measured_logs::LogRecipe recipe;
    const char* layout;
    std::size_t timeColumn; // 0: from the rate
    std::size_t heightColumn;
    const char* heightName;
    table::HeightUnit unit;
    table::Source unitSource;
    long long metadataLines; // skipped before the data (the header not counted)
    bool aboveSeaLevel;
    table::Source timeUnitSource; // of a time column
    std::vector<table::SkippedLines::Why> skipped;
};

std::vector<LayoutCase> LayoutCases() {
    using measured_logs::Layout;
    using S = table::Source;
    using H = table::HeightUnit;
    using W = table::SkippedLines::Why;
    // A layout a row.
    // clang-format off
    std::vector<LayoutCase> cases = {
        {{Layout::PerfectFlite}, "PerfectFlite", 1, 2, "Altitude", H::Feet, S::KeyLines, 14, true,
         S::Default, {W::Metadata}},
        {{Layout::StratoLogger}, "", 1, 2, "Altitude", H::Feet, S::Option, 0, true,
         S::Default, {}},
        {{Layout::Team}, "", 1, 2, "altitude_ft", H::Feet, S::Name, 0, true,
         S::Name, {}},
        {{Layout::AltOS}, "AltOS", 5, 13, "height", H::Metres, S::Layout, 0, false,
         S::Layout, {W::Repeated}},
        {{Layout::HomeMade}, "", 0, 1, "", H::Metres, S::Prose, 3, false,
         S::Rate, {W::Metadata, W::NotData}},
        {{Layout::Phone}, "", 1, 3, "Altitude (m)", H::Metres, S::Name, 0, true,
         S::Name, {W::EmptyCell}},
        {{Layout::Signed}, "", 1, 2, "Altitude (ft)", H::Feet, S::Name, 5, true,
         S::Name, {W::Metadata}},
        {{Layout::Plain}, "", 1, 2, "Height (m)", H::Metres, S::Name, 0, false,
         S::Name, {}},
    };
    // clang-format on
    cases[3].recipe.rate = 10;
    cases[4].recipe.baseline = -3.5;
    cases[4].recipe.noise = 0.3;
    cases[4].recipe.pad = 4;
    cases[5].recipe.baseline = 250;
    cases[2].recipe.baseline = 10;
    return cases;
}

table::MeasuredOptions OptionsFor(measured_logs::Layout layout) {
    table::MeasuredOptions options;
    if (layout == measured_logs::Layout::StratoLogger)
        options.heightUnit = table::HeightUnit::Feet;
    if (layout == measured_logs::Layout::HomeMade)
        options.rate = 20;
    return options;
}

TEST(MeasuredFlight, ReadsEachLayoutAsItComes) {
    for (const LayoutCase& c : LayoutCases()) {
        const measured_logs::Log log = measured_logs::MakeLog(c.recipe);
        SCOPED_TRACE(log.text.substr(0, 300));
        const table::MeasuredFlight flight = Read(log.text, OptionsFor(c.recipe.layout));
        SCOPED_TRACE(flight.Description());
        EXPECT_EQ(flight.layout, c.layout);
        EXPECT_EQ(flight.time.number, c.timeColumn);
        EXPECT_EQ(flight.height.number, c.heightColumn);
        EXPECT_EQ(flight.height.name, c.heightName);
        EXPECT_EQ(flight.heightUnit, c.unit);
        EXPECT_EQ(flight.heightUnitSource, c.unitSource);
        EXPECT_EQ(flight.aboveSeaLevel, c.aboveSeaLevel);
        // Every time in seconds: from its name, the layout, or said nowhere; or from the rate.
        EXPECT_EQ(flight.timeUnit, table::TimeUnit::Seconds);
        if (c.timeUnitSource == table::Source::Rate)
            EXPECT_EQ(flight.time.source, table::Source::Rate);
        else
            EXPECT_EQ(flight.timeUnitSource, c.timeUnitSource);
        // The lines left out, each reason once: metadata, summary lines, repeats, empty cells.
        std::vector<table::SkippedLines::Why> skipped;
        for (const table::SkippedLines& skip : flight.skipped)
            skipped.push_back(skip.why);
        EXPECT_EQ(skipped, c.skipped);
        if (c.metadataLines > 0) {
            ASSERT_FALSE(flight.skipped.empty());
            EXPECT_EQ(flight.skipped.front().why, table::SkippedLines::Why::Metadata);
            EXPECT_EQ(flight.skipped.front().first, 1);
            EXPECT_EQ(flight.skipped.front().count, c.metadataLines);
        } else {
            for (const table::SkippedLines& skipped : flight.skipped)
                EXPECT_NE(skipped.why, table::SkippedLines::Why::Metadata);
        }
        // The pad's baseline taken off, and the launch within a sample of the truth.
        EXPECT_TRUE(flight.padFound);
        EXPECT_NEAR(flight.baseline, c.recipe.baseline, 0.5);
        const double launch = kLaunch - log.offset;
        EXPECT_NEAR(flight.points[flight.launch].time, launch, 1.5 / c.recipe.rate);
        EXPECT_NEAR(flight.offset, log.offset, 1.5 / c.recipe.rate);
        EXPECT_TRUE(flight.groundFound);
        EXPECT_LT(flight.points[flight.launch].height, kStartHeight + 5);
    }
}

// The launch is where the heights leave the pad's noise for good: a reading of +6 m and one of
// -5 m on the pad (a gust, the pad light's switch) move neither it nor the baseline.
TEST(MeasuredFlight, AJumpOnThePadIsNoLaunch) {
    const measured_logs::Log log = measured_logs::MakeLog({});
    const table::MeasuredFlight quiet = Read(log.text);
    std::string text;
    std::size_t line = 0, from = 0;
    for (std::size_t end = log.text.find('\n'); end != std::string::npos;
         from = end + 1, end = log.text.find('\n', from), ++line) {
        std::string row = log.text.substr(from, end - from);
        if (line == 11 || line == 29) { // samples 10 and 28, at 0,5 s and 1,4 s on the pad
            const std::size_t tab = row.find('\t');
            const double height = std::stod(row.substr(tab + 1)) + (line == 11 ? 6 : -5);
            row = row.substr(0, tab + 1) + std::to_string(height);
        }
        text += row + '\n';
    }
    const table::MeasuredFlight jumped = Read(text);
    ASSERT_TRUE(jumped.padFound);
    EXPECT_EQ(jumped.launch, quiet.launch);
    EXPECT_EQ(jumped.landing, quiet.landing);
    EXPECT_NEAR(jumped.baseline, quiet.baseline, 0.1);
    EXPECT_NEAR(jumped.offset, log.offset, 1.5 / 20);
}

TEST(MeasuredFlight, SaysWhatItTookWithTheRunsSeparator) {
    SeparatorScope comma(u',');
    const measured_logs::Log log = measured_logs::MakeLog({measured_logs::Layout::HomeMade});
    const table::MeasuredFlight flight =
        Read(log.text, OptionsFor(measured_logs::Layout::HomeMade));
    const std::string said = flight.Description();
    for (const char* part :
         // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one part, on two lines
         {"columns separated by ','; time: 20 Hz (--rate); height: column 1 (by position) in m "
          "(said in the text, line 1); ",
          "; lines 1-3 skipped (before the data); ", " skipped (not data)", "; pad baseline ",
          " (where the heights leave the pad's noise for good); landing at line ",
          "; times shifted by -"})
        EXPECT_NE(said.find(part), std::string::npos) << part << "\n" << said;
    EXPECT_EQ(said.find('.'), std::string::npos) << said;
}

// The log's times are kept as they are, the clock's offset beside them: 0 and 1e-20 stay two
// rising times, where adding the offset would make them one.
TEST(MeasuredFlight, TimesStayTheLogsOwnAndRise) {
    const table::MeasuredFlight flight =
        Read("Time (s)\tHeight (m)\n0\t0\n1e-20\t0\n0.1\t5\n0.2\t9\n0.3\t12\n");
    ASSERT_EQ(flight.points.size(), 5u);
    EXPECT_EQ(flight.points[1].time, 1e-20);
    for (std::size_t i = 1; i < flight.points.size(); ++i)
        EXPECT_GT(flight.points[i].time, flight.points[i - 1].time);
    EXPECT_EQ(flight.points[1].time + flight.offset, flight.points[0].time + flight.offset);
}

// A log that starts at its launch has no pad to measure: its first point is the pad's level,
// and the climb is never taken for the pad's noise.
TEST(MeasuredFlight, ALogFromItsLaunchOnHasNoPad) {
    measured_logs::LogRecipe recipe;
    recipe.pad = 0;
    recipe.fraction = 0;
    recipe.noise = 0;
    recipe.baseline = 2;
    const table::MeasuredFlight flight = Read(measured_logs::MakeLog(recipe).text);
    EXPECT_FALSE(flight.padFound);
    EXPECT_EQ(flight.launch, 0u);
    EXPECT_EQ(flight.baseline, 2);
    EXPECT_EQ(flight.points[0].height, kStartHeight);
    EXPECT_GT(flight.FlightPoints(), 200u);
}

TEST(MeasuredFlight, RepeatedPointsAreOnePointAndEmptyCellsAreSkipped) {
    const table::MeasuredFlight flight =
        Read("Time (s);Height (m)\n0;0\n0;0\n0,1;NaN\n0,2;\n0,3;9\n0,4;19\n0,5;25\n");
    ASSERT_EQ(flight.points.size(), 4u);
    ASSERT_EQ(flight.skipped.size(), 2u);
    EXPECT_EQ(flight.skipped[0].why, table::SkippedLines::Why::Repeated);
    EXPECT_EQ(flight.skipped[1].why, table::SkippedLines::Why::EmptyCell);
    EXPECT_EQ(flight.skipped[1].first, 4);
    EXPECT_EQ(flight.skipped[1].count, 2);
    EXPECT_EQ(flight.skipped[1].last, 5);
}

class Fitting : public CommaSeparatorTest {};

// A log made from the model itself: Cw 0,41, a point every `every` seconds, Gaussian noise of 1 m.
std::vector<HeightSample> SyntheticLog(double every, std::uint64_t seed) {
    FieldTexts fields = DefaultFieldTexts();
    fields[6] = u"0,41";
    std::vector<double> times;
    for (double t = kLaunch; t < 14; t += every)
        times.push_back(t);
    const ModelHeights model = HeightsAt(fields, times);
    EXPECT_FALSE(model.run.failed);
    std::vector<HeightSample> log;
    for (std::size_t i = 0; i < times.size(); ++i)
        log.push_back({times[i], model.heights[i] + InverseNormalCdf(RandomUnit(seed, i, 0, 0))});
    return log;
}

TEST_F(Fitting, FindsTheDragCoefficientOfASyntheticLogWithinItsInterval) {
    FitRequest request;
    request.fields = {6};
    request.ranges = {{0.2L, 0.8L}};
    request.base = DefaultFieldTexts();
    double widths[2];
    for (int pass = 0; pass < 2; ++pass) {
        request.points = SyntheticLog(pass == 0 ? 0.4 : 0.1, 7);
        const FitOutcome outcome = Fit(request, {2});
        ASSERT_EQ(outcome.kind, FitOutcome::Kind::Found);
        EXPECT_LE(outcome.low[0], 0.41);
        EXPECT_GE(outcome.high[0], 0.41);
        EXPECT_NEAR(outcome.rms, 1, 0.25); // the noise, not the model
        EXPECT_EQ(outcome.used, request.points.size());
        widths[pass] = outcome.high[0] - outcome.low[0];
    }
    // Four times the points: about half the width.
    EXPECT_LT(widths[1], 0.7 * widths[0]);
}

// The log of tests/tools/fit_interval_reference.py: a point every 0,25 s from −0,25 to 11,5 s,
// the heights of Cw 0,41 with the log's clock 0,3 s behind the model's (the first point 49 ms
// after the launch), plus the fixed pattern ((37·i) mod 19 − 9) ÷ 9 m.
std::vector<HeightSample> PatternLog() {
    FieldTexts fields = DefaultFieldTexts();
    fields[6] = u"0,41";
    std::vector<double> times;
    for (int i = 0; i < 48; ++i)
        times.push_back(-0.25 + 0.25 * i + 0.3);
    const ModelHeights model = HeightsAt(fields, times);
    EXPECT_FALSE(model.run.failed);
    std::vector<HeightSample> log;
    for (int i = 0; i < 48; ++i)
        log.push_back(
            {-0.25 + 0.25 * i, model.heights[std::size_t(i)] + ((i * 37) % 19 - 9) / 9.0});
    return log;
}

// The least-squares intervals against those of an independent fit of the same log
// (tests/tools/fit_interval_reference.py: SciPy's least_squares, derivatives as the slope of a
// line through eleven runs across ±1% of Cw and ±20 ms of the offset, scipy.stats.t.ppf(0.975,
// n − q)), to half a percent of their half width, however wide the range searched: the 95%
// quantile (t 2,0117 for 47 degrees of freedom, where 90% would be 1,6779), and derivatives
// taken close enough to follow the heights: over a wide range, and in the offset at the point
// just after the launch.
TEST_F(Fitting, IntervalsAsAnIndependentFitStatesThem) {
    struct Reference {
        double value, low, high;
    };
    struct Case {
        const char* what;
        SearchRange range;
        bool fitOffset;
        Reference cw, offset;
    };
    const Case cases[] = {
        {"Cw, the offset given", {0.2L, 0.8L}, false, {0.409873737, 0.409285268, 0.410462207}, {}},
        {"Cw in a wide range", {0.05L, 10}, false, {0.409873737, 0.409285268, 0.410462207}, {}},
        {"Cw and the offset",
         {0.2L, 0.8L},
         true,
         {0.409777499, 0.409149395, 0.410405604},
         {0.302248061, 0.297197319, 0.307298804}},
    };
    const auto expectNear = [](double value, double low, double high, const Reference& want) {
        const double tolerance = 0.005 * (want.high - want.low) / 2;
        EXPECT_NEAR(value, want.value, tolerance);
        EXPECT_NEAR(low, want.low, tolerance);
        EXPECT_NEAR(high, want.high, tolerance);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FitRequest request;
        request.fields = {6};
        request.ranges = {c.range};
        request.base = DefaultFieldTexts();
        request.points = PatternLog();
        request.loss = FitLoss::Linear;
        request.offset = c.fitOffset ? 0.25 : 0.3;
        request.fitOffset = c.fitOffset;
        const FitOutcome outcome = Fit(request, {2});
        ASSERT_EQ(outcome.kind, FitOutcome::Kind::Found);
        expectNear(outcome.values[0], outcome.low[0], outcome.high[0], c.cw);
        if (c.fitOffset)
            expectNear(outcome.offset, outcome.offsetLow, outcome.offsetHigh, c.offset);
    }
}

TEST_F(Fitting, TwoFieldsWhereTheLogCanTellThemApart) {
    FitRequest request;
    request.fields = {6, 4};
    request.ranges = {{0.2L, 0.8L}, {30, 80}};
    request.base = DefaultFieldTexts();
    request.points = SyntheticLog(0.1, 11);
    const FitOutcome outcome = Fit(request, {2});
    ASSERT_EQ(outcome.kind, FitOutcome::Kind::Found);
    EXPECT_LE(outcome.low[0], 0.41);
    EXPECT_GE(outcome.high[0], 0.41);
    EXPECT_LE(outcome.low[1], 50);
    EXPECT_GE(outcome.high[1], 50);
}

TEST_F(Fitting, ABestValueOnTheRangesEdgeIsNoAnswer) {
    FitRequest request;
    request.fields = {6};
    request.ranges = {{0.5L, 0.9L}};
    request.base = DefaultFieldTexts();
    request.points = SyntheticLog(0.2, 3);
    const FitOutcome outcome = Fit(request, {1});
    EXPECT_EQ(outcome.kind, FitOutcome::Kind::OnEdge);
    EXPECT_EQ(outcome.edgeField, 0u);
}

TEST_F(Fitting, ARangeWithAFailingRunSaysWhichRun) {
    FitRequest request;
    request.fields = {6};
    request.ranges = {{-1, 0.5L}}; // a negative Cw overflows in the ascent
    request.base = DefaultFieldTexts();
    request.points = SyntheticLog(0.5, 5);
    const FitOutcome outcome = Fit(request, {2});
    ASSERT_EQ(outcome.kind, FitOutcome::Kind::RunFailed);
    EXPECT_EQ(outcome.failedTexts.at(0), u"-1");
    EXPECT_FALSE(outcome.error.empty());
}

TEST_F(Fitting, ModelHeightsBetweenStepsAreLinearAndZeroAfterTheImpact) {
    const FieldTexts fields = DefaultFieldTexts();
    const ModelHeights model = HeightsAt(fields, {0, kLaunch, 0.0015, 100});
    ASSERT_FALSE(model.run.failed);
    EXPECT_EQ(model.heights[0], kStartHeight);
    EXPECT_EQ(model.heights[1], kStartHeight);
    EXPECT_GT(model.heights[2], kStartHeight);
    EXPECT_EQ(model.heights[3], 0);
}

FitRequest LayoutFit(const table::MeasuredFlight& flight) {
    FitRequest request;
    request.fields = {6};
    request.ranges = {{0.2L, 0.8L}};
    request.base = DefaultFieldTexts();
    SetMeasuredFlight(request, flight);
    return request;
}

// Every layout, read with no option but what the file cannot say, is fitted back to Cw 0,41 and
// to its own clock offset within the stated intervals.
TEST_F(Fitting, EachLayoutIsFittedBackWithTheClocksOffset) {
    for (const LayoutCase& c : LayoutCases()) {
        const measured_logs::Log log = measured_logs::MakeLog(c.recipe);
        const table::MeasuredFlight flight = Read(log.text, OptionsFor(c.recipe.layout));
        SCOPED_TRACE(flight.Description());
        const FitOutcome outcome = Fit(LayoutFit(flight), {2});
        ASSERT_EQ(outcome.kind, FitOutcome::Kind::Found);
        EXPECT_LE(outcome.low[0], 0.41);
        EXPECT_GE(outcome.high[0], 0.41);
        EXPECT_LT(outcome.high[0] - outcome.low[0], 0.05);
        EXPECT_LE(outcome.offsetLow, log.offset);
        EXPECT_GE(outcome.offsetHigh, log.offset);
        EXPECT_LT(outcome.offsetHigh - outcome.offsetLow, 0.05);
    }
}

// The stated 95% intervals hold the truth over noise seeds, with the launch anywhere between two
// samples (the full count is the benchmark's).
TEST_F(Fitting, IntervalsCoverTheTruthOverSeeds) {
    int held = 0, offsetHeld = 0, runs = 0;
    for (const double rate : {10.0, 20.0}) {
        for (std::uint64_t seed = 1; seed <= 12; ++seed) {
            measured_logs::LogRecipe recipe;
            recipe.rate = rate;
            recipe.seed = seed * 7919;
            recipe.fraction = RandomUnit(seed, 0, 1, 0);
            const measured_logs::Log log = measured_logs::MakeLog(recipe);
            const FitOutcome outcome = Fit(LayoutFit(Read(log.text)), {2});
            ASSERT_EQ(outcome.kind, FitOutcome::Kind::Found);
            ++runs;
            held += outcome.low[0] <= 0.41 && 0.41 <= outcome.high[0];
            offsetHeld += outcome.offsetLow <= log.offset && log.offset <= outcome.offsetHigh;
        }
    }
    EXPECT_GE(held, runs * 8 / 10);
    EXPECT_GE(offsetHeld, runs * 8 / 10);
}

// A +450 ft one-sample spike near the apogee (the ejection charge) moves the robust fit by less
// than a tenth of its interval; plain least squares is moved further.
TEST_F(Fitting, ASpikeBarelyMovesTheRobustFit) {
    measured_logs::LogRecipe recipe;
    const measured_logs::Log clean = measured_logs::MakeLog(recipe);
    recipe.spike = 450 * 0.3048;
    const measured_logs::Log spiked = measured_logs::MakeLog(recipe);
    const FitOutcome before = Fit(LayoutFit(Read(clean.text)), {2});
    const FitOutcome after = Fit(LayoutFit(Read(spiked.text)), {2});
    ASSERT_EQ(before.kind, FitOutcome::Kind::Found);
    ASSERT_EQ(after.kind, FitOutcome::Kind::Found);
    EXPECT_LT(std::fabs(after.values[0] - before.values[0]),
              0.1 * (before.high[0] - before.low[0]));
    EXPECT_GE(after.downWeighted, 1u);
    FitRequest linear = LayoutFit(Read(spiked.text));
    linear.loss = FitLoss::Linear;
    const FitOutcome plain = Fit(linear, {2});
    ASSERT_EQ(plain.kind, FitOutcome::Kind::Found);
    EXPECT_EQ(plain.downWeighted, 0u);
    EXPECT_GT(std::fabs(plain.values[0] - before.values[0]),
              std::fabs(after.values[0] - before.values[0]));
}

// A log the model's flight never reaches (its clock 100 s off, all on the pad) ends at once:
// the heights do not depend on the field.
TEST_F(Fitting, ALogTheFieldDoesNotMoveIsNoAnswerAndEnds) {
    const measured_logs::Log log = measured_logs::MakeLog({});
    table::MeasuredOptions options;
    options.timeOffset = -100;
    FitRequest request = LayoutFit(Read(log.text, options));
    const FitOutcome outcome = Fit(request, {2});
    ASSERT_EQ(outcome.kind, FitOutcome::Kind::Insensitive);
    EXPECT_EQ(outcome.edgeField, 0u);
}

// Cw and the rocket's diameter enter the model only as Cw·d²: no log tells them apart.
TEST_F(Fitting, TwoFieldsTheLogCannotTellApartAreNamed) {
    FitRequest request = LayoutFit(Read(measured_logs::MakeLog({}).text));
    request.fields = {6, 7};
    request.ranges = {{0.2L, 0.8L}, {3, 6}};
    const FitOutcome outcome = Fit(request, {2});
    ASSERT_EQ(outcome.kind, FitOutcome::Kind::Indistinct);
    EXPECT_EQ(outcome.edgeField, 0u);
    EXPECT_EQ(outcome.otherField, 1u);
}

TEST_F(Fitting, NoMorePointsThanValuesIsNoFit) {
    FitRequest request = LayoutFit(Read(measured_logs::MakeLog({}).text));
    request.fields = {6, 4};
    request.ranges = {{0.2L, 0.8L}, {30, 80}};
    request.points.resize(3);
    EXPECT_EQ(Fit(request, {2}).kind, FitOutcome::Kind::TooFewPoints);
}

TEST_F(Fitting, AStopRequestEndsTheFit) {
    std::stop_source stop;
    stop.request_stop();
    const FitOutcome outcome =
        Fit(LayoutFit(Read(measured_logs::MakeLog({}).text)), {2, stop.get_token()});
    EXPECT_EQ(outcome.kind, FitOutcome::Kind::Stopped);
}

} // namespace
