// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt-free half of chart/: table numbers, the reduction, the trajectory and study readers.
#include "chart/columns.h"
#include "chart/language.h"
#include "chart/reduce.h"
#include "chart/ticks.h"
#include "chart/trajectory.h"
#include "chart/xytable.h"
#include "numtext/table_number.h"
#include "table/reader.h"
#include "table/tables.h"
#include "tests/plot/trajectory_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <sstream>

namespace {

// The parser takes only the given separator as decimal mark, an optional leading minus and an
// exponent. It gives nullopt for the other separator, a trailing or lone separator, an empty text,
// a plus sign, inf, nan, a value that overflows such as 1e999, trailing space, a bare exponent
// mark and hexadecimal.
TEST(TableNumber, ReadsOnlyTheTablesOwnForm) {
    struct Case {
        const char* text;
        char16_t separator;
        std::optional<double> value;
    } cases[] = {
        {"134,71294", u',', 134.71294},
        {"-16,6", u',', -16.6},
        {"2", u',', 2.0},
        {"1e-05", u',', 1e-05},
        {"1,5E+20", u',', 1.5e20},
        {"0,001", u',', 0.001},
        {"1.5", u'.', 1.5},
        {"1·5", u'·', 1.5},
        {"1.5", u',', std::nullopt},
        {"1,5,", u',', std::nullopt},
        {"", u',', std::nullopt},
        {"+1", u',', std::nullopt},
        {"inf", u',', std::nullopt},
        {"nan", u',', std::nullopt},
        {"1e999", u',', std::nullopt},
        {"1 ", u',', std::nullopt},
        {"1e", u',', std::nullopt},
        {",", u',', std::nullopt},
        {"0x10", u',', std::nullopt},
    };
    for (const Case& c : cases) {
        // Names the failing text in the output, since one loop checks every case.
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseTableNumber(c.text, c.separator), c.value);
    }
}

TEST(TableNumber, ShortestTextReadsBack) {
    // A fixed seed keeps the 2000 values the same on every run.
    std::mt19937_64 random(20260101);
    std::uniform_real_distribution<double> spread(-1e6, 1e6);
    for (int i = 0; i < 2000; ++i) {
        // Dividing by 10 to the power i % 12 spreads the values over twelve decades, from about a
        // million down to a millionth of it.
        const double value = spread(random) / std::pow(10.0, i % 12);
        const std::string text = FormatTableNumber(value, u',');
        // With a comma separator the text never holds a point.
        EXPECT_EQ(text.find('.'), std::string::npos) << text;
        // Exact equality: the shortest text must read back to the very same double.
        EXPECT_EQ(ParseTableNumber(text, u','), value) << text;
    }
}

// ColumnTitle reads the tool language set by SetToolLanguage, which is state shared across calls.
// So each case switches to English and back, leaving German for the next case and the next tests.
// Columns without a caption, such as Error and Edit1x, come back as their own names.
TEST(ColumnTitles, CaptionsWithUnitsInTheToolsLanguageAndTheNameOtherwise) {
    struct Case {
        const char* column;
        const char* german;
        const char* english;
    } cases[] = {
        {"Edit5", "Rakete Masse in Gramm", "Rocket mass in grams"},
        {"Edit6", "Luftdichte in kg/m³", "Air density in kg/m³"},
        {"Edit10", "Gravitation in m/s²", "Gravity in m/s²"},
        {"Label14", "Steighöhe in m", "Climb height in m"},
        {"Label24", "Auftrittsgeschwindigkeit in m/s", "Impact speed in m/s"},
        {"Time", "Zeit in s", "Time in s"},
        {"Height", "Höhe in m", "Height in m"},
        {"Speed", "Geschwindigkeit in m/s", "Speed in m/s"},
        {"Error", "Error", "Error"},
        {"Edit1x", "Edit1x", "Edit1x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chart::ColumnTitle(c.column), c.german) << c.column;
        chart::SetToolLanguage(Language::English);
        EXPECT_EQ(chart::ColumnTitle(c.column), c.english) << c.column;
        chart::SetToolLanguage(Language::German);
    }
    // Every field and result has its English words.
    for (const FieldDescription& field : kFields)
        EXPECT_FALSE(field.englishCaption.empty()) << field.name;
    for (const ResultDescription& result : kResults)
        EXPECT_FALSE(result.englishTitle.empty()) << result.name;
}

TEST(Ticks, RoundStepsAndTheTablesSeparator) {
    // Eleven ticks wanted over 0..13.28 give step 2. The axis ends on the next multiple of 2 above
    // the data, 14.
    const chart::Ticks ticks = chart::MakeTicks(0, 13.28, 11);
    EXPECT_EQ(ticks.step, 2);
    EXPECT_EQ(ticks.low, 0);
    EXPECT_EQ(ticks.high, 14);
    // The second tick of this fine range is 0.0002, written with whichever separator is passed.
    const chart::Ticks fine = chart::MakeTicks(0.0001, 0.00098175, 6);
    EXPECT_EQ(chart::TickLabel(fine, 1, u','), "0,0002");
    EXPECT_EQ(chart::TickLabel(fine, 1, u'·'), "0·0002");
    // A landing a hair below the ground adds no tick below zero.
    const chart::Ticks height = chart::MakeTicks(-0.03, 211.39, 6);
    // The first tick is 0 while the axis end stays at the data's -0.03.
    EXPECT_EQ(height.first, 0);
    EXPECT_EQ(height.low, -0.03);
    const chart::Ticks around = chart::MakeTicks(-5.5, -0.2, 6);
    // The top tick of a range that lies wholly below zero still reads plain 0.
    EXPECT_EQ(chart::TickLabel(around, around.count - 1, u','), "0");
}

// Ticks beyond the fixed bounds take the exponent form, with as many decimals as the step needs:
// 1.5e6 in steps of 0.5e6 reads 0,5e6. Ticks within the bounds stay fixed, such as 600000 in steps
// of 200000 and 0.0004 with four decimals.
TEST(Ticks, HugeAndTinyTicksInTheExponentForm) {
    struct Case {
        double low, high;
        int wanted;
        char16_t separator;
        std::vector<std::string> labels;
    } cases[] = {
        {0, 8e30, 5, u',', {"0", "2e30", "4e30", "6e30", "8e30"}},
        {0, 1.5e6, 4, u',', {"0", "0,5e6", "1,0e6", "1,5e6"}},
        {-2e6, 2e6, 3, u'.', {"-2e6", "0", "2e6"}},
        {0, 4e-5, 3, u',', {"0", "2e-5", "4e-5"}},
        {1.2e-7, 1.6e-7, 4, u',', {"1,2e-7", "1,4e-7", "1,6e-7"}},
        // Within the bounds the fixed form stays.
        {0, 6e5, 4, u',', {"0", "200000", "400000", "600000"}},
        {0, 4e-4, 3, u',', {"0,0000", "0,0002", "0,0004"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels.back());
        const chart::Ticks ticks = chart::MakeTicks(c.low, c.high, c.wanted);
        std::vector<std::string> labels;
        for (int i = 0; i < ticks.count; ++i)
            labels.push_back(chart::TickLabel(ticks, i, c.separator));
        EXPECT_EQ(labels, c.labels);
    }
}

TEST(Ticks, RoomEndsTheAxisOnATickBeyondTheData) {
    // Room 0.015 and no whole steps. A default TickFit has no room, as the 0..201 case shows.
    const chart::TickFit room{0.015, false};
    struct Case {
        double low, high;
        chart::TickFit fit;
        double axisLow, axisHigh, first;
    } cases[] = {
        // The data end on a tick: one more, so the curve does not run along the frame.
        {0, 200, room, 0, 250, 0},
        {150, 200, room, 140, 210, 140},
        // A hair below the top tick: without room the axis ends at the data.
        {0, 201, {}, 0, 201, 0},
        {0, 201, room, 0, 250, 0},
        {-39, 134.7, room, -50, 150, -50},
        // Zero is the frame: the ground under a landing a hair below it, the base of bars.
        {-0.03, 211.39, room, -0.03, 250, 0},
        {0, 3, {0.015, true}, 0, 4, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
        const chart::Ticks ticks = chart::MakeTicks(c.low, c.high, 6, c.fit);
        EXPECT_EQ(ticks.low, c.axisLow);
        EXPECT_EQ(ticks.high, c.axisHigh);
        EXPECT_EQ(ticks.first, c.first);
        // With whole set the step is at least 1; otherwise it is only non-negative.
        EXPECT_GE(ticks.step, c.fit.whole ? 1.0 : 0.0);
    }
}

// Ranges at the ends of a double's range and of a few subnormals, which a span or a rounded tick
// beyond them would make infinite, and ends that are no numbers.
TEST(Ticks, AnyFiniteRangeGetsFiniteTicksAndNumberLabels) {
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kTiny = std::numeric_limits<double>::denorm_min();
    const std::pair<double, double> ranges[] = {
        {-1.7e308, 1.7e308}, {-kMax, kMax}, {0, kMax},      {kMax, kMax},     {-kMax, -kMax},
        {1e308, kMax},       {0, kTiny},    {kTiny, kTiny}, {1e-320, 2e-320}, {-kTiny, 5 * kTiny},
    };
    // Every combination: no fit, room only, room with whole steps, and whole steps without room.
    const chart::TickFit fits[] = {{}, {0.015, false}, {0.015, true}, {0, true}};
    for (const auto& [low, high] : ranges)
        for (const chart::TickFit& fit : fits)
            for (int wanted = 2; wanted <= 11; ++wanted) {
                SCOPED_TRACE(testing::Message()
                             << low << " .. " << high << ", " << wanted << " ticks, room "
                             << fit.room << ", whole " << fit.whole);
                const chart::Ticks ticks = chart::MakeTicks(low, high, wanted, fit);
                ASSERT_GE(ticks.count, 1);
                // However wide or narrow the range, the tick count stays between 1 and 2 * wanted
                // + 2.
                EXPECT_LE(ticks.count, 2 * wanted + 2);
                EXPECT_TRUE(std::isfinite(ticks.low) && std::isfinite(ticks.high));
                // The axis always covers the data, even at the ends of the double range.
                EXPECT_LE(ticks.low, low);
                EXPECT_GE(ticks.high, high);
                EXPECT_GT(ticks.step, 0);
                // Where the colour bar puts a value, the curve's colour of the map.
                EXPECT_EQ(ticks.share(ticks.low), 0);
                EXPECT_EQ(ticks.share(ticks.high), 1);
                EXPECT_TRUE(ticks.share(low) >= 0 && ticks.share(high) <= 1);
                // A tick is a sum of steps: within rounding of the axis's ends.
                const double rounding = ticks.step * 1e-9;
                for (int i = 0; i < ticks.count; ++i) {
                    EXPECT_TRUE(std::isfinite(ticks.at(i)));
                    EXPECT_GE(ticks.at(i), ticks.low - rounding);
                    EXPECT_LE(ticks.at(i), ticks.high + rounding);
                    if (i > 0) {
                        EXPECT_GT(ticks.at(i), ticks.at(i - 1));
                    }
                    const std::string label = chart::TickLabel(ticks, i, u',');
                    // Labels hold only digits, the separator, minus and e, never inf or nan.
                    EXPECT_EQ(label.find_first_not_of("0123456789,-e"), std::string::npos) << label;
                }
            }
    // Over ±1.7e308 the ticks are -1e308, 0 and 1e308 while the axis ends stay at the data. A tick
    // a step beyond them would not be finite.
    const chart::Ticks widest = chart::MakeTicks(-1.7e308, 1.7e308, 5);
    std::vector<std::string> labels;
    for (int i = 0; i < widest.count; ++i)
        labels.push_back(chart::TickLabel(widest, i, u','));
    EXPECT_EQ(labels, (std::vector<std::string>{"-1e308", "0", "1e308"}));
    EXPECT_EQ(widest.low, -1.7e308);
    EXPECT_EQ(widest.high, 1.7e308);
    // No numbers: the unit axis.
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    // A NaN or infinite end gives the default Ticks.
    for (const auto& [low, high] : {std::pair{kNaN, 1.0}, {0.0, kInf}, {-kInf, kInf}})
        EXPECT_EQ(chart::MakeTicks(low, high, 5), chart::Ticks{});
    const std::string largest = chart::FixedText(-kMax, 2, u',');
    // One sign, 309 integer digits and the separator with two decimals: the fixed form of the
    // largest double is written in full.
    EXPECT_EQ(largest.size(), 1 + 309 + 3);
    EXPECT_TRUE(largest.starts_with("-17976931348623157") && largest.ends_with(",00")) << largest;
}

// Feeds the points one at a time, as a streaming read would, and returns what the reducer keeps.
std::vector<chart::Point> Reduced(const std::vector<chart::Point>& points, std::size_t columns) {
    chart::StreamingReducer reducer(columns);
    for (const chart::Point& p : points)
        reducer.Add(p.x, p.y);
    return reducer.Points();
}

// A million points of a slow sine over x 0..999.999, with one point at +40 and one at -40. Both
// lie far outside the wave's ±1, so a reduction that dropped either would lose the only extremes.
TEST(Reduction, KeepsExtremesEndsAndOrderInBoundedSize) {
    // A million points of a slow wave with one narrow spike up and one down.
    std::vector<chart::Point> points;
    for (int i = 0; i < 1'000'000; ++i) {
        const double x = i * 0.001;
        double y = std::sin(x / 50);
        if (i == 123'457)
            y = 40;
        if (i == 876'543)
            y = -40;
        points.push_back({x, y});
    }
    const std::vector<chart::Point> kept = Reduced(points, 500);
    // No more than four points for each of twice the 500 columns, plus four.
    EXPECT_LE(kept.size(), 4u * 2 * 500 + 4);
    EXPECT_GE(kept.size(), 500u);
    // The first and last x survive, and the kept points stay in increasing x.
    EXPECT_EQ(kept.front().x, points.front().x);
    EXPECT_EQ(kept.back().x, points.back().x);
    EXPECT_TRUE(
        std::is_sorted(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.x < b.x; }));
    const auto [low, high] =
        std::minmax_element(kept.begin(), kept.end(), [](auto& a, auto& b) { return a.y < b.y; });
    // The upward spike survives with its own x, not shifted to an interval's edge.
    EXPECT_EQ(high->y, 40);
    EXPECT_EQ(high->x, points[123'457].x);
    EXPECT_EQ(low->y, -40);

    // A second pass into 100 columns over the same x range keeps at most four points per column
    // and still holds the +40 spike.
    const std::vector<chart::Point> columns =
        chart::ReduceToColumns(kept, points.front().x, points.back().x, 100);
    EXPECT_LE(columns.size(), 400u);
    EXPECT_EQ(
        std::max_element(columns.begin(), columns.end(), [](auto& a, auto& b) { return a.y < b.y; })
            ->y,
        40);
}

// x from one end of a double's range to the other: the intervals are from the halves, which are
// doubles where the span is none.
TEST(Reduction, XAcrossADoublesWholeRange) {
    std::vector<chart::Point> points;
    // x falls linearly from -1.7e308 at i = 0, through 0 at i = 5000, to +1.7e308 at i = 10000; y
    // cycles 0 to 6.
    for (int i = 0; i <= 10'000; ++i)
        points.push_back({-1.7e308 * (1 - i / 5000.0), double(i % 7)});
    // The top end is the largest double, so the span from the first x to the last is infinite.
    points.back().x = std::numeric_limits<double>::max();
    const std::vector<chart::Point> kept = Reduced(points, 100);
    EXPECT_LE(kept.size(), 4u * 2 * 100 + 4);
    EXPECT_GE(kept.size(), 100u);
    EXPECT_EQ(kept.front().x, points.front().x);
    EXPECT_EQ(kept.back().x, points.back().x);
    const std::vector<chart::Point> columns =
        chart::ReduceToColumns(points, points.front().x, points.back().x, 100);
    EXPECT_LE(columns.size(), 400u);
    EXPECT_GE(columns.size(), 100u);
    // The last column still ends on the data's last x.
    EXPECT_EQ(columns.back().x, points.back().x);
}

// The largest distance, in units of the tolerances, of an original point from the polyline.
double FarthestLeftOut(const std::vector<chart::Point>& all, const std::vector<chart::Point>& kept,
                       double tx, double ty) {
    // Distances are measured in units of the tolerances, so 1.0 means exactly one tolerance off
    // the polyline.
    double farthest = 0;
    std::size_t segment = 0;
    for (const chart::Point& p : all) {
        // Both lists run in increasing x, so the segment index only moves forward. It stops at the
        // last segment, which also measures any point beyond it; kept must hold at least two
        // points.
        while (segment + 2 < kept.size() && kept[segment + 1].x < p.x)
            ++segment;
        const chart::Point a{kept[segment].x / tx, kept[segment].y / ty};
        const chart::Point b{kept[segment + 1].x / tx, kept[segment + 1].y / ty};
        const double dx = b.x - a.x, dy = b.y - a.y, px = p.x / tx, py = p.y / ty;
        // Perpendicular distance from the point to the line through a and b: the cross product
        // over the segment's length.
        farthest =
            std::max(farthest, std::abs(dx * (a.y - py) - dy * (a.x - px)) / std::hypot(dx, dy));
    }
    return farthest;
}

TEST(Reduction, SimplifyKeepsTheLineWithinItsTolerance) {
    struct Case {
        const char* name;
        double (*y)(double);
        // Each curve's cap reflects how much it bends: a straight line needs only its two ends, a
        // narrow spike a handful.
        std::size_t most; // points kept at most
    } cases[] = {
        {"straight", [](double x) { return 3 * x - 1; }, 2},
        {"parabola", [](double x) { return x * (100 - x); }, 120},
        {"sine", [](double x) { return 40 * std::sin(x / 5); }, 400},
        {"spike", [](double x) { return std::abs(x - 50.05) < 0.01 ? 500.0 : 0.0; }, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<chart::Point> points;
        // 10,001 points at x steps of 0.01 from 0 to 100.
        for (int i = 0; i <= 10'000; ++i)
            points.push_back({i / 100.0, c.y(i / 100.0)});
        const double tx = 0.02, ty = 0.05;
        const std::vector<chart::Point> kept = chart::Simplify(points, tx, ty);
        EXPECT_LE(kept.size(), c.most);
        ASSERT_GE(kept.size(), 2u);
        EXPECT_EQ(kept.front().x, points.front().x);
        EXPECT_EQ(kept.back().x, points.back().x);
        // No left-out point lies more than one tolerance from the simplified line.
        EXPECT_LE(FarthestLeftOut(points, kept, tx, ty), 1.0);
        const auto highest = [](const std::vector<chart::Point>& v) {
            return std::max_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; })
                ->y;
        };
        // A peak is never cut by more than the y tolerance.
        EXPECT_NEAR(highest(kept), highest(points), ty); // a peak is never cut by more
    }
    // Nothing to leave out, or no tolerance: as given.
    const std::vector<chart::Point> two{{0, 0}, {1, 1}};
    // Two points have nothing to leave out.
    EXPECT_EQ(chart::Simplify(two, 1, 1).size(), 2u);
    // A zero x tolerance leaves all three points, even though the middle one is far off the line.
    EXPECT_EQ(chart::Simplify({{0, 0}, {1, 5}, {2, 0}}, 0, 1).size(), 3u);
}

TEST(Reduction, FewPointsAndOneXStayAsTheyAre) {
    const std::vector<chart::Point> few{{0, 1}, {1, 3}, {2, 2}};
    // Three points are fewer than the 100 columns, so all of them come back unchanged.
    const std::vector<chart::Point> kept = Reduced(few, 100);
    ASSERT_EQ(kept.size(), 3u);
    EXPECT_EQ(kept[1].y, 3);
    // Ten thousand points at one x: no more than the raw buffer, the lowest among them.
    std::vector<chart::Point> still;
    for (int i = 0; i < 10'000; ++i)
        still.push_back({5, double(i % 97) - (i == 5000 ? 1000 : 0)});
    const std::vector<chart::Point> one = Reduced(still, 10);
    // With every x equal, the output still stays within four points per column.
    EXPECT_LE(one.size(), 4u * 10);
    EXPECT_EQ(
        std::min_element(one.begin(), one.end(), [](auto& a, auto& b) { return a.y < b.y; })->y,
        -1000 + 5000 % 97);
}

chart::Trajectories ReadTrajectoryText(const std::string& text, char16_t separator = u',') {
    table::LineReader reader = table::LineReader::FromBytes(text);
    // Consumes the header and checks that it is a trajectory header before the rows are read.
    EXPECT_TRUE(reader.Next());
    EXPECT_TRUE(table::IsTrajectoryHeader(reader.line()));
    // Bounds each flight's reduced curves to 600 columns.
    return chart::ReadTrajectories(reader, separator, 600);
}

TEST(TrajectoryReader, OneFlightPerRowWithTheExtremes) {
    std::ostringstream table;
    // The fixture writes three flights and returns facts about each, such as the climb height and
    // time.
    const auto facts = fixture::WriteTrajectories(table, 3, {}, u',');
    const chart::Trajectories read = ReadTrajectoryText(table.str());
    ASSERT_EQ(read.flights.size(), 3u);
    // Rows count from 1, so the third flight is row 3.
    EXPECT_EQ(read.flights[2].row, 3);
    EXPECT_NEAR(read.heightMax, facts[0].climbHeight, 1e-9);
    EXPECT_EQ(read.timeMin, 0.001);
    // The descent makes the speed negative.
    EXPECT_LT(read.speedMin, 0);
    const auto& height = read.flights[0].height;
    EXPECT_LE(height.size(), 4u * 2 * 600);
    const auto top =
        std::max_element(height.begin(), height.end(), [](auto& a, auto& b) { return a.y < b.y; });
    // The kept height curve peaks at the fixture's climb time, so the reduction keeps the top.
    EXPECT_NEAR(top->x, facts[0].climbTime, 1e-9);
}

TEST(TrajectoryReader, MalformedLinesNameTheirNumber) {
    const std::string head(fixture::kTrajectoryHeader);
    const std::string good = "1\tascent\t0\t0,001\t2\t134,71\t\n";
    struct Case {
        std::string line;
        std::string message;
    } cases[] = {
        {"1\tascent\t1\t0,002\t2,1\t134,5\n", "line 3: 6 fields, the header names 7"},
        {"\n", "line 3: 1 field, the header names 7"},
        {"0\tascent\t1\t0,002\t2,1\t134,5\t-16\n", "line 3: Row '0' is not a row number"},
        {"1\tup\t1\t0,002\t2,1\t134,5\t-16\n", "line 3: Phase 'up' is neither ascent nor descent"},
        {"1\tascent\t-1\t0,002\t2,1\t134,5\t-16\n", "line 3: Step '-1' is not a step number"},
        {"1\tascent\t1\t0.002\t2,1\t134,5\t-16\n", "line 3: Time '0.002' is not a number"},
        {"1\tascent\t1\t0,002\t\t134,5\t-16\n", "line 3: Height '' is not a number"},
        {"1\tascent\t1\t0,002\t2,1\tfast\t-16\n", "line 3: Speed 'fast' is not a number"},
        {"1\tascent\t1\t0,002\t2,1\t134,5\tx\n", "line 3: Acceleration 'x' is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        try {
            ReadTrajectoryText(head + good + c.line + good);
            ADD_FAILURE() << "no error";
        } catch (const table::FormatError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
            EXPECT_EQ(error.line(), 3);
        }
    }
    // A header with no rows is a format error too.
    EXPECT_THROW(ReadTrajectoryText(head), table::FormatError);
    // Windows line ends read the same.
    EXPECT_EQ(ReadTrajectoryText("Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration\r\n" +
                                 std::string("1\tascent\t0\t0,001\t2\t134,71\t\r\n"))
                  .flights.size(),
              1u);
}

// An angled flight's trajectory has X after the seven and before the input columns.
TEST(TrajectoryReader, AnAngledFlightsXComesBeforeTheInputs) {
    // The seven columns, then X, then the Angle input.
    const chart::Trajectories read =
        ReadTrajectoryText("Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration\tX\tAngle\n"
                           "1\tascent\t0\t0,001\t2\t95,2\t\t0\t45\n"
                           "1\tascent\t1\t0,002\t2,1\t95,1\t-12\t0,09\t45\n");
    ASSERT_EQ(read.flights.size(), 1u);
    // Angle is read as the input field kFieldCount.
    EXPECT_EQ(read.inputFields, std::vector<std::size_t>{kFieldCount});
    EXPECT_EQ(read.flights[0].inputs, std::vector<std::string>{"45"});
    // The maximum height is taken over the rows read, here 2.1 from the second step.
    EXPECT_EQ(read.heightMax, 2.1);
    // An X column in the header with a row of only seven fields fails.
    EXPECT_THROW(ReadTrajectoryText("Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration\tX\n"
                                    "1\tascent\t0\t0,001\t2\t95,2\t\n"),
                 table::FormatError);
}

// The path: the height over X of each row, in the order flown; HasPath only where an X is not 0.
TEST(TrajectoryReader, AnAngledFlightsPathIsItsHeightOverX) {
    const std::string header = "Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration\tX\n";
    // Flight 1 goes to 0.09 and back to -0.5; flight 2 has a single point.
    const chart::Trajectories angled =
        ReadTrajectoryText(header + "1\tascent\t0\t0,001\t2\t95,2\t\t0\n"
                                    "1\tascent\t1\t0,002\t2,1\t95,1\t-12\t0,09\n"
                                    "1\tdescent\t1\t0,003\t1\t-3\t-9\t-0,5\n"
                                    "2\tascent\t0\t0,001\t2\t95,2\t\t0\n");
    ASSERT_EQ(angled.flights.size(), 2u);
    EXPECT_TRUE(angled.HasPath());
    // The distance range spans every point of every flight.
    EXPECT_EQ(angled.distanceMin, -0.5);
    EXPECT_EQ(angled.distanceMax, 0.09);
    const std::vector<chart::Point>& path = angled.flights[0].path;
    ASSERT_EQ(path.size(), 3u);
    EXPECT_EQ(path[1].x, 0.09);
    EXPECT_EQ(path[1].y, 2.1);
    EXPECT_EQ(path[2].x, -0.5); // back behind the launch point, in the order flown
    EXPECT_EQ(angled.flights[1].path.size(), 1u);

    // Straight up (a parachute at 90° in still air): an X column of zeros has no path to show.
    const chart::Trajectories upright = ReadTrajectoryText(
        header + "1\tascent\t0\t0,001\t2\t95,2\t\t0\n1\tascent\t1\t0,002\t2,1\t95,1\t-12\t-0\n");
    EXPECT_FALSE(upright.HasPath());
    const chart::Trajectories vertical = ReadTrajectoryText(
        "Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration\n1\tascent\t0\t0,001\t2\t95,2\t\n");
    // Without an X column there is no path, and each flight's path stays empty.
    EXPECT_FALSE(vertical.HasPath());
    EXPECT_TRUE(vertical.flights[0].path.empty());
    // A non-number X is a format error, like any other field.
    EXPECT_THROW(ReadTrajectoryText(header + "1\tascent\t0\t0,001\t2\t95,2\t\tfar\n"),
                 table::FormatError);
}

// A path that turns back over itself (a headwind): every stride-th point in the order flown and
// the last, in bounded size, where intervals of x would join the way out with the way back.
TEST(Reduction, APathKeepsItsOrderWhereXTurnsBack) {
    // Counts below, at and just above a multiple of the 500 bound, and one far above it.
    for (const int count : {1, 7, 2000, 2001, 123'457}) {
        chart::PathReducer reducer(500);
        std::vector<chart::Point> points;
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / count;
            // x = sin(3t) rises, turns back and rises again, so x is not monotone; y rises and
            // falls.
            points.push_back({std::sin(3 * t), t * (1 - t)}); // out, back and out again
            reducer.Add(points.back().x, points.back().y);
        }
        const std::vector<chart::Point> kept = reducer.Points();
        // At most twice the bound plus the last point.
        EXPECT_LE(kept.size(), 2u * 500 + 1) << count;
        // All points are kept when there are no more than 500.
        EXPECT_GE(kept.size(), std::min<std::size_t>(std::size_t(count), 500)) << count;
        EXPECT_EQ(kept.front().x, points.front().x) << count;
        EXPECT_EQ(kept.back().x, points.back().x) << count;
        // The last point is kept exactly, y as well as x.
        EXPECT_EQ(kept.back().y, points.back().y) << count;
        // Each kept point is one of the path's, later than the one before it.
        std::size_t at = 0;
        for (const chart::Point& p : kept) {
            while (at < points.size() && (points[at].x != p.x || points[at].y != p.y))
                ++at;
            ASSERT_LT(at, points.size()) << count;
            ++at;
        }
    }
}

// Reads a study without a bound, so every row's point is kept.
chart::XYTable ReadStudy(const std::string& text, const std::string& x, const std::string& y) {
    table::LineReader reader = table::LineReader::FromBytes(text);
    EXPECT_TRUE(reader.Next());
    return chart::ReadXYTable(reader, x, y, u',');
}

TEST(StudyTable, ReducedAsItIsReadWithTheSameCurvesAndExtremes) {
    // Two curves of 100,000 rows each, interleaved, with one spike each.
    std::string text = "Row\tEdit4\tEdit5\tLabel14\n";
    for (int i = 0; i < 100'000; ++i)
        for (const int pressure : {6, 10}) {
            // Two curves by pressure, 6 and 10 in Edit4, over x = i in Edit5. Each y is the
            // pressure times 10 plus i % 7, with a single 999.5 in the pressure-10 curve at i =
            // 31337.
            const double y = (i == 31'337 && pressure == 10) ? 999.5 : pressure * 10 + i % 7;
            text += "1\t" + std::to_string(pressure) + "\t" + std::to_string(i) + "\t" +
                    FormatTableNumber(y, u',') + "\n";
        }
    table::LineReader whole = table::LineReader::FromBytes(text);
    ASSERT_TRUE(whole.Next());
    // Unbounded, the reference for the reduced read of the same text.
    const chart::XYTable all = chart::ReadXYTable(whole, "Edit5", "Label14", u',');
    table::LineReader streamed = table::LineReader::FromBytes(text);
    ASSERT_TRUE(streamed.Next());
    // With 300 columns the curves are reduced as the rows stream in.
    const chart::XYTable reduced = chart::ReadXYTable(streamed, "Edit5", "Label14", u',', 300);
    ASSERT_EQ(reduced.curves.size(), 2u);
    for (std::size_t c = 0; c < 2; ++c) {
        EXPECT_EQ(reduced.curves[c].name, all.curves[c].name);
        EXPECT_LE(reduced.curves[c].points.size(), 4u * 2 * 300 + 4);
        const auto highest = [](const std::vector<chart::Point>& v) {
            return std::max_element(v.begin(), v.end(), [](auto& a, auto& b) { return a.y < b.y; })
                ->y;
        };
        // The highest y of each curve survives the reduction exactly.
        EXPECT_EQ(highest(reduced.curves[c].points), highest(all.curves[c].points));
        EXPECT_TRUE(std::is_sorted(reduced.curves[c].points.begin(), reduced.curves[c].points.end(),
                                   [](auto& a, auto& b) { return a.x < b.x; }));
    }
    // The name is the German caption of the other varied input and its value.
    EXPECT_EQ(reduced.curves[1].name, "Druck in Druckkammer in Bar = 10");
    // The spike is the table's largest y even after reduction.
    EXPECT_EQ(reduced.yMax, 999.5);
    EXPECT_EQ(reduced.xMax, all.xMax);
    EXPECT_EQ(reduced.yMin, all.yMin);
}

// Edit7 is the same in every row, so it splits no curve. "8,0" and "8" are one pressure. The row
// with an Error text and the row with no Label14 number are both skipped, each counted separately.
const std::string kStudy = "Edit4\tEdit5\tEdit7\tLabel14\tError\n"
                           "10\t60\t0,33\t180,5\t\n"
                           "10\t50\t0,33\t211,39\t\n"
                           "8\t50\t0,33\t170\t\n"
                           "8,0\t60\t0,33\t150\t\n"
                           "8\tx\t0,33\t0\t'x' is not a valid floating point value\n"
                           "8\t70\t0,33\t\t\n";

TEST(StudyReader, OneCurvePerValueOfTheOtherVariedInputs) {
    const chart::XYTable table = ReadStudy(kStudy, "Edit5", "Label14");
    ASSERT_EQ(table.curves.size(), 2u);
    // Curves come in the order their values first appear: 10, then 8.
    EXPECT_EQ(table.curves[0].name, "Druck in Druckkammer in Bar = 10");
    EXPECT_EQ(table.curves[1].name, "Druck in Druckkammer in Bar = 8");
    // Along an input, a curve runs in increasing x; "8" and "8,0" are one value.
    ASSERT_EQ(table.curves[0].points.size(), 2u);
    // The file gives curve 10 at x 60 before 50, but its points are sorted by x, so 50 comes
    // first.
    EXPECT_EQ(table.curves[0].points[0].x, 50);
    EXPECT_EQ(table.curves[0].points[0].y, 211.39);
    EXPECT_EQ(table.curves[1].points.size(), 2u);
    EXPECT_EQ(table.skippedError, 1);
    // One row is skipped for its Error text and one for a missing number.
    EXPECT_EQ(table.skippedNoNumber, 1);
    EXPECT_EQ(table.yMax, 211.39);

    const chart::XYTable one = ReadStudy(kStudy, "Edit4", "Label14");
    // Along Edit4 it is Edit5 that varies, so there are still two curves.
    ASSERT_EQ(one.curves.size(), 2u); // Edit5 varies too
    const chart::XYTable single =
        ReadStudy("Edit5\tLabel14\n50\t211,39\n60\t180,5\n", "Edit5", "Label14");
    ASSERT_EQ(single.curves.size(), 1u);
    // With no other varied input, the one curve has an empty name.
    EXPECT_EQ(single.curves[0].name, "");
}

TEST(StudyReader, HeaderFaults) {
    struct Case {
        std::string text, x, y, message;
    } cases[] = {
        {kStudy, "Edit5", "Label99", "line 1: no column 'Label99'"},
        {kStudy, "Edit9", "Label14", "line 1: no column 'Edit9'"},
        {"Edit5\tEdit5\n1\t2\n", "Edit5", "Edit5", "line 1: column 'Edit5' named twice"},
        {"Edit5\tLabel14\n1\t2\n3\n", "Edit5", "Label14", "line 3: 1 field, the header names 2"},
        {"Edit5\tLabel14\n1\tx\n", "Edit5", "Label14",
         "line 3: no row has a number in both 'Edit5' and 'Label14'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            ReadStudy(c.text, c.x, c.y);
            ADD_FAILURE() << "no error";
        } catch (const table::FormatError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

TEST(StudyReader, ATrajectoryAlongAnyColumnsIsOneCurvePerRow) {
    std::ostringstream table;
    fixture::FlightShape shape;
    shape.every = 50;
    fixture::WriteTrajectories(table, 2, shape, u',');
    // Any two columns of a trajectory table can be read as a study. Each row becomes one curve,
    // named in German after its row number.
    const chart::XYTable read = ReadStudy(table.str(), "Height", "Speed");
    ASSERT_EQ(read.curves.size(), 2u);
    EXPECT_EQ(read.curves[1].name, "Zeile 2");
}

} // namespace
