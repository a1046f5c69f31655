// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The flight in the vertical plane against the vertical flight, per row (one whole flight at the
// default fields) and per step: at 90° (the same steps as the vertical flight), at 45° and 30°
// (fewer steps, the launch's speed split), with wind (a second flight in still air for the drift)
// and with a parachute (a longer descent); and eight rows at a time as the batch tool runs a table
// (RecordRuns: two flights stepped in one loop), vertical against angled.
#include "sim/flight2d.h"
#include "numtext/numtext.h"
#include "sim/fields.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "sim/start.h"
#include "study/record.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

constexpr LaunchInput kDefaultLaunch{10, 2, 50, 5, 50, 1.4, 9.80665};
constexpr FlightInput kDefaultFlight{1.18, 0.33, 4.4};

void Counters(benchmark::State& state, std::int64_t steps) {
    state.counters["steps/row"] =
        benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
    state.counters["ns/step"] = benchmark::Counter(
        static_cast<double>(steps), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void VerticalRow(benchmark::State& state) {
    const LaunchResult launch = ComputeLaunch(kDefaultLaunch);
    std::int64_t steps = 0;
    for (auto _ : state) {
        Flight flight(launch, kDefaultFlight);
        flight.Ascend();
        flight.Descend();
        benchmark::DoNotOptimize(flight.ImpactSpeed());
        steps += flight.AscentSteps() + flight.DescentSteps();
    }
    Counters(state, steps);
}
BENCHMARK(VerticalRow)->Unit(benchmark::kMicrosecond);

// Arguments: the angle, the wind in m/s and the parachute's diameter in cm.
void AngledRow(benchmark::State& state) {
    const LaunchResult launch = ComputeLaunch(kDefaultLaunch);
    AngledInput input;
    input.angleDegrees = static_cast<double>(state.range(0));
    input.windSpeed = static_cast<double>(state.range(1));
    input.chuteDiameterCm = static_cast<double>(state.range(2));
    input.chuteCw = 1;
    std::int64_t steps = 0;
    for (auto _ : state) {
        AngledFlight flight(launch, kDefaultFlight, input);
        flight.Ascend();
        flight.Descend();
        benchmark::DoNotOptimize(WindDrift(launch, kDefaultFlight, input, flight.Range()));
        steps += flight.AscentSteps() + flight.DescentSteps();
    }
    Counters(state, steps);
}
BENCHMARK(AngledRow)
    ->ArgNames({"angle", "wind", "chute"})
    ->Args({90, 0, 0})
    ->Args({45, 0, 0})
    ->Args({30, 0, 0})
    ->Args({45, 5, 0})
    ->Args({90, 0, 30})
    ->Unit(benchmark::kMicrosecond);

constexpr std::size_t kRows = 8;

void RowCounters(benchmark::State& state) {
    state.counters["time/row"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kRows,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Eight default rows; an angle (degrees, as typed) makes them angled flights.
void EightRows(benchmark::State& state, const char16_t* angle) {
    SetDecimalSeparator(u',');
    FieldTexts fields = DefaultFieldTexts();
    if (angle != nullptr)
        fields[kFieldCount] = angle;
    const std::vector<FieldTexts> rows(kRows, fields);
    for (auto _ : state) {
        const std::vector<RunRecord> runs = RecordRuns(rows);
        benchmark::DoNotOptimize(runs.data());
    }
    RowCounters(state);
}

void VerticalEightRows(benchmark::State& state) {
    EightRows(state, nullptr);
}
BENCHMARK(VerticalEightRows)->Unit(benchmark::kMicrosecond);

void AngledEightRowsAt90(benchmark::State& state) {
    EightRows(state, u"90");
}
BENCHMARK(AngledEightRowsAt90)->Unit(benchmark::kMicrosecond);

void AngledEightRowsAt45(benchmark::State& state) {
    EightRows(state, u"45");
}
BENCHMARK(AngledEightRowsAt45)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
