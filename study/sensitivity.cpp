// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sensitivity.h"

#include "study/executor.h"
#include "study/random.h"
#include "study/summary.h"
#include "study/text.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>

namespace {

// The bootstrap's stream, apart from every input's (0 .. k − 1).
constexpr std::uint32_t kBootstrapStream = std::numeric_limits<std::uint32_t>::max();

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// About this many picks a task of the bootstrap: enough work to outweigh handing it to a thread.
constexpr std::uint64_t kPicksPerTask = std::uint64_t{1} << 16;

// The sums the estimators need over a set of rows (repeats counted).
class RowSums {
  public:
    // shift: a value near the mean of f, which the squares are taken about, so that a result
    // large beside its spread does not cancel away in V.
    RowSums(std::size_t inputs, double shift) : first_(inputs), total_(inputs), shift_(shift) {}

    // The row `times` times over.
    void Add(const double* row, double times = 1) {
        const double a = row[0] - shift_, b = row[1] - shift_;
        sum_ += times * (a + b);
        squares_ += times * (a * a + b * b);
        for (std::size_t i = 0; i < first_.size(); ++i) {
            const double ab = row[2 + i] - shift_;
            first_[i] += times * ((b - ab) * (b - ab));
            total_[i] += times * ((a - ab) * (a - ab));
        }
        rows_ += times;
    }

    double Variance() const {
        const double values = 2 * rows_;
        const double mean = sum_ / values;
        return squares_ / values - mean * mean;
    }

    // S1 and ST of input i.
    double First(std::size_t i, double variance) const {
        return (variance - first_[i] / (2 * rows_)) / variance;
    }
    double Total(std::size_t i, double variance) const {
        return total_[i] / (2 * rows_) / variance;
    }

    // The delta-method standard errors of S1 and ST of every input over the same rows: with ψ a
    // row's influence on an index (the first-order change of the estimator's ratio of means when
    // the row's weight changes), the root of Σ times·ψ² divided by the number of rows.
    // forEachRow(visit) calls visit(row, times) for each row these sums were made of.
    template <class ForEachRow>
    void StandardErrors(double variance, ForEachRow forEachRow, std::vector<double>& first,
                        std::vector<double>& total) const {
        const double values = 2 * rows_;
        const double mean = sum_ / values, meanSquare = squares_ / values;
        std::fill(first.begin(), first.end(), 0);
        std::fill(total.begin(), total.end(), 0);
        forEachRow([&](const double* row, double times) {
            const double a = row[0] - shift_, b = row[1] - shift_;
            // The row's influence on V: on the mean square, less twice the mean's.
            const double onVariance =
                ((a * a + b * b) / 2 - meanSquare) - 2 * mean * ((a + b) / 2 - mean);
            for (std::size_t i = 0; i < first_.size(); ++i) {
                const double ab = row[2 + i] - shift_;
                const double d = first_[i] / values, t = total_[i] / values;
                const double onFirst =
                    -(((b - ab) * (b - ab) / 2 - d) - d / variance * onVariance) / variance;
                const double onTotal =
                    (((a - ab) * (a - ab) / 2 - t) - t / variance * onVariance) / variance;
                first[i] += times * (onFirst * onFirst);
                total[i] += times * (onTotal * onTotal);
            }
        });
        for (std::size_t i = 0; i < first_.size(); ++i) {
            first[i] = std::sqrt(first[i]) / rows_;
            total[i] = std::sqrt(total[i]) / rows_;
        }
    }

    void Clear() {
        sum_ = squares_ = rows_ = 0;
        std::fill(first_.begin(), first_.end(), 0);
        std::fill(total_.begin(), total_.end(), 0);
    }

  private:
    std::vector<double> first_, total_;
    double shift_;
    double sum_ = 0, squares_ = 0, rows_ = 0;
};

// The standardized errors of S1 and ST of each input from some of the resamples, in their order.
struct Standardized {
    std::vector<std::vector<double>> first, total;
};

// Resamples [from, to) of the bootstrap over the rows `used` (see EstimateSensitivity), against
// the estimate's indices (by input).
Standardized Bootstrap(std::uint64_t seed, std::span<const double> results,
                       std::span<const std::uint64_t> used, const SensitivityEstimate& estimate,
                       double shift, std::uint32_t from, std::uint32_t to) {
    const std::size_t k = estimate.indices.size();
    const std::size_t width = k + 2;
    Standardized out{std::vector<std::vector<double>>(k), std::vector<std::vector<double>>(k)};
    // (resampled − estimate) / resampled error; a resample without an error says nothing of the
    // spread unless it meets the estimate.
    const auto standardized = [](std::vector<double>& into, double resampled, double value,
                                 double error) {
        if (error > 0)
            into.push_back((resampled - value) / error);
        else if (resampled == value)
            into.push_back(0);
    };
    const double n = static_cast<double>(used.size());
    RowSums sums(k, shift);
    std::vector<double> resampledFirst(k), resampledTotal(k);
    std::vector<std::uint32_t> picks(used.size());
    for (std::uint32_t b = from; b < to; ++b) {
        std::fill(picks.begin(), picks.end(), 0);
        for (std::uint64_t q = 0; q < used.size(); ++q) {
            const double u = RandomUnit(seed, q, kBootstrapStream, b);
            ++picks[std::min(static_cast<std::uint64_t>(u * n), used.size() - 1)];
        }
        const auto forEachPicked = [&](auto visit) {
            for (std::size_t r = 0; r < used.size(); ++r)
                if (picks[r] > 0)
                    visit(&results[used[r] * width], static_cast<double>(picks[r]));
        };
        sums.Clear();
        forEachPicked([&](const double* row, double times) { sums.Add(row, times); });
        const double variance = sums.Variance();
        // A resample of equal results has no variance to share out: it gives no estimate.
        if (!(variance > 0))
            continue;
        sums.StandardErrors(variance, forEachPicked, resampledFirst, resampledTotal);
        for (std::size_t i = 0; i < k; ++i) {
            const SensitivityIndex& index = estimate.indices[i];
            standardized(out.first[i], sums.First(i, variance), index.s1, resampledFirst[i]);
            standardized(out.total[i], sums.Total(i, variance), index.st, resampledTotal[i]);
        }
    }
    return out;
}

} // namespace

SaltelliPlan MakeSaltelliPlan(std::uint64_t rows, std::size_t inputs, std::uint64_t seed) {
    if (rows == 0 || inputs == 0)
        throw std::invalid_argument("a sensitivity design needs rows and inputs");
    // The bootstrap counts a row's picks in 32 bits, the inputs are streams below its own.
    if (inputs >= kBootstrapStream || rows > std::numeric_limits<std::uint32_t>::max() ||
        rows > std::numeric_limits<std::uint64_t>::max() / (inputs + 2))
        throw std::invalid_argument("a sensitivity design too large to count");
    return {rows, inputs, seed};
}

void CheckSensitivitySize(std::uint64_t rows, std::size_t inputs) {
    const std::uint64_t width = inputs + 2, most = kMaxSensitivityEvaluations / width;
    if (rows <= most)
        return;
    const std::string spreads = std::to_string(inputs) + (inputs == 1 ? " spread" : " spreads");
    const std::string runs = rows <= std::numeric_limits<std::uint64_t>::max() / width
                                 ? std::to_string(rows * width)
                                 : "more than " + std::to_string(kMaxSensitivityEvaluations);
    throw StudyUsageError(std::to_string(rows) + " samples of " + spreads + " make " + runs +
                          " runs, more than the " + std::to_string(kMaxSensitivityEvaluations) +
                          " a sensitivity study holds (at most " + std::to_string(most) +
                          " samples of " + spreads + ")");
}

std::vector<double> SaltelliPoint(const SaltelliPlan& plan, std::uint64_t j) {
    const std::uint64_t width = plan.inputs + 2;
    const std::uint64_t row = j / width, matrix = j % width;
    std::vector<double> point(plan.inputs);
    for (std::size_t i = 0; i < plan.inputs; ++i) {
        const bool fromB = matrix == 1 || matrix == 2 + i;
        point[i] = RandomUnit(plan.seed, row, static_cast<std::uint32_t>(i), fromB ? 1 : 0);
    }
    return point;
}

SampleRow SaltelliSample(const SpreadPlan& spreads, const SaltelliPlan& plan, std::uint64_t j) {
    std::vector<double> values = SaltelliPoint(plan, j);
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = SpreadQuantile(spreads.spreads[i], values[i]);
    return SampleWithValues(spreads, j, std::move(values));
}

SensitivityEstimate EstimateSensitivity(const SaltelliPlan& plan, std::span<const double> results,
                                        std::uint32_t resamples, const Execution& execution) {
    if (results.size() != plan.EvaluationCount())
        throw std::invalid_argument("sensitivity results do not match the design");
    const std::size_t k = plan.inputs;
    const std::size_t width = k + 2;

    // The rows whose every evaluation succeeded.
    std::vector<std::uint64_t> used;
    double shift = 0;
    for (std::uint64_t r = 0; r < plan.rows; ++r) {
        const std::span<const double> row = results.subspan(r * width, width);
        if (std::all_of(row.begin(), row.end(), [](double f) { return std::isfinite(f); })) {
            used.push_back(r);
            if (used.size() == 1)
                shift = row[0]; // within a few SD of the mean
        }
    }

    SensitivityEstimate estimate;
    estimate.rowsUsed = used.size();
    estimate.rowsDropped = plan.rows - used.size();
    estimate.indices.resize(k);
    for (std::size_t i = 0; i < k; ++i)
        estimate.indices[i] = {i, kNone, kNone, kNone, kNone, kNone, kNone};
    if (used.size() < 2) {
        estimate.variance = kNone;
        return estimate;
    }

    RowSums sums(k, shift);
    for (const std::uint64_t r : used)
        sums.Add(&results[r * width]);
    estimate.variance = sums.Variance();
    if (!(estimate.variance > 0))
        return estimate;
    for (std::size_t i = 0; i < k; ++i) {
        estimate.indices[i].s1 = sums.First(i, estimate.variance);
        estimate.indices[i].st = sums.Total(i, estimate.variance);
    }

    // The studentized (percentile-t) bootstrap: each resample's estimate less the estimate, over
    // the resample's own standard error, gives the distribution of the standardized error, whose
    // 97.5 % and 2.5 % points scale the estimate's standard error into the interval. It follows
    // the estimate's skew and the spread of its standard error, where the plain percentiles of
    // the estimates cover the index too rarely for a few hundred rows.
    // Draw q of resample b picks a row from the generator at (seed, q, kBootstrapStream, b), so
    // the intervals depend on nothing but the results. The picks are counted first and the rows
    // then summed in order, each with its count: a pass through the results instead of a jump
    // per pick.
    const auto forEachUsed = [&](auto visit) {
        for (const std::uint64_t r : used)
            visit(&results[r * width], 1.0);
    };
    std::vector<double> firstError(k), totalError(k);
    sums.StandardErrors(estimate.variance, forEachUsed, firstError, totalError);

    // Resamples in blocks, each block a task of its own: a resample's picks and sums depend on b
    // alone, and the blocks' standardized errors join in the order of b, so the intervals are
    // the same on any number of threads.
    const std::uint64_t rowsUsed = used.size();
    const std::uint32_t perTask = static_cast<std::uint32_t>(
        std::clamp<std::uint64_t>(kPicksPerTask / rowsUsed, 1, std::max(resamples, 1u)));
    const std::uint64_t tasks = (std::uint64_t{resamples} + perTask - 1) / perTask;
    std::vector<std::vector<double>> first(k), total(k);
    for (std::size_t i = 0; i < k; ++i) {
        first[i].reserve(resamples);
        total[i].reserve(resamples);
    }
    const bool complete = RunOrdered(
        tasks, execution,
        [&](std::uint64_t task) {
            const auto from = static_cast<std::uint32_t>(task * perTask);
            const auto to = static_cast<std::uint32_t>(
                std::min<std::uint64_t>(resamples, std::uint64_t{from} + perTask));
            return Bootstrap(plan.seed, results, used, estimate, shift, from, to);
        },
        [&](std::uint64_t, Standardized&& block) {
            for (std::size_t i = 0; i < k; ++i) {
                first[i].insert(first[i].end(), block.first[i].begin(), block.first[i].end());
                total[i].insert(total[i].end(), block.total[i].begin(), block.total[i].end());
            }
        });
    estimate.stopped = !complete;
    for (std::size_t i = 0; i < k && complete; ++i) {
        std::sort(first[i].begin(), first[i].end());
        std::sort(total[i].begin(), total[i].end());
        SensitivityIndex& index = estimate.indices[i];
        index.s1Low = index.s1 - SortedQuantile(first[i], 0.975) * firstError[i];
        index.s1High = index.s1 - SortedQuantile(first[i], 0.025) * firstError[i];
        index.stLow = index.st - SortedQuantile(total[i], 0.975) * totalError[i];
        index.stHigh = index.st - SortedQuantile(total[i], 0.025) * totalError[i];
    }

    std::stable_sort(
        estimate.indices.begin(), estimate.indices.end(),
        [](const SensitivityIndex& a, const SensitivityIndex& b) { return a.st > b.st; });
    return estimate;
}
