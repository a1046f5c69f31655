// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measured flights: the file as an altimeter or a hand writes it, and the fit of the model to it.
#include "sim/flight.h"
#include "sim/start.h"
#include "study/fit.h"
#include "study/probability.h"
#include "study/random.h"
#include "table/measured.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr double kLaunch = 0.001; // the model's clock at launch

table::MeasuredFlight Read(const std::string& text) {
    table::LineReader reader = table::LineReader::FromBytes(text);
    return table::ReadMeasuredFlight(reader, kLaunch);
}

TEST(MeasuredFlight, ReadsEachSeparatorDecimalFormHeaderAndUnit) {
    struct Case {
        const char* text;
        char separator;
        table::TimeUnit time;
        table::HeightUnit height;
        double secondTime, secondHeight; // of the second point, on the model's clock
    };
    using T = table::TimeUnit;
    using H = table::HeightUnit;
    const Case cases[] = {
        {"0\t0\n0.1\t5\n0.2\t9\n", '\t', T::Seconds, H::Metres, 0.101, 5},
        {"0;0\n0,1;5\n0,2;9\n", ';', T::Seconds, H::Metres, 0.101, 5},
        {"0,0\n0.1,5\n0.2,9\n", ',', T::Seconds, H::Metres, 0.101, 5},
        {"Time (s)\tHeight (m)\n0\t0\n0,1\t5\n0,2\t9\n", '\t', T::Seconds, H::Metres, 0.101, 5},
        {"Zeit [ms];H\xC3\xB6he [m]\r\n0;0\r\n100;5\r\n200;9\r\n", ';', T::Milliseconds, H::Metres,
         0.101, 5},
        {"t,Altitude [ft]\n0,0\n0.1,10\n0.2,20\n", ',', T::Seconds, H::Feet, 0.101, 3.048},
        {"\xEF\xBB\xBF\"time\";\"height\"\n# a comment\n\n0;0\n0,1;5\n0,2;9\n", ';', T::Seconds,
         H::Metres, 0.101, 5},
        // At rest for a while: the launch is the last point before the first rise.
        {"0\t1\n1\t1\n1.5\t1\n1.6\t4\n2\t8\n", '\t', T::Seconds, H::Metres, -0.499, 1},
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
    // Taken as given with an offset.
    table::LineReader reader = table::LineReader::FromBytes("0\t0\n1\t5\n2\t9\n");
    EXPECT_EQ(table::ReadMeasuredFlight(reader, kLaunch, 0.5).points[1].time, 1.5);
}

TEST(MeasuredFlight, RejectsWhatItCannotReadWithItsLine) {
    const std::pair<const char*, const char*> cases[] = {
        {"0\t0\n1\t5\n", "line 3: 2 points, a fit needs 3"},
        {"0\t0\n1\t5\n0.5\t6\n", "line 3: the time '0.5' is not after the line before's"},
        {"0\t0\n1\tx\n2\t4\n", "line 2: 'x' is not a height"},
        {"0\t0\n1\t5\t7\n2\t4\n", "line 2: 3 fields, the header names 2"},
        {"Time (min)\tHeight\n0\t0\n1\t5\n2\t4\n",
         "line 1: unknown unit 'min' of the time (s or ms)"},
        {"Time\tHeight (km)\n0\t0\n1\t5\n2\t4\n",
         "line 1: unknown unit 'km' of the height (m or ft)"},
        {"Speed\tHeight\n0\t0\n1\t5\n2\t4\n", "line 1: the first column 'Speed' is not a time"},
        {"0\t5\n1\t5\n2\t4\n",
         "line 3: the height never rises: no launch to put on the model's clock"},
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

} // namespace
