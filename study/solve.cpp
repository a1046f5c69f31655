// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/solve.h"

#include "runtime/utf.h"

#include <cmath>
#include <utility>

namespace {

constexpr double kRelativeWidth = 1e-9;
constexpr double kRangeFraction = 1e-15;

std::string FieldAt(std::size_t field, const Evaluation& at) {
    return std::string(kFields[field].name) + "=" + ToUtf8(at.fieldText);
}

std::string FailureMessage(const SolveRequest& request, const Evaluation& at) {
    const std::string label(kResults[Index(request.target.label)].name);
    const std::string why = at.run.failed ? ": " + ToUtf8(at.run.error) : "";
    return "the run at " + FieldAt(request.field, at) + " writes no " + label + why;
}

} // namespace

SolveOutcome Solve(const SolveRequest& request, const Execution& execution) {
    SolveOutcome outcome;
    const ResultLabel label = request.target.label;
    const double target = request.target.value;
    double bestDistance = INFINITY;
    const auto consider = [&](Evaluation&& at) {
        ++outcome.runs;
        const double distance = std::fabs(*at.run.Value(label) - target);
        if (distance < bestDistance) {
            bestDistance = distance;
            outcome.best = std::move(at);
        }
    };
    const auto stopped = [&] {
        outcome.kind = SolveOutcome::Kind::Stopped;
        outcome.message = "stopped";
        return outcome;
    };

    // The ends, lower first, in parallel.
    double lo = static_cast<double>(request.range.from);
    double hi = static_cast<double>(request.range.to);
    if (hi < lo)
        std::swap(lo, hi);
    Evaluation ends[2];
    const bool complete = RunOrdered(
        2, execution,
        [&](std::uint64_t i) { return Evaluate(request.base, request.field, i == 0 ? lo : hi); },
        [&](std::uint64_t i, Evaluation&& at) { ends[i] = std::move(at); });
    if (!complete)
        return stopped();
    for (Evaluation& end : ends)
        if (!end.run.Wrote(label)) {
            outcome.kind = SolveOutcome::Kind::RunFailed;
            outcome.message = FailureMessage(request, end);
            outcome.failed = std::move(end);
            outcome.runs = 2;
            return outcome;
        }
    const double loResult = *ends[0].run.Value(label) - target;
    const double hiResult = *ends[1].run.Value(label) - target;
    if ((loResult > 0 && hiResult > 0) || (loResult < 0 && hiResult < 0)) {
        const std::string name(kResults[Index(label)].name);
        outcome.kind = SolveOutcome::Kind::NoCrossing;
        outcome.message = name + " does not reach " + ToUtf8(ShortestText(target)) + " between " +
                          FieldAt(request.field, ends[0]) + " (" + name + " " +
                          ToUtf8(ends[0].run.texts[Index(label)]) + ") and " +
                          FieldAt(request.field, ends[1]) + " (" + name + " " +
                          ToUtf8(ends[1].run.texts[Index(label)]) + ")";
        outcome.ends = {std::move(ends[0]), std::move(ends[1])};
        outcome.runs = 2;
        return outcome;
    }
    const bool rising = loResult < hiResult;
    consider(std::move(ends[0]));
    consider(std::move(ends[1]));
    if (bestDistance == 0)
        return outcome;

    const double narrowest = kRangeFraction * (hi - lo);
    for (;;) {
        const double width = hi - lo;
        if (width <= kRelativeWidth * std::fmax(std::fabs(lo), std::fabs(hi)) || width <= narrowest)
            break;
        const double mid = lo + width / 2;
        if (mid <= lo || mid >= hi)
            break;
        if (execution.stop.stop_requested())
            return stopped();
        Evaluation at = Evaluate(request.base, request.field, mid);
        if (!at.run.Wrote(label)) {
            ++outcome.runs;
            outcome.kind = SolveOutcome::Kind::RunFailed;
            outcome.message = FailureMessage(request, at);
            outcome.failed = std::move(at);
            return outcome;
        }
        const double difference = *at.run.Value(label) - target;
        consider(std::move(at));
        if (difference == 0)
            break;
        if ((difference < 0) == rising)
            lo = mid;
        else
            hi = mid;
    }
    return outcome;
}
