// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The flight in the vertical plane: to the bit the vertical flight at 90° without wind and
// parachute (every row of the case tables, a seeded random table, every step of a flight), the
// projectile's closed form without drag, the farthest angle with drag, the parachute and the wind,
// and the inputs it refuses.
#include "runtime/exceptions.h"
#include "runtime/utf.h"
#include "sim/angledstart.h"
#include "sim/flight.h"
#include "sim/flight2d.h"
#include "sim/start.h"
#include "study/record.h"
#include "study/text.h"
#include "tests/support/hexfloat.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Write {
    std::string label; // the label's or the result's name
    std::uint64_t bits;
    std::string text;
};

struct Outcome {
    std::vector<Write> writes;
    std::optional<std::string> error;
    std::uint64_t stepHash = 14695981039346656037u; // every stored state of every step
    std::int64_t steps = 0;
};

void Mix(std::uint64_t& hash, double value) {
    hash = (hash ^ std::bit_cast<std::uint64_t>(value)) * 1099511628211u;
}

struct VerticalSteps {
    Outcome* out = nullptr;
    void OnLaunch(const FlightState& s) {
        Mix(out->stepHash, s.height);
        Mix(out->stepHash, s.speed);
        Mix(out->stepHash, s.counter);
    }
    void OnStep(FlightPhase phase, std::int64_t step, const FlightState& s, double a) {
        Mix(out->stepHash, phase == FlightPhase::Ascent ? 1.0 : 2.0);
        Mix(out->stepHash, static_cast<double>(step));
        OnLaunch(s);
        Mix(out->stepHash, a);
        ++out->steps;
    }
};

// The vertical quantities only, and a horizontal position and speed that must stay +0.
struct AngledSteps {
    Outcome* out = nullptr;
    bool horizontalZero = true;
    void OnLaunch(const AngledState& s) {
        Mix(out->stepHash, s.height);
        Mix(out->stepHash, s.vy);
        Mix(out->stepHash, s.counter);
        horizontalZero = horizontalZero && std::bit_cast<std::uint64_t>(s.x) == 0 &&
                         std::bit_cast<std::uint64_t>(s.vx) == 0;
    }
    void OnStep(FlightPhase phase, std::int64_t step, const AngledState& s, double, double ay) {
        Mix(out->stepHash, phase == FlightPhase::Ascent ? 1.0 : 2.0);
        Mix(out->stepHash, static_cast<double>(step));
        OnLaunch(s);
        Mix(out->stepHash, ay);
        ++out->steps;
    }
};

Outcome RunVertical(const FieldTexts& fields) {
    Outcome out;
    try {
        RunStart(
            fields,
            [&](ResultLabel label, double value, std::u16string_view text) {
                out.writes.push_back({std::string(kResults[Index(label)].name),
                                      std::bit_cast<std::uint64_t>(value), ToUtf8(text)});
            },
            VerticalSteps{&out});
    } catch (const Exception& e) {
        out.error = e.what();
    }
    return out;
}

// The angled run's writes of the seven labels; the six results are checked apart.
// The angled fields left empty: their defaults.
Outcome RunAngled(const FieldTexts& fields, bool* horizontalZero = nullptr) {
    Outcome out;
    AngledSteps steps{&out};
    try {
        RunAngledStart(
            fields,
            [&](ResultLabel label, double value, std::u16string_view text) {
                if (!IsAngledResult(label))
                    out.writes.push_back({std::string(kResults[Index(label)].name),
                                          std::bit_cast<std::uint64_t>(value), ToUtf8(text)});
            },
            steps);
    } catch (const Exception& e) {
        out.error = e.what();
    }
    if (horizontalZero)
        *horizontalZero = steps.horizontalZero;
    return out;
}

std::string Describe(const FieldTexts& fields) {
    std::string text;
    for (const std::u16string_view field : fields)
        text += ToUtf8(field) + " ";
    return text;
}

// Both runs on the same texts: the same writes (label, value to the bit, text), the same failure,
// the same stored state at every step.
void ExpectSameRuns(const FieldTexts& fields) {
    const Outcome vertical = RunVertical(fields);
    bool horizontalZero = false;
    const Outcome angled = RunAngled(fields, &horizontalZero);
    ASSERT_EQ(angled.writes.size(), vertical.writes.size()) << Describe(fields);
    for (std::size_t i = 0; i < vertical.writes.size(); ++i) {
        EXPECT_EQ(angled.writes[i].label, vertical.writes[i].label);
        EXPECT_EQ(angled.writes[i].bits, vertical.writes[i].bits)
            << Describe(fields) << vertical.writes[i].label << " "
            << Hex(std::bit_cast<double>(angled.writes[i].bits)) << " against "
            << Hex(std::bit_cast<double>(vertical.writes[i].bits));
        EXPECT_EQ(angled.writes[i].text, vertical.writes[i].text);
    }
    EXPECT_EQ(angled.error, vertical.error) << Describe(fields);
    {
        EXPECT_EQ(angled.steps, vertical.steps) << Describe(fields);
        EXPECT_EQ(angled.stepHash, vertical.stepHash) << Describe(fields);
    }
    EXPECT_TRUE(horizontalZero) << Describe(fields);
}

// Every input table of tests/batch: its rows as field texts over the defaults.
std::vector<std::vector<std::u16string>> CaseTableRows() {
    std::vector<std::vector<std::u16string>> rows;
    for (const auto& entry : std::filesystem::directory_iterator(VEKTRANO_TEST_TABLES)) {
        if (entry.path().extension() != ".tsv")
            continue;
        std::ifstream in(entry.path());
        std::string line;
        if (!std::getline(in, line))
            continue;
        std::vector<std::size_t> columns;
        std::stringstream header(line);
        bool known = true;
        for (std::string name; std::getline(header, name, '\t');) {
            const auto index = FieldIndex(name);
            known = known && index.has_value();
            columns.push_back(index.value_or(0));
        }
        if (!known)
            continue;
        while (std::getline(in, line)) {
            std::vector<std::u16string> row;
            for (const std::u16string_view text : DefaultFieldTexts())
                row.emplace_back(text);
            std::vector<std::string> cells;
            std::stringstream split(line);
            for (std::string cell; std::getline(split, cell, '\t');)
                cells.push_back(cell);
            if (line.empty())
                cells.assign(columns.size(), "");
            if (cells.size() != columns.size())
                continue;
            for (std::size_t i = 0; i < cells.size(); ++i)
                row[columns[i]] = FromUtf8(cells[i]).value_or(u"");
            rows.push_back(row);
        }
    }
    return rows;
}

FieldTexts View(const std::vector<std::u16string>& texts) {
    FieldTexts fields;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        fields[i] = texts[i];
    return fields;
}

TEST(AngledFlight, AtNinetyDegreesEveryCaseTableRowIsTheVerticalFlightToTheBit) {
    const auto rows = CaseTableRows();
    ASSERT_GE(rows.size(), 20u);
    for (const char16_t separator : {u',', u'.'}) {
        const SeparatorScope scope(separator);
        for (const auto& row : rows)
            ExpectSameRuns(View(row));
    }
}

// Fields drawn over and beyond their usual ranges, as shortest texts; gravity kept positive so
// that no row runs to the step bound.
TEST(AngledFlight, AtNinetyDegreesASeededRandomTableIsTheVerticalFlightToTheBit) {
    const SeparatorScope scope(u'.');
    std::mt19937_64 random(20261217);
    const auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    struct Range {
        double low, high;
    };
    // Edit1 .. Edit10
    const Range ranges[kFieldCount] = {{0.05, 5},  {0, 200},    {0.5, 10}, {0.5, 20}, {5, 500},
                                       {0.5, 1.5}, {-0.05, 40}, {0.5, 15}, {1.05, 2}, {3, 30}};
    int faults = 0;
    for (int row = 0; row < 10'000; ++row) {
        std::vector<std::u16string> texts;
        for (const Range& range : ranges)
            texts.push_back(ShortestText(uniform(range.low, range.high)));
        if (row % 50 == 0) // a zero here and there: no tube, no drag, no density
            texts[static_cast<std::size_t>(row / 50 % 3 == 0   ? 1
                                           : row / 50 % 3 == 1 ? 6
                                                               : 5)]
                .assign(1, u'0'); // not = u"0": GCC 12's -Wrestrict false positive
        const FieldTexts fields = View(texts);
        const Outcome vertical = RunVertical(fields);
        faults += vertical.error.has_value();
        ExpectSameRuns(fields);
        if (testing::Test::HasFailure())
            break;
    }
    EXPECT_GT(faults, 0); // the faulting rows are part of the check
}

TEST(AngledFlight, AtNinetyDegreesTheSixResultsAreTheVerticalOnesOrZero) {
    const SeparatorScope scope(u',');
    std::vector<std::pair<std::string, std::string>> results;
    RunAngledStart(DefaultFieldTexts(), [&](ResultLabel label, double, std::u16string_view text) {
        if (IsAngledResult(label))
            results.emplace_back(ResultOf(label).name, ToUtf8(text));
    });
    const std::vector<std::pair<std::string, std::string>> want{
        {"Range", "0,00"},        {"SummitHeight", "211,39"}, {"TimeAloft", "13,28"},
        {"ImpactAngle", "90,00"}, {"Drift", "0,00"},          {"ChuteRate", "0,00"}};
    EXPECT_EQ(results, want);
}

const LaunchResult& DefaultLaunch() {
    static const LaunchResult launch = ComputeLaunch({10, 2, 50, 5, 50, 1.4, 9.80665});
    return launch;
}
constexpr FlightInput kDefaultFlight{1.18, 0.33, 4.4};

AngledFlight Fly(double angle, const FlightInput& flightInput = kDefaultFlight,
                 AngledInput input = {}) {
    input.angleDegrees = angle;
    AngledFlight flight(DefaultLaunch(), flightInput, input);
    flight.Ascend();
    flight.Descend();
    return flight;
}

// Without drag the scheme's height after n steps is y0 + n·Δt·vy0 − g·Δt²·n(n+1)/2: the closed
// form's path less g·Δt·t/2, that is the path of a launch slower by g·Δt/2, which lands earlier by
// (Δt/2)·(1 + vy0/|vy at impact|) ≤ Δt. The last step ends at or below 0, so the steps' time N·Δt
// lies within Δt of the closed form's time t; the time aloft counts one step more (the climb
// counter starts at 1), so 0 < time aloft − t < 2·Δt; the range is vx0·N·Δt, within vx0·Δt.
TEST(AngledFlight, WithoutDragRangeAndTimeAloftAreTheProjectilesWithinTheStepsError) {
    const double vs = DefaultLaunch().launchSpeed, g = DefaultLaunch().gravity, dt = 0.001;
    for (const double angle : {5.0, 15.0, 30.0, 45.0, 60.0, 75.0, 89.0}) {
        const AngledFlight flight = Fly(angle, {1.18, 0, 4.4});
        const long double theta = angle * std::acos(-1.0L) / 180;
        const double vx0 = static_cast<double>(vs * std::cos(theta));
        const double vy0 = static_cast<double>(vs * std::sin(theta));
        const double t = (vy0 + std::sqrt(vy0 * vy0 + 2 * g * kStartHeight)) / g;
        EXPECT_GT(flight.TimeAloft(), t) << angle;
        EXPECT_LT(flight.TimeAloft(), t + 2 * dt) << angle;
        EXPECT_NEAR(flight.Range(), vx0 * t, vx0 * dt + 1e-9) << angle;
        EXPECT_NEAR(flight.SummitHeight(), kStartHeight + vy0 * vy0 / (2 * g), vy0 * dt) << angle;
    }
}

TEST(AngledFlight, WithDragTheFarthestAngleLiesBelowFortyFiveDegrees) {
    double best = 0, bestRange = 0;
    for (double angle = 10; angle <= 80; angle += 0.5) {
        const double range = Fly(angle).Range();
        if (range > bestRange) {
            best = angle;
            bestRange = range;
        }
    }
    EXPECT_LT(best, 45);
    EXPECT_GT(best, 25);
    EXPECT_GT(bestRange, 200);
    // Without drag the farthest angle is just below 45°, as the launch is 2 m up.
    double bestNoDrag = 0, bestNoDragRange = 0;
    for (double angle = 40; angle <= 50; angle += 0.1) {
        const double range = Fly(angle, {1.18, 0, 4.4}).Range();
        if (range > bestNoDragRange) {
            bestNoDrag = angle;
            bestNoDragRange = range;
        }
    }
    EXPECT_NEAR(bestNoDrag, 45, 0.3);
    EXPECT_LT(best, bestNoDrag - 5);
}

TEST(AngledFlight, TheLaunchDirectionIsExactAtZeroAndNinetyDegrees) {
    const double vs = DefaultLaunch().launchSpeed;
    AngledInput input;
    input.angleDegrees = 90;
    {
        AngledFlight flight(DefaultLaunch(), kDefaultFlight, input);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(flight.SpeedX()), 0u);
        EXPECT_EQ(flight.SpeedY(), vs);
    }
    input.angleDegrees = 0;
    {
        AngledFlight flight(DefaultLaunch(), kDefaultFlight, input);
        EXPECT_EQ(flight.SpeedX(), vs);
        EXPECT_EQ(std::bit_cast<std::uint64_t>(flight.SpeedY()), 0u);
        flight.Ascend();
        EXPECT_EQ(flight.AscentSteps(), 1); // the summit is the mouth of the tube
        flight.Descend();
        EXPECT_GT(flight.Range(), 60);
        EXPECT_LT(flight.ImpactAngle(), 45);
    }
}

TEST(AngledFlight, AParachuteOpensAfterItsDelayAndSinksAtItsTerminalSpeed) {
    AngledInput chute;
    chute.chuteDiameterCm = 60;
    chute.chuteCw = 1.5;
    const AngledFlight open = Fly(90, kDefaultFlight, chute);
    ASSERT_TRUE(open.ChuteOpened());
    // m·g = ½·ρ·(Cw·A + Cw'·A')·v²
    const double pi = std::acos(-1.0);
    const double area = pi / 4 * 0.044 * 0.044, chuteArea = pi / 4 * 0.6 * 0.6;
    const double terminal =
        std::sqrt(2 * 0.05 * 9.80665 / (1.18 * (0.33 * area + 1.5 * chuteArea)));
    EXPECT_NEAR(open.ChuteRate(), terminal, terminal * 1e-3);
    const AngledFlight none = Fly(90);
    EXPECT_GT(open.TimeAloft(), 3 * none.TimeAloft());
    EXPECT_EQ(open.SummitHeight(), none.SummitHeight());

    chute.chuteDelay = 4;
    const AngledFlight late = Fly(90, kDefaultFlight, chute);
    EXPECT_TRUE(late.ChuteOpened());
    EXPECT_LT(late.TimeAloft(), open.TimeAloft());
    EXPECT_GT(late.TimeAloft(), none.TimeAloft());
    chute.chuteDelay = 60; // after the landing
    const AngledFlight never = Fly(90, kDefaultFlight, chute);
    EXPECT_FALSE(never.ChuteOpened());
    EXPECT_EQ(never.ChuteRate(), 0);
    EXPECT_EQ(never.TimeAloft(), none.TimeAloft());
    EXPECT_EQ(never.Range(), none.Range());
}

TEST(AngledFlight, TheWindCarriesTheRocketDownwindAndTheDriftIsThatDistance) {
    for (const double wind : {-4.0, 3.0}) {
        AngledInput input;
        input.windSpeed = wind;
        const LaunchResult& launch = DefaultLaunch();
        const AngledFlight windy = Fly(90, kDefaultFlight, input);
        EXPECT_GT(windy.Range() * wind, 5) << wind;
        EXPECT_EQ(WindDrift(launch, kDefaultFlight, {90, wind, 0, 0, 0}, windy.Range()),
                  windy.Range());
        const AngledFlight calm = Fly(60);
        const AngledFlight angledWindy = Fly(60, kDefaultFlight, input);
        EXPECT_EQ(WindDrift(launch, kDefaultFlight, {60, wind, 0, 0, 0}, angledWindy.Range()),
                  Store(Ext(angledWindy.Range()) - calm.Range()));
        EXPECT_LT(angledWindy.ImpactAngle(), 90);
    }
    EXPECT_EQ(WindDrift(DefaultLaunch(), kDefaultFlight, {60, 0, 0, 0, 0}, 123), 0);
}

TEST(AngledFlight, AWindBlownParachuteThatNeverComesDownEndsAtTheStepBound) {
    AngledInput input;
    input.windSpeed = 0.05;
    input.chuteDiameterCm = 5000;
    input.chuteCw = 1.5;
    AngledFlight flight(DefaultLaunch(), kDefaultFlight, input);
    flight.Ascend();
    try {
        flight.Descend();
        FAIL() << "landed after " << flight.DescentSteps() << " steps";
    } catch (const EFlightStepLimit& e) {
        EXPECT_EQ(std::string(e.what()), "Flight simulation exceeds 10000000 steps");
    }
}

// The step bound as a checker object, in both arithmetics of the loop: with a bound of 10 a phase
// that ends by its test in the tenth step ends, and one that would need an eleventh raises the
// bound's fault after the observer has seen ten. Without drag a climb from 0,095 m/s takes 10
// steps and one from 0,1 m/s 11; a fall from rest at 0,5 mm 10 and one at 0,6 mm 11.
struct AngledStepCounter {
    std::int64_t seen = 0;
    void OnLaunch(const AngledState&) {}
    void OnStep(FlightPhase, std::int64_t, const AngledState&, double, double) { ++seen; }
};

template <class Arithmetic, class Bound>
std::string RunAngledEdge(FlightPhase phase, const AngledState& start, Bound bound) {
    flight2d_detail::Coefficients c;
    c.openCounter = std::numeric_limits<double>::infinity();
    c.mass = 1;
    c.gravity = 9.80665;
    AngledState state = start;
    AngledStepCounter counter;
    try {
        const std::int64_t steps =
            phase == FlightPhase::Ascent
                ? flight2d_detail::Run<FlightPhase::Ascent, Arithmetic>(c, state, counter, bound)
                : flight2d_detail::Run<FlightPhase::Descent, Arithmetic>(c, state, counter, bound);
        EXPECT_EQ(counter.seen, steps);
        return std::to_string(steps) + " steps";
    } catch (const EFlightStepLimit& e) {
        EXPECT_EQ(counter.seen, 10);
        return e.what();
    }
}

TEST(AngledFlight, BothArithmeticsRunExactlyTheStepsTheBoundAllows) {
    struct Case {
        FlightPhase phase;
        AngledState start;
        bool within;
    };
    const Case cases[] = {
        {FlightPhase::Ascent, {0, 2, 0, 0.095, 1}, true},
        {FlightPhase::Ascent, {0, 2, 0, 0.1, 1}, false},
        {FlightPhase::Descent, {0, 5e-4, 0, 0, 0}, true},
        {FlightPhase::Descent, {0, 6e-4, 0, 0, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.phase == FlightPhase::Ascent ? "ascent" : "descent") << " from "
                     << c.start.height << " m, " << c.start.vy << " m/s");
        const std::string edge = c.within ? "10 steps" : "11 steps";
        const std::string bounded = c.within ? "10 steps" : "Flight simulation exceeds 10 steps";
        EXPECT_EQ(RunAngledEdge<flight2d_detail::Unchecked>(c.phase, c.start, FlightStepBound{}),
                  edge);
        EXPECT_EQ(RunAngledEdge<flight2d_detail::Checked>(c.phase, c.start, FlightStepBound{}),
                  edge);
        EXPECT_EQ(RunAngledEdge<flight2d_detail::Unchecked>(c.phase, c.start, StepBound<10>{}),
                  bounded);
        EXPECT_EQ(RunAngledEdge<flight2d_detail::Checked>(c.phase, c.start, StepBound<10>{}),
                  bounded);
    }
    // Through the flight's own phase: a descent that would take 10 million steps.
    AngledInput hanging;
    hanging.windSpeed = 0.05;
    hanging.chuteDiameterCm = 5000;
    hanging.chuteCw = 1.5;
    AngledFlight flight(DefaultLaunch(), kDefaultFlight, hanging);
    flight.Ascend();
    AngledStepCounter counter;
    try {
        flight.Descend(counter, StepBound<10>{});
        FAIL() << "landed";
    } catch (const EFlightStepLimit& e) {
        EXPECT_EQ(std::string(e.what()), "Flight simulation exceeds 10 steps");
    }
    EXPECT_EQ(counter.seen, 10);
}

// Both arithmetics of the loop on the same flights, overflowing ones included: the same state at
// every step, the same end, the same fault in the same step.
struct LoopRun {
    std::uint64_t hash = 14695981039346656037u;
    std::int64_t steps = 0;
    std::string error;
    void OnLaunch(const AngledState&) {}
    void OnStep(FlightPhase, std::int64_t, const AngledState& s, double ax, double ay) {
        for (const double value : {s.x, s.height, s.vx, s.vy, s.counter, ax, ay})
            Mix(hash, value);
        ++steps;
    }
};

template <class Arithmetic>
LoopRun RunLoop(const flight2d_detail::Coefficients& c, double vx, double vy) {
    LoopRun run;
    AngledState state{0, kStartHeight, vx, vy, 1};
    try {
        flight2d_detail::Run<FlightPhase::Ascent, Arithmetic>(c, state, run);
        state.counter = 0;
        flight2d_detail::Run<FlightPhase::Descent, Arithmetic>(c, state, run);
    } catch (const Exception& e) {
        run.error = e.what();
    }
    return run;
}

TEST(AngledFlight, ThePlainLoopIsTheCheckedOneStepForStep) {
    const double vs = DefaultLaunch().launchSpeed;
    struct Case {
        double cw, wind, chute, vx, vy;
    };
    const Case cases[] = {
        {0.33, 0, 0, 0, vs},  {0.33, 3, 60, vs / 2, vs * 0.8}, {1000, 0, 0, 0, vs},
        {-0.33, 0, 0, 0, vs}, {-0.33, 0, 0, vs * 0.7, vs / 2}, {2000, 1, 0, vs, vs}};
    int faults = 0;
    for (const Case& c : cases) {
        const Ext half = Ext(0.5L) * 1.18;
        flight2d_detail::Coefficients k{};
        k.dragRocket = (half * 0.0015205308443374597) * c.cw;
        k.dragOpen = k.dragRocket + (half * 0.28) * 1.0;
        k.openCounter = c.chute > 0 ? 0 : std::numeric_limits<double>::infinity();
        k.mass = 0.05;
        k.gravity = 9.80665;
        k.wind = c.wind;
        const LoopRun checked = RunLoop<flight2d_detail::Checked>(k, c.vx, c.vy);
        const LoopRun plain = RunLoop<flight2d_detail::Unchecked>(k, c.vx, c.vy);
        EXPECT_EQ(plain.steps, checked.steps) << c.cw;
        EXPECT_EQ(plain.hash, checked.hash) << c.cw;
        EXPECT_EQ(plain.error, checked.error) << c.cw;
        faults += !checked.error.empty();
    }
    EXPECT_GE(faults, 2);
}

// The plain arithmetic's drag component without a division is the model's ((k·s)·u) ÷ m, stored,
// to the bit: over seeded random operands of every size a double can bring, and over quotients
// made to lie within a few units of the 64-bit significand of a point halfway between two
// doubles, where the guess must give way to the division.
TEST(AngledFlight, TheDragWithoutADivisionIsTheStoredQuotientToTheBit) {
    using flight2d_detail::Unchecked;
    std::mt19937_64 random(20260217);
    std::uniform_real_distribution<double> mantissa(1, 2);
    std::uniform_int_distribution<int> exponent(-300, 300);
    const auto any = [&] { return std::ldexp(mantissa(random), exponent(random)); };
    const auto check = [](long double k, long double s, long double u, long double m) {
        const double exact = static_cast<double>(((k * s) * u) / m);
        const double fast = static_cast<double>(Unchecked::Drag(k, Unchecked::Over(k, m), s, u, m));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fast), std::bit_cast<std::uint64_t>(exact))
            << Hex(k) << " " << Hex(s) << " " << Hex(u) << " " << Hex(m);
        return fast;
    };
    for (int i = 0; i < 200000; ++i) {
        // k as the model forms it, ((0.5 × ρ) × A) × Cw at extended precision; s a root.
        const long double k = ((0.5L * any()) * any()) * (i % 7 == 0 ? -any() : any());
        const long double ux = static_cast<long double>(any()) - any();
        const long double vy = i % 5 == 0 ? 0.0 : any();
        const long double s = std::sqrt(ux * ux + vy * vy);
        check(k, s, ux, any());
        check(k, s, std::fabs(vy), any());
    }
    // Halfway points: k made so that the quotient lies within ±12 units of the 64-bit significand
    // of d + ½ ulp(d).
    std::uniform_int_distribution<int> offset(-12, 12);
    int wrongGuesses = 0;
    for (int i = 0; i < 20000; ++i) {
        const double d = any(), m = any(), root = any(), u = any();
        const long double middle = d + std::ldexp(1.0L, std::ilogb(d) - 53);
        const long double q = middle + offset(random) * std::ldexp(1.0L, std::ilogb(d) - 63);
        const long double k = ((q * m) / root) / u;
        const double stored = check(k, root, u, m);
        const long double guess = (Unchecked::Over(k, m) * u) * root;
        wrongGuesses += static_cast<double>(guess) != stored;
    }
    EXPECT_GT(wrongGuesses, 100); // the guess alone would have been wrong: the division was taken
    // Zeros keep their signs; a stored value may overflow.
    EXPECT_TRUE(std::signbit(check(-0.5L, 0, 1, 2)));
    EXPECT_FALSE(std::signbit(check(0.5L, 0, 1, 2)));
    EXPECT_TRUE(std::isinf(check(1e300L, 1e300L, 1, 1e-10L)));
}

// A mass of 0 never comes from a launch; the flight then takes the checked loop and faults.
TEST(AngledFlight, WithoutMassTheCheckedLoopFaults) {
    LaunchResult launch = DefaultLaunch();
    launch.mass = 0;
    AngledFlight flight(launch, kDefaultFlight, {45, 0, 0, 0, 0});
    EXPECT_THROW(flight.Ascend(), EZeroDivide);
}

// Rows of both kinds in one batch: the angled ones run alone, the vertical ones in the lanes, each
// with the record its own run gives.
TEST(AngledFlight, RowsRunTogetherKeepTheirOwnFlights) {
    const SeparatorScope scope(u',');
    const FieldTexts vertical = DefaultFieldTexts();
    FieldTexts angled = vertical, windy = vertical, draggy = vertical;
    angled[kFieldCount] = u"45";
    windy[kFieldCount + 1] = u"3";
    draggy[6] = u"1000";
    const std::vector<FieldTexts> rows{vertical, angled, draggy, windy, vertical, angled};
    const std::vector<RunRecord> together = RecordRuns(rows);
    ASSERT_EQ(together.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RunRecord alone = RecordRun(rows[i]);
        EXPECT_EQ(together[i].written, alone.written) << i;
        EXPECT_EQ(together[i].texts, alone.texts) << i;
        EXPECT_EQ(together[i].error, alone.error) << i;
        for (std::size_t label = 0; label < alone.written; ++label)
            EXPECT_EQ(Hex(together[i].values[label]), Hex(alone.values[label])) << i;
    }
    EXPECT_EQ(together[1].written, kAllResultCount);
    EXPECT_EQ(together[0].written, kResultCount);
    EXPECT_EQ(ToUtf8(together[3].texts[Index(ResultLabel::Drift)]),
              ToUtf8(together[3].texts[Index(ResultLabel::Range)]));
}

// Angled rows stepped two in one loop, with each other and with vertical ones: the record each
// gives alone, where the flight faults (an overflow, a refused angle) and under a parachute.
TEST(AngledFlight, AngledRowsInLanesEndAsTheyDoAlone) {
    const SeparatorScope scope(u',');
    struct Row {
        const char16_t* angle;
        const char16_t* cw; // Edit7
        const char16_t* wind;
        const char16_t* chute;
    };
    const Row table[] = {
        {u"45", u"-0,33", u"", u""}, {u"30", u"", u"-4", u""},  {u"95", u"", u"", u""},
        {u"60", u"", u"2", u"60"},   {u"", u"", u"", u""},      {u"90", u"1000", u"", u""},
        {u"75", u"", u"", u"40"},    {u"", u"-0,33", u"", u""}, {u"10", u"", u"", u""},
    };
    std::vector<FieldTexts> rows;
    for (const Row& row : table) {
        FieldTexts fields = DefaultFieldTexts();
        fields[kFieldCount] = row.angle;
        if (*row.cw != 0)
            fields[6] = row.cw;
        fields[kFieldCount + 1] = row.wind;
        fields[kFieldCount + 2] = row.chute;
        rows.push_back(fields);
    }
    const std::vector<RunRecord> together = RecordRuns(rows);
    ASSERT_EQ(together.size(), rows.size());
    int failed = 0;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RunRecord alone = RecordRun(rows[i]);
        EXPECT_EQ(together[i].written, alone.written) << i;
        EXPECT_EQ(together[i].texts, alone.texts) << i;
        EXPECT_EQ(together[i].failed, alone.failed) << i;
        EXPECT_EQ(ToUtf8(together[i].error), ToUtf8(alone.error)) << i;
        for (std::size_t label = 0; label < alone.written; ++label)
            EXPECT_EQ(Hex(together[i].values[label]), Hex(alone.values[label])) << i;
        failed += alone.failed;
    }
    EXPECT_GE(failed, 3);
    EXPECT_EQ(ToUtf8(together[2].error), "Launch angle 95 is not between 0 and 90 degrees.");
    EXPECT_GT(together[3].values[Index(ResultLabel::ChuteRate)], 0);
}

class AngledStartAction : public CommaSeparatorTest {};

struct BadInput {
    std::size_t field; // kAngledFields index
    const char16_t* text;
    const char* message;
};

TEST_F(AngledStartAction, RefusesInputsOutOfRangeNamingTheFieldAfterTheLaunchLabels) {
    const BadInput cases[] = {
        {0, u"95", "Launch angle 95 is not between 0 and 90 degrees"},
        {0, u"-0,5", "Launch angle -0,5 is not between 0 and 90 degrees"},
        {1, u"abc", "'abc' is not a valid floating point value"},
        {1, u"1E309", "Floating point overflow"},
        {2, u"-3", "Parachute diameter -3 is negative"},
        {3, u"-1,5", "Parachute drag coefficient -1,5 is negative"},
        {4, u"-1", "Parachute delay -1 is negative"},
    };
    for (const BadInput& c : cases) {
        FieldTexts fields = DefaultFieldTexts();
        fields[kFieldCount + c.field] = c.text;
        std::vector<std::string> written;
        try {
            RunAngledStart(fields, [&](ResultLabel label, double, auto) {
                written.emplace_back(ResultOf(label).name);
            });
            ADD_FAILURE() << c.message << ": no failure";
        } catch (const Exception& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        EXPECT_EQ(written, (std::vector<std::string>{"Label11", "Label8", "Label9"}));
    }
    // The bounds themselves are angles; an empty text is the field's default.
    for (const char16_t* angle : {u"0", u"90", u"45", u""}) {
        FieldTexts fields = DefaultFieldTexts();
        fields[kFieldCount] = angle;
        EXPECT_NO_THROW(RunAngledStart(fields, [](ResultLabel, double, auto) {}));
    }
}

TEST(AngledFields, AreDescribedOnceWithNamesDefaultsAndBothLanguages) {
    const char* const names[] = {"Angle", "Wind", "ChuteDiameter", "ChuteCw", "ChuteDelay"};
    for (std::size_t i = 0; i < kAngledFieldCount; ++i) {
        EXPECT_EQ(kAngledFields[i].name, names[i]);
        EXPECT_EQ(AngledFieldIndex(names[i]), i);
        EXPECT_EQ(AnyFieldIndex(names[i]), kFieldCount + i);
        EXPECT_EQ(FieldAt(kFieldCount + i).name, names[i]);
        EXPECT_FALSE(FieldIndex(names[i]).has_value());
        EXPECT_FALSE(kAngledFields[i].caption.empty());
        EXPECT_FALSE(kAngledFields[i].englishCaption.empty());
    }
    EXPECT_EQ(CaptionWithUnit(kAngledFields[1], Language::English), u"Wind in m/s");
    EXPECT_EQ(CaptionWithUnit(kAngledFields[2]), u"Fallschirmdurchmesser in cm");
    const char* const results[] = {"Range",       "SummitHeight", "TimeAloft",
                                   "ImpactAngle", "Drift",        "ChuteRate"};
    for (std::size_t i = 0; i < kAngledResultCount; ++i) {
        EXPECT_EQ(kAngledResults[i].name, results[i]);
        EXPECT_EQ(ResultByName(results[i]), kAngledResults[i].label);
        EXPECT_EQ(Index(kAngledResults[i].label), kResultCount + i);
        EXPECT_EQ(ResultOf(kAngledResults[i].label).name, results[i]);
    }
}

} // namespace
