// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The flight: fixed 1 ms steps of the vertical motion under gravity and quadratic drag, upwards
// until the speed is no longer positive, then downwards until the height is no longer positive.
#pragma once

#include "runtime/exceptions.h"
#include "runtime/extended.h"
#include "sim/launch.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>

// The three flight fields as read, each stored as a double.
struct FlightInput {
    double airDensity;      // kg/m³
    double dragCoefficient; // Cw
    double rocketDiameterCm;
};

// Each loop ends by its own test or, at the latest, after this many steps.
inline constexpr std::int64_t kMaxFlightSteps = 10'000'000;

// The height a flight starts at, m: the launch tube's mouth.
inline constexpr double kStartHeight = 2.0;

namespace flight_detail {
// "Flight simulation exceeds 10000000 steps", from the limit itself.
inline std::u16string StepLimitMessage(std::int64_t limit) {
    std::u16string message = u"Flight simulation exceeds ";
    for (const char digit : std::to_string(limit))
        message += static_cast<char16_t>(digit);
    return message + u" steps";
}
} // namespace flight_detail

// Raised when a loop has run its bound of steps (kMaxFlightSteps) and its test asks for another.
class EFlightStepLimit : public Exception {
  public:
    explicit EFlightStepLimit(std::int64_t limit = kMaxFlightSteps)
        : Exception(flight_detail::StepLimitMessage(limit)) {}
    const char* ClassName() const noexcept override { return "EFlightStepLimit"; }
};

// The check of a loop's step bound, handed to every loop: the bound is a constant of the type, so
// the default costs the loop the one comparison with an immediate it always made. Tests pin the
// edge with a small bound.
template <std::int64_t limit = kMaxFlightSteps> struct StepBound {
    static_assert(limit > 0);
    // Whether a loop that has run `steps` steps may not run another.
    static constexpr bool Reached(std::int64_t steps) { return steps == limit; }
    [[noreturn]] static void Raise() { throw EFlightStepLimit(limit); }
};
using FlightStepBound = StepBound<>;

enum class FlightPhase { Ascent, Descent };

// The stored state after a step: height (m), speed (m/s, upwards positive) and the phase's
// counter (the climb counter starts at 1, the descent counter at 0).
struct FlightState {
    double height, speed, counter;
};

// Sees every stored state of a flight and changes none: OnLaunch before the first step, OnStep
// after each (step counts from 1 in each phase), with the acceleration stored in that step.
// This one sees nothing and costs nothing.
struct NoFlightObserver {
    void OnLaunch(const FlightState&) {}
    void OnStep(FlightPhase, std::int64_t, const FlightState&, double) {}
};

// The model's clock, as the time labels are formed: tc = nc ÷ 1000, tf = nd ÷ 1000 + nc ÷ 1000,
// each quotient and the sum at extended precision, stored.
inline double ClimbTime(double climbCounter) {
    return Store(Ext(climbCounter) / 1000);
}
inline double FlightTime(double climbCounter, double descentCounter) {
    return Store(Ext(descentCounter) / 1000 + Ext(climbCounter) / 1000);
}

namespace flight_detail {

// 0.001 rounded to the 64-bit significand, not the double nearest 0.001.
inline constexpr long double kTimeStep = 0.001L;

// One loop of the integration, every operation checked as it is done. Every state value is a
// double, stored again at each step; the test comes after the step, so at least one step runs.
// The drag term is formed afresh from the speed at the start of the step; the height advances with
// the speed just stored. Going down the drag is added whatever the sign of v.
template <FlightPhase phase, class Observer, class Bound = FlightStepBound>
std::int64_t IntegrateChecked(double rhoIn, double cwIn, double areaIn, double mIn, double gIn,
                              FlightState& state, Observer& observer, Bound bound = {}) {
    const Ext rho = rhoIn, cw = cwIn, A = areaIn, m = mIn, g = gIn, dt = kTimeStep;
    Ext h = state.height, v = state.speed, n = state.counter;
    std::int64_t steps = 0;
    for (;;) {
        const Ext ad = Store(((((Ext(0.5L) * rho) * A) * cw) * v) * v / m);
        const Ext a = Store(phase == FlightPhase::Ascent ? -g - ad : -g + ad);
        v = Store(dt * a + v);
        h = Store(dt * v + h);
        n = Store(n + 1);
        ++steps;
        observer.OnStep(phase, steps,
                        FlightState{static_cast<double>(h.Value()), static_cast<double>(v.Value()),
                                    static_cast<double>(n.Value())},
                        static_cast<double>(a.Value()));
        if (!(phase == FlightPhase::Ascent ? v > 0 : h > 0))
            break;
        if (bound.Reached(steps))
            bound.Raise();
    }
    state = {static_cast<double>(h.Value()), static_cast<double>(v.Value()),
             static_cast<double>(n.Value())};
    return steps;
}

inline bool IsFinite(double x) {
    return std::fabs(x) <= DBL_MAX;
}

// Whether the loop below holds for these inputs: every one a finite double, m not 0.
inline bool Steppable(double rho, double cw, double area, double m, double g,
                      const FlightState& state) {
    return IsFinite(rho) && IsFinite(cw) && IsFinite(area) && IsFinite(m) && m != 0 &&
           IsFinite(g) && IsFinite(state.height) && IsFinite(state.speed) &&
           IsFinite(state.counter);
}

// One phase of a flight in the loop that checks only what can fail (Integrate).
struct Lane {
    long double drag;   // ((0.5 × ρ) × A) × Cw
    long double minusG; // −g
    double m;
    double h, v, n;
    std::int64_t steps = 0;
    bool up; // the ascent

    Lane(double rho, double cw, double area, double mass, double g, const FlightState& state,
         FlightPhase phase)
        : drag(((0.5L * rho) * area) * cw), minusG(-static_cast<long double>(g)), m(mass),
          h(state.height), v(state.speed), n(state.counter), up(phase == FlightPhase::Ascent) {}

    FlightState State() const { return {h, v, n}; }
};

// One step of the lane; returns the acceleration stored in it.
inline double Advance(Lane& lane, bool up) {
    const long double dt = kTimeStep;
    const double ad = static_cast<double>(lane.drag * lane.v * lane.v / lane.m);
    const double a = static_cast<double>(up ? lane.minusG - ad : lane.minusG + ad);
    lane.v = static_cast<double>(dt * a + lane.v);
    lane.h = static_cast<double>(dt * lane.v + lane.h);
    lane.n = lane.n + 1;
    ++lane.steps;
    return a;
}

enum class LaneEnd { Running, Ended, Overflow, StepLimit };

// What the step just made means, in the order the loop tests it.
template <class Bound = FlightStepBound>
LaneEnd After(const Lane& lane, bool up, Bound bound = {}) {
    if (!IsFinite(lane.h)) [[unlikely]]
        return LaneEnd::Overflow;
    if (!(up ? lane.v > 0 : lane.h > 0)) [[unlikely]]
        return LaneEnd::Ended;
    if (bound.Reached(lane.steps)) [[unlikely]]
        return LaneEnd::StepLimit;
    return LaneEnd::Running;
}

template <class Bound = FlightStepBound> [[noreturn]] void Raise(LaneEnd end, Bound bound = {}) {
    if (end == LaneEnd::Overflow)
        RaiseOverflow();
    bound.Raise();
}

// The same loop with only the checks that can fail. With every input a finite double and m not 0,
// no operation at extended precision can overflow (the largest, the drag term, stays below
// DBL_MAX^5 / DBL_TRUE_MIN, about 10^1865, against 10^4932) nor divide by zero, and the invariant
// factor ((0.5 × ρ) × A) × Cw comes out the same when it is formed once. Only a store can
// overflow, and an infinite ad, a or v makes every later store of the step infinite, never NaN
// (each meets only finite operands), so the stored height tells whether the step overflowed. The
// counter is added in doubles: n + 1 is exact at extended precision below 2^63, and above it both
// ways give n. Anything else goes through the checked loop, which then faults where it must.
template <FlightPhase phase, class Observer, class Bound = FlightStepBound>
std::int64_t Integrate(double rho, double cw, double area, double m, double g, FlightState& state,
                       Observer& observer, Bound bound = {}) {
    if (!Steppable(rho, cw, area, m, g, state)) [[unlikely]]
        return IntegrateChecked<phase>(rho, cw, area, m, g, state, observer, bound);
    constexpr bool up = phase == FlightPhase::Ascent;
    Lane lane(rho, cw, area, m, g, state, phase);
    for (;;) {
        const double a = Advance(lane, up);
        const LaneEnd end = After(lane, up, bound);
        if (end == LaneEnd::Overflow) [[unlikely]]
            Raise(end, bound);
        observer.OnStep(phase, lane.steps, lane.State(), a);
        if (end == LaneEnd::Ended)
            break;
        if (end == LaneEnd::StepLimit)
            Raise(end, bound);
    }
    state = lane.State();
    return lane.steps;
}

// Two lanes in one loop, each in its own phase, until either ends (both ends are set; a lane
// still running says so). The steps of the two do not wait for each other, so the x87 unit
// overlaps them: each lane's operations are exactly those of its own loop.
template <class Bound = FlightStepBound>
void AdvanceTogether(Lane& first, Lane& second, LaneEnd& firstEnd, LaneEnd& secondEnd,
                     Bound bound = {}) {
    for (;;) {
        Advance(first, first.up);
        Advance(second, second.up);
        firstEnd = After(first, first.up, bound);
        secondEnd = After(second, second.up, bound);
        if (firstEnd != LaneEnd::Running || secondEnd != LaneEnd::Running)
            return;
    }
}

// One lane alone, until it ends.
template <class Bound = FlightStepBound> LaneEnd AdvanceAlone(Lane& lane, Bound bound = {}) {
    for (;;) {
        Advance(lane, lane.up);
        const LaneEnd end = After(lane, lane.up, bound);
        if (end != LaneEnd::Running)
            return end;
    }
}

} // namespace flight_detail

// One flight, run in the order the window shows it: Ascend, then Descend.
class Flight {
  public:
    // The set-up: start height 2.0 m, rocket cross-section, climb counter 1, speed vs.
    Flight(const LaunchResult& launch, const FlightInput& input);

    // Afterwards ClimbHeight and ClimbTime hold.
    template <class Observer = NoFlightObserver, class Bound = FlightStepBound>
    void Ascend(Observer&& observer = {}, Bound bound = {}) {
        FlightState state{h_, v_, nc_};
        observer.OnLaunch(state);
        const std::int64_t steps = flight_detail::Integrate<FlightPhase::Ascent>(
            rho_, cw_, area_, m_, g_, state, observer, bound);
        Finish(FlightPhase::Ascent, state, steps);
    }

    // Afterwards FlightTime and ImpactSpeed hold.
    template <class Observer = NoFlightObserver, class Bound = FlightStepBound>
    void Descend(Observer&& observer = {}, Bound bound = {}) {
        FlightState state{h_, v_, nd_};
        const std::int64_t steps = flight_detail::Integrate<FlightPhase::Descent>(
            rho_, cw_, area_, m_, g_, state, observer, bound);
        Finish(FlightPhase::Descent, state, steps);
    }

    // A phase stepped in a loop with another flight's (flight_detail::AdvanceTogether), where
    // Steppable: the lane to step, and the phase's end once the lane has ended by its test; then
    // the same as Ascend or Descend without an observer.
    bool Steppable() const {
        return flight_detail::Steppable(rho_, cw_, area_, m_, g_, {h_, v_, nc_});
    }
    flight_detail::Lane Lane(FlightPhase phase) const {
        return {rho_, cw_, area_, m_, g_, {h_, v_, phase == FlightPhase::Ascent ? nc_ : nd_},
                phase};
    }
    void Ended(const flight_detail::Lane& lane) {
        Finish(lane.up ? FlightPhase::Ascent : FlightPhase::Descent, lane.State(), lane.steps);
    }

    double ClimbHeight() const { return climbHeight_; }
    double ClimbTime() const { return climbTime_; }
    double FlightTime() const { return flightTime_; }
    double ImpactSpeed() const { return impactSpeed_; }

    std::int64_t AscentSteps() const { return ascentSteps_; }
    std::int64_t DescentSteps() const { return descentSteps_; }
    double Height() const { return h_; }
    double Speed() const { return v_; }

  private:
    double rho_, cw_, area_, m_, g_;
    double h_, v_;
    double nc_ = 1.0, nd_ = 0.0;
    std::int64_t ascentSteps_ = 0, descentSteps_ = 0;
    double climbHeight_ = 0, climbTime_ = 0, flightTime_ = 0, impactSpeed_ = 0;

    void Finish(FlightPhase phase, const FlightState& state, std::int64_t steps) {
        h_ = state.height;
        v_ = state.speed;
        if (phase == FlightPhase::Ascent) {
            nc_ = state.counter;
            ascentSteps_ = steps;
            climbHeight_ = h_;
            climbTime_ = ::ClimbTime(nc_);
        } else {
            nd_ = state.counter;
            descentSteps_ = steps;
            flightTime_ = ::FlightTime(nc_, nd_);
            impactSpeed_ = Store(Abs(v_));
        }
    }
};
