// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Start computation without the window: launch and flight at the default fields, the Start
// action as the batch tool runs it beside its floors (the same arithmetic written plainly, with the
// checks a careful loop makes and with none, one row and two rows in a loop), the worst case at the
// step bound, and a count of the heap allocations one run makes. Wall times on a shared machine
// are noisy: bench/instructions.sh counts the instructions of each under callgrind.
#include "numtext/numtext.h"
#include "runtime/exceptions.h"
#include "runtime/extended.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "sim/start.h"
#include "study/record.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> allocations{0};
} // namespace

// The counting replacement pairs malloc with free on purpose; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

constexpr LaunchInput kDefaultLaunch{10, 2, 50, 5, 50, 1.4, 9.80665};
constexpr FlightInput kDefaultFlight{1.18, 0.33, 4.4};
// 5300 ascent and 7983 descent steps.
constexpr double kDefaultSteps = 13283;

struct Run {
    double results[7];
    std::int64_t steps;
};

Run Simulate(const LaunchInput& launchInput, const FlightInput& flightInput) {
    const LaunchResult launch = ComputeLaunch(launchInput);
    Flight flight(launch, flightInput);
    flight.Ascend();
    flight.Descend();
    return {{launch.tubeVolume, launch.energy, launch.launchSpeed, flight.ClimbHeight(),
             flight.ClimbTime(), flight.FlightTime(), flight.ImpactSpeed()},
            flight.AscentSteps() + flight.DescentSteps()};
}

void StartComputation(benchmark::State& state) {
    std::int64_t steps = 0;
    const long before = allocations.load();
    for (auto _ : state) {
        const Run run = Simulate(kDefaultLaunch, kDefaultFlight);
        benchmark::DoNotOptimize(run);
        steps += run.steps;
    }
    state.counters["allocs/run"] = benchmark::Counter(
        static_cast<double>(allocations.load() - before) / static_cast<double>(state.iterations()));
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps));
    state.counters["ns/step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StartComputation)->Unit(benchmark::kMicrosecond);

// The Start action as the batch tool runs it: the ten default texts in, seven labels out.
void StartAction(benchmark::State& state) {
    SetDecimalSeparator(u',');
    const FieldTexts fields = DefaultFieldTexts();
    for (auto _ : state) {
        const RunRecord run = RecordRun(fields);
        benchmark::DoNotOptimize(run.values);
    }
    state.counters["time/step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDefaultSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StartAction)->Unit(benchmark::kMicrosecond);

// The same eight rows at a time, two flights stepped in one loop, as the batch tool runs a table.
void StartActionEightRows(benchmark::State& state) {
    SetDecimalSeparator(u',');
    const std::vector<FieldTexts> rows(8, DefaultFieldTexts());
    for (auto _ : state) {
        const std::vector<RunRecord> runs = RecordRuns(rows);
        benchmark::DoNotOptimize(runs.data());
    }
    state.counters["time/step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 8 * kDefaultSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(StartActionEightRows)->Unit(benchmark::kMicrosecond);

// The floors: the launch, then both flight loops written plainly in one function each, in the
// model's order of operations at extended precision, each stored value rounded to a double. The
// checked floor tests what a careful hand-written loop would (the mass once, every stored value);
// the bare one tests nothing.
[[noreturn]] void Fault() {
    throw EOverflow();
}

template <bool checked> void Check(double stored) {
    if (checked && !(std::fabs(stored) <= DBL_MAX)) [[unlikely]]
        Fault();
}

struct FloorRun {
    double h, v, nc, nd;
};

template <bool checked> FloorRun FloorFlight(const LaunchResult& launch, const FlightInput& in) {
    using L = long double;
    const L dt = 0.001L;
    const double m = launch.mass, g = launch.gravity, rho = in.airDensity, cw = in.dragCoefficient;
    const double D = static_cast<double>(L(in.rocketDiameterCm) / 100);
    const double area = static_cast<double>((L(Pi / 4) * D) * D);
    if (checked && m == 0)
        Fault();
    double h = 2.0, v = launch.launchSpeed, nc = 1, nd = 0;
    do {
        const double ad = static_cast<double>((((((L(0.5) * rho) * area) * cw) * v) * v) / m);
        Check<checked>(ad);
        const double a = static_cast<double>(-L(g) - ad);
        Check<checked>(a);
        v = static_cast<double>(dt * a + v);
        Check<checked>(v);
        h = static_cast<double>(dt * v + h);
        Check<checked>(h);
        nc = static_cast<double>(L(nc) + 1);
    } while (v > 0);
    do {
        const double ad = static_cast<double>((((((L(0.5) * rho) * area) * cw) * v) * v) / m);
        Check<checked>(ad);
        const double a = static_cast<double>(-L(g) + ad);
        Check<checked>(a);
        v = static_cast<double>(dt * a + v);
        Check<checked>(v);
        h = static_cast<double>(dt * v + h);
        Check<checked>(h);
        nd = static_cast<double>(L(nd) + 1);
    } while (h > 0);
    return {h, v, nc, nd};
}

template <bool checked> void Floor(benchmark::State& state) {
    // Read through volatile so the loops cannot be folded at compile time.
    volatile double airDensity = kDefaultFlight.airDensity;
    for (auto _ : state) {
        const LaunchResult launch = ComputeLaunch(kDefaultLaunch);
        FlightInput flight = kDefaultFlight;
        flight.airDensity = airDensity;
        benchmark::DoNotOptimize(FloorFlight<checked>(launch, flight));
    }
    state.counters["time/step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDefaultSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(Floor<true>)->Name("CheckedFloor")->Unit(benchmark::kMicrosecond);
BENCHMARK(Floor<false>)->Name("BareFloor")->Unit(benchmark::kMicrosecond);

// Several rows' flights in one loop: the step of one row does not wait for another's, so the x87
// unit can overlap them. The rows have the default fields but for slightly different launch
// speeds, so that their loops end a few steps apart; each finishes alone.
template <bool checked, std::size_t lanes>
std::array<FloorRun, lanes> FloorLanes(const std::array<double, lanes>& vs) {
    using L = long double;
    const L dt = 0.001L;
    const LaunchResult launch = ComputeLaunch(kDefaultLaunch);
    const double m = launch.mass, g = launch.gravity;
    const double D = static_cast<double>(L(kDefaultFlight.rocketDiameterCm) / 100);
    const double area = static_cast<double>((L(Pi / 4) * D) * D);
    const double rho = kDefaultFlight.airDensity, cw = kDefaultFlight.dragCoefficient;
    if (checked && m == 0)
        Fault();
    std::array<FloorRun, lanes> run{};
    for (std::size_t i = 0; i < lanes; ++i)
        run[i] = FloorRun{2.0, vs[i], 1, 0};
    const auto step = [&](FloorRun& r, bool up) {
        const double ad = static_cast<double>((((((L(0.5) * rho) * area) * cw) * r.v) * r.v) / m);
        Check<checked>(ad);
        const double a = static_cast<double>(up ? -L(g) - ad : -L(g) + ad);
        Check<checked>(a);
        r.v = static_cast<double>(dt * a + r.v);
        Check<checked>(r.v);
        r.h = static_cast<double>(dt * r.v + r.h);
        Check<checked>(r.h);
        double& n = up ? r.nc : r.nd;
        n = static_cast<double>(L(n) + 1);
    };
    const auto all = [&run](auto test) { return std::all_of(run.begin(), run.end(), test); };
    do {
        for (FloorRun& r : run)
            step(r, true);
    } while (all([](const FloorRun& r) { return r.v > 0; }));
    for (FloorRun& r : run)
        while (r.v > 0)
            step(r, true);
    do {
        for (FloorRun& r : run)
            step(r, false);
    } while (all([](const FloorRun& r) { return r.h > 0; }));
    for (FloorRun& r : run)
        while (r.h > 0)
            step(r, false);
    return run;
}

template <bool checked, std::size_t lanes> void FloorRows(benchmark::State& state) {
    volatile double speed = ComputeLaunch(kDefaultLaunch).launchSpeed;
    for (auto _ : state) {
        std::array<double, lanes> vs{};
        for (std::size_t i = 0; i < lanes; ++i)
            vs[i] = speed * (1 + 0.001 * double(i));
        benchmark::DoNotOptimize(FloorLanes<checked, lanes>(vs));
    }
    state.counters["time/step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * lanes * kDefaultSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FloorRows<true, 2>)->Name("CheckedFloorTwoRows")->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorRows<true, 3>)->Name("CheckedFloorThreeRows")->Unit(benchmark::kMicrosecond);
BENCHMARK(FloorRows<true, 4>)->Name("CheckedFloorFourRows")->Unit(benchmark::kMicrosecond);

// The model in doubles (not exact): what the x87 arithmetic costs against SSE.
void DoubleFloor(benchmark::State& state) {
    const LaunchResult launch = ComputeLaunch(kDefaultLaunch);
    volatile double launchSpeed = launch.launchSpeed;
    const double area = 0.0015205308443374597, rho = 1.18, cw = 0.33, dt = 0.001;
    for (auto _ : state) {
        double h = 2.0, v = launchSpeed, nc = 1, nd = 0;
        const double m = launch.mass, g = launch.gravity;
        do {
            const double ad = ((((0.5 * rho) * area) * cw) * v) * v / m;
            v = dt * (-g - ad) + v;
            h = dt * v + h;
            nc += 1;
        } while (v > 0);
        do {
            const double ad = ((((0.5 * rho) * area) * cw) * v) * v / m;
            v = dt * (-g + ad) + v;
            h = dt * v + h;
            nd += 1;
        } while (h > 0);
        benchmark::DoNotOptimize(h + nc + nd);
    }
    state.counters["time/step"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kDefaultSteps,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DoubleFloor)->Unit(benchmark::kMicrosecond);

// The worst case: each loop runs to the bound. Without gravity the ascent never ends; a rocket
// at rest without gravity then hangs in the descent.
void BothLoopsAtTheBound(benchmark::State& state) {
    for (auto _ : state) {
        LaunchInput noGravity = kDefaultLaunch;
        noGravity.gravity = 0;
        Flight climbing(ComputeLaunch(noGravity), kDefaultFlight);
        try {
            climbing.Ascend();
        } catch (const EFlightStepLimit&) {
        }
        noGravity.tubeLengthCm = 0;
        Flight hanging(ComputeLaunch(noGravity), kDefaultFlight);
        hanging.Ascend();
        try {
            hanging.Descend();
        } catch (const EFlightStepLimit&) {
        }
    }
}
BENCHMARK(BothLoopsAtTheBound)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
