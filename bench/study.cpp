// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Studies at their usual sizes, on one thread and on two: the best mass over 10 to 300 g (a
// 101-point grid and its refinement), a sweep of 10,000 rows, a fit to a measured flight, the
// sensitivity estimate of a design of 10,000 rows (its studentized bootstrap); one default run
// for scale.
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "study/fit.h"
#include "study/optimize.h"
#include "study/record.h"
#include "study/sensitivity.h"
#include "study/sweep.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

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

// A one-field fit of the drag coefficient to a 10 Hz log of 15 s (the model's own heights at
// Cw 0,41), on one and on two threads.
void FitDragToA15SecondLog(benchmark::State& state) {
    UseComma();
    FieldTexts fields = DefaultFieldTexts();
    fields[6] = u"0,41";
    std::vector<double> times;
    for (int i = 0; i < 150; ++i)
        times.push_back(0.001 + 0.1 * i);
    const ModelHeights model = HeightsAt(fields, times);
    FitRequest request;
    request.fields = {6};
    request.ranges = {{0.2L, 0.8L}};
    request.base = DefaultFieldTexts();
    for (std::size_t i = 0; i < times.size(); ++i)
        request.points.push_back({times[i], model.heights[i]});
    const Execution execution{static_cast<unsigned>(state.range(0))};
    std::uint64_t runs = 0;
    for (auto _ : state) {
        const FitOutcome outcome = Fit(request, execution);
        runs = outcome.runs;
        benchmark::DoNotOptimize(outcome.values);
    }
    state.counters["runs"] = static_cast<double>(runs);
}
BENCHMARK(FitDragToA15SecondLog)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The estimate alone, over results already run (a smooth function of three inputs): the 1000
// resamples, each summed and then its standard errors formed, for one label.
void EstimateSensitivity10000Rows(benchmark::State& state) {
    const SaltelliPlan plan = MakeSaltelliPlan(10'000, 3, 5);
    std::vector<double> results(plan.EvaluationCount());
    for (std::uint64_t j = 0; j < results.size(); ++j) {
        const std::vector<double> u = SaltelliPoint(plan, j);
        results[j] = std::sin(6 * u[0]) + 7 * u[1] * u[1] + 0.5 * u[2] * u[0];
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimateSensitivity(plan, results));
}
BENCHMARK(EstimateSensitivity10000Rows)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
