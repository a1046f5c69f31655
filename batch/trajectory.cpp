// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/trajectory.h"

#include "numtext/table_number.h"

#include <utility>

namespace batch {

// An every below 1 is taken as 1, so each step is written; the row number becomes text once for
// all lines.
TrajectoryRecorder::TrajectoryRecorder(Spool& spool, long row, std::int64_t every,
                                       std::string separator, std::string inputs)
    : spool_(spool), rowText_(std::to_string(row)), every_(every < 1 ? 1 : every),
      separator_(std::move(separator)), inputs_(std::move(inputs)) {}

void TrajectoryRecorder::Write(FlightPhase phase, std::int64_t step, const FlightState& state,
                               const double* acceleration, double x) {
    const bool ascent = phase == FlightPhase::Ascent;
    // The descent's time runs from climbCounter_, so it must hold the ascent's last counter before
    // the first descent line.
    const double time =
        ascent ? ClimbTime(state.counter) : FlightTime(climbCounter_, state.counter);
    line_.clear();
    line_ += rowText_;
    line_ += ascent ? "\tascent\t" : "\tdescent\t";
    line_ += std::to_string(step);
    line_ += '\t';
    AppendTableNumber(line_, time, separator_);
    line_ += '\t';
    AppendTableNumber(line_, state.height, separator_);
    line_ += '\t';
    AppendTableNumber(line_, state.speed, separator_);
    line_ += '\t';
    // The launch line has no acceleration but keeps its tab, so the columns after it stay aligned.
    if (acceleration)
        AppendTableNumber(line_, *acceleration, separator_);
    if (angled_) {
        line_ += '\t';
        AppendTableNumber(line_, x, separator_);
    }
    // inputs_ starts with its own tab, so nothing is added before it.
    line_ += inputs_;
    line_ += '\n';
    spool_.Append(line_);
}

void TrajectoryRecorder::WritePending() {
    if (hasPending_)
        Write(pending_.phase, pending_.step, pending_.state, &pending_.acceleration, pending_.x);
    hasPending_ = false;
}

void TrajectoryRecorder::OnLaunch(const FlightState& state) {
    climbCounter_ = state.counter;
    Write(FlightPhase::Ascent, 0, state, nullptr, x_);
}

void TrajectoryRecorder::OnAngledLaunch(const AngledState& state) {
    // Set before OnLaunch, so the launch line already carries the X column.
    angled_ = true;
    x_ = state.x;
    OnLaunch(FlightState{state.height, state.vy, state.counter});
}

void TrajectoryRecorder::OnAngledStep(FlightPhase phase, std::int64_t step,
                                      const AngledState& state, double /*ax*/, double ay) {
    x_ = state.x;
    OnStep(phase, step, FlightState{state.height, state.vy, state.counter}, ay);
}

void TrajectoryRecorder::OnStep(FlightPhase phase, std::int64_t step, const FlightState& state,
                                double acceleration) {
    // Each ascent step moves climbCounter_ forward, so when the descent begins it holds the
    // ascent's final counter.
    if (phase == FlightPhase::Ascent) {
        climbCounter_ = state.counter;
    } else if (step == 1) {
        WritePending(); // the ascent's last step
    }
    const bool first = phase == FlightPhase::Descent && step == 1;
    // With every 10 and an ascent of 23 steps, steps 10 and 20 are written, 21 to 23 are held one
    // at a time, and 23 is written when descent step 1 arrives; descent step 1 itself is always
    // written.
    if (every_ == 1 || first || step % every_ == 0) {
        hasPending_ = false;
        Write(phase, step, state, &acceleration, x_);
    } else {
        // Only the newest skipped step is kept; an older held one is dropped.
        pending_ = {phase, step, state, acceleration, x_};
        hasPending_ = true;
    }
}

void TrajectoryRecorder::Finish() {
    // Writes the last held step, which no later step would flush.
    WritePending();
}

} // namespace batch
