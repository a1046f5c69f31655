#include "sim/flight.h"

#include "runtime/extended.h"

namespace {

// 0.001 rounded to the 64-bit significand, not the double nearest 0.001.
constexpr long double kTimeStep = 0.001L;
constexpr long double kQuarterPi = Pi / 4;
constexpr double kStartHeight = 2.0;

enum class Phase { Ascent, Descent };

struct Motion {
    double h, v, counter;
};

// One loop of the integration. Every state value is a double, stored again at each step; the test
// comes after the step, so at least one step runs. The drag term is formed afresh from the speed
// at the start of the step; the height advances with the speed just stored. Going down the drag
// is added whatever the sign of v.
template <Phase phase>
std::int64_t Integrate(double rhoIn, double cwIn, double areaIn, double mIn, double gIn,
                       Motion& motion) {
    const Ext rho = rhoIn, cw = cwIn, A = areaIn, m = mIn, g = gIn, dt = kTimeStep;
    Ext h = motion.h, v = motion.v, n = motion.counter;
    std::int64_t steps = 0;
    for (;;) {
        const Ext ad = Store(((((Ext(0.5L) * rho) * A) * cw) * v) * v / m);
        const Ext a = Store(phase == Phase::Ascent ? -g - ad : -g + ad);
        v = Store(dt * a + v);
        h = Store(dt * v + h);
        n = Store(n + 1);
        ++steps;
        if (!(phase == Phase::Ascent ? v > 0 : h > 0))
            break;
        if (steps == kMaxFlightSteps)
            throw EFlightStepLimit();
    }
    motion = {static_cast<double>(h.Value()), static_cast<double>(v.Value()),
              static_cast<double>(n.Value())};
    return steps;
}

} // namespace

Flight::Flight(const LaunchResult& launch, const FlightInput& input)
    : rho_(input.airDensity), cw_(input.dragCoefficient), m_(launch.mass), g_(launch.gravity),
      h_(kStartHeight), v_(launch.launchSpeed) {
    const Ext D = Store(Ext(input.rocketDiameterCm) / 100);
    area_ = Store((Ext(kQuarterPi) * D) * D);
}

void Flight::Ascend() {
    Motion motion{h_, v_, nc_};
    ascentSteps_ = Integrate<Phase::Ascent>(rho_, cw_, area_, m_, g_, motion);
    h_ = motion.h;
    v_ = motion.v;
    nc_ = motion.counter;
    climbHeight_ = h_;
    climbTime_ = Store(Ext(nc_) / 1000);
}

void Flight::Descend() {
    Motion motion{h_, v_, nd_};
    descentSteps_ = Integrate<Phase::Descent>(rho_, cw_, area_, m_, g_, motion);
    h_ = motion.h;
    v_ = motion.v;
    nd_ = motion.counter;
    flightTime_ = Store(Ext(nd_) / 1000 + Ext(nc_) / 1000);
    impactSpeed_ = Store(Abs(v_));
}
