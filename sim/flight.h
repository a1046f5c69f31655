// The flight: fixed 1 ms steps of the vertical motion under gravity and quadratic drag, upwards
// until the speed is no longer positive, then downwards until the height is no longer positive.
#pragma once

#include "runtime/exceptions.h"
#include "sim/launch.h"

#include <cstdint>

// The three flight fields as read, each stored as a double.
struct FlightInput {
    double airDensity;      // kg/m³
    double dragCoefficient; // Cw
    double rocketDiameterCm;
};

// Each loop ends by its own test or, at the latest, after this many steps.
inline constexpr std::int64_t kMaxFlightSteps = 10'000'000;

// Raised when a loop has run kMaxFlightSteps steps and its test asks for another.
class EFlightStepLimit : public Exception {
  public:
    EFlightStepLimit() : Exception("Flight simulation exceeds 10000000 steps") {}
    const char* ClassName() const noexcept override { return "EFlightStepLimit"; }
};

// One flight, run in the order the window shows it: Ascend, then Descend.
class Flight {
  public:
    // The set-up: start height 2.0 m, rocket cross-section, climb counter 1, speed vs.
    Flight(const LaunchResult& launch, const FlightInput& input);

    void Ascend();  // afterwards ClimbHeight and ClimbTime hold
    void Descend(); // afterwards FlightTime and ImpactSpeed hold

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
};
