// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The flight in the vertical plane: a launch angle, a constant horizontal wind and a parachute,
// in the vertical flight's fixed 1 ms steps, scheme, arithmetic and stores. At 90°, without wind
// and without a parachute every stored value equals the vertical flight's (sim/flight.h) to the
// bit, from this loop and not from that one; the order of operations below is what makes it so.
#pragma once

#include "runtime/exceptions.h"
#include "runtime/extended.h"
#include "sim/flight.h"
#include "sim/launch.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

// The inputs beyond the calculator's ten, as read.
struct AngledInput {
    double angleDegrees = 90;   // above the horizontal, 0 to 90
    double windSpeed = 0;       // m/s, horizontal, positive along the launch direction
    double chuteDiameterCm = 0; // 0: no parachute
    double chuteCw = 0;
    double chuteDelay = 0; // s after the summit
};

// An input outside its range, named in the message: a field error like EConvertError.
class EFieldRange : public EConvertError {
  public:
    using EConvertError::EConvertError;
    const char* ClassName() const noexcept override { return "EFieldRange"; }
};

// "Launch angle 95 is not between 0 and 90 degrees", "Parachute diameter -3 is negative" ...:
// the first input out of range, in the order of AngledInput's members.
void CheckAngledInput(const AngledInput& input);

// The stored state after a step: position (m), velocity (m/s, y upwards) and the phase's counter.
struct AngledState {
    double x, height, vx, vy, counter;
};

// As NoFlightObserver, with the horizontal quantities.
struct NoAngledObserver {
    void OnLaunch(const AngledState&) {}
    void OnStep(FlightPhase, std::int64_t, const AngledState&, double /*ax*/, double /*ay*/) {}
};

namespace flight2d_detail {

// What the loop keeps fixed: the drag factors ½·ρ·A·Cw without and with the open parachute, at
// extended precision as the vertical flight forms them; the descent counter from which the
// parachute is open (infinite without one).
struct Coefficients {
    Ext dragRocket, dragOpen;
    double openCounter = 0;
    double mass = 0, gravity = 0, wind = 0;
};

// One phase, as flight_detail::Integrate. Each step:
//   ux = vx − w (the velocity relative to the air; only its horizontal part has wind),
//   s = √(ux·ux + vy·vy),  c = k·s,
//   dx = (c·ux) ÷ m, dy = (c·|vy|) ÷ m, stored;
//   ax = −dx;  ay = (−g) − dy going up, (−g) + dy going down, stored;
//   vx = Δt·ax + vx, vy = Δt·ay + vy, stored;  x = Δt·vx + x, y = Δt·vy + y, stored.
// This is the drag ½·ρ·Cw·A·|u|·u against the motion through the air whenever vy has the phase's
// sign (up in the ascent, by its test; not up in the descent), that is at every step the 1 ms
// step resolves. The vertical part keeps the vertical flight's rule, against the climb going up
// and upwards going down whatever the sign of vy, so that where a step too coarse for the drag
// turns the fall upwards both flights run on alike to the same overflow.
// At 90° without wind and parachute vx and ux stay +0, so ux·ux + vy·vy is the rounded vy², whose
// root is |vy| exactly (the root of a correctly rounded square is the operand's magnitude, with no
// underflow or overflow for a double's square at extended precision); then
// (k·|vy|)·|vy| = (k·vy)·vy to the bit, signed zeros included, as rounding is symmetric in the
// sign, so dy is the vertical ad and ay the vertical a. The counters start at 1 (climb) and 0
// (descent) as there, so the time labels come out alike.
//
// Two arithmetics run this one loop. Checked is the model's: every operation of Ext raises its
// fault at once. Unchecked is plain long double, for inputs that are finite doubles with m not 0
// (what a launch and read fields always give): then no extended operation can overflow (the
// largest, c·|vy|, stays far below the format's 10^4932), no division is by 0 and no root is of a
// negative number, so only a store can overflow; an infinite stored dx, dy, ax, ay, vx or vy makes
// the step's stored x or y infinite (every other operand being finite, never NaN), so a test of
// x and y after the step raises the same overflow in the same step, before the observer sees it.
//
// A drag component ((k·s)·u) ÷ m, stored, holds the step's one pair of divisions, and with the
// root before them its longest chain. The plain arithmetic first forms the guess ((k÷m)·u)·s, with
// k÷m formed once: multiplications only, u's beside the root rather than after it. Three roundings
// against two, each within 2^−64 of its value, put the guess within 5.001·2^−64 of the exact
// quotient, so within 6.001 units of its own binade's 64-bit ulp of the rounded quotient the model
// stores. Where the guess times 1 − 2^−60 and times 1 + 2^−60 (each 7.5 or more such units away)
// store as the same double, rounding being monotonic, so does everything between them, the
// model's quotient included, and the guess stands for it; elsewhere, for about one guess in a
// hundred, the quotient is formed as given. A lane keeps the division: two flights stepped
// together are bound by the operations they issue, not by the chain.
struct Checked {
    using Real = Ext;
    using Stored = Ext;
    static Real Load(long double value) { return value; }
    static Real Keep(Real value) { return ::Store(value); }
    static Real Root(Real value) { return ::Sqrt(value); }
    static Real Magnitude(Real value) { return ::Abs(value); }
    static long double Raw(Real value) { return value.Value(); }
    static void CheckStep(Real, Real) {}
    static Real Drag(Real k, Real, Real s, Real u, Real m) { return Keep(((k * s) * u) / m); }
    static Real Over(Real k, Real) { return k; } // no guess: Drag divides
};

struct Unchecked {
    using Real = long double;
    using Stored = double;
    static Real Load(long double value) { return value; }
    static Real Keep(Real value) { return static_cast<double>(value); }
    // k ÷ m, formed once a flight. Neither the guess nor the quotient can underflow or overflow at
    // extended precision for finite doubles with m not 0, so each operation is within half a unit
    // of its exact value, and a zero guess is the quotient's zero, its sign included.
    static Real Over(Real k, Real m) { return k / m; }
    static Real Drag(Real k, Real kOverM, Real s, Real u, Real m) {
        constexpr long double kBelow = 1 - 0x1p-60L, kAbove = 1 + 0x1p-60L;
        const long double guess = (kOverM * u) * s;
        const double stored = static_cast<double>(guess);
        if (static_cast<double>(guess * kBelow) != static_cast<double>(guess * kAbove)) [[unlikely]]
            return static_cast<double>(((k * s) * u) / m);
        return stored;
    }
    static Real Root(Real value) { return std::sqrt(value); }
    static Real Magnitude(Real value) { return std::fabs(value); }
    static long double Raw(Real value) { return value; }
    static void CheckStep(Real x, Real y) {
        if (!(std::fabs(x) <= DBL_MAX && std::fabs(y) <= DBL_MAX)) [[unlikely]]
            RaiseOverflow();
    }
};
// Unchecked with the overflow left to the caller's test of x and y after the step.
struct Deferred : Unchecked {
    static void CheckStep(Real, Real) {}
    static Real Drag(Real k, Real, Real s, Real u, Real m) {
        return static_cast<double>(((k * s) * u) / m);
    }
};

// The motion between steps in arithmetic A: every value a stored double.
template <class A> struct Motion { typename A::Stored x, y, vx, vy; };

// The accelerations a step stored.
template <class A> struct Accelerations { typename A::Real ax, ay; };

// The phase's drag factor for a step, k, and k ÷ m for the plain arithmetic's guess.
template <class A> struct DragFactors { typename A::Real k, kOverM; };

// One step of the scheme above. The negation of the stored dx is a double already, so ax needs no
// store.
template <class A>
inline Accelerations<A> Step(Motion<A>& s, DragFactors<A> f, typename A::Real m, typename A::Real g,
                             typename A::Real w, bool up) {
    using Real = typename A::Real;
    const Real dt = flight_detail::kTimeStep;
    const Real vx = s.vx, vy = s.vy;
    const Real ux = vx - w;
    const Real root = A::Root(ux * ux + vy * vy);
    const Real dx = A::Drag(f.k, f.kOverM, root, ux, m);
    const Real dy = A::Drag(f.k, f.kOverM, root, A::Magnitude(vy), m);
    const Real ax = -dx;
    const Real ay = A::Keep(up ? -g - dy : -g + dy);
    const Real nextVx = A::Keep(dt * ax + vx);
    const Real nextVy = A::Keep(dt * ay + vy);
    const Real x = A::Keep(dt * nextVx + Real(s.x));
    const Real y = A::Keep(dt * nextVy + Real(s.y));
    using Stored = typename A::Stored;
    s = {static_cast<Stored>(x), static_cast<Stored>(y), static_cast<Stored>(nextVx),
         static_cast<Stored>(nextVy)};
    A::CheckStep(x, y);
    return {ax, ay};
}

// The drag factor of a step that starts at counter n: the open parachute's from its counter on in
// the descent.
template <class A>
inline DragFactors<A> DragFactor(double openCounter, const DragFactors<A>& rocket,
                                 const DragFactors<A>& open, typename A::Stored n, bool up) {
    return !up && static_cast<double>(A::Raw(n)) >= openCounter ? open : rocket;
}

template <FlightPhase phase, class Arithmetic, class Observer, class Bound = FlightStepBound>
std::int64_t Run(const Coefficients& c, AngledState& state, Observer& observer, Bound bound = {}) {
    using A = Arithmetic;
    using Real = typename A::Real;
    constexpr bool up = phase == FlightPhase::Ascent;
    const Real m = c.mass, g = c.gravity, w = c.wind;
    const Real kRocket = A::Load(c.dragRocket.Value()), kOpen = A::Load(c.dragOpen.Value());
    const DragFactors<A> rocket{kRocket, A::Over(kRocket, m)}, open{kOpen, A::Over(kOpen, m)};
    Motion<A> s{state.x, state.height, state.vx, state.vy};
    typename A::Stored n = state.counter; // a double in the plain arithmetic, n + 1 exact
    const auto stored = [](Real value) { return static_cast<double>(A::Raw(value)); };
    std::int64_t steps = 0;
    for (;;) {
        const Accelerations<A> a =
            Step<A>(s, DragFactor<A>(c.openCounter, rocket, open, n, up), m, g, w, up);
        n = A::Keep(n + 1);
        ++steps;
        observer.OnStep(
            phase, steps,
            AngledState{stored(s.x), stored(s.y), stored(s.vx), stored(s.vy), stored(n)},
            stored(a.ax), stored(a.ay));
        if (!(up ? s.vy > 0 : s.y > 0))
            break;
        if (bound.Reached(steps))
            bound.Raise();
    }
    state = {stored(s.x), stored(s.y), stored(s.vx), stored(s.vy), stored(n)};
    return steps;
}

inline bool Finite(long double value) {
    return std::fabs(value) <= DBL_MAX;
}

// Whether the plain arithmetic holds for these inputs (see Unchecked).
inline bool Plain(const Coefficients& c, const AngledState& state) {
    return Finite(c.dragRocket.Value()) && Finite(c.dragOpen.Value()) && Finite(c.mass) &&
           c.mass != 0 && Finite(c.gravity) && Finite(c.wind) && Finite(state.x) &&
           Finite(state.height) && Finite(state.vx) && Finite(state.vy) && Finite(state.counter);
}

template <FlightPhase phase, class Observer, class Bound = FlightStepBound>
std::int64_t Integrate(const Coefficients& c, AngledState& state, Observer& observer,
                       Bound bound = {}) {
    if (Plain(c, state)) [[likely]]
        return Run<phase, Unchecked>(c, state, observer, bound);
    return Run<phase, Checked>(c, state, observer, bound);
}

// One phase of an angled flight in the plain arithmetic, to be stepped in one loop with another
// flight's (flight_detail::AdvanceTogether): each step is exactly Run's, the state kept as the
// stored doubles. The counter is added in doubles, as the vertical lanes do (n + 1 is exact).
struct Lane {
    DragFactors<Deferred> rocket, open;
    double m, g, w, openCounter;
    Motion<Deferred> motion;
    double n;
    std::int64_t steps = 0;
    bool up;
    static constexpr bool kSteppedAsCopy = false; // flight_detail::AdvanceTogether

    Lane(const Coefficients& c, const AngledState& state, FlightPhase phase)
        : rocket{c.dragRocket.Value(), Deferred::Over(c.dragRocket.Value(), c.mass)},
          open{c.dragOpen.Value(), Deferred::Over(c.dragOpen.Value(), c.mass)}, m(c.mass),
          g(c.gravity), w(c.wind),
          openCounter(c.openCounter), motion{state.x, state.height, state.vx, state.vy},
          n(state.counter), up(phase == FlightPhase::Ascent) {}

    AngledState State() const { return {motion.x, motion.y, motion.vx, motion.vy, n}; }
};

// One step of the lane (up: its phase's).
inline void Advance(Lane& lane, bool up) {
    Step<Deferred>(lane.motion,
                   DragFactor<Deferred>(lane.openCounter, lane.rocket, lane.open, lane.n, up),
                   lane.m, lane.g, lane.w, up);
    lane.n = lane.n + 1;
    ++lane.steps;
}

// What the step just made means, in the order Run tests it: an overflow first, as CheckStep.
template <class Bound = FlightStepBound>
flight_detail::LaneEnd After(const Lane& lane, bool up, Bound bound = {}) {
    const Motion<Deferred>& s = lane.motion;
    if (!(Finite(s.x) && Finite(s.y))) [[unlikely]]
        return flight_detail::LaneEnd::Overflow;
    if (!(up ? s.vy > 0 : s.y > 0)) [[unlikely]]
        return flight_detail::LaneEnd::Ended;
    if (bound.Reached(lane.steps)) [[unlikely]]
        return flight_detail::LaneEnd::StepLimit;
    return flight_detail::LaneEnd::Running;
}

} // namespace flight2d_detail

// One angled flight: Ascend to the summit (the vertical speed no longer positive), then Descend
// to the ground (the height no longer positive), the parachute opening on the way down.
class AngledFlight {
  public:
    // From the tube's mouth at 2.0 m with the launch speed along the angle; the input is checked
    // (CheckAngledInput). The direction is (cos θ, sin θ), formed as (sin φ, cos φ) of the angle
    // from the vertical φ = 90° − θ above 45°, so that 90° gives exactly (0, 1): 90 − 90 = 0,
    // sin 0 = 0, cos 0 = 1; and 0° gives exactly (1, 0) the same way.
    AngledFlight(const LaunchResult& launch, const FlightInput& flight, const AngledInput& angled);

    // Afterwards SummitHeight and SummitTime hold.
    template <class Observer = NoAngledObserver, class Bound = FlightStepBound>
    void Ascend(Observer&& observer = {}, Bound bound = {}) {
        AngledState state{x_, h_, vx_, vy_, nc_};
        observer.OnLaunch(state);
        ascentSteps_ =
            flight2d_detail::Integrate<FlightPhase::Ascent>(coefficients_, state, observer, bound);
        Climbed(state);
    }

    // Afterwards Range, TimeAloft, ImpactSpeed, ImpactAngle and ChuteRate hold.
    template <class Observer = NoAngledObserver, class Bound = FlightStepBound>
    void Descend(Observer&& observer = {}, Bound bound = {}) {
        AngledState state{x_, h_, vx_, vy_, nd_};
        descentSteps_ =
            flight2d_detail::Integrate<FlightPhase::Descent>(coefficients_, state, observer, bound);
        Landed(state);
    }

    // A phase stepped in a loop with another flight's (flight_detail::AdvanceTogether), where
    // Steppable: the lane to step, and the phase's end once the lane has ended by its test; then
    // the same as Ascend or Descend without an observer.
    bool Steppable() const {
        return flight2d_detail::Plain(coefficients_, {x_, h_, vx_, vy_, nc_});
    }
    flight2d_detail::Lane Lane(FlightPhase phase) const {
        return {coefficients_, {x_, h_, vx_, vy_, phase == FlightPhase::Ascent ? nc_ : nd_}, phase};
    }
    void Ended(const flight2d_detail::Lane& lane) {
        const AngledState state = lane.State();
        if (lane.up) {
            ascentSteps_ = lane.steps;
            Climbed(state);
        } else {
            descentSteps_ = lane.steps;
            Landed(state);
        }
    }

    double SummitHeight() const { return summitHeight_; }
    double SummitTime() const { return summitTime_; }
    double SummitX() const { return summitX_; }
    double Range() const { return x_; } // negative where the rocket lands behind the launch point
    double TimeAloft() const { return timeAloft_; }
    double ImpactSpeed() const { return impactSpeed_; }
    double ImpactAngle() const { return impactAngle_; } // degrees below the horizontal
    // The vertical speed at impact under the open parachute; 0 where none opened before impact.
    double ChuteRate() const { return chuteRate_; }
    bool ChuteOpened() const { return chuteOpened_; }

    std::int64_t AscentSteps() const { return ascentSteps_; }
    std::int64_t DescentSteps() const { return descentSteps_; }
    double Height() const { return h_; }
    double SpeedX() const { return vx_; }
    double SpeedY() const { return vy_; }

  private:
    void Take(const AngledState& state) {
        x_ = state.x;
        h_ = state.height;
        vx_ = state.vx;
        vy_ = state.vy;
    }
    void Climbed(const AngledState& state) {
        Take(state);
        nc_ = state.counter;
        summitHeight_ = h_;
        summitX_ = x_;
        summitTime_ = ::ClimbTime(nc_);
    }
    void Landed(const AngledState& state) {
        Take(state);
        nd_ = state.counter;
        Land();
    }
    void Land();

    flight2d_detail::Coefficients coefficients_{};
    double x_ = 0, h_, vx_, vy_;
    double nc_ = 1.0, nd_ = 0.0;
    std::int64_t ascentSteps_ = 0, descentSteps_ = 0;
    double summitHeight_ = 0, summitTime_ = 0, summitX_ = 0;
    double timeAloft_ = 0, impactSpeed_ = 0, impactAngle_ = 0, chuteRate_ = 0;
    bool chuteOpened_ = false;
};

// The drift caused by the wind: range, a flight's range, less the range of the same flight in
// still air, which is flown for it; 0 without wind, where nothing is flown.
double WindDrift(const LaunchResult& launch, const FlightInput& flight, const AngledInput& angled,
                 double range);
