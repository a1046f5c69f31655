// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The summary of one result label over the samples of a study: moments, percentiles and their
// 95 % confidence intervals. Failed samples are counted, never dropped unseen.
#pragma once

#include "study/probability.h" // SortedQuantile, with the percentiles it makes

#include "sim/fields.h"
#include "study/record.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

// The columns of a summary row, the label's name first.
inline constexpr std::array<std::string_view, 20> kSummaryColumns{
    "Label", "N",      "Failed", "Mean",    "SD",     "Min",     "P5",
    "P25",   "P50",    "P75",    "P95",     "Max",    "MeanLow", "MeanHigh",
    "P5Low", "P5High", "P50Low", "P50High", "P95Low", "P95High"};

// Every statistic is over the n values of the samples that succeeded; the `failed` others had
// none, so n + failed is the number of samples.
// A statistic the values cannot give is NaN: all of them without values, SD and the mean's
// interval with one, and a percentile's interval where n is too small for 95 % (see
// QuantileRanks).
struct Summary {
    static constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

    std::uint64_t n = 0, failed = 0;
    double mean = kNone, sd = kNone; // sd with n − 1
    double min = kNone, p5 = kNone, p25 = kNone, p50 = kNone, p75 = kNone, p95 = kNone, max = kNone;
    double meanLow = kNone, meanHigh = kNone; // mean ± t(0.975; n − 1)·sd/√n
    double p5Low = kNone, p5High = kNone, p50Low = kNone, p50High = kNone, p95Low = kNone,
           p95High = kNone;
};

// The summary's numbers in the order of kSummaryColumns after "Label"; the counts are exact.
std::array<double, kSummaryColumns.size() - 1> SummaryNumbers(const Summary& summary);

// Order statistics X(lower) ≤ X(upper) (ranks from 1) that hold the p-quantile of a continuous
// distribution between them with probability at least `confidence`, whatever the distribution:
// the number B of values below the quantile is Binomial(n, p), and P(lower ≤ B < upper) is
// that probability. Equal tails: lower is the highest rank with P(B < lower) ≤ (1 − confidence)/2,
// upper the lowest with P(B ≥ upper) ≤ (1 − confidence)/2. Nothing where no ranks within 1 .. n
// reach that (the 95 % median interval needs n ≥ 6, the P5 and P95 ones n ≥ 72).
struct RankInterval {
    std::uint64_t lower = 0, upper = 0;
    bool operator==(const RankInterval&) const = default;
};
std::optional<RankInterval> QuantileRanks(std::uint64_t n, double p, double confidence = 0.95);

// Up to this n the binomial tails are summed exactly (n + 1 terms); above it, the normal
// approximation with continuity correction, which there gives the exact ranks or a neighbour.
inline constexpr std::uint64_t kExactRankLimit = 100'000;

namespace summary_detail {

std::optional<RankInterval> ExactQuantileRanks(std::uint64_t n, double p, double confidence);
std::optional<RankInterval> ApproximateQuantileRanks(std::uint64_t n, double p, double confidence);

} // namespace summary_detail

// The summary of values (in any order) and a count of failures. A value that is not finite counts
// as failed: a statistic cannot be formed with it.
Summary Summarize(std::vector<double> values, std::uint64_t failed);

// A summary gathered one sample at a time. It keeps each value (8 bytes a sample) for the
// percentiles.
class SummaryAccumulator {
  public:
    void Add(double value);
    void AddFailure() { ++failed_; }
    // A failed run is a failed sample for every label, whatever it wrote before it failed; so is
    // a run that did not write the label.
    void AddRun(const RunRecord& run, ResultLabel label);
    void Reserve(std::size_t count) { values_.reserve(count); }
    // Leaves the accumulator empty.
    Summary Finish();

  private:
    std::vector<double> values_;
    std::uint64_t failed_ = 0;
};

// The label's value of a run; NaN where the run failed or did not write the label.
double RunResult(const RunRecord& run, ResultLabel label);
