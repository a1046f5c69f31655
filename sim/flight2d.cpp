// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/flight2d.h"

#include "numtext/numtext.h"

#include <cmath>
#include <string>

namespace {

constexpr long double kQuarterPi = Pi / 4;

// A disc's area from its diameter in cm, as the vertical flight forms the rocket's.
double CrossSection(double diameterCm) {
    const Ext D = Store(Ext(diameterCm) / 100);
    return Store((Ext(kQuarterPi) * D) * D);
}

[[noreturn]] void OutOfRange(const char16_t* what, double value, const char16_t* rule) {
    throw EFieldRange(std::u16string(what) + u" " + FormatGeneral(value) + u" " + rule);
}

// The first descent counter n with n ÷ 1000 ≥ delay: the parachute is open in the step that
// starts there.
double OpeningCounter(double delay) {
    // A delay whose counter would pass the step bound plus two returns infinity, which no finite
    // descent counter reaches; an infinite delay lands here too.
    const long double limit = static_cast<long double>(kMaxFlightSteps) + 2;
    if (!(Ext(delay) * 1000 < limit))
        return std::numeric_limits<double>::infinity();
    // Starts at the rounded-up product, then steps down while the counter below still meets the
    // delay and up while this one falls short, giving the smallest such n; a delay of 0.5 gives
    // 500.
    long double n = std::ceil(Ext(delay).Value() * 1000);
    while (n > 0 && Ext(n - 1) / 1000 >= delay)
        n -= 1;
    while (Ext(n) / 1000 < delay)
        n += 1;
    return static_cast<double>(n);
}

} // namespace

// Throws EFieldRange at the first rule broken, in the order angle, parachute diameter, Cw, delay;
// the negated angle test also rejects a NaN angle.
void CheckAngledInput(const AngledInput& input) {
    if (!(input.angleDegrees >= 0 && input.angleDegrees <= 90))
        OutOfRange(u"Launch angle", input.angleDegrees, u"is not between 0 and 90 degrees");
    if (input.chuteDiameterCm < 0)
        OutOfRange(u"Parachute diameter", input.chuteDiameterCm, u"is negative");
    if (input.chuteCw < 0)
        OutOfRange(u"Parachute drag coefficient", input.chuteCw, u"is negative");
    if (input.chuteDelay < 0)
        OutOfRange(u"Parachute delay", input.chuteDelay, u"is negative");
}

AngledFlight::AngledFlight(const LaunchResult& launch, const FlightInput& flight,
                           const AngledInput& angled)
    : h_(kStartHeight) {
    CheckAngledInput(angled);
    const Ext half = Ext(0.5L) * flight.airDensity;
    coefficients_.dragRocket =
        (half * CrossSection(flight.rocketDiameterCm)) * flight.dragCoefficient;
    // Without a parachute (diameter 0) the open drag stays the rocket's and the opening counter
    // stays infinite.
    coefficients_.openCounter = std::numeric_limits<double>::infinity();
    coefficients_.dragOpen = coefficients_.dragRocket;
    if (angled.chuteDiameterCm > 0) {
        coefficients_.dragOpen = coefficients_.dragRocket +
                                 (half * CrossSection(angled.chuteDiameterCm)) * angled.chuteCw;
        coefficients_.openCounter = OpeningCounter(angled.chuteDelay);
    }
    coefficients_.mass = launch.mass;
    coefficients_.gravity = launch.gravity;
    coefficients_.wind = angled.windSpeed;

    const Ext theta = angled.angleDegrees;
    Ext along, across; // cos θ and sin θ
    // Above 45° the angle is measured from the vertical, so each branch takes sin and cos of at
    // most 45°; 90° gives along = sin 0 = 0 and across = cos 0 = 1, the vertical launch.
    if (theta > 45) {
        const Ext fromVertical = Ext(90) - theta;
        const long double r = ((fromVertical * Pi) / 180).Value();
        along = std::sin(r);
        across = std::cos(r);
    } else {
        const long double r = ((theta * Pi) / 180).Value();
        along = std::cos(r);
        across = std::sin(r);
    }
    vx_ = Store(Ext(launch.launchSpeed) * along);
    vy_ = Store(Ext(launch.launchSpeed) * across);
}

void AngledFlight::Land() {
    timeAloft_ = ::FlightTime(nc_, nd_);
    const Ext vx = vx_, vy = vy_;
    impactSpeed_ = Store(Sqrt(vx * vx + vy * vy));
    // Degrees below the horizontal: a fall straight down with vx 0 gives atan2(−vy, 0), which is
    // 90.
    impactAngle_ = Store((Ext(std::atan2(-vy.Value(), std::fabs(vx.Value()))) * 180) / Pi);
    // The last descent step started at counter nd − 1, so the parachute opened if that start
    // reached the opening counter.
    chuteOpened_ = nd_ - 1 >= coefficients_.openCounter;
    chuteRate_ = chuteOpened_ ? Store(Abs(vy)) : 0.0;
}

double WindDrift(const LaunchResult& launch, const FlightInput& flight, const AngledInput& angled,
                 double range) {
    // Still air drifts nothing, with no second run; otherwise the same inputs fly again without
    // wind, and the drift is this range minus that one.
    if (angled.windSpeed == 0)
        return 0;
    AngledInput still = angled;
    still.windSpeed = 0;
    AngledFlight calm(launch, flight, still);
    calm.Ascend();
    calm.Descend();
    return Store(Ext(range) - calm.Range());
}
