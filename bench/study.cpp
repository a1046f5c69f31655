// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Studies at their usual sizes, on one thread and on two: the best mass over 10 to 300 g (a
// 101-point grid and its refinement), a sweep of 10,000 rows, a fit to a measured flight, the
// sensitivity estimate of a design of 10,000 rows (its studentized bootstrap); one default run
// for scale.
#include "cores.h"
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "study/executor.h"
#include "study/fit.h"
#include "study/optimize.h"
#include "study/random.h"
#include "study/record.h"
#include "study/sensitivity.h"
#include "study/sweep.h"
#include "table/measured.h"
#include "tests/support/measured_logs.h"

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
    times.reserve(150);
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

// A one-field fit with the clock's offset to a 20 Hz log of 15 s as a logger writes it (2 s of
// noisy pad, the launch between two samples), read as --fit reads it.
void FitDragAndOffsetToA20HzLog(benchmark::State& state) {
    UseComma();
    measured_logs::LogRecipe recipe;
    recipe.ground = 1;
    const measured_logs::Log log = measured_logs::MakeLog(recipe);
    table::LineReader reader = table::LineReader::FromBytes(log.text);
    FitRequest request;
    request.fields = {6};
    request.ranges = {{0.2L, 0.8L}};
    request.base = DefaultFieldTexts();
    SetMeasuredFlight(request, table::ReadMeasuredFlight(reader, 0.001));
    const Execution execution{static_cast<unsigned>(state.range(0))};
    std::uint64_t runs = 0;
    for (auto _ : state) {
        const FitOutcome outcome = Fit(request, execution);
        runs = outcome.runs;
        benchmark::DoNotOptimize(outcome.values);
    }
    state.counters["runs"] = static_cast<double>(runs);
    state.counters["points"] = static_cast<double>(request.points.size());
}
BENCHMARK(FitDragAndOffsetToA20HzLog)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The coverage of the fit's 95% intervals: 200 noise seeds of 10 Hz and 20 Hz logs with 2 s of
// pad at 1 m noise and the launch anywhere between two samples, with the robust loss (second
// argument 0) and with least squares (1). The counters are the share of intervals that hold the
// true Cw and the true offset (at least 0,9 each), and the mean and RMS of the Cw's error in
// standard errors.
void FitCoverageOverSeeds(benchmark::State& state) {
    UseComma();
    const double rate = double(state.range(0));
    double held = 0, offsetHeld = 0, fits = 0, zs = 0, zz = 0;
    for (auto _ : state) {
        for (std::uint64_t seed = 1; seed <= 200; ++seed) {
            measured_logs::LogRecipe recipe;
            recipe.rate = rate;
            recipe.seed = seed * 104729 + std::uint64_t(rate);
            recipe.fraction = RandomUnit(seed, 0, 2, 0);
            const measured_logs::Log log = measured_logs::MakeLog(recipe);
            table::LineReader reader = table::LineReader::FromBytes(log.text);
            FitRequest request;
            request.fields = {6};
            request.ranges = {{0.2L, 0.8L}};
            request.base = DefaultFieldTexts();
            SetMeasuredFlight(request, table::ReadMeasuredFlight(reader, 0.001));
            if (state.range(1) == 1)
                request.loss = FitLoss::Linear;
            const FitOutcome outcome = Fit(request, {2});
            fits += 1;
            if (outcome.kind != FitOutcome::Kind::Found)
                continue;
            held += outcome.low[0] <= recipe.cw && recipe.cw <= outcome.high[0];
            // The error in standard errors: its RMS is 1 where the intervals are right.
            const double z =
                (outcome.values[0] - recipe.cw) / ((outcome.high[0] - outcome.low[0]) / 2 / 1.96);
            zs += z;
            zz += z * z;
            offsetHeld += outcome.offsetLow <= log.offset && log.offset <= outcome.offsetHigh;
        }
    }
    state.counters["cw_coverage"] = held / fits;
    state.counters["offset_coverage"] = offsetHeld / fits;
    state.counters["z_mean"] = zs / fits;
    state.counters["z_rms"] = std::sqrt(zz / fits);
}
BENCHMARK(FitCoverageOverSeeds)
    ->Args({10, 0})
    ->Args({20, 0})
    ->Args({20, 1})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);
// The estimate alone, over results already run (a smooth function of three inputs): the 1000
// resamples, each summed and then its standard errors formed, for one label, on 1, 2, 4, …
// threads.
void EstimateSensitivity10000Rows(benchmark::State& state) {
    const Execution execution{static_cast<unsigned>(state.range(0))};
    const SaltelliPlan plan = MakeSaltelliPlan(10'000, 3, 5);
    std::vector<double> results(plan.EvaluationCount());
    for (std::uint64_t j = 0; j < results.size(); ++j) {
        const std::vector<double> u = SaltelliPoint(plan, j);
        results[j] = std::sin(6 * u[0]) + 7 * u[1] * u[1] + 0.5 * u[2] * u[0];
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(EstimateSensitivity(plan, results, kDefaultResamples, execution));
}
BENCHMARK(EstimateSensitivity10000Rows)
    ->Apply(OneToEveryCore)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
