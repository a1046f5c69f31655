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

// Bisection ends once the bracket is no wider than this share of the larger magnitude of its ends:
// near a field value of 2000 it stops at a width of 2e-6.
constexpr double kRelativeWidth = 1e-9;
// Width floor as a share of the whole range, so a root at 0 ends too, where the relative test
// above would ask for an ever narrower bracket. For a range 0 to 10 it stops at 1e-14.
constexpr double kRangeFraction = 1e-15;
// A final bracket some 1e-8 of its grid interval wide that still holds more than this share of
// the interval's change holds a jump, not a slope.
constexpr double kJumpShare = 1e-3;

// Named as the global FieldAt it wraps, so the global one is reached with ::. The text is the
// run's own field text, not the double searched.
std::string FieldAt(std::size_t field, const Evaluation& at) {
    return std::string(::FieldAt(field).name) + "=" + ToUtf8(at.fieldText);
}

std::string FailureMessage(const SolveRequest& request, const Evaluation& at) {
    const std::string label(ResultOf(request.target.label).name);
    // Only a run that failed carries an error. A run that ran but wrote no value for the label
    // gets no reason appended.
    const std::string why = at.run.failed ? ": " + ToUtf8(at.run.error) : "";
    return "the run at " + FieldAt(request.field, at) + " writes no " + label + why;
}

// The long double arithmetic keeps inner points close to the exact fraction, and the last point is
// hi itself, so rounding cannot leave the upper end off the grid. With lo 0, hi 10 and n 101, i =
// 37 gives 3.7. Needs n of at least 2.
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

namespace {

// The crossings of the grid from the range's lower end, each bisected, or the first alone; a
// search without an answer is the one outcome.
std::vector<SolveOutcome> SolveCrossings(const SolveRequest& request, const Execution& execution,
                                         bool all) {
    // Template for every answer: the lambdas below move it out, and each crossing later starts
    // from a copy, so runs and crossings carry over.
    SolveOutcome outcome;
    const ResultLabel label = request.target.label;
    const double target = request.target.value;
    const auto stopped = [&] {
        outcome.kind = SolveOutcome::Kind::Stopped;
        outcome.message = "stopped";
        return std::vector{std::move(outcome)};
    };
    const auto runFailed = [&](Evaluation&& at) {
        outcome.kind = SolveOutcome::Kind::RunFailed;
        outcome.message = FailureMessage(request, at);
        outcome.failed = std::move(at);
        return std::vector{std::move(outcome)};
    };

    // The grid, lower end first, in parallel: the ends alone would miss a result that crosses
    // the target and comes back (the climb height over the mass).
    long double lower = request.range.from, upper = request.range.to;
    // A reversed range is searched from its smaller end, so the grid and every interval below
    // ascend in field value.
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
    // Every grid run is checked before any crossing is looked for, and the first one in grid order
    // that wrote no label ends the search.
    outcome.runs = n;
    for (Evaluation& at : grid)
        if (!at.run.Wrote(label))
            return runFailed(std::move(at));

    // Dereferences the stored value, so it is only called on runs that passed the Wrote check.
    const auto difference = [&](const Evaluation& at) { return *at.run.Value(label) - target; };
    // Each crossing: a grid point on the target, or the lower end of an interval across it.
    struct Place {
        std::size_t index;
        bool onPoint;
    };
    std::vector<Place> places;
    // A product of signs below zero means strictly opposite sides. With differences −1, 0, 2 only
    // index 1 is recorded, as a point on the target; its neighbouring intervals multiply to 0 and
    // are not counted again.
    for (std::size_t i = 0; i < n; ++i) {
        const int sign = Sign(difference(grid[i]));
        const bool crossesAfter = i + 1 < n && sign * Sign(difference(grid[i + 1])) < 0;
        if (sign == 0 || crossesAfter)
            places.push_back({i, sign == 0});
    }
    outcome.crossings = places.size();
    // No grid interval crosses: the grid's result nearest the target, refined as Optimize refines
    // a best point, may still cross it on an excursion narrower than a grid interval.
    std::optional<Evaluation> beyond; // a refined run on the other side of the target, or on it
    if (places.empty()) {
        // All grid results lie on one side here. From below, the search maximizes to push the
        // result up toward the target. The strict comparison keeps the lowest index on a tie.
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
        // The refined run counts as a crossing only if it reached the target or passed it.
        // Otherwise it is kept as the nearest miss.
        if (below ? d >= 0 : d <= 0)
            beyond = std::move(refined.refined);
        else
            outcome.nearest = std::move(refined.refined);
    }
    if (places.empty() && !beyond) {
        const std::string name(ResultOf(label).name);
        outcome.kind = SolveOutcome::Kind::NoCrossing;
        outcome.message = name + " does not reach " + ToUtf8(ShortestText(target)) + " between " +
                          FieldAt(request.field, grid.front()) + " (" + name + " " +
                          ToUtf8(grid.front().run.texts[Index(label)]) + ") and " +
                          FieldAt(request.field, grid.back()) + " (" + name + " " +
                          ToUtf8(grid.back().run.texts[Index(label)]) + ")";
        outcome.ends = {std::move(grid.front()), std::move(grid.back())};
        return {std::move(outcome)};
    }
    if (beyond) {
        outcome.refinedCrossing = difference(grid.front()) < 0 ? Goal::Maximize : Goal::Minimize;
        // A refined run exactly on the target is the answer at once, reported as the first
        // crossing with a zero-width interval.
        if (difference(*beyond) == 0) {
            outcome.crossing = 1;
            outcome.best = std::move(*beyond);
            outcome.interval = {outcome.best, outcome.best};
            outcome.bracket = outcome.interval;
            return {std::move(outcome)};
        }
        // The first crossing below the refined run: from the grid point just before it.
        std::size_t before = 0;
        // Walks to the last grid point below the refined run. With a grid step of 0.1 from 0 and
        // the refined run at 3.75, before is 37 (3.7).
        while (before + 1 < n && grid[before + 1].fieldValue < beyond->fieldValue)
            ++before;
        outcome.interval = {grid[before], std::move(*beyond)};
    }

    // Halves the interval of outcome's crossing; false where a run failed or a stop came.
    const double narrowest =
        kRangeFraction * (static_cast<double>(upper) - static_cast<double>(lower));
    const auto bisect = [&](SolveOutcome& found) {
        std::array<Evaluation, 2> bracket = found.interval;
        // Fixed once from the interval's ends, so each midpoint replaces the end on its own side.
        // On a rising result, d < 0 replaces bracket[0].
        const bool rising = difference(bracket[0]) < difference(bracket[1]);
        for (;;) {
            const double lo = bracket[0].fieldValue, hi = bracket[1].fieldValue;
            const double width = hi - lo;
            if (width <= kRelativeWidth * std::fmax(std::fabs(lo), std::fabs(hi)) ||
                width <= narrowest)
                break;
            const double mid = lo + width / 2;
            // The midpoint equals an end when lo and hi are adjacent doubles, and no narrower
            // bracket exists.
            if (mid <= lo || mid >= hi)
                break;
            // A stop is seen only between runs, and it leaves kind and message on this outcome.
            if (execution.stop.stop_requested()) {
                found.kind = SolveOutcome::Kind::Stopped;
                found.message = "stopped";
                return false;
            }
            Evaluation at = Evaluate(request.base, request.field, mid);
            ++found.runs;
            if (!at.run.Wrote(label)) {
                found.kind = SolveOutcome::Kind::RunFailed;
                found.message = FailureMessage(request, at);
                found.failed = std::move(at);
                return false;
            }
            const double d = difference(at);
            if (d == 0) {
                found.best = at;
                found.bracket = {at, std::move(at)};
                return true;
            }
            // Keeps the two ends on opposite sides of the target, the invariant every later
            // halving relies on.
            bracket[(d < 0) == rising ? 0 : 1] = std::move(at);
        }
        const double low = difference(bracket[0]), high = difference(bracket[1]);
        // On a tie the lower end is chosen.
        found.best = std::fabs(high) < std::fabs(low) ? bracket[1] : bracket[0];
        const double across = std::fabs(high - low);
        const double overInterval =
            std::fabs(difference(found.interval[1]) - difference(found.interval[0]));
        // If the bracket has shrunk but its results still differ by more than 1e-3 of the
        // interval's change, the result steps rather than slopes. With an interval change of 10
        // and a bracket change of 0.5, 0.5 > 0.01 marks a jump.
        found.jumps = across > kJumpShare * overInterval;
        found.bracket = std::move(bracket);
        return true;
    };

    if (beyond) {
        outcome.crossing = 1;
        // Any failure or stop is already written into outcome, so the return value is not needed.
        bisect(outcome);
        return {std::move(outcome)};
    }
    // One outcome a crossing; each counts the runs of the search up to its own answer.
    std::vector<SolveOutcome> found;
    for (const Place& place : places) {
        // The copy starts with the runs of the search so far. Assigning back at 609 makes the next
        // crossing count from there, so the last outcome holds them all.
        SolveOutcome at = outcome;
        at.crossing = found.size() + 1;
        if (place.onPoint) {
            at.best = grid[place.index];
            at.interval = {at.best, at.best};
            at.bracket = at.interval;
        } else {
            at.interval = {grid[place.index], grid[place.index + 1]};
            // The failed or stopped outcome replaces all answers found before it.
            if (!bisect(at))
                return {std::move(at)};
        }
        outcome.runs = at.runs;
        found.push_back(std::move(at));
        if (!all)
            break;
    }
    return found;
}

} // namespace

SolveOutcome Solve(const SolveRequest& request, const Execution& execution) {
    // Never empty: every return of SolveCrossings holds one outcome, and a crossing either pushes
    // one or returns.
    return std::move(SolveCrossings(request, execution, false).front());
}

std::vector<SolveOutcome> SolveAll(const SolveRequest& request, const Execution& execution) {
    return SolveCrossings(request, execution, true);
}

namespace {

// The line's parts for one crossing: its grid interval, and a jump across the target in it.
std::string CrossingReport(const SolveRequest& request, const SolveOutcome& outcome,
                           bool namePoint) {
    const std::string name(ResultOf(request.target.label).name);
    const std::string target = ToUtf8(ShortestText(request.target.value));
    const auto point = [&](const Evaluation& at) {
        return FieldAt(request.field, at) + " (" + name + " " +
               ToUtf8(at.run.texts[Index(request.target.label)]) + ")";
    };
    std::string report;
    // Equal ends mean a grid point or run lay on the target. Naming it is left to the caller,
    // since SolveReport omits it.
    if (outcome.interval[0].fieldValue != outcome.interval[1].fieldValue)
        report += "between " + point(outcome.interval[0]) + " and " + point(outcome.interval[1]);
    else if (namePoint)
        report += "at " + point(outcome.best);
    if (outcome.jumps)
        report += "; " + name + " jumps across " + target + " between " +
                  point(outcome.bracket[0]) + " and " + point(outcome.bracket[1]) +
                  ", no value reaches it";
    return report;
}

std::string CrossingsHead(const SolveRequest& request, const SolveOutcome& outcome) {
    const std::string name(ResultOf(request.target.label).name);
    return std::to_string(outcome.crossings) +
           (outcome.crossings == 1 ? " crossing" : " crossings") + " of " + name + "=" +
           ToUtf8(ShortestText(request.target.value)) + " on the grid of " +
           std::to_string(kSolveGridPoints) + " values of " +
           std::string(::FieldAt(request.field).name);
}

} // namespace

std::string SolveReport(const SolveRequest& request, const SolveOutcome& outcome) {
    const std::string name(ResultOf(request.target.label).name);
    std::string report = CrossingsHead(request, outcome);
    if (outcome.crossings > 1)
        report += ", the first written";
    if (outcome.refinedCrossing)
        report += std::string("; the ") +
                  (*outcome.refinedCrossing == Goal::Maximize ? "largest " : "smallest ") + name +
                  ", refined, reaches it";
    const std::string crossing = CrossingReport(request, outcome, false);
    if (!crossing.empty())
        report += (crossing.front() == ';' ? "" : ", ") + crossing;
    return report;
}

std::string SolveAllReport(const SolveRequest& request, const std::vector<SolveOutcome>& found) {
    // A single outcome includes every failure and no-crossing case, so SolveReport's wording
    // covers it.
    if (found.size() == 1)
        return SolveReport(request, found.front());
    std::string report = CrossingsHead(request, found.front()) + ", each written: ";
    for (std::size_t i = 0; i < found.size(); ++i)
        report += (i == 0 ? "" : "; ") + CrossingReport(request, found[i], true);
    return report;
}
