// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/solve.h"

#include "runtime/utf.h"
#include "study/optimize.h"

#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr double kRelativeWidth = 1e-9;
constexpr double kRangeFraction = 1e-15;
// A final bracket some 1e-8 of its grid interval wide that still holds more than this share of
// the interval's change holds a jump, not a slope.
constexpr double kJumpShare = 1e-3;

std::string FieldAt(std::size_t field, const Evaluation& at) {
    return std::string(::FieldAt(field).name) + "=" + ToUtf8(at.fieldText);
}

std::string FailureMessage(const SolveRequest& request, const Evaluation& at) {
    const std::string label(ResultOf(request.target.label).name);
    const std::string why = at.run.failed ? ": " + ToUtf8(at.run.error) : "";
    return "the run at " + FieldAt(request.field, at) + " writes no " + label + why;
}

double GridPoint(long double lo, long double hi, std::size_t i, std::size_t n) {
    if (i + 1 == n)
        return static_cast<double>(hi);
    return static_cast<double>(lo + static_cast<long double>(i) * (hi - lo) /
                                        static_cast<long double>(n - 1));
}

int Sign(double x) {
    return (x > 0) - (x < 0);
}

} // namespace

SolveOutcome Solve(const SolveRequest& request, const Execution& execution) {
    SolveOutcome outcome;
    const ResultLabel label = request.target.label;
    const double target = request.target.value;
    const auto stopped = [&] {
        outcome.kind = SolveOutcome::Kind::Stopped;
        outcome.message = "stopped";
        return outcome;
    };
    const auto runFailed = [&](Evaluation&& at) {
        outcome.kind = SolveOutcome::Kind::RunFailed;
        outcome.message = FailureMessage(request, at);
        outcome.failed = std::move(at);
        return outcome;
    };

    // The grid, lower end first, in parallel: the ends alone would miss a result that crosses
    // the target and comes back (the climb height over the mass).
    long double lower = request.range.from, upper = request.range.to;
    if (upper < lower)
        std::swap(lower, upper);
    const std::size_t n = kSolveGridPoints;
    std::vector<Evaluation> grid(n);
    const bool complete = RunOrdered(
        n, execution,
        [&](std::uint64_t i) {
            return Evaluate(request.base, request.field, GridPoint(lower, upper, i, n));
        },
        [&](std::uint64_t i, Evaluation&& at) { grid[i] = std::move(at); });
    if (!complete)
        return stopped();
    outcome.runs = n;
    for (Evaluation& at : grid)
        if (!at.run.Wrote(label))
            return runFailed(std::move(at));

    const auto difference = [&](const Evaluation& at) { return *at.run.Value(label) - target; };
    std::optional<std::size_t> first; // a grid point on the target, or an interval's lower end
    bool onPoint = false;
    for (std::size_t i = 0; i < n; ++i) {
        const int sign = Sign(difference(grid[i]));
        const bool crossesAfter = i + 1 < n && sign * Sign(difference(grid[i + 1])) < 0;
        if (sign == 0 || crossesAfter) {
            outcome.crossings += (sign == 0) + crossesAfter;
            if (!first) {
                first = i;
                onPoint = sign == 0;
            }
        }
    }
    // No grid interval crosses: the grid's result nearest the target, refined as Optimize refines
    // a best point, may still cross it on an excursion narrower than a grid interval.
    std::optional<Evaluation> beyond; // a refined run on the other side of the target, or on it
    if (!first) {
        const bool below = difference(grid.front()) < 0;
        OptimizeRequest nearest{request.field,  label, below ? Goal::Maximize : Goal::Minimize,
                                {lower, upper}, n,     request.base};
        std::size_t index = 0;
        for (std::size_t i = 1; i < n; ++i)
            if (below ? difference(grid[i]) > difference(grid[index])
                      : difference(grid[i]) < difference(grid[index]))
                index = i;
        OptimizeOutcome refined;
        refined.gridBest = grid[index];
        RefineGridBest(nearest, index, refined, execution);
        outcome.runs += refined.refineRuns;
        if (refined.kind == OptimizeOutcome::Kind::Stopped)
            return stopped();
        const double d = difference(refined.refined);
        if (below ? d >= 0 : d <= 0)
            beyond = std::move(refined.refined);
        else
            outcome.nearest = std::move(refined.refined);
    }
    if (!first && !beyond) {
        const std::string name(ResultOf(label).name);
        outcome.kind = SolveOutcome::Kind::NoCrossing;
        outcome.message = name + " does not reach " + ToUtf8(ShortestText(target)) + " between " +
                          FieldAt(request.field, grid.front()) + " (" + name + " " +
                          ToUtf8(grid.front().run.texts[Index(label)]) + ") and " +
                          FieldAt(request.field, grid.back()) + " (" + name + " " +
                          ToUtf8(grid.back().run.texts[Index(label)]) + ")";
        outcome.ends = {std::move(grid.front()), std::move(grid.back())};
        return outcome;
    }
    outcome.crossing = 1;
    if (beyond)
        outcome.refinedCrossing = difference(grid.front()) < 0 ? Goal::Maximize : Goal::Minimize;
    if (onPoint || (beyond && difference(*beyond) == 0)) {
        outcome.best = beyond ? *beyond : grid[*first];
        outcome.interval = {outcome.best, outcome.best};
        outcome.bracket = outcome.interval;
        return outcome;
    }

    if (beyond) {
        // The first crossing below the refined run: from the grid point just before it.
        std::size_t before = 0;
        while (before + 1 < n && grid[before + 1].fieldValue < beyond->fieldValue)
            ++before;
        outcome.interval = {grid[before], std::move(*beyond)};
    } else {
        outcome.interval = {grid[*first], grid[*first + 1]};
    }
    std::array<Evaluation, 2> bracket = outcome.interval;
    const bool rising = difference(bracket[0]) < difference(bracket[1]);
    const double narrowest =
        kRangeFraction * (static_cast<double>(upper) - static_cast<double>(lower));
    for (;;) {
        const double lo = bracket[0].fieldValue, hi = bracket[1].fieldValue;
        const double width = hi - lo;
        if (width <= kRelativeWidth * std::fmax(std::fabs(lo), std::fabs(hi)) || width <= narrowest)
            break;
        const double mid = lo + width / 2;
        if (mid <= lo || mid >= hi)
            break;
        if (execution.stop.stop_requested())
            return stopped();
        Evaluation at = Evaluate(request.base, request.field, mid);
        ++outcome.runs;
        if (!at.run.Wrote(label))
            return runFailed(std::move(at));
        const double d = difference(at);
        if (d == 0) {
            outcome.best = at;
            outcome.bracket = {at, std::move(at)};
            return outcome;
        }
        bracket[(d < 0) == rising ? 0 : 1] = std::move(at);
    }

    const double low = difference(bracket[0]), high = difference(bracket[1]);
    outcome.best = std::fabs(high) < std::fabs(low) ? bracket[1] : bracket[0];
    const double across = std::fabs(high - low);
    const double overInterval =
        std::fabs(difference(outcome.interval[1]) - difference(outcome.interval[0]));
    outcome.jumps = across > kJumpShare * overInterval;
    outcome.bracket = std::move(bracket);
    return outcome;
}

std::string SolveReport(const SolveRequest& request, const SolveOutcome& outcome) {
    const std::string name(ResultOf(request.target.label).name);
    const std::string target = ToUtf8(ShortestText(request.target.value));
    const auto point = [&](const Evaluation& at) {
        return FieldAt(request.field, at) + " (" + name + " " +
               ToUtf8(at.run.texts[Index(request.target.label)]) + ")";
    };
    std::string report = std::to_string(outcome.crossings) +
                         (outcome.crossings == 1 ? " crossing" : " crossings") + " of " + name +
                         "=" + target + " on the grid of " + std::to_string(kSolveGridPoints) +
                         " values of " + std::string(::FieldAt(request.field).name);
    if (outcome.crossings > 1)
        report += ", the first written";
    if (outcome.refinedCrossing)
        report += std::string("; the ") +
                  (*outcome.refinedCrossing == Goal::Maximize ? "largest " : "smallest ") + name +
                  ", refined, reaches it";
    if (outcome.interval[0].fieldValue != outcome.interval[1].fieldValue)
        report += ", between " + point(outcome.interval[0]) + " and " + point(outcome.interval[1]);
    if (outcome.jumps)
        report += "; " + name + " jumps across " + target + " between " +
                  point(outcome.bracket[0]) + " and " + point(outcome.bracket[1]) +
                  ", no value reaches it";
    return report;
}
