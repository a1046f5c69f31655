// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/summary.h"

#include "study/probability.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// Neumaier's compensated sum: ten million values summed plainly lose up to seven digits.
class CompensatedSum {
  public:
    void Add(double x) {
        const double t = sum_ + x;
        // When |sum_| ≥ |x|, (sum_ − t) + x is exactly the part of x lost in t. Otherwise the
        // roles swap. Adding 1 twice to 1e16 leaves sum_ at 1e16 (its spacing there is 2), but
        // correction_ reaches 2, so Value gives 1e16 + 2.
        correction_ += std::fabs(sum_) >= std::fabs(x) ? (sum_ - t) + x : (x - t) + sum_;
        sum_ = t;
    }
    // The correction is added only once, at the end.
    double Value() const { return sum_ + correction_; }

  private:
    double sum_ = 0, correction_ = 0;
};

} // namespace

std::array<double, kSummaryColumns.size() - 1> SummaryNumbers(const Summary& s) {
    // The counts become doubles, which stay exact up to 2⁵³.
    return {static_cast<double>(s.n),
            static_cast<double>(s.failed),
            s.mean,
            s.sd,
            s.min,
            s.p5,
            s.p25,
            s.p50,
            s.p75,
            s.p95,
            s.max,
            s.meanLow,
            s.meanHigh,
            s.p5Low,
            s.p5High,
            s.p50Low,
            s.p50High,
            s.p95Low,
            s.p95High};
}

namespace summary_detail {

std::optional<RankInterval> ExactQuantileRanks(std::uint64_t n, double p, double confidence) {
    if (n == 0 || !(p > 0 && p < 1))
        return std::nullopt;
    const double tail = (1 - confidence) / 2;
    // The binomial weights relative to the one at the mode, outwards by the ratio of neighbours:
    // no factorials, and the far tails underflow to zero where they no longer count.
    std::vector<double> weight(n + 1);
    // floor((n + 1)·p), capped at n, is the binomial mode. Its weight of 1 is the largest, so no
    // weight overflows.
    const std::uint64_t mode =
        std::min(n, static_cast<std::uint64_t>(std::floor(static_cast<double>(n + 1) * p)));
    const double odds = p / (1 - p);
    weight[mode] = 1;
    // Each step multiplies by the ratio w(k+1)/w(k) = (n − k)/(k + 1) · p/(1 − p).
    for (std::uint64_t k = mode; k < n; ++k)
        weight[k + 1] =
            weight[k] * (static_cast<double>(n - k) / static_cast<double>(k + 1) * odds);
    for (std::uint64_t k = mode; k > 0; --k)
        weight[k - 1] =
            weight[k] * (static_cast<double>(k) / static_cast<double>(n - k + 1) / odds);
    double total = 0;
    for (const double w : weight)
        total += w;

    // lower: P(B ≤ lower − 1) ≤ tail < P(B ≤ lower).
    std::uint64_t lower = 0;
    // Stops at the first rank whose cumulative share exceeds the tail. For n = 6 and p = 0.5 the
    // weights are 1, 6, 15, 20, 15, 6, 1 (total 64) and the tail is 0.025: 1/64 passes and 7/64
    // does not, so lower = 1. Symmetrically upper = 6.
    for (double below = 0; lower <= n && (below + weight[lower]) / total <= tail; ++lower)
        below += weight[lower];
    // upper: P(B ≥ upper) ≤ tail < P(B ≥ upper − 1).
    std::uint64_t upper = n + 1;
    for (double above = 0; upper > 0 && (above + weight[upper - 1]) / total <= tail; --upper)
        above += weight[upper - 1];
    // lower 0 means even P(B ≤ 0) exceeds the tail, so no rank is low enough. For n = 5, p = 0.5,
    // 1/32 is already above 0.025.
    if (lower < 1 || upper > n)
        return std::nullopt;
    return RankInterval{lower, upper};
}

std::optional<RankInterval> ApproximateQuantileRanks(std::uint64_t n, double p, double confidence) {
    if (n == 0 || !(p > 0 && p < 1))
        return std::nullopt;
    // P(B ≤ k) ≈ Φ((k + ½ − np)/σ), solved for the same two conditions as the exact sums.
    const double mean = static_cast<double>(n) * p;
    const double sd = std::sqrt(mean * (1 - p));
    const double z = -InverseNormalCdf((1 - confidence) / 2);
    // For n = 1,000,000, p = 0.5 and 95 %: mean 500,000, sd 500 and z ≈ 1.96 give ranks 499,020
    // and 500,981.
    const double lower = std::floor(mean + 0.5 - z * sd);
    const double upper = std::ceil(mean + 0.5 + z * sd);
    if (lower < 1 || upper > static_cast<double>(n))
        return std::nullopt;
    return RankInterval{static_cast<std::uint64_t>(lower), static_cast<std::uint64_t>(upper)};
}

} // namespace summary_detail

std::optional<RankInterval> QuantileRanks(std::uint64_t n, double p, double confidence) {
    // Above the limit the exact sum would need n + 1 weights; the approximation needs none.
    return n <= kExactRankLimit ? summary_detail::ExactQuantileRanks(n, p, confidence)
                                : summary_detail::ApproximateQuantileRanks(n, p, confidence);
}

Summary Summarize(std::vector<double> values, std::uint64_t failed) {
    const auto notFinite = [](double x) { return !std::isfinite(x); };
    // Non-finite values become failures before sorting, since a NaN would break the ordering
    // std::sort relies on.
    const auto kept = std::remove_if(values.begin(), values.end(), notFinite);
    failed += static_cast<std::uint64_t>(values.end() - kept);
    values.erase(kept, values.end());

    Summary s;
    s.n = values.size();
    s.failed = failed;
    // With no values, every statistic stays NaN.
    if (values.empty())
        return s;
    // Sorting lets min and max be the ends, and lets SortedQuantile and the rank intervals index
    // directly.
    std::sort(values.begin(), values.end());
    const double n = static_cast<double>(values.size());

    CompensatedSum sum;
    for (const double x : values)
        sum.Add(x);
    s.mean = sum.Value() / n;
    s.min = values.front();
    s.max = values.back();
    s.p5 = SortedQuantile(values, 0.05);
    s.p25 = SortedQuantile(values, 0.25);
    s.p50 = SortedQuantile(values, 0.5);
    s.p75 = SortedQuantile(values, 0.75);
    s.p95 = SortedQuantile(values, 0.95);

    if (values.size() >= 2) {
        // Two passes: the squares about the mean, not about zero, which would cancel.
        CompensatedSum squares;
        for (const double x : values)
            squares.Add((x - s.mean) * (x - s.mean));
        s.sd = std::sqrt(squares.Value() / (n - 1));
        // The t quantile with n − 1 degrees of freedom gives the two-sided 95 % half-width.
        const double half = StudentTQuantile(0.975, values.size() - 1) * s.sd / std::sqrt(n);
        s.meanLow = s.mean - half;
        s.meanHigh = s.mean + half;
    }

    const auto interval = [&values](double p, double& low, double& high) {
        if (const std::optional<RankInterval> ranks = QuantileRanks(values.size(), p)) {
            // Ranks count from 1. Where QuantileRanks gives nothing, low and high keep NaN.
            low = values[ranks->lower - 1];
            high = values[ranks->upper - 1];
        }
    };
    interval(0.05, s.p5Low, s.p5High);
    interval(0.5, s.p50Low, s.p50High);
    interval(0.95, s.p95Low, s.p95High);
    return s;
}

void SummaryAccumulator::Add(double value) {
    // Non-finite values count as failures, as in Summarize.
    if (std::isfinite(value))
        values_.push_back(value);
    else
        ++failed_;
}

void SummaryAccumulator::AddRun(const RunRecord& run, ResultLabel label) {
    Add(RunResult(run, label));
}

Summary SummaryAccumulator::Finish() {
    // exchange leaves the accumulator empty and reusable; a second Finish gives n 0.
    const Summary summary = Summarize(std::exchange(values_, {}), std::exchange(failed_, 0));
    return summary;
}

double RunResult(const RunRecord& run, ResultLabel label) {
    if (run.failed || !run.Wrote(label))
        return Summary::kNone;
    return run.values[Index(label)];
}
