// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Studies at their usual sizes, on one thread and on two: the best mass over 10 to 300 g (a
// 101-point grid and its refinement), and a sweep of 10,000 rows; one default run for scale.
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "study/optimize.h"
#include "study/record.h"
#include "study/sweep.h"

#include <benchmark/benchmark.h>

namespace {

void UseComma() {
    SetFloatingPointEnvironment();
    SetDecimalSeparator(u',');
}

void DefaultRun(benchmark::State& state) {
    UseComma();
    const FieldTexts fields = DefaultFieldTexts();
    for (auto _ : state)
        benchmark::DoNotOptimize(RecordRun(fields));
}
BENCHMARK(DefaultRun)->Unit(benchmark::kMicrosecond);

void MaximizeClimbOverMass(benchmark::State& state) {
    UseComma();
    OptimizeRequest request;
    request.field = 4; // Edit5
    request.label = ResultLabel::Label14;
    request.range = ParseFieldRange(u"Edit5=10:300").range;
    request.base = DefaultFieldTexts();
    const Execution execution{static_cast<unsigned>(state.range(0))};
    std::uint64_t runs = 0;
    for (auto _ : state) {
        const OptimizeOutcome outcome = Optimize(request, execution);
        benchmark::DoNotOptimize(outcome.refined.fieldValue);
        runs += outcome.gridRuns + outcome.refineRuns;
    }
    state.counters["runs"] =
        benchmark::Counter(static_cast<double>(runs), benchmark::Counter::kAvgIterations);
}
BENCHMARK(MaximizeClimbOverMass)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void Sweep10000Rows(benchmark::State& state) {
    UseComma();
    // 100 masses × 100 pressures.
    const SweepPlan plan =
        MakeSweepPlan({ParseSweep(u"Edit5=20:119:1"), ParseSweep(u"Edit4=5:14,9:0,1")});
    const Execution execution{static_cast<unsigned>(state.range(0))};
    for (auto _ : state) {
        double sum = 0;
        RunOrdered(
            plan.rowCount, execution,
            [&plan](std::uint64_t index) {
                const SweepRow row = RowAt(plan, index);
                return RecordRun(row.Apply(DefaultFieldTexts())).values[3];
            },
            [&sum](std::uint64_t, double climb) { sum += climb; });
        benchmark::DoNotOptimize(sum);
    }
    state.counters["rows"] = static_cast<double>(plan.rowCount);
}
BENCHMARK(Sweep10000Rows)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3);

} // namespace

BENCHMARK_MAIN();
