// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/optimize.h"

#include "runtime/utf.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

// The bracket counts as narrow enough once its width is at most this fraction of its larger end's
// magnitude: around 100, that is a width of 1e-7.
constexpr double kRelativeWidth = 1e-9;
// A floor on the width measured against the whole range, so that a bracket around 0 still ends: a
// range of 0 .. 200 stops at 2e-13.
constexpr double kRangeFraction = 1e-15;
// 1/φ at extended precision.
constexpr long double kInverseGolden = 0.618033988749894848204586834365638118L;

// Compares scores by the request's goal; it keeps a reference to the request, so it must not
// outlive it.
class Best {
  public:
    explicit Best(const OptimizeRequest& request) : request_(request) {}

    // True when `a` is better than `b`; a run without the label is never better.
    bool Better(const std::optional<double>& a, const std::optional<double>& b) const {
        if (!a)
            return false;
        if (!b)
            return true;
        // Equal scores are not better, so the first of a tie is kept in both the grid and the
        // refinement.
        return request_.goal == Goal::Maximize ? *a > *b : *a < *b;
    }
    std::optional<double> Score(const Evaluation& at) const { return at.run.Value(request_.label); }

  private:
    const OptimizeRequest& request_;
};

// With from 0, to 10 and n 5, point 2 is 0 + 2·10/4 = 5. The last index returns `to` itself, so
// rounding never misses the end. n must be at least 2, or n − 1 divides by zero.
double GridPoint(const SearchRange& range, std::size_t i, std::size_t n) {
    if (i + 1 == n)
        return static_cast<double>(range.to);
    return static_cast<double>(range.from + static_cast<long double>(i) * (range.to - range.from) /
                                                static_cast<long double>(n - 1));
}

} // namespace

OptimizeOutcome Optimize(const OptimizeRequest& request, const Execution& execution) {
    OptimizeOutcome outcome;
    const Best best(request);
    // Raised to 2 so that GridPoint never divides by zero and both ends are always run.
    const std::size_t n = std::max<std::size_t>(request.gridPoints, 2);

    std::optional<std::size_t> bestIndex;
    std::optional<double> bestScore;
    // RunOrdered hands the results to the sink in index order, so the first of a tie wins whatever
    // the number of jobs.
    const bool complete = RunOrdered(
        n, execution,
        [&](std::uint64_t i) {
            return Evaluate(request.base, request.field, GridPoint(request.range, i, n));
        },
        [&](std::uint64_t i, Evaluation&& at) {
            ++outcome.gridRuns;
            const std::optional<double> score = best.Score(at);
            if (best.Better(score, bestScore)) {
                bestScore = score;
                bestIndex = static_cast<std::size_t>(i);
                outcome.gridBest = std::move(at);
            }
        });
    // When stopped, the best of the partial grid is given up rather than refined.
    if (!complete) {
        outcome.kind = OptimizeOutcome::Kind::Stopped;
        outcome.message = "stopped";
        return outcome;
    }
    if (!bestIndex) {
        outcome.kind = OptimizeOutcome::Kind::NoAnswer;
        outcome.message = "no run of the grid (" + std::to_string(n) + " values of " +
                          std::string(FieldAt(request.field).name) + ") writes " +
                          std::string(ResultOf(request.label).name);
        return outcome;
    }
    RefineGridBest(request, *bestIndex, outcome, execution);
    return outcome;
}

void RefineGridBest(const OptimizeRequest& request, std::size_t bestIndex, OptimizeOutcome& outcome,
                    const Execution& execution) {
    const Best best(request);
    const std::size_t n = std::max<std::size_t>(request.gridPoints, 2);
    // The refinement starts from the grid's score and replaces it only with a strictly better one,
    // so refined is never worse than gridBest.
    std::optional<double> bestScore = best.Score(outcome.gridBest);
    outcome.refined = outcome.gridBest;

    const double narrowest = kRangeFraction * std::fabs(static_cast<double>(request.range.to) -
                                                        static_cast<double>(request.range.from));
    // For a = 100 and b = 100.00000005, the width 5e-8 is at most 1e-9 · 100.00000005 ≈ 1e-7, so
    // the search ends.
    const auto narrowEnough = [&](double a, double b) {
        const double width = b - a;
        return width <= kRelativeWidth * std::fmax(std::fabs(a), std::fabs(b)) ||
               width <= narrowest;
    };
    const auto stopped = [&] {
        outcome.kind = OptimizeOutcome::Kind::Stopped;
        outcome.message = "stopped";
    };
    const auto consider = [&](const Evaluation& at) {
        ++outcome.refineRuns;
        const std::optional<double> score = best.Score(at);
        if (best.Better(score, bestScore)) {
            bestScore = score;
            outcome.refined = at;
        }
        return score;
    };

    // The neighbours of the best grid point, as doubles.
    double a = GridPoint(request.range, bestIndex == 0 ? 0 : bestIndex - 1, n);
    // At either end of the grid, the bracket keeps that end. A range with to below from gives the
    // points in descending order, hence the swap.
    double b = GridPoint(request.range, std::min(bestIndex + 1, n - 1), n);
    if (b < a)
        std::swap(a, b);
    // A finer grid over [a, b]: unimodal there, the golden section may narrow it; a sawtooth (the
    // 1 ms steps on a label that jumps) would lead it to a local best, so the bracket moves to the
    // best sample's neighbours instead.
    for (;;) {
        if (narrowEnough(a, b))
            return;
        const SearchRange bracket{a, b};
        // The points keep each run's own fieldValue, not the computed grid value, so the next
        // bracket uses values that were actually run.
        std::vector<std::optional<double>> scores(kBracketPoints);
        std::vector<double> points(kBracketPoints);
        const bool sampled = RunOrdered(
            kBracketPoints, execution,
            [&](std::uint64_t i) {
                return Evaluate(request.base, request.field,
                                GridPoint(bracket, static_cast<std::size_t>(i), kBracketPoints));
            },
            [&](std::uint64_t i, Evaluation&& at) {
                points[i] = at.fieldValue;
                scores[i] = consider(at);
            });
        if (!sampled)
            return stopped();
        std::size_t top = 0;
        for (std::size_t i = 1; i < kBracketPoints; ++i)
            if (best.Better(scores[i], scores[top]))
                top = i;
        // Scores must not get better after top and must not get worse before it. Equal neighbours
        // pass, and an empty score counts as the worst. For the scores 1, 3, 2, 4 with top 3, the
        // 3 before the 2 fails the test.
        bool unimodal = true;
        for (std::size_t i = 0; i + 1 < kBracketPoints; ++i)
            if (i < top ? best.Better(scores[i], scores[i + 1])
                        : best.Better(scores[i + 1], scores[i]))
                unimodal = false;
        if (unimodal)
            break;
        // Only the first bracket found not unimodal is recorded for the report.
        if (!outcome.notUnimodal) {
            outcome.notUnimodal = true;
            outcome.notUnimodalFrom = a;
            outcome.notUnimodalTo = b;
        }
        // Each pass keeps two of the 33 samples' spacings around the best, so the bracket shrinks
        // to 1/16 of its width or less.
        a = points[top == 0 ? 0 : top - 1];
        b = points[std::min(top + 1, kBracketPoints - 1)];
    }

    // The golden section over [a, b].
    const auto inner = [](double from, double to) {
        // Gives the point about 0.618 of the way from `from` to `to`, so inner(b, a) lies about
        // 0.382 of the way from a.
        return static_cast<double>(from + kInverseGolden * (static_cast<long double>(to) - from));
    };
    const auto run = [&](double x) {
        return std::pair{x, consider(Evaluate(request.base, request.field, x))};
    };
    // c < d inside [a, b]; each round keeps the part beyond the worse of the two.
    auto c = run(inner(b, a));
    auto d = run(inner(a, b));
    for (;;) {
        if (narrowEnough(a, b))
            break;
        if (execution.stop.stop_requested())
            return stopped();
        // From a = 0 and b = 1, c is 0.382 and d is 0.618. When c is better, b becomes 0.618, the
        // old c becomes d, and the new c is 0.618 − 0.618·0.618 ≈ 0.236, so only one new run is
        // needed each round.
        if (best.Better(c.second, d.second)) {
            b = d.first;
            d = c;
            const double x = inner(b, a);
            // Stops once rounding puts the new point on or outside the bracket, where the doubles
            // are too close to split further.
            if (x <= a || x >= d.first)
                break;
            c = run(x);
        } else {
            a = c.first;
            c = d;
            const double x = inner(a, b);
            if (x >= b || x <= c.first)
                break;
            d = run(x);
        }
    }
}

// Reads each run's text at the label's index, so it expects gridBest and refined to hold, as they
// do for Found.
std::string OptimizeReport(const OptimizeRequest& request, const OptimizeOutcome& outcome) {
    const std::string field(FieldAt(request.field).name);
    const std::string label(ResultOf(request.label).name);
    const auto point = [&](const Evaluation& at) {
        return field + "=" + ToUtf8(at.fieldText) + " (" + label + " " +
               ToUtf8(at.run.texts[Index(request.label)]) + ")";
    };
    std::string report =
        "grid best " + point(outcome.gridBest) + ", refined " + point(outcome.refined);
    if (outcome.notUnimodal)
        report += "; " + label + " is not unimodal between " + field + "=" +
                  ToUtf8(ShortestText(outcome.notUnimodalFrom)) + " and " + field + "=" +
                  ToUtf8(ShortestText(outcome.notUnimodalTo)) + " (" +
                  std::to_string(kBracketPoints) +
                  " values): refined around the best of them, not by the golden section alone";
    return report;
}
