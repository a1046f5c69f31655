// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// How well the sensitivity intervals hold the climb height's S1 of Cw with the README's three
// spreads (Edit7=normal:0,33:0,03, Edit5=normal:50:2, Edit4=normal:10:0,5) at N rows: designs of
// seeds 1 .. 300 against the index first measured by a design of 300 000 rows (0,87958) and
// another of as many rows, then seeds 301 .. 600 against the first alone. Each set's rows, pooled,
// also make a population whose index is known exactly, and 2000 designs drawn from it show the
// coverage apart from which designs the seeds happened to give. A diagnosis, not a timing: about
// 10 minutes a set on two threads, the truth's design as much again. Its counters:
//   truth_a, truth_b, truth_se  the two large designs' S1, the second's standard error
//   mean, sd, bias_sd           the estimates' mean and SD over seeds, (mean − truth) / SD
//   se_mean, se_over_sd         the mean delta-method standard error, and it over the SD
//   half_over_sd                the interval's mean half-width over the SD
//   coverage, coverage_se       the share of intervals holding the truth, its binomial error
//   miss_below, miss_above      intervals wholly below / wholly above the truth
//   z_mean, z_rms               (estimate − truth) / its own standard error
//   normal_coverage             the share that estimate ± 1,96·se holds
//   pooled_s1, drawn_…          the population's index, the same figures for the drawn designs
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "study/executor.h"
#include "study/random.h"
#include "study/saltelli.h"
#include "study/sensitivity.h"
#include "study/spread.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kCw = 0; // the first spread

// S1 of Cw as first measured, by a design of 300 000 rows.
constexpr double kFirstTruth = 0.87958;

SpreadPlan ReadmeSpreads() {
    return MakeSpreadPlan({ParseSpread(u"Edit7=normal:0,33:0,03"),
                           ParseSpread(u"Edit5=normal:50:2"), ParseSpread(u"Edit4=normal:10:0,5")});
}

std::vector<double> ClimbHeights(const SpreadPlan& spreads, const SaltelliPlan& plan,
                                 unsigned jobs) {
    return std::move((*RunSaltelliDesign(spreads, plan, DefaultFieldTexts(),
                                         {jobs}))[Index(ResultLabel::Label14)]);
}

// S1 of input i and its delta-method standard error, as the estimator forms them (every row
// used): S1 = 1 − D/V, D = Σ (f(B) − f(A_B(i)))² / 2n, with each row's influence on D and V.
struct FirstOrder {
    double s1 = 0, se = 0;
};
FirstOrder FirstOrderOf(const std::vector<double>& f, std::size_t inputs, std::size_t i) {
    const std::size_t width = inputs + 2, n = f.size() / width;
    const double shift = f[0];
    double sum = 0, squares = 0, d = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const double a = f[r * width] - shift, b = f[r * width + 1] - shift;
        const double ab = f[r * width + 2 + i] - shift;
        sum += a + b;
        squares += a * a + b * b;
        d += (b - ab) * (b - ab);
    }
    const double values = 2 * static_cast<double>(n);
    const double mean = sum / values, meanSquare = squares / values;
    const double v = meanSquare - mean * mean, dm = d / values;
    double psi = 0;
    for (std::size_t r = 0; r < n; ++r) {
        const double a = f[r * width] - shift, b = f[r * width + 1] - shift;
        const double ab = f[r * width + 2 + i] - shift;
        const double onV = ((a * a + b * b) / 2 - meanSquare) - 2 * mean * ((a + b) / 2 - mean);
        const double onS1 = -(((b - ab) * (b - ab) / 2 - dm) - dm / v * onV) / v;
        psi += onS1 * onS1;
    }
    return {1 - dm / v, std::sqrt(psi) / static_cast<double>(n)};
}

// Of designs' S1 of Cw against one value: how they spread and how often the interval holds it.
struct Seeded {
    double s1, se, low, high;
};
void CountCoverage(benchmark::State& state, const std::string& prefix,
                   const std::vector<Seeded>& estimates, double truth) {
    double sum = 0, squares = 0, seSum = 0, halfSum = 0, held = 0, below = 0, above = 0;
    double zSum = 0, zSquares = 0, normalHeld = 0;
    for (const Seeded& index : estimates) {
        sum += index.s1;
        squares += index.s1 * index.s1;
        seSum += index.se;
        halfSum += (index.high - index.low) / 2;
        held += index.low <= truth && truth <= index.high;
        below += index.high < truth;
        above += index.low > truth;
        const double z = (index.s1 - truth) / index.se;
        zSum += z;
        zSquares += z * z;
        normalHeld += std::abs(z) <= 1.959964;
    }
    const auto count = static_cast<double>(estimates.size());
    const double mean = sum / count;
    const double sd = std::sqrt((squares - count * mean * mean) / (count - 1));
    const double coverage = held / count;
    state.counters[prefix + "mean"] = mean;
    state.counters[prefix + "sd"] = sd;
    state.counters[prefix + "bias_sd"] = (mean - truth) / sd;
    state.counters[prefix + "se_mean"] = seSum / count;
    state.counters[prefix + "se_over_sd"] = seSum / count / sd;
    state.counters[prefix + "half_over_sd"] = halfSum / count / sd;
    state.counters[prefix + "coverage"] = coverage;
    state.counters[prefix + "coverage_se"] = std::sqrt(coverage * (1 - coverage) / count);
    state.counters[prefix + "miss_below"] = below;
    state.counters[prefix + "miss_above"] = above;
    state.counters[prefix + "z_mean"] = zSum / count;
    state.counters[prefix + "z_rms"] = std::sqrt(zSquares / count);
    state.counters[prefix + "normal_coverage"] = normalHeld / count;
}

Seeded EstimateCw(const SaltelliPlan& plan, const std::vector<double>& f, unsigned jobs) {
    const SensitivityEstimate estimate = EstimateSensitivity(plan, f, kDefaultResamples, {jobs});
    const FirstOrder mine = FirstOrderOf(f, plan.inputs, kCw);
    for (const SensitivityIndex& index : estimate.indices)
        if (index.input == kCw)
            return {index.s1, mine.se, index.s1Low, index.s1High};
    return {};
}

// Arguments: N, the number of seeds, the first seed, the rows of the design that checks the truth
// (none: the truth as first measured alone).
void CoverageOfClimbHeightsCw(benchmark::State& state) {
    SetFloatingPointEnvironment();
    SetDecimalSeparator(u',');
    const SpreadPlan spreads = ReadmeSpreads();
    const auto rows = static_cast<std::uint64_t>(state.range(0));
    const auto seeds = static_cast<std::uint64_t>(state.range(1));
    const auto firstSeed = static_cast<std::uint64_t>(state.range(2));
    const auto truthRows = static_cast<std::uint64_t>(state.range(3));
    constexpr unsigned kJobs = 2;
    constexpr std::size_t kWidth = 5;
    for (auto _ : state) {
        std::vector<Seeded> estimates;
        std::vector<double> pooled; // every design's results, row after row
        for (std::uint64_t seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            const SaltelliPlan plan = MakeSaltelliPlan(rows, 3, seed);
            const std::vector<double> f = ClimbHeights(spreads, plan, kJobs);
            pooled.insert(pooled.end(), f.begin(), f.end());
            estimates.push_back(EstimateCw(plan, f, kJobs));
        }

        // The truth again from a design of its own, beside the one first measured.
        double truth = kFirstTruth;
        state.counters["truth_a"] = kFirstTruth;
        if (truthRows > 0) {
            const SaltelliPlan big = MakeSaltelliPlan(truthRows, 3, 987654321);
            const FirstOrder check = FirstOrderOf(ClimbHeights(spreads, big, kJobs), 3, kCw);
            state.counters["truth_b"] = check.s1;
            state.counters["truth_se"] = check.se;
            truth = (kFirstTruth + check.s1) / 2;
        }
        CountCoverage(state, "", estimates, truth);

        // The same rows pooled are a population whose index is known exactly (the estimator over
        // all of them): designs of N rows drawn from it with replacement show how the interval
        // covers at this N apart from which designs the seeds happened to give.
        const FirstOrder population = FirstOrderOf(pooled, 3, kCw);
        state.counters["pooled_s1"] = population.s1;
        const std::uint64_t pooledRows = pooled.size() / kWidth;
        std::vector<Seeded> drawn;
        std::vector<double> f(rows * kWidth);
        for (std::uint32_t design = 0; design < 2000; ++design) {
            for (std::uint64_t r = 0; r < rows; ++r) {
                const auto pick = std::min<std::uint64_t>(
                    static_cast<std::uint64_t>(RandomUnit(4242, r, 0, design) *
                                               static_cast<double>(pooledRows)),
                    pooledRows - 1);
                std::copy_n(pooled.begin() + static_cast<std::ptrdiff_t>(pick * kWidth), kWidth,
                            f.begin() + static_cast<std::ptrdiff_t>(r * kWidth));
            }
            drawn.push_back(EstimateCw(MakeSaltelliPlan(rows, 3, design + 1), f, kJobs));
        }
        CountCoverage(state, "drawn_", drawn, population.s1);
    }
}
BENCHMARK(CoverageOfClimbHeightsCw)
    ->Args({1000, 300, 1, 300'000})
    ->Args({1000, 300, 301, 0})
    ->Unit(benchmark::kSecond)
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
