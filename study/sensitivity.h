// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Variance-based sensitivity: how much of a result's variance each spread input causes alone
// (first order, S1) and with all its interactions (total, ST). Saltelli's design with Jansen's
// estimators (Saltelli et al., "Variance based sensitivity analysis of model output", Computer
// Physics Communications 181, 2010), intervals from a studentized bootstrap over the design's
// rows.
//
// The design has N rows of k inputs in the unit cube, each row evaluated k + 2 times: at a point
// A, at an independent point B, and at A_B(i) for each input i, which is A with input i from B.
// Evaluation j is row ⌊j/(k + 2)⌋, m = j mod (k + 2): m = 0 is A, 1 is B, 2 + i is A_B(i). Each
// point is a function of the seed and j alone, so the N·(k + 2) evaluations may run in any order
// and on any threads; their results go back by j.
#pragma once

#include "study/executor.h"
#include "study/spread.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The columns of a sensitivity row; the rows of one label ranked by ST, largest first.
inline constexpr std::array<std::string_view, 8> kSensitivityColumns{
    "Field", "Label", "S1", "S1Low", "S1High", "ST", "STLow", "STHigh"};

inline constexpr std::uint32_t kDefaultResamples = 1000;

// The most evaluations N·(k + 2) one design may have: a front end holds every result of each of
// the seven labels (56 bytes an evaluation) until the indices are formed, and the estimate a few
// bytes a row more, so 25 000 000 evaluations stay near 1,5 GB.
inline constexpr std::uint64_t kMaxSensitivityEvaluations = 25'000'000;

// StudyUsageError where `rows` rows of `inputs` inputs make more than kMaxSensitivityEvaluations
// evaluations, naming the most rows that number of inputs may have.
void CheckSensitivitySize(std::uint64_t rows, std::size_t inputs);

struct SaltelliPlan {
    std::uint64_t rows = 0; // N
    std::size_t inputs = 0; // k
    std::uint64_t seed = 0;

    std::uint64_t EvaluationCount() const { return rows * (inputs + 2); }
};

// The design for rows·(inputs + 2) evaluations; std::invalid_argument for no rows or no inputs,
// more than 2³² − 1 rows, or more evaluations than a std::uint64_t counts.
SaltelliPlan MakeSaltelliPlan(std::uint64_t rows, std::size_t inputs, std::uint64_t seed);

// The point of evaluation j in the open unit cube, one coordinate per input. Row r's A has
// coordinate i from the generator at (seed, r, stream i, draw 0), its B at draw 1.
std::vector<double> SaltelliPoint(const SaltelliPlan& plan, std::uint64_t j);

// Evaluation j for the spreads of a plan (plan.inputs == spreads.spreads.size()): each
// coordinate through its spread's SpreadQuantile, the fields typed as in SampleAt.
SampleRow SaltelliSample(const SpreadPlan& spreads, const SaltelliPlan& plan, std::uint64_t j);

struct SensitivityIndex {
    std::size_t input = 0; // the input's number (for spreads, its place in the SpreadPlan)
    double s1 = 0, s1Low = 0, s1High = 0;
    double st = 0, stLow = 0, stHigh = 0;
};

struct SensitivityEstimate {
    std::uint64_t rowsUsed = 0, rowsDropped = 0;
    double variance = 0;                   // of the result over the A and B points of the rows used
    std::vector<SensitivityIndex> indices; // by ST, largest first; equal ones by input
    bool stopped = false; // by the execution's stop token: the intervals are not there
};

// The indices from the results of all evaluations, by j. A failed evaluation is NaN (any value
// that is not finite counts as failed): its whole row is left out, from every sum alike, since
// the estimators pair the evaluations of a row. Over the n rows left, with f the result:
//   V    = the variance of the 2n values f(A), f(B), about their common mean (divided by 2n)
//   S1_i = (V − Σ (f(B) − f(A_B(i)))² / 2n) / V
//   ST_i = Σ (f(A) − f(A_B(i)))² / 2n / V
// The intervals are studentized (percentile-t) bootstrap intervals: with se the delta-method
// standard error of an index (from each row's influence on the sums), and t the resamples'
// (index* − index) / se*, the interval is index − t(97.5 %)·se to index − t(2.5 %)·se, over
// `resamples` bootstrap samples of the n rows, drawn with replacement by the generator at
// (plan.seed, position, a stream of its own, draw = the resample's number), so they repeat
// exactly. The resamples are shared among execution.jobs threads, the intervals the same for any
// number; a stop request leaves them NaN and the estimate stopped. With fewer than two rows left,
// or V zero, the indices and intervals are NaN.
SensitivityEstimate EstimateSensitivity(const SaltelliPlan& plan, std::span<const double> results,
                                        std::uint32_t resamples = kDefaultResamples,
                                        const Execution& execution = {});
