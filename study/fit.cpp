// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/fit.h"

#include "sim/flight.h"
#include "study/probability.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>

namespace {

// The heights at the sample times, from each pair of stored states that brackets one.
struct HeightObserver {
    // The sample times, read in order through `next`, which only moves forward: each time is
    // filled once, at the first stored state at or after it.
    const std::vector<double>* times = nullptr;
    std::vector<double>* heights = nullptr;
    std::size_t next = 0;
    // The previous stored state, the left end of the interval the next state closes; before any
    // state it is the start height.
    double lastTime = 0, lastHeight = kStartHeight;
    // The counter of the last ascent step (or the launch), which FlightTime needs to place every
    // descent step on the clock, since the fall's clock starts where the climb ended.
    double climbCounter = 0;
    bool started = false;

    // Fills every sample time up to t by linear interpolation between the previous state and this
    // one. Example: lastTime 1.000 at 10 m, t 1.002 at 10.4 m, a sample at 1.001 gets 10 + 0.4 ×
    // 0.5 = 10.2 m. Before the first state, or over an interval of zero length, the sample takes h
    // as it is, so there is no division by zero.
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
    // Samples strictly before the launch time are the pad, at the start height; one exactly at the
    // launch time takes the launch state through Add.
    void OnLaunch(const FlightState& state) {
        climbCounter = state.counter;
        // Before the launch the rocket stands at the start height.
        while (next < times->size() && (*times)[next] < ClimbTime(state.counter))
            (*heights)[next++] = kStartHeight;
        Add(ClimbTime(state.counter), state.height);
    }
    // Ascent steps sit on ClimbTime of their own counter, descent steps on FlightTime of the
    // climb's last counter and their own. Samples past the last state keep the 0 that HeightsAt
    // set beforehand.
    void OnStep(FlightPhase phase, std::int64_t, const FlightState& state, double) {
        if (phase == FlightPhase::Ascent) {
            climbCounter = state.counter;
            Add(ClimbTime(state.counter), state.height);
        } else {
            Add(FlightTime(climbCounter, state.counter), state.height);
        }
    }
};

// The Huber threshold in units of the scale: residuals within kHuber × scale count fully, those
// beyond it linearly.
constexpr double kHuber = 1.345; // 95% efficiency under normal noise

// One run of the model at one set of parameter values. The cost stays infinite unless the run
// succeeds; the residuals are filled only when Run is asked to keep them.
struct Trial {
    std::vector<std::u16string> texts;
    std::vector<double> values;
    std::vector<double> residuals; // model − measured, kept only where asked
    double cost = std::numeric_limits<double>::infinity();
    RunRecord run;
    bool failed = false;
};

using Matrix = std::array<std::array<double, 3>, 3>;
using Vector = std::array<double, 3>;

// Solves the q × q system (q ≤ 3) a·x = b by elimination with partial pivoting; false when it is
// singular.
bool Solve(Matrix a, Vector b, std::size_t q, Vector& x) {
    // Forward elimination: in each column the row with the largest magnitude becomes the pivot,
    // and a zero or non-finite pivot means no unique solution.
    for (std::size_t c = 0; c < q; ++c) {
        std::size_t pivot = c;
        for (std::size_t r = c + 1; r < q; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[pivot][c]))
                pivot = r;
        if (a[pivot][c] == 0 || !std::isfinite(a[pivot][c]))
            return false;
        std::swap(a[c], a[pivot]);
        std::swap(b[c], b[pivot]);
        for (std::size_t r = c + 1; r < q; ++r) {
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < q; ++k)
                a[r][k] -= f * a[c][k];
            b[r] -= f * b[c];
        }
    }
    // Back substitution from the last row up; a non-finite component, from overflow or a tiny
    // pivot, also counts as singular.
    for (std::size_t c = q; c-- > 0;) {
        double sum = b[c];
        for (std::size_t k = c + 1; k < q; ++k)
            sum -= a[c][k] * x[k];
        x[c] = sum / a[c][c];
        if (!std::isfinite(x[c]))
            return false;
    }
    return true;
}

// The fitted parameters are the p_ field values, then the time offset as a last one when it is
// fitted, so q_ is p_ or p_ + 1; lo_ and hi_ hold each parameter's bounds in that order. It keeps
// references to the request and execution, which must outlive it.
class Problem {
  public:
    Problem(const FitRequest& request, const Execution& execution)
        : request_(request), execution_(execution), p_(request.fields.size()),
          q_(p_ + (request.fitOffset ? 1 : 0)) {
        // A range may run either way round; min and max put it in order.
        for (const SearchRange& range : request.ranges) {
            lo_.push_back(double(std::min(range.from, range.to)));
            hi_.push_back(double(std::max(range.from, range.to)));
        }
        // The offset may move offsetWindow either side of its start value.
        if (request.fitOffset) {
            lo_.push_back(request.offset - request.offsetWindow);
            hi_.push_back(request.offset + request.offsetWindow);
        }
    }

    std::size_t Fields() const { return p_; }
    std::size_t Size() const { return q_; }
    double Lo(std::size_t j) const { return lo_[j]; }
    double Hi(std::size_t j) const { return hi_[j]; }
    std::size_t Points() const { return request_.points.size(); }
    bool Robust() const { return request_.loss == FitLoss::Huber; }
    void SetScale(double scale) { scale_ = scale; }
    double Scale() const { return scale_; }

    // The loss of one residual: r² for least squares, Huber's ρ (×2) otherwise; the grid, before
    // any scale is known, takes |r|.
    double Loss(double r, bool grid) const {
        if (!Robust())
            return r * r;
        if (grid)
            return std::fabs(r);
        const double limit = kHuber * scale_;
        const double a = std::fabs(r);
        return a <= limit ? r * r : 2 * limit * a - limit * limit;
    }
    // The reweighting of a residual.
    double Weight(double r) const {
        if (!Robust())
            return 1;
        const double limit = kHuber * scale_;
        const double a = std::fabs(r);
        return a <= limit ? 1 : limit / a;
    }
    double Cost(const std::vector<double>& residuals) const {
        double cost = 0;
        for (const double r : residuals)
            cost += Loss(r, false);
        return cost;
    }

    // Every value is run as the text the calculator reads back to it, so the texts reported
    // reproduce the run.
    Trial Run(std::vector<double> values, bool keep, bool grid = false) const {
        // The run's texts are made from the values first, and the fields are then set from those
        // texts, so the model sees exactly what is reported.
        Trial trial;
        trial.values = std::move(values);
        FieldTexts fields = request_.base;
        for (std::size_t j = 0; j < p_; ++j)
            trial.texts.push_back(ShortestText(trial.values[j]));
        for (std::size_t j = 0; j < p_; ++j)
            fields[request_.fields[j]] = trial.texts[j];
        // The offset moves each measured time onto the model's clock, so the sample times given to
        // the model are point times plus offset.
        const double offset = request_.fitOffset ? trial.values[p_] : request_.offset;
        std::vector<double> times;
        times.reserve(Points());
        for (const HeightSample& point : request_.points)
            times.push_back(point.time + offset);
        ModelHeights model = HeightsAt(fields, times);
        trial.failed = model.run.failed || model.run.cancelled;
        trial.run = std::move(model.run);
        // The model heights are overwritten in place by the residuals, model minus measured. The
        // grid sums |r|, since no scale is known yet; later runs use the scaled loss.
        if (!trial.failed) {
            double cost = 0;
            for (std::size_t i = 0; i < Points(); ++i) {
                const double r = model.heights[i] - request_.points[i].height;
                model.heights[i] = r;
                cost += Loss(r, grid);
            }
            trial.cost = cost;
            if (keep)
                trial.residuals = std::move(model.heights);
        }
        return trial;
    }

    // Runs all at once, in order, on the execution's threads; false when stopped.
    bool RunAll(const std::vector<std::vector<double>>& points, std::vector<Trial>& out,
                std::uint64_t& runs, bool keep, bool grid = false) const {
        // Every slot is preset so each index is written once by the sink; the run count grows by
        // all the points even when stopped part way.
        out.assign(points.size(), Trial{});
        runs += points.size();
        return RunOrdered(
            points.size(), execution_, [&](std::uint64_t i) { return Run(points[i], keep, grid); },
            [&](std::uint64_t i, Trial&& trial) { out[i] = std::move(trial); });
    }

    // A difference step of 1e-4 of the range for a field, a fixed 2e-3 for the offset.
    double Step(std::size_t j) const { return j < p_ ? (hi_[j] - lo_[j]) * 1e-4 : 2e-3; }
    // How far a value may sensibly move: the range, a second for the offset.
    double Width(std::size_t j) const { return j < p_ ? hi_[j] - lo_[j] : 1.0; }
    double Clamp(std::size_t j, double x) const { return std::clamp(x, lo_[j], hi_[j]); }

  private:
    const FitRequest& request_;
    const Execution& execution_;
    std::size_t p_, q_;
    std::vector<double> lo_, hi_;
    double scale_ = 1;
};

// J (points × parameters, stored by column) by central differences, one-sided at a range's end.
bool Jacobian(const Problem& problem, const std::vector<double>& x,
              std::vector<std::vector<double>>& jacobian, Trial& failed, std::uint64_t& runs) {
    // Two runs per parameter, the up and down points in pairs. The step is measured after
    // clamping, so at a range's end the difference is one-sided. Example: x at hi gives up = hi
    // and down = hi − step, divided by step rather than 2·step.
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
    // False only when stopped; a failed run returns true with `failed` set, so the caller must
    // check failed.failed as well.
    if (!problem.RunAll(points, trials, runs, true))
        return false;
    jacobian.assign(problem.Size(), std::vector<double>(problem.Points()));
    for (std::size_t j = 0; j < problem.Size(); ++j) {
        for (const Trial* trial : {&trials[2 * j], &trials[2 * j + 1]})
            if (trial->failed) {
                failed = *trial;
                return true;
            }
        for (std::size_t i = 0; i < problem.Points(); ++i)
            jacobian[j][i] =
                (trials[2 * j].residuals[i] - trials[2 * j + 1].residuals[i]) / steps[j];
        // Each pair is released once its column is taken, so the residual vectors do not all stay
        // alive together.
        trials[2 * j] = Trial{};
        trials[2 * j + 1] = Trial{};
    }
    return true;
}

// JᵀWJ and JᵀWr of the residuals of `at`, W the loss's weights (1 for the plain JᵀJ).
struct NormalEquations {
    Matrix jtj{};
    Vector jtr{};
};

// Sums over the points the q × q normal matrix and the gradient. With `weighted` each point's term
// carries Weight(r); without it they are the plain JᵀJ and Jᵀr.
NormalEquations Normal(const Problem& problem, const std::vector<std::vector<double>>& jacobian,
                       const Trial& at, bool weighted) {
    NormalEquations normal;
    const std::size_t q = problem.Size();
    for (std::size_t i = 0; i < problem.Points(); ++i) {
        const double r = at.residuals[i];
        const double w = weighted ? problem.Weight(r) : 1;
        for (std::size_t a = 0; a < q; ++a) {
            normal.jtr[a] += w * jacobian[a][i] * r;
            for (std::size_t b = 0; b < q; ++b)
                normal.jtj[a][b] += w * jacobian[a][i] * jacobian[b][i];
        }
    }
    return normal;
}

// A parameter whose derivative is nil, so that a change over its whole range moves no height by
// a micrometre: the log does not depend on it.
std::optional<std::size_t> Insensitive(const Problem& problem,
                                       const std::vector<std::vector<double>>& jacobian) {
    // A parameter is insensitive when its largest derivative times its width is below 1e-6 m.
    // Example: width 10, largest derivative 5e-8 gives 5e-7. The negated comparison also catches a
    // NaN derivative.
    for (std::size_t j = 0; j < problem.Size(); ++j) {
        double largest = 0;
        for (const double d : jacobian[j])
            largest = std::max(largest, std::fabs(d));
        if (!(largest * problem.Width(j) >= 1e-6))
            return j;
    }
    return std::nullopt;
}

// The pair the log cannot tell apart: their derivatives are parallel to within a part in a
// million (1 − ρ² below 1e-6), or the system has no inverse.
std::optional<std::array<std::size_t, 2>> Indistinct(const Matrix& jtj, std::size_t q,
                                                     bool singular) {
    // Takes the pair with the largest squared correlation from the normal matrix; a non-finite ρ,
    // as from a zero diagonal, counts as 1. With q below 2 there is no pair, so nothing is
    // returned even for a singular system.
    std::optional<std::array<std::size_t, 2>> worst;
    double most = -1;
    for (std::size_t a = 0; a < q; ++a)
        for (std::size_t b = a + 1; b < q; ++b) {
            const double rho = jtj[a][b] / std::sqrt(jtj[a][a] * jtj[b][b]);
            const double r2 = std::isfinite(rho) ? rho * rho : 1;
            if (r2 > most) {
                most = r2;
                worst = std::array<std::size_t, 2>{a, b};
            }
        }
    if (worst && (singular || 1 - most < 1e-6))
        return worst;
    return std::nullopt;
}

// The element at size / 2, the upper middle for an even count. Fit's point check leaves at least
// one residual.
double MedianAbs(const std::vector<double>& residuals) {
    std::vector<double> a;
    a.reserve(residuals.size());
    for (const double r : residuals)
        a.push_back(std::fabs(r));
    const std::size_t mid = a.size() / 2;
    std::nth_element(a.begin(), a.begin() + std::ptrdiff_t(mid), a.end());
    return a[mid];
}

// Keeps the runs counted so far and reports the failed run's texts and error.
FitOutcome FailedAt(const Trial& trial, FitOutcome outcome) {
    outcome.kind = FitOutcome::Kind::RunFailed;
    outcome.failedTexts = trial.texts;
    outcome.error = trial.run.error;
    return outcome;
}

} // namespace

// Heights start at 0, the ground, so sample times after the impact that no state reaches stay on
// the ground.
ModelHeights HeightsAt(const FieldTexts& fields, const std::vector<double>& times) {
    ModelHeights result;
    // After the impact the rocket lies on the ground.
    result.heights.assign(times.size(), 0.0);
    HeightObserver observer{&times, &result.heights};
    result.run = RecordRun(fields, observer);
    return result;
}

// Takes the points from the launch up to the landing, the landing excluded. The offset is fitted
// only when the flight gives none, within max(1, 5 × the spacing after the launch). Example:
// spacing 0.5 gives 2.5, spacing 0.1 gives 1.
void SetMeasuredFlight(FitRequest& request, const table::MeasuredFlight& flight) {
    request.points.clear();
    request.points.reserve(flight.FlightPoints());
    for (std::size_t i = flight.launch; i < flight.landing; ++i)
        request.points.push_back({flight.points[i].time, flight.points[i].height});
    request.offset = flight.offset;
    request.fitOffset = !flight.offsetGiven;
    const std::size_t at = flight.launch;
    const double spacing =
        at + 1 < flight.points.size() ? flight.points[at + 1].time - flight.points[at].time : 0;
    request.offsetWindow = std::max(1.0, 5 * spacing);
    // The variance of a median of n normal readings is π/2·σ²/n.
    if (flight.padFound)
        request.baselineVariance =
            std::numbers::pi / 2 * flight.padSpread * flight.padSpread / double(flight.launch + 1);
}

// A coarse grid chooses the start, Levenberg–Marquardt refines it within the ranges, reweighted
// for a robust loss, and the Jacobian at the answer gives the intervals. Each way out sets
// outcome.kind, and outcome.runs counts every model run.
FitOutcome Fit(const FitRequest& request, const Execution& execution) {
    Problem problem(request, execution);
    const std::size_t p = problem.Fields();
    const std::size_t q = problem.Size();
    FitOutcome outcome;
    const auto stopped = [&outcome] {
        outcome.kind = FitOutcome::Kind::Stopped;
        return outcome;
    };
    const auto insensitive = [&outcome](std::size_t j) {
        outcome.kind = FitOutcome::Kind::Insensitive;
        outcome.edgeField = j;
        return outcome;
    };

    // Fewer points than values and one to spare tell nothing (and give no interval).
    if (problem.Points() <= q) {
        // At least q + 1 points leave n − q ≥ 1 degrees of freedom for the variance below.
        outcome.kind = FitOutcome::Kind::TooFewPoints;
        return outcome;
    }

    // The grid over the fields, the offset at its start value.
    const std::size_t perAxis = p == 1 ? 41 : 11;
    std::vector<std::vector<double>> grid;
    // The last node is Hi itself, not Lo plus the summed steps, so rounding cannot put it past the
    // range's end.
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
    // The offset is not gridded; every grid point carries its start value.
    if (request.fitOffset)
        for (std::vector<double>& point : grid)
            point.push_back(request.offset);
    std::vector<Trial> trials;
    if (!problem.RunAll(grid, trials, outcome.runs, false, true))
        return stopped();
    // Any failed grid run ends the fit. Otherwise the lowest sum of |r| wins, and on a tie the
    // earlier point.
    std::size_t best = 0;
    for (std::size_t i = 0; i < trials.size(); ++i) {
        if (trials[i].failed)
            return FailedAt(trials[i], outcome);
        if (trials[i].cost < trials[best].cost)
            best = i;
    }
    // The best grid point is run again with its residuals kept; the cost it carries is recomputed
    // for the scale below.
    ++outcome.runs;
    Trial current = problem.Run(trials[best].values, true);
    trials.clear();
    if (current.failed)
        return FailedAt(current, outcome);

    // Levenberg–Marquardt inside the ranges, reweighted for the loss, the scale measured again
    // after each descent until it settles.
    std::vector<std::vector<double>> jacobian;
    // For least squares one pass is made. For Huber the passes repeat, at most six, until the
    // scale moves by 1% or less.
    bool converged = false;
    for (int pass = 0; pass < 6; ++pass) {
        // The scale is 1.4826 × the median |r|, which estimates σ for normal noise, with a floor
        // of 1e-6 so that the limit never becomes zero.
        const double scale = std::max(1.4826 * MedianAbs(current.residuals), 1e-6);
        if (pass > 0 && std::fabs(scale - problem.Scale()) <= 0.01 * problem.Scale())
            break;
        problem.SetScale(scale);
        // The loss depends on the scale, so the current point's cost is recomputed before steps
        // are compared against it.
        current.cost = problem.Cost(current.residuals);
        double lambda = 1e-3;
        converged = false;
        for (int iteration = 0; iteration < 100 && !converged; ++iteration) {
            if (execution.stop.stop_requested())
                return stopped();
            Trial failed;
            // False here means a stop was requested during the runs.
            if (!Jacobian(problem, current.values, jacobian, failed, outcome.runs))
                return stopped();
            if (failed.failed)
                return FailedAt(failed, outcome);
            if (const std::optional<std::size_t> j = Insensitive(problem, jacobian))
                return insensitive(*j);
            const auto [jtj, jtr] = Normal(problem, jacobian, current, true);
            // Damping grows until a step lowers the loss; past the ripple of the steps no step
            // can, and the point is as good as the model resolves.
            bool moved = false;
            for (int attempt = 0; attempt < 40 && !moved && !converged; ++attempt) {
                if (execution.stop.stop_requested())
                    return stopped();
                // Marquardt's damping scales each diagonal entry: (JᵀWJ + λ·diag)·δ = −JᵀWr.
                Matrix damped = jtj;
                for (std::size_t a = 0; a < q; ++a)
                    damped[a][a] += lambda * jtj[a][a];
                Vector delta{};
                // A system without a solution is damped harder and tried again.
                if (!Solve(damped, {-jtr[0], -jtr[1], -jtr[2]}, q, delta)) {
                    lambda *= 4;
                    continue;
                }
                // A value on an end of its range that the step pushes outwards stays there, and
                // the others take the step without it.
                Vector rhs{-jtr[0], -jtr[1], -jtr[2]};
                // A parameter held at a bound gets its row and column zeroed, a 1 on the diagonal
                // and a 0 on the right, which forces its δ to 0 while the rest are solved again
                // without it.
                bool held = false;
                for (std::size_t a = 0; a < q; ++a) {
                    const double x = current.values[a];
                    if ((x <= problem.Lo(a) && delta[a] < 0) ||
                        (x >= problem.Hi(a) && delta[a] > 0)) {
                        for (std::size_t b = 0; b < q; ++b)
                            damped[a][b] = damped[b][a] = 0;
                        damped[a][a] = 1;
                        rhs[a] = 0;
                        held = true;
                    }
                }
                if (held && !Solve(damped, rhs, q, delta)) {
                    lambda *= 4;
                    continue;
                }
                // Clamping keeps every value in its range. When no parameter moves more than 1e-10
                // of its width, the step changes nothing and the point counts as converged.
                std::vector<double> next = current.values;
                bool tiny = true;
                for (std::size_t a = 0; a < q; ++a) {
                    next[a] = problem.Clamp(a, current.values[a] + delta[a]);
                    if (std::fabs(next[a] - current.values[a]) > 1e-10 * problem.Width(a))
                        tiny = false;
                }
                if (tiny) {
                    converged = true;
                    break;
                }
                ++outcome.runs;
                Trial trial = problem.Run(next, true);
                if (trial.failed)
                    return FailedAt(trial, outcome);
                // An accepted step eases the damping by 3, down to 1e-12. A relative gain of at
                // most 1e-12 ends the iterations as settled.
                if (trial.cost < current.cost) {
                    const bool settled = current.cost - trial.cost <= 1e-12 * current.cost;
                    current = std::move(trial);
                    lambda = std::max(lambda / 3, 1e-12);
                    moved = true;
                    converged = settled;
                } else {
                    // A rejected step multiplies the damping by 4; after 40 rejections the inner
                    // loop gives up.
                    lambda *= 4;
                }
            }
            // Forty attempts without a lower loss are taken as convergence: the point is as good
            // as the stepped model resolves.
            if (!moved)
                converged = true;
        }
        // Running out of the 100 iterations leaves converged false and ends the passes.
        if (!converged || !problem.Robust())
            break;
    }
    if (!converged) {
        outcome.kind = FitOutcome::Kind::NotConverged;
        return outcome;
    }

    // The answer, its residuals and its intervals from the Jacobian at it.
    outcome.values.assign(current.values.begin(), current.values.begin() + std::ptrdiff_t(p));
    outcome.texts = current.texts;
    outcome.offset = request.fitOffset ? current.values[p] : request.offset;
    outcome.used = problem.Points();
    // The scale is reported only for the robust loss; 0 marks least squares.
    outcome.scale = problem.Robust() ? problem.Scale() : 0;
    double ssr = 0;
    for (const double r : current.residuals) {
        ssr += r * r;
        outcome.maxAbs = std::max(outcome.maxAbs, std::fabs(r));
        // Counts the points beyond the Huber limit; with least squares every weight is 1, so none
        // are counted.
        if (problem.Weight(r) < 1)
            ++outcome.downWeighted;
    }
    outcome.rms = std::sqrt(ssr / double(problem.Points()));
    // A value within 1e-6 of its width from either end sits on the edge; the fit is reported as
    // OnEdge without intervals.
    for (std::size_t j = 0; j < q; ++j) {
        const double width = problem.Hi(j) - problem.Lo(j);
        if (current.values[j] - problem.Lo(j) <= 1e-6 * width ||
            problem.Hi(j) - current.values[j] <= 1e-6 * width) {
            outcome.kind = FitOutcome::Kind::OnEdge;
            outcome.edgeField = j;
            return outcome;
        }
    }
    // A fresh Jacobian at the answer; the one from the last iteration was taken at an earlier
    // point.
    Trial failed;
    if (!Jacobian(problem, current.values, jacobian, failed, outcome.runs))
        return stopped();
    if (failed.failed)
        return FailedAt(failed, outcome);
    if (const std::optional<std::size_t> j = Insensitive(problem, jacobian))
        return insensitive(*j);
    // The covariance below uses the unweighted JᵀJ; Huber's weighting enters through its variance
    // factor.
    const Matrix jtj = Normal(problem, jacobian, current, false).jtj;
    // (JᵀJ)⁻¹ column by column.
    Matrix inverse{};
    bool singular = false;
    // The inverse is built one column at a time by solving JᵀJ·x = e_c for each unit vector.
    for (std::size_t c = 0; c < q && !singular; ++c) {
        Vector unit{}, column{};
        unit[c] = 1;
        singular = !Solve(jtj, unit, q, column);
        for (std::size_t r = 0; r < q; ++r)
            inverse[r][c] = column[r];
    }
    // A diagonal entry of the inverse that is not positive is also treated as singular.
    for (std::size_t j = 0; j < q; ++j)
        singular = singular || !(inverse[j][j] > 0);
    if (const auto pair = Indistinct(jtj, q, singular)) {
        outcome.kind = FitOutcome::Kind::Indistinct;
        outcome.edgeField = (*pair)[0];
        outcome.otherField = (*pair)[1];
        return outcome;
    }
    // Huber's covariance of an M-estimate: s²·K²·(Σψ²/(n − q))/(mean ψ')²·(JᵀJ)⁻¹, with
    // K = 1 + (q/n)·var ψ'/(mean ψ')²; for least squares it is s²·(JᵀJ)⁻¹ with s² = SSR/(n − q).
    const std::size_t n = problem.Points();
    // At least 1, by the TooFewPoints check above.
    const std::size_t dof = n - q;
    double variance = ssr / double(dof);
    if (problem.Robust()) {
        const double s = problem.Scale();
        double psi2 = 0, inside = 0;
        for (const double r : current.residuals) {
            // u is ψ(r/s) clipped at ±kHuber; `inside` counts ψ' = 1. With m the mean ψ', var ψ' /
            // (mean ψ')² = (1 − m) / m. Example: n 100, q 2, 90 inside gives m 0.9 and K ≈ 1.0022.
            const double u = std::clamp(r / s, -kHuber, kHuber);
            psi2 += u * u;
            if (std::fabs(r) <= kHuber * s)
                ++inside;
        }
        const double m = inside / double(n);
        const double k = 1 + double(q) / double(n) * (1 - m) / m;
        variance = s * s * k * k * (psi2 / double(dof)) / (m * m);
    }
    // A common shift of the heights moves the answer by g = (JᵀJ)⁻¹·Jᵀ·1 per metre.
    Vector sums{}, shift{};
    // sums is Jᵀ·1, so shift = (JᵀJ)⁻¹·Jᵀ·1, each parameter's move when every measured height
    // shifts by a metre.
    for (std::size_t a = 0; a < q; ++a)
        for (const double d : jacobian[a])
            sums[a] += d;
    for (std::size_t a = 0; a < q; ++a)
        for (std::size_t b = 0; b < q; ++b)
            shift[a] += inverse[a][b] * sums[b];
    // The 0.975 quantile makes the interval a two-sided 95% one.
    const double t = StudentTQuantile(0.975, dof);
    for (std::size_t j = 0; j < q; ++j) {
        // The half-width adds in quadrature the statistical variance and the variance that the
        // baseline's uncertainty carries through the shift.
        const double half = t * std::sqrt(variance * inverse[j][j] +
                                          shift[j] * shift[j] * request.baselineVariance);
        // Field intervals go into low and high in field order; the offset, the last parameter,
        // gets its own pair.
        if (j < p) {
            outcome.low.push_back(current.values[j] - half);
            outcome.high.push_back(current.values[j] + half);
        } else {
            outcome.offsetLow = current.values[j] - half;
            outcome.offsetHigh = current.values[j] + half;
        }
    }
    return outcome;
}
