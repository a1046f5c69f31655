// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trajectory of a row's flight as lines of the trajectory table:
//   Row  Phase  Step  Time  Height  Speed  Acceleration  [X]
// Step 0 of the ascent is the launch state (no acceleration); the descent starts at step 1.
// Time is the model's own clock, so the last lines carry exactly the values behind the climb
// and flight time labels. Numbers are the stored doubles, shortest, with the decimal separator.
// Each line may end in the row's texts of the input columns (table::TrajectoryHeader).
#pragma once

#include "batch/spool.h"
#include "sim/flight.h"
#include "sim/flight2d.h"

#include <cstdint>
#include <string>

namespace batch {

// A flight observer (sim/flight.h). With every > 1 it writes each phase's first line, every
// every-th step and the phase's last line; Finish() writes a last line still held back, also
// after a failure, so the lines end at the last complete step.
class TrajectoryRecorder {
  public:
    // inputs: the row's input texts, each after a tab, as every line ends.
    TrajectoryRecorder(Spool& spool, long row, std::int64_t every, std::string separator,
                       std::string inputs = {});

    void OnLaunch(const FlightState& state);
    void OnStep(FlightPhase phase, std::int64_t step, const FlightState& state,
                double acceleration);
    // An angled flight's (sim/angledstart.h): the vertical quantities and X after Acceleration.
    void OnAngledLaunch(const AngledState& state);
    void OnAngledStep(FlightPhase phase, std::int64_t step, const AngledState& state, double ax,
                      double ay);
    void Finish();

  private:
    void Write(FlightPhase phase, std::int64_t step, const FlightState& state,
               const double* acceleration, double x);
    void WritePending();

    Spool& spool_;
    std::string rowText_;
    std::int64_t every_;
    std::string separator_;
    std::string inputs_;
    std::string line_;
    double climbCounter_ = 0;
    // The newest step, kept when every > 1 until it is known whether it ends its phase.
    struct Step {
        FlightPhase phase;
        std::int64_t step;
        FlightState state;
        double acceleration;
        double x;
    };
    bool angled_ = false;
    double x_ = 0; // the step's horizontal position, in an angled flight
    Step pending_{};
    bool hasPending_ = false;
};

} // namespace batch
