// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Start computation without the window: launch and flight at the default fields, its floor
// (the same arithmetic with no fault checks), the worst case at the step bound, and a count of the
// heap allocations one run makes.
#include "runtime/exceptions.h"
#include "sim/flight.h"
#include "sim/launch.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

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

// The floor: the flight loops in the same order of operations, extended arithmetic stored to
// doubles, but with no test of any result.
template <class Real> std::int64_t BareFlight(double vs, double m, double g, double area) {
    const Real rho = 1.18, cw = 0.33, dt = static_cast<Real>(0.001L);
    double h = 2.0, v = vs, nc = 1, nd = 0;
    std::int64_t steps = 0;
    do {
        const double ad = ((((Real(0.5) * rho) * area) * cw) * v) * v / m;
        const double a = -Real(g) - ad;
        v = dt * a + v;
        h = dt * v + h;
        nc = nc + Real(1);
        ++steps;
    } while (v > 0);
    do {
        const double ad = ((((Real(0.5) * rho) * area) * cw) * v) * v / m;
        const double a = -Real(g) + ad;
        v = dt * a + v;
        h = dt * v + h;
        nd = nd + Real(1);
        ++steps;
    } while (h > 0);
    benchmark::DoNotOptimize(nc);
    benchmark::DoNotOptimize(nd);
    benchmark::DoNotOptimize(h);
    return steps;
}

template <class Real> void FlightFloor(benchmark::State& state) {
    const LaunchResult launch = ComputeLaunch(kDefaultLaunch);
    const double area = 0.0015205308443374597; // (π/4) · 0.044²
    // Read through volatile so the loop cannot be folded at compile time.
    volatile double launchSpeed = launch.launchSpeed;
    std::int64_t steps = 0;
    for (auto _ : state)
        steps += BareFlight<Real>(launchSpeed, launch.mass, launch.gravity, area);
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps));
    state.counters["ns/step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FlightFloor<long double>)->Unit(benchmark::kMicrosecond);
BENCHMARK(FlightFloor<double>)->Unit(benchmark::kMicrosecond);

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
