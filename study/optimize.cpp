// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/optimize.h"

#include "runtime/utf.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr double kRelativeWidth = 1e-9;
constexpr double kRangeFraction = 1e-15;
// 1/φ at extended precision.
constexpr long double kInverseGolden = 0.618033988749894848204586834365638118L;

class Best {
  public:
    explicit Best(const OptimizeRequest& request) : request_(request) {}

    // True when `a` is better than `b`; a run without the label is never better.
    bool Better(const std::optional<double>& a, const std::optional<double>& b) const {
        if (!a)
            return false;
        if (!b)
            return true;
        return request_.goal == Goal::Maximize ? *a > *b : *a < *b;
    }
    std::optional<double> Score(const Evaluation& at) const { return at.run.Value(request_.label); }

  private:
    const OptimizeRequest& request_;
};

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
    const std::size_t n = std::max<std::size_t>(request.gridPoints, 2);

    std::optional<std::size_t> bestIndex;
    std::optional<double> bestScore;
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
    if (!complete) {
        outcome.kind = OptimizeOutcome::Kind::Stopped;
        outcome.message = "stopped";
        return outcome;
    }
    if (!bestIndex) {
        outcome.kind = OptimizeOutcome::Kind::NoAnswer;
        outcome.message = "no run of the grid (" + std::to_string(n) + " values of " +
                          std::string(kFields[request.field].name) + ") writes " +
                          std::string(kResults[Index(request.label)].name);
        return outcome;
    }
    outcome.refined = outcome.gridBest;

    // The golden section over the neighbours of the best grid point, as doubles.
    double a = GridPoint(request.range, *bestIndex == 0 ? 0 : *bestIndex - 1, n);
    double b = GridPoint(request.range, std::min(*bestIndex + 1, n - 1), n);
    if (b < a)
        std::swap(a, b);
    const double narrowest = kRangeFraction * std::fabs(static_cast<double>(request.range.to) -
                                                        static_cast<double>(request.range.from));
    const auto inner = [](double from, double to) {
        return static_cast<double>(from + kInverseGolden * (static_cast<long double>(to) - from));
    };
    const auto run = [&](double x) {
        Evaluation at = Evaluate(request.base, request.field, x);
        ++outcome.refineRuns;
        const std::optional<double> score = best.Score(at);
        if (best.Better(score, bestScore)) {
            bestScore = score;
            outcome.refined = at;
        }
        return std::pair{x, score};
    };
    // c < d inside [a, b]; each round keeps the part beyond the worse of the two.
    auto c = run(inner(b, a));
    auto d = run(inner(a, b));
    for (;;) {
        const double width = b - a;
        if (width <= kRelativeWidth * std::fmax(std::fabs(a), std::fabs(b)) || width <= narrowest)
            break;
        if (execution.stop.stop_requested()) {
            outcome.kind = OptimizeOutcome::Kind::Stopped;
            outcome.message = "stopped";
            return outcome;
        }
        if (best.Better(c.second, d.second)) {
            b = d.first;
            d = c;
            const double x = inner(b, a);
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
    return outcome;
}

std::string OptimizeReport(const OptimizeRequest& request, const OptimizeOutcome& outcome) {
    const std::string field(kFields[request.field].name);
    const std::string label(kResults[Index(request.label)].name);
    const auto point = [&](const Evaluation& at) {
        return field + "=" + ToUtf8(at.fieldText) + " (" + label + " " +
               ToUtf8(at.run.texts[Index(request.label)]) + ")";
    };
    return "grid best " + point(outcome.gridBest) + ", refined " + point(outcome.refined);
}
