// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/fit.h"

#include "sim/flight.h"
#include "study/probability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// The heights at the sample times, from each pair of stored states that brackets one.
struct HeightObserver {
    const std::vector<double>* times = nullptr;
    std::vector<double>* heights = nullptr;
    std::size_t next = 0;
    double lastTime = 0, lastHeight = kStartHeight;
    double climbCounter = 0;
    bool started = false;

    void Add(double t, double h) {
        const std::vector<double>& at = *times;
        while (next < at.size() && at[next] <= t) {
            if (!started || t == lastTime)
                (*heights)[next] = h;
            else
                (*heights)[next] =
                    lastHeight + (h - lastHeight) * ((at[next] - lastTime) / (t - lastTime));
            ++next;
        }
        started = true;
        lastTime = t;
        lastHeight = h;
    }
    void OnLaunch(const FlightState& state) {
        climbCounter = state.counter;
        // Before the launch the rocket stands at the start height.
        while (next < times->size() && (*times)[next] < ClimbTime(state.counter))
            (*heights)[next++] = kStartHeight;
        Add(ClimbTime(state.counter), state.height);
    }
    void OnStep(FlightPhase phase, std::int64_t, const FlightState& state, double) {
        if (phase == FlightPhase::Ascent) {
            climbCounter = state.counter;
            Add(ClimbTime(state.counter), state.height);
        } else {
            Add(FlightTime(climbCounter, state.counter), state.height);
        }
    }
};

struct Trial {
    std::vector<std::u16string> texts;
    std::vector<double> values;
    ModelHeights model;
    double ssr = std::numeric_limits<double>::infinity();
    bool failed = false;
};

class Problem {
  public:
    Problem(const FitRequest& request, const Execution& execution)
        : request_(request), execution_(execution) {
        for (const HeightSample& point : request.points) {
            times_.push_back(point.time);
            measured_.push_back(point.height);
        }
        for (const SearchRange& range : request.ranges) {
            lo_.push_back(double(std::min(range.from, range.to)));
            hi_.push_back(double(std::max(range.from, range.to)));
        }
    }

    std::size_t Size() const { return request_.fields.size(); }
    double Lo(std::size_t j) const { return lo_[j]; }
    double Hi(std::size_t j) const { return hi_[j]; }
    std::size_t Points() const { return measured_.size(); }
    double Measured(std::size_t i) const { return measured_[i]; }

    // Every value is run as the text the calculator reads back to it, so the texts reported
    // reproduce the run.
    Trial Run(std::vector<double> values) const {
        Trial trial;
        trial.values = std::move(values);
        FieldTexts fields = request_.base;
        for (std::size_t j = 0; j < Size(); ++j) {
            trial.texts.push_back(ShortestText(trial.values[j]));
        }
        for (std::size_t j = 0; j < Size(); ++j)
            fields[request_.fields[j]] = trial.texts[j];
        trial.model = HeightsAt(fields, times_);
        trial.failed = trial.model.run.failed || trial.model.run.cancelled;
        if (!trial.failed) {
            double ssr = 0;
            for (std::size_t i = 0; i < Points(); ++i) {
                const double r = trial.model.heights[i] - measured_[i];
                ssr += r * r;
            }
            trial.ssr = ssr;
        }
        return trial;
    }

    // Runs all at once, in order, on the execution's threads; false when stopped.
    bool RunAll(const std::vector<std::vector<double>>& points, std::vector<Trial>& out,
                std::uint64_t& runs) const {
        out.assign(points.size(), Trial{});
        runs += points.size();
        return RunOrdered(
            points.size(), execution_, [&](std::uint64_t i) { return Run(points[i]); },
            [&](std::uint64_t i, Trial&& trial) { out[i] = std::move(trial); });
    }

    double Step(std::size_t j) const { return (hi_[j] - lo_[j]) * 1e-4; }
    double Clamp(std::size_t j, double x) const { return std::clamp(x, lo_[j], hi_[j]); }

  private:
    const FitRequest& request_;
    const Execution& execution_;
    std::vector<double> times_, measured_, lo_, hi_;
};

// J (points × fields) by central differences, one-sided at a range's end.
bool Jacobian(const Problem& problem, const std::vector<double>& x,
              std::vector<std::vector<double>>& jacobian, Trial& failed, std::uint64_t& runs) {
    std::vector<std::vector<double>> points;
    std::vector<double> steps;
    for (std::size_t j = 0; j < problem.Size(); ++j) {
        std::vector<double> up = x, down = x;
        up[j] = problem.Clamp(j, x[j] + problem.Step(j));
        down[j] = problem.Clamp(j, x[j] - problem.Step(j));
        steps.push_back(up[j] - down[j]);
        points.push_back(up);
        points.push_back(down);
    }
    std::vector<Trial> trials;
    if (!problem.RunAll(points, trials, runs))
        return false;
    jacobian.assign(problem.Points(), std::vector<double>(problem.Size()));
    for (std::size_t j = 0; j < problem.Size(); ++j) {
        for (const Trial* trial : {&trials[2 * j], &trials[2 * j + 1]})
            if (trial->failed) {
                failed = *trial;
                return true;
            }
        for (std::size_t i = 0; i < problem.Points(); ++i)
            jacobian[i][j] =
                (trials[2 * j].model.heights[i] - trials[2 * j + 1].model.heights[i]) / steps[j];
    }
    return true;
}

// Solves the p × p system (p ≤ 2) a·x = b; false when it is singular.
bool Solve(const std::array<std::array<double, 2>, 2>& a, const std::array<double, 2>& b,
           std::size_t p, std::array<double, 2>& x) {
    if (p == 1) {
        if (a[0][0] == 0)
            return false;
        x[0] = b[0] / a[0][0];
        return true;
    }
    const double det = a[0][0] * a[1][1] - a[0][1] * a[1][0];
    if (det == 0 || !std::isfinite(det))
        return false;
    x[0] = (b[0] * a[1][1] - a[0][1] * b[1]) / det;
    x[1] = (a[0][0] * b[1] - a[1][0] * b[0]) / det;
    return true;
}

// JᵀJ and Jᵀr of the residuals of `at`.
struct NormalEquations {
    std::array<std::array<double, 2>, 2> jtj{};
    std::array<double, 2> jtr{};
};

NormalEquations Normal(const Problem& problem, const std::vector<std::vector<double>>& jacobian,
                       const Trial& at) {
    NormalEquations normal;
    const std::size_t p = problem.Size();
    for (std::size_t i = 0; i < problem.Points(); ++i) {
        const double r = at.model.heights[i] - problem.Measured(i);
        for (std::size_t a = 0; a < p; ++a) {
            normal.jtr[a] += jacobian[i][a] * r;
            for (std::size_t b = 0; b < p; ++b)
                normal.jtj[a][b] += jacobian[i][a] * jacobian[i][b];
        }
    }
    return normal;
}

FitOutcome FailedAt(const Trial& trial, FitOutcome outcome) {
    outcome.kind = FitOutcome::Kind::RunFailed;
    outcome.failedTexts = trial.texts;
    outcome.error = trial.model.run.error;
    return outcome;
}

} // namespace

ModelHeights HeightsAt(const FieldTexts& fields, const std::vector<double>& times) {
    ModelHeights result;
    // After the impact the rocket lies on the ground.
    result.heights.assign(times.size(), 0.0);
    HeightObserver observer{&times, &result.heights};
    result.run = RecordRun(fields, observer);
    return result;
}

FitOutcome Fit(const FitRequest& request, const Execution& execution) {
    const Problem problem(request, execution);
    const std::size_t p = problem.Size();
    FitOutcome outcome;
    const auto stopped = [&outcome] {
        outcome.kind = FitOutcome::Kind::Stopped;
        return outcome;
    };

    // The grid.
    const std::size_t perAxis = p == 1 ? 41 : 11;
    std::vector<std::vector<double>> grid;
    const auto at = [&](std::size_t j, std::size_t i) {
        return i + 1 == perAxis ? problem.Hi(j)
                                : problem.Lo(j) + double(i) * (problem.Hi(j) - problem.Lo(j)) /
                                                      double(perAxis - 1);
    };
    for (std::size_t i = 0; i < perAxis; ++i) {
        if (p == 1) {
            grid.push_back({at(0, i)});
        } else {
            for (std::size_t k = 0; k < perAxis; ++k)
                grid.push_back({at(0, i), at(1, k)});
        }
    }
    std::vector<Trial> trials;
    if (!problem.RunAll(grid, trials, outcome.runs))
        return stopped();
    std::size_t best = 0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        if (trials[i].failed)
            return FailedAt(trials[i], outcome);
        if (trials[i].ssr < trials[best].ssr)
            best = i;
    }
    Trial current = std::move(trials[best]);

    // Levenberg–Marquardt inside the ranges.
    std::vector<std::vector<double>> jacobian;
    double lambda = -1;
    bool converged = false;
    for (int iteration = 0; iteration < 100 && !converged; ++iteration) {
        if (execution.stop.stop_requested())
            return stopped();
        Trial failed;
        if (!Jacobian(problem, current.values, jacobian, failed, outcome.runs))
            return stopped();
        if (failed.failed)
            return FailedAt(failed, outcome);
        const auto [jtj, jtr] = Normal(problem, jacobian, current);
        if (lambda < 0)
            lambda = 1e-3 * std::max(jtj[0][0], p == 2 ? jtj[1][1] : 0.0);
        // Damping grows until a step lowers the sum of squares; past the ripple of the steps no
        // step can, and the point is as good as the model resolves.
        bool moved = false;
        while (lambda < 1e12 * std::max(jtj[0][0], 1e-300)) {
            std::array<std::array<double, 2>, 2> damped = jtj;
            for (std::size_t a = 0; a < p; ++a)
                damped[a][a] += lambda * std::max(jtj[a][a], 1e-300);
            std::array<double, 2> delta{};
            if (!Solve(damped, {-jtr[0], -jtr[1]}, p, delta)) {
                lambda *= 4;
                continue;
            }
            std::vector<double> next = current.values;
            bool tiny = true;
            for (std::size_t a = 0; a < p; ++a) {
                next[a] = problem.Clamp(a, current.values[a] + delta[a]);
                if (std::fabs(next[a] - current.values[a]) >
                    1e-10 * (problem.Hi(a) - problem.Lo(a)))
                    tiny = false;
            }
            if (tiny) {
                converged = true;
                break;
            }
            if (execution.stop.stop_requested())
                return stopped();
            ++outcome.runs;
            Trial trial = problem.Run(next);
            if (trial.failed)
                return FailedAt(trial, outcome);
            if (trial.ssr < current.ssr) {
                const bool settled = current.ssr - trial.ssr <= 1e-12 * current.ssr;
                current = std::move(trial);
                lambda /= 3;
                moved = true;
                converged = settled;
                break;
            }
            lambda *= 4;
        }
        if (!moved)
            converged = true;
    }
    if (!converged) {
        outcome.kind = FitOutcome::Kind::NotConverged;
        return outcome;
    }

    // The answer, its residuals and its intervals from the Jacobian at it.
    outcome.values = current.values;
    outcome.texts = current.texts;
    outcome.used = problem.Points();
    double ssr = 0;
    for (std::size_t i = 0; i < problem.Points(); ++i) {
        const double r = current.model.heights[i] - problem.Measured(i);
        ssr += r * r;
        outcome.maxAbs = std::max(outcome.maxAbs, std::fabs(r));
    }
    outcome.rms = std::sqrt(ssr / double(problem.Points()));
    for (std::size_t j = 0; j < p; ++j) {
        const double width = problem.Hi(j) - problem.Lo(j);
        if (current.values[j] - problem.Lo(j) <= 1e-6 * width ||
            problem.Hi(j) - current.values[j] <= 1e-6 * width) {
            outcome.kind = FitOutcome::Kind::OnEdge;
            outcome.edgeField = j;
            return outcome;
        }
    }
    Trial failed;
    if (!Jacobian(problem, current.values, jacobian, failed, outcome.runs))
        return stopped();
    if (failed.failed)
        return FailedAt(failed, outcome);
    const std::array<std::array<double, 2>, 2> jtj = Normal(problem, jacobian, current).jtj;
    const std::size_t dof = problem.Points() - p;
    const double s2 = ssr / double(dof);
    const double t = StudentTQuantile(0.975, dof);
    for (std::size_t j = 0; j < p; ++j) {
        // The diagonal of (JᵀJ)⁻¹.
        double inverse = std::numeric_limits<double>::infinity();
        if (p == 1 && jtj[0][0] > 0) {
            inverse = 1 / jtj[0][0];
        } else if (p == 2) {
            const double det = jtj[0][0] * jtj[1][1] - jtj[0][1] * jtj[1][0];
            if (det > 0)
                inverse = jtj[1 - j][1 - j] / det;
        }
        const double half = t * std::sqrt(s2 * inverse);
        outcome.low.push_back(current.values[j] - half);
        outcome.high.push_back(current.values[j] + half);
    }
    return outcome;
}
