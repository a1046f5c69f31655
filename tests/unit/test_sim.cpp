// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The launch model and the flight integration without any window, against the figures of known
// runs (field units in, as the window reads them).
#include "runtime/exceptions.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "tests/support/hexfloat.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <random>
#include <string>

namespace {

// Field values in the units the window reads, with its defaults: the same figures the Start test
// passes as {10, 2, 50, 5, 50, 1.4, 9.80665} to ComputeLaunch and {1.18, 0.33, 4.4} to Flight. The
// mass 50 reaches LaunchResult as 0.05.
struct Fields {
    double pressure = 10, volume = 2, length = 50, diameter = 5, mass = 50, kappa = 1.4,
           gravity = 9.80665, density = 1.18, cw = 0.33, rocketDiameter = 4.4;
};

// Passes only the seven launch fields, in ComputeLaunch's order; density, cw and rocketDiameter go
// to the Flight instead.
LaunchResult Launch(const Fields& f) {
    return ComputeLaunch({f.pressure, f.volume, f.length, f.diameter, f.mass, f.kappa, f.gravity});
}

TEST(Launch, DefaultFields) {
    const LaunchResult r = Launch({});
    // 0.000981747704246810 equals π·0.025²·0.5: the default diameter 5 and length 50 read as
    // centimetres, giving cubic metres. On a failure, Hex shows the exact bits of the result.
    EXPECT_NEAR(r.tubeVolume, 0.000981747704246810, 1e-18) << Hex(r.tubeVolume);
    EXPECT_NEAR(r.energy, 458.5926, 1e-4) << Hex(r.energy);
    EXPECT_NEAR(r.launchSpeed, 134.7129, 1e-4) << Hex(r.launchSpeed);
    EXPECT_EQ(r.mass, 0.05);
    EXPECT_EQ(r.gravity, 9.80665);
}

TEST(Launch, ZeroExponentKeepsThePressure) {
    Fields f;
    // With kappa 0 the pressure 10 enters unchanged as 1e6 Pa, so the energy must be the tube
    // volume times 1e6.
    f.kappa = 0;
    const LaunchResult r = Launch(f);
    // p2 = p1 and E = Vt · p1 up to rounding.
    EXPECT_NEAR(r.energy, r.tubeVolume * 1e6, 1e-9);
}

TEST(Launch, ZeroTubeLengthGivesZeroResults) {
    Fields f;
    // A tube of no length has no volume, and all three results are exactly zero rather than a
    // fault.
    f.length = 0;
    const LaunchResult r = Launch(f);
    EXPECT_EQ(r.tubeVolume, 0.0);
    EXPECT_EQ(r.energy, 0.0);
    EXPECT_EQ(r.launchSpeed, 0.0);
}

// One fault case: its name for the test, a change to the default fields, and the exact EMathError
// message it must raise.
struct LaunchFault {
    const char* name;
    std::function<void(Fields&)> change;
    const char* message;
};

// gtest prints a parameter through this overload, so failures and listings show the case's name
// instead of raw bytes.
void PrintTo(const LaunchFault& c, std::ostream* os) {
    *os << c.name;
}

class LaunchFaults : public testing::TestWithParam<LaunchFault> {};

// FAIL() returns from the test body, so a launch that ends without a fault is reported as "no
// fault" and not caught below.
TEST_P(LaunchFaults, RaiseTheirFault) {
    Fields f;
    GetParam().change(f);
    try {
        Launch(f);
        FAIL() << "no fault";
    } catch (const EMathError& e) {
        EXPECT_EQ(std::string(e.what()), GetParam().message);
    }
}

// The messages are compared as whole what() texts, so any change to their wording fails the table.
constexpr const char* kInvalid = "Invalid floating point operation";
constexpr const char* kZeroDivide = "Floating point division by zero";
constexpr const char* kOverflow = "Floating point overflow";

INSTANTIATE_TEST_SUITE_P(
    Table, LaunchFaults,
    testing::Values(
        LaunchFault{"KappaOne", [](Fields& f) { f.kappa = 1; }, kZeroDivide},
        LaunchFault{"ChamberVolumeZero", [](Fields& f) { f.volume = 0; }, kInvalid},
        LaunchFault{"PressureZero", [](Fields& f) { f.pressure = 0; }, kInvalid},
        LaunchFault{"TubeDiameterZero", [](Fields& f) { f.diameter = 0; }, kInvalid},
        LaunchFault{"ChamberVolumeNegative", [](Fields& f) { f.volume = -2; }, kInvalid},
        LaunchFault{"MassZero", [](Fields& f) { f.mass = 0; }, kZeroDivide},
        LaunchFault{"MassZeroAndNoEnergy",
                    [](Fields& f) {
                        // Zero mass alone divides by zero, but without a tube the energy is zero
                        // too, and 0/0 is invalid instead.
                        f.mass = 0;
                        f.length = 0;
                    },
                    kInvalid},
        LaunchFault{"MassNegative", [](Fields& f) { f.mass = -50; }, kInvalid},
        LaunchFault{"ZeroVolumeNegativeKappa",
                    [](Fields& f) {
                        // Raising a zero volume to a negative exponent divides by zero; that fault
                        // comes before any invalid operation.
                        f.volume = 0;
                        f.kappa = -1.5;
                    },
                    kZeroDivide},
        LaunchFault{"PressureBeyondDouble", [](Fields& f) { f.pressure = 1e304; }, kOverflow}),
    [](const auto& info) { return std::string(info.param.name); });

// Descend continues from the state that Ascend leaves behind, so the two calls must come in this
// order.
Flight Fly(const Fields& f) {
    Flight flight(Launch(f), {f.density, f.cw, f.rocketDiameter});
    flight.Ascend();
    flight.Descend();
    return flight;
}

// The clock reads 0.001 s at launch and adds 1 ms per step: 0.001·(5300 + 1) = 5.301, and 5.301 +
// 0.001·7983 = 13.284.
TEST(Flight, DefaultFieldsStepCountsAndResults) {
    const Flight flight = Fly({});
    EXPECT_EQ(flight.AscentSteps(), 5300);
    EXPECT_EQ(flight.DescentSteps(), 7983);
    EXPECT_NEAR(flight.ClimbHeight(), 211.39, 0.005);
    EXPECT_EQ(flight.ClimbTime(), 5.301);
    EXPECT_EQ(flight.FlightTime(), 13.284);
    EXPECT_NEAR(flight.ImpactSpeed(), 39.00, 0.005);
    EXPECT_LT(flight.Height(), 0.0);
    // The descent stops at the first step that is below ground, 29 mm under it, and not at zero.
    EXPECT_NEAR(flight.Height(), -0.029, 0.001);
}

TEST(Flight, AscentEndsJustBelowZeroSpeed) {
    const Fields f;
    Flight flight(Launch(f), {f.density, f.cw, f.rocketDiameter});
    flight.Ascend();
    EXPECT_LE(flight.Speed(), 0.0);
    // The ascent stops at the first step whose speed is at or below zero, here 0.00034 m/s
    // downward. That overshoot is well under one step's loss of 0.0098 m/s to gravity.
    EXPECT_NEAR(flight.Speed(), -0.00034, 0.00001);
}

struct FlightCase {
    const char* name;
    std::function<void(Fields&)> change;
    double climbHeight, climbTime, flightTime, impactSpeed; // to the displayed digits
};

void PrintTo(const FlightCase& c, std::ostream* os) {
    *os << c.name;
}

class FlightCases : public testing::TestWithParam<FlightCase> {};

TEST_P(FlightCases, MatchKnownRuns) {
    Fields f;
    GetParam().change(f);
    const Flight flight = Fly(f);
    // The climb time is a whole number of 1 ms steps, so it is matched exactly; the other results
    // are matched to the displayed digits.
    EXPECT_NEAR(flight.ClimbHeight(), GetParam().climbHeight, 0.005);
    EXPECT_DOUBLE_EQ(flight.ClimbTime(), GetParam().climbTime);
    EXPECT_NEAR(flight.FlightTime(), GetParam().flightTime, 0.005);
    EXPECT_NEAR(flight.ImpactSpeed(), GetParam().impactSpeed, 0.005);
}

// Setting either cw or the rocket diameter to zero removes the drag, so both cases give the same
// run. NoTube starts at rest at the 2 m start height, which is why its climb height is 2.00.
INSTANTIATE_TEST_SUITE_P(
    Table, FlightCases,
    testing::Values(
        FlightCase{"NoDragCw", [](Fields& f) { f.cw = 0; }, 927.20, 13.738, 27.49, 134.85},
        FlightCase{"NoDragDiameter", [](Fields& f) { f.rocketDiameter = 0; }, 927.20, 13.738, 27.49,
                   134.85},
        FlightCase{"KappaTwo", [](Fields& f) { f.kappa = 2; }, 186.54, 5.101, 12.44, 38.40},
        FlightCase{"NoTube", [](Fields& f) { f.length = 0; }, 2.00, 0.002, 0.64, 6.23}),
    [](const auto& info) { return std::string(info.param.name); });

// A drag this strong ends the ascent after one step, which gives the climb time 0.001·(1 + 1) =
// 0.002. The descent then raises EOverflow.
TEST(Flight, StrongDragOverflowsInTheDescent) {
    Fields f;
    f.cw = 1000;
    Flight flight(Launch(f), {f.density, f.cw, f.rocketDiameter});
    flight.Ascend();
    EXPECT_EQ(flight.AscentSteps(), 1);
    EXPECT_NEAR(flight.ClimbHeight(), 1.81, 0.005);
    EXPECT_EQ(flight.ClimbTime(), 0.002);
    EXPECT_THROW(flight.Descend(), EOverflow);
}

// With a negative cw the drag term changes sign, and the ascent raises EOverflow before it ends.
TEST(Flight, ReversedDragOverflowsInTheAscent) {
    Fields f;
    f.cw = -0.33;
    Flight flight(Launch(f), {f.density, f.cw, f.rocketDiameter});
    EXPECT_THROW(flight.Ascend(), EOverflow);
}

TEST(Flight, NoGravityEndsAtTheStepBound) {
    // With zero or negative gravity the ascent reaches no end by its own test, so only the default
    // bound of 10 000 000 steps stops it.
    for (const double g : {0.0, -1.0}) {
        Fields f;
        f.gravity = g;
        Flight flight(Launch(f), {f.density, f.cw, f.rocketDiameter});
        try {
            flight.Ascend();
            FAIL() << "g " << g << ": the ascent ended";
        } catch (const EFlightStepLimit& e) {
            EXPECT_EQ(std::string(e.what()), "Flight simulation exceeds 10000000 steps");
        }
    }
}

TEST(Flight, DescentFromRestWithoutGravityEndsAtTheStepBound) {
    // Without drag and gravity the ascent ends at once for a rocket at rest, then it hangs.
    Fields f;
    f.gravity = 0;
    // No tube gives a launch speed of 0. Without gravity, the resting rocket then never moves
    // downward in the descent.
    f.length = 0;
    Flight flight(Launch(f), {f.density, f.cw, f.rocketDiameter});
    flight.Ascend();
    EXPECT_EQ(flight.AscentSteps(), 1);
    EXPECT_THROW(flight.Descend(), EFlightStepLimit);
}

// The last bits of every result follow the model's order of operations at extended precision; a
// computation in doubles, or in another order, would still pass the tolerances above.
struct PinnedRun {
    const char* name;
    std::function<void(Fields&)> change;
    double tubeVolume, energy, launchSpeed;
    double climbHeight, climbTime;
    // When descends is false, Descend must raise EOverflow, and flightTime and impactSpeed are not
    // checked.
    bool descends;
    double flightTime, impactSpeed;
};

void PrintTo(const PinnedRun& c, std::ostream* os) {
    *os << c.name;
}

class PinnedRuns : public testing::TestWithParam<PinnedRun> {};

TEST_P(PinnedRuns, GiveTheseExactDoubles) {
    const PinnedRun& want = GetParam();
    Fields f;
    want.change(f);
    const LaunchResult launch = Launch(f);
    // Comparing Hex texts fails on a difference in the last bit and shows both values exactly.
    EXPECT_EQ(Hex(launch.tubeVolume), Hex(want.tubeVolume));
    EXPECT_EQ(Hex(launch.energy), Hex(want.energy));
    EXPECT_EQ(Hex(launch.launchSpeed), Hex(want.launchSpeed));
    Flight flight(launch, {f.density, f.cw, f.rocketDiameter});
    flight.Ascend();
    EXPECT_EQ(Hex(flight.ClimbHeight()), Hex(want.climbHeight));
    EXPECT_EQ(Hex(flight.ClimbTime()), Hex(want.climbTime));
    if (!want.descends) {
        EXPECT_THROW(flight.Descend(), EOverflow);
        return;
    }
    flight.Descend();
    EXPECT_EQ(Hex(flight.FlightTime()), Hex(want.flightTime));
    EXPECT_EQ(Hex(flight.ImpactSpeed()), Hex(want.impactSpeed));
}

// StrongDragCw1000 has the same launch bits as Defaults because cw only enters the flight.
// KappaTwo shares only the tube volume.
INSTANTIATE_TEST_SUITE_P(
    Table, PinnedRuns,
    testing::Values(PinnedRun{"Defaults", [](Fields&) {}, 0x1.015bf9217271ap-10,
                              0x1.ca97b50191b73p+8, 0x1.0d6d040d07237p+7, 0x1.a6c5ef631f43ep+7,
                              0x1.534395810624ep+2, true, 0x1.a916872b020c5p+3,
                              0x1.37fb5fae81167p+5},
                    PinnedRun{"KappaTwo", [](Fields& f) { f.kappa = 2; }, 0x1.015bf9217271ap-10,
                              0x1.4c48f08a8d32ep+8, 0x1.c9bcf7e78e0e9p+6, 0x1.7516274114696p+7,
                              0x1.4676c8b439581p+2, true, 0x1.8e24dd2f1a9fcp+3,
                              0x1.33314be703be5p+5},
                    PinnedRun{"StrongDragCw1000", [](Fields& f) { f.cw = 1000; },
                              0x1.015bf9217271ap-10, 0x1.ca97b50191b73p+8, 0x1.0d6d040d07237p+7,
                              0x1.cf20d2e55d7ccp+0, 0x1.0624dd2f1a9fcp-9, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The flight loop that checks only what can fail against the one that checks every operation:
// the same stored states seen at every step, the same fault at the same step, the same end.
struct TraceObserver {
    // After 3000 observed steps the observer throws Stopped, which derives from nothing, so
    // RunLoop catches it apart from Exception. Inputs that never end, such as zero gravity, are
    // compared over their first 3000 steps.
    static constexpr std::int64_t kStopAfter = 3000;
    struct Stopped {};
    // The hash folds each 64-bit word in by xor and then multiplication, so the order of the words
    // matters as well as their values.
    std::uint64_t hash = 1469598103934665603ULL;
    std::int64_t seen = 0;
    void OnLaunch(const FlightState&) {}
    // Mixes the raw bits of x, so -0.0 and 0.0, or NaNs with different bits, change the hash where
    // == would not tell them apart.
    void Mix(double x) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &x, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ULL;
    }
    // The phase is mixed as 1 or 2, together with the step number, so the same states seen in
    // another phase or at another step give a different trace.
    void OnStep(FlightPhase phase, std::int64_t step, const FlightState& s, double a) {
        Mix(phase == FlightPhase::Ascent ? 1 : 2);
        Mix(static_cast<double>(step));
        Mix(s.height);
        Mix(s.speed);
        Mix(s.counter);
        Mix(a);
        if (++seen == kStopAfter)
            throw Stopped{};
    }
};

struct LoopInput {
    FlightPhase phase = FlightPhase::Ascent;
    // Defaults of zero; start is {height, speed, counter}, as the case tables list it.
    double rho = 0, cw = 0, area = 0, m = 0, g = 0;
    FlightState start{};
};

// Streamed after every failed expectation, in hex, so the failing input can be copied exactly.
std::ostream& operator<<(std::ostream& os, const LoopInput& in) {
    return os << (in.phase == FlightPhase::Ascent ? "ascent" : "descent") << " rho " << Hex(in.rho)
              << " cw " << Hex(in.cw) << " A " << Hex(in.area) << " m " << Hex(in.m) << " g "
              << Hex(in.g) << " h " << Hex(in.start.height) << " v " << Hex(in.start.speed) << " n "
              << Hex(in.start.counter);
}

struct LoopOutcome {
    std::string end; // "done", or the class of what ended the loop
    std::int64_t steps = 0;
    FlightState state{};
    std::uint64_t trace = 0;
    std::int64_t seen = 0;
};

// Both variants run with the same observer and starting state, so their outcomes can be compared
// field by field.
template <bool checked> LoopOutcome RunLoop(const LoopInput& in) {
    LoopOutcome out;
    TraceObserver trace;
    FlightState state = in.start;
    // The phase is a template parameter that cannot be deduced, so the call below names it
    // explicitly with run.template operator()<...>().
    const auto run = [&]<FlightPhase phase>() {
        return checked ? flight_detail::IntegrateChecked<phase>(in.rho, in.cw, in.area, in.m, in.g,
                                                                state, trace)
                       : flight_detail::Integrate<phase>(in.rho, in.cw, in.area, in.m, in.g, state,
                                                         trace);
    };
    // end becomes "done", "stopped" or the fault's ClassName(), so the two loops must fail with
    // the same class, not only at the same step.
    try {
        out.steps = in.phase == FlightPhase::Ascent
                        ? run.template operator()<FlightPhase::Ascent>()
                        : run.template operator()<FlightPhase::Descent>();
        out.end = "done";
    } catch (const TraceObserver::Stopped&) {
        out.end = "stopped";
    } catch (const Exception& e) {
        out.end = e.ClassName();
    }
    // state is captured by reference, so after a fault or a stop it holds exactly what the loop
    // left.
    out.state = state;
    out.trace = trace.hash;
    out.seen = trace.seen;
    return out;
}

void ExpectSameLoop(const LoopInput& in) {
    // The loop that checks every operation is the reference ("want"); the one that checks only
    // what can fail must match it.
    const LoopOutcome want = RunLoop<true>(in), got = RunLoop<false>(in);
    EXPECT_EQ(got.end, want.end) << in;
    EXPECT_EQ(got.seen, want.seen) << in;
    EXPECT_EQ(got.trace, want.trace) << in;
    EXPECT_EQ(got.steps, want.steps) << in;
    EXPECT_EQ(Hex(got.state.height), Hex(want.state.height)) << in;
    EXPECT_EQ(Hex(got.state.speed), Hex(want.state.speed)) << in;
    EXPECT_EQ(Hex(got.state.counter), Hex(want.state.counter)) << in;
}

TEST(FlightLoop, ChecksOnlyWhatCanFailAndEndsTheSame) {
    // kTiny is the smallest subnormal and kInf is positive infinity; together with NaN they feed
    // inputs that have no physical meaning.
    constexpr double kMax = DBL_MAX, kTiny = DBL_TRUE_MIN, kInf = HUGE_VAL;
    const double kNaN = std::nan("");
    constexpr auto up = FlightPhase::Ascent, down = FlightPhase::Descent;
    // Each case starts {height, speed, counter}. The last five start the counter near 2^53, where
    // adding 1 to a double stops changing it (2^53 + 1 rounds back to 2^53). They also start it at
    // or beyond 2^63, outside std::int64_t. With no drag or gravity, those runs end only at the
    // observer's stop.
    const LoopInput cases[] = {
        {up, 1.18, 0.33, 0.0015205308443374597, 0.05, 9.80665, {2, 134.71, 1}},
        {down, 1.18, 0.33, 0.0015205308443374597, 0.05, 9.80665, {211.39, -0.0003, 0}},
        {down, 1.18, 1000, 0.0015205308443374597, 0.05, 9.80665, {1.81, -50, 0}}, // overflows
        {up, 1.18, -0.33, 0.0015205308443374597, 0.05, 9.80665, {2, 134.71, 1}},  // overflows
        {up, 1e300, 1e300, 1e300, kTiny, 9.8, {2, 1e300, 1}}, // ad beyond a double
        {up, kMax, kMax, kMax, -kTiny, kMax, {2, -kMax, 1}},  // the largest drag term
        {down, 1, 1, 1, 1, kMax, {2, 1e154, 0}},              // a beyond a double
        {down, 0, 0, 0, 1, -kMax, {2, kMax, 0}},              // v beyond a double
        {down, 0, 0, 0, 1, 0, {kMax, 1e308, 0}},              // h beyond a double
        {up, 1.18, 0.33, 0.0015, 0, 9.8, {2, 134.71, 1}},     // m 0: division by zero
        {up, 1.18, 0.33, 0.0015, 0, 9.8, {2, 0, 1}},          // 0 / 0
        {up, 1.18, 0.33, 0.0015, -0.0, 9.8, {2, 10, 1}},
        {up, 1.18, 0.33, 0.0015, kTiny, 9.8, {2, 1e-160, 1}}, // subnormal quotient
        {up, kInf, 0.33, 0.0015, 0.05, 9.8, {2, 134.71, 1}},
        {up, kNaN, 0.33, 0.0015, 0.05, 9.8, {2, 134.71, 1}},
        {down, 1.18, 0.33, 0.0015, 0.05, kInf, {2, 0, 0}},
        {down, 1.18, 0.33, 0.0015, 0.05, 9.8, {kNaN, 0, 0}},
        {down, 1.18, 0.33, 0.0015, 0.05, 9.8, {2, 0, -kInf}},
        {up, 0, 0, 0, 1, -0.0, {-0.0, -0.0, -0.0}},
        {up, 0, 0, 0, 1, 0, {2, 1, 0x1p53 - 3}}, // counters beyond 2^53
        {up, 0, 0, 0, 1, 0, {2, 1, 0x1p63 - 2}},
        {up, 0, 0, 0, 1, 0, {2, 1, 0x1p64}},
        {up, 0, 0, 0, 1, 0, {2, 1, -0x1p65}},
        {up, 0, 0, 0, 1, 0, {2, 1, kMax}},
    };
    for (const LoopInput& in : cases)
        ExpectSameLoop(in);
}

// Seeded random inputs over the whole double range, both signs, zeros and subnormals included.
TEST(FlightLoop, MatchesTheFullyCheckedLoopOnRandomInputs) {
    // A fixed seed makes the same 4000 inputs on every run, so a failure can be repeated.
    std::mt19937_64 random(20260421);
    const auto draw = [&random]() {
        // One draw in eight is zero and one is k·2^-1074 with k below 1000, itself zero when k is
        // 0. The other six are normal values of random sign.
        switch (random() % 8) {
        case 0:
            return 0.0;
        case 1:
            return std::ldexp(static_cast<double>(random() % 1000), -1074); // subnormal
        default: {
            const double magnitude =
                std::ldexp(std::uniform_real_distribution<double>(1, 2)(random),
                           static_cast<int>(random() % 2046) - 1022);
            return random() % 2 ? magnitude : -magnitude;
        }
        }
    };
    const auto plausible = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    // Odd i draws every input over the whole range; the counter is drawn only when i % 4 == 1 and
    // is otherwise 1. Even i takes plausible ranges that still include small negatives.
    for (int i = 0; i < 4000; ++i) {
        LoopInput in;
        in.phase = random() % 2 ? FlightPhase::Ascent : FlightPhase::Descent;
        if (i % 2) {
            in.rho = draw(), in.cw = draw(), in.area = draw(), in.m = draw(), in.g = draw();
            in.start = {draw(), draw(), i % 4 == 1 ? draw() : 1.0};
        } else {
            in.rho = plausible(-1, 3), in.cw = plausible(-2, 5), in.area = plausible(0, 0.01);
            in.m = plausible(-0.1, 1), in.g = plausible(-1, 20);
            in.start = {plausible(-1, 500), plausible(-300, 300), 1.0};
        }
        ExpectSameLoop(in);
    }
}

// The step bound as a checker object: with a bound of 10 every loop runs its tenth step, ends
// there when its test says so, and raises the bound's fault when the test asks for an eleventh.
// Without drag a climb from 0,095 m/s takes 10 steps and one from 0,1 m/s 11; a fall from rest
// at 0,5 mm takes 10 and one at 0,6 mm 11.
struct StepCounter {
    std::int64_t seen = 0;
    void OnLaunch(const FlightState&) {}
    // Only counts the calls, so the count can be checked against the steps a loop returns.
    void OnStep(FlightPhase, std::int64_t, const FlightState&, double) { ++seen; }
};

struct EdgeCase {
    FlightPhase phase;
    FlightState start;
    bool within; // ends by its test within 10 steps
};

// Gravity takes 0.00980665 m/s per 1 ms step: 0.095 / 0.00980665 ≈ 9.7 needs 10 steps to reach
// zero or below, and 0.1 / 0.00980665 ≈ 10.2 needs 11.
constexpr EdgeCase kEdgeCases[] = {
    {FlightPhase::Ascent, {2, 0.095, 1}, true},
    {FlightPhase::Ascent, {2, 0.1, 1}, false},
    {FlightPhase::Descent, {5e-4, 0, 0}, true},
    {FlightPhase::Descent, {6e-4, 0, 0}, false},
};

// Each loop of the vertical flight on one lane from `start`: its steps, or the fault's message.
enum class Loop { Integrate, Checked, Alone, TogetherFirst, TogetherSecond };

template <class Bound> std::string RunEdge(Loop loop, const EdgeCase& c, Bound bound) {
    // rho and cw of zero remove the drag, so only g changes the speed; area and m only need to be
    // nonzero.
    const double rho = 0, cw = 0, area = 1, m = 1, g = 9.80665;
    FlightState state = c.start;
    StepCounter counter;
    try {
        std::int64_t steps = 0;
        const auto integrate = [&]<FlightPhase phase>() {
            if (loop == Loop::Checked)
                return flight_detail::IntegrateChecked<phase>(rho, cw, area, m, g, state, counter,
                                                              bound);
            return flight_detail::Integrate<phase>(rho, cw, area, m, g, state, counter, bound);
        };
        if (loop == Loop::Integrate || loop == Loop::Checked) {
            steps = c.phase == FlightPhase::Ascent
                        ? integrate.template operator()<FlightPhase::Ascent>()
                        : integrate.template operator()<FlightPhase::Descent>();
            // The Integrate variants call the observer once per step, so the count must equal the
            // steps returned.
            EXPECT_EQ(counter.seen, steps);
        } else {
            // The lane loops take no observer, so counter.seen stays 0 for them.
            flight_detail::Lane lane(rho, cw, area, m, g, state, c.phase);
            flight_detail::LaneEnd end{};
            if (loop == Loop::Alone) {
                end = flight_detail::AdvanceAlone(lane, bound);
            } else {
                // Beside a lane that outlasts the bound: both end in the same step.
                flight_detail::Lane other(rho, cw, area, m, g, {2, 1, 1}, FlightPhase::Ascent);
                flight_detail::LaneEnd otherEnd{};
                if (loop == Loop::TogetherFirst)
                    flight_detail::AdvanceTogether(lane, other, end, otherEnd, bound);
                else
                    flight_detail::AdvanceTogether(other, lane, otherEnd, end, bound);
                // The other lane, climbing from 1 m/s, needs about 102 steps. It must hit the
                // bound in the same step as the lane under test, not stop either side of it.
                EXPECT_EQ(otherEnd, flight_detail::LaneEnd::StepLimit);
                EXPECT_EQ(other.steps, lane.steps);
            }
            // Lane loops report how they ended instead of throwing. Raise turns any end other than
            // Ended into the bound's fault.
            if (end != flight_detail::LaneEnd::Ended)
                flight_detail::Raise(end, bound);
            steps = lane.steps;
        }
        return std::to_string(steps) + " steps";
    } catch (const EFlightStepLimit& e) {
        // A loop that reaches the bound has observed exactly its 10 allowed steps before the
        // fault.
        EXPECT_EQ(counter.seen, loop == Loop::Integrate || loop == Loop::Checked ? 10 : 0);
        return e.what();
    }
}

TEST(Flight, EveryLoopRunsExactlyTheStepsItsBoundAllows) {
    for (const Loop loop :
         {Loop::Integrate, Loop::Checked, Loop::Alone, Loop::TogetherFirst, Loop::TogetherSecond})
        for (const EdgeCase& c : kEdgeCases) {
            SCOPED_TRACE(testing::Message()
                         << "loop " << int(loop) << ", "
                         << (c.phase == FlightPhase::Ascent ? "ascent" : "descent") << " from "
                         << c.start.height << " m, " << c.start.speed << " m/s");
            // The cases lie on the edge: 10 steps, or 11 where the bound is the default.
            if (loop != Loop::TogetherFirst && loop != Loop::TogetherSecond) {
                // The paired loops are skipped here: under the default bound the other lane would
                // land by its own test, and the StepLimit expectations in RunEdge would not hold.
                EXPECT_EQ(RunEdge(loop, c, FlightStepBound{}), c.within ? "10 steps" : "11 steps");
            }
            // With StepBound<10>, the cases that need 11 steps fail with a message that names the
            // bound of 10.
            EXPECT_EQ(RunEdge(loop, c, StepBound<10>{}),
                      c.within ? "10 steps" : "Flight simulation exceeds 10 steps");
        }
}

TEST(Flight, TheStepBoundIsTheFlightsOwnThroughAscendAndDescend) {
    Fields f;
    f.gravity = 0;
    Flight flight(Launch(f), {f.density, f.cw, f.rocketDiameter});
    StepCounter counter;
    try {
        // Ascend takes the observer and bound directly, and the bound of 10 alone decides when it
        // stops.
        flight.Ascend(counter, StepBound<10>{});
        FAIL() << "the ascent ended";
    } catch (const EFlightStepLimit& e) {
        EXPECT_EQ(std::string(e.what()), "Flight simulation exceeds 10 steps");
    }
    EXPECT_EQ(counter.seen, 10);
    // A default-constructed fault still names 10 000 000, so the bound passed in changes only the
    // message of the fault it raises.
    EXPECT_EQ(std::string(EFlightStepLimit().what()), "Flight simulation exceeds 10000000 steps");
}

} // namespace
