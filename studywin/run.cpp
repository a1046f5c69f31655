// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/run.h"

#include "chart/reduce.h"
#include "runtime/fpenv.h"
#include "sim/flight.h"
#include "study/closedform.h"
#include "study/record.h"

#include <optional>

namespace {

// The height and speed of every step, reduced on the way, on the model's clock.
struct CurveObserver {
    // Every step is passed on to it, so a set cancel flag stops the curves' run as it stops
    // ComputeRow.
    CancelObserver cancel;
    chart::StreamingReducer height;
    chart::StreamingReducer speed;
    // Counter of the last ascent step, or of the launch. Once ascent is over, FlightTime counts
    // the time from it.
    double climbCounter = 0;

    // Height and speed go in at the same time, so both reducers get the same x values.
    void Add(double time, const FlightState& state) {
        height.Add(time, state.height);
        speed.Add(time, state.speed);
    }
    void OnLaunch(const FlightState& state) {
        climbCounter = state.counter;
        Add(ClimbTime(state.counter), state);
    }
    // Ascent steps are timed with ClimbTime and move climbCounter. Every later phase is timed by
    // FlightTime from the last ascent counter.
    void OnStep(FlightPhase phase, std::int64_t step, const FlightState& state, double a) {
        if (phase == FlightPhase::Ascent) {
            climbCounter = state.counter;
            Add(ClimbTime(state.counter), state);
        } else {
            Add(FlightTime(climbCounter, state.counter), state);
        }
        // Passed on after the point is recorded, so the step that sees cancellation is still kept.
        cancel.OnStep(phase, step, state, a);
    }
    // An angled flight: the vertical quantities as above, and the path.
    std::optional<chart::PathReducer> path;
    // The column count for the path reducer; ComputeCurves sets it to the same width as the
    // reducers.
    std::size_t columns = 0;
    // The path is made only here, so a vertical flight leaves path empty and ComputeCurves skips
    // it. The vertical observer gets vy as the speed.
    void OnAngledLaunch(const AngledState& s) {
        path.emplace(columns);
        path->Add(s.x, s.height);
        OnLaunch(FlightState{s.height, s.vy, s.counter});
    }
    void OnAngledStep(FlightPhase phase, std::int64_t step, const AngledState& s, double /*ax*/,
                      double ay) {
        // Relies on OnAngledLaunch having come first and made path.
        path->Add(s.x, s.height);
        OnStep(phase, step, FlightState{s.height, s.vy, s.counter}, ay);
    }
};

} // namespace

// The result holds views into texts and angled, so both must outlive it. Without angled, the slots
// after kFieldCount stay as texts.Views() left them.
FieldTexts RunFields(const RowTexts& texts, const AngledTexts* angled) {
    FieldTexts fields = texts.Views();
    if (angled != nullptr)
        for (std::size_t i = 0; i < kAngledFieldCount; ++i)
            fields[kFieldCount + i] = (*angled)[i];
    return fields;
}

RowOutcome ComputeRow(const RowTexts& texts, const std::atomic<bool>* cancel) {
    return ComputeRow(texts.Views(), cancel);
}

RowOutcome ComputeRow(const FieldTexts& fields, const std::atomic<bool>* cancel) {
    SetFloatingPointEnvironment();
    return RecordRun(fields, CancelObserver{cancel});
}

std::vector<RowOutcome> ComputeRows(std::span<const RowTexts> rows,
                                    const std::function<bool()>& cancelled) {
    // These views point into rows, and this vector lives until RecordRuns returns.
    std::vector<FieldTexts> fields;
    fields.reserve(rows.size());
    for (const RowTexts& texts : rows)
        fields.push_back(texts.Views());
    return ComputeRows(std::span<const FieldTexts>(fields), cancelled);
}

std::vector<RowOutcome> ComputeRows(std::span<const FieldTexts> rows,
                                    const std::function<bool()>& cancelled) {
    SetFloatingPointEnvironment();
    return RecordRuns(rows, cancelled);
}

RowCurves ComputeCurves(const RowTexts& texts, long long rowNumber, std::size_t columns,
                        const std::atomic<bool>* cancel) {
    return ComputeCurves(texts.Views(), rowNumber, columns, cancel);
}

RowCurves ComputeCurves(const FieldTexts& fields, long long rowNumber, std::size_t columns,
                        const std::atomic<bool>* cancel) {
    SetFloatingPointEnvironment();
    RowCurves curves;
    curves.stepped.row = rowNumber;
    curves.closedForm.row = rowNumber;
    // Aggregate initialisation in member order: cancel, height, speed, climbCounter, path,
    // columns. Reordering CurveObserver's members would put these values in the wrong fields.
    CurveObserver observer{CancelObserver{cancel},
                           chart::StreamingReducer(columns),
                           chart::StreamingReducer(columns),
                           0,
                           std::nullopt,
                           columns};
    const RunRecord record = RecordRun(fields, observer);
    // A cancelled run returns no curves at all, not the part it computed.
    if (record.cancelled) {
        curves.cancelled = true;
        return curves;
    }
    // A failed run still hands over its stepped curves up to the failure.
    curves.failed = record.failed;
    curves.stepped.height = observer.height.Points();
    curves.stepped.speed = observer.speed.Points();
    if (observer.path)
        curves.stepped.path = observer.path->Points();
    // A closed form is only sought for a run that did not fail, and only when ClosedFormInputOf
    // yields an input.
    if (!curves.failed) {
        if (const std::optional<ClosedFormInput> input = ClosedFormInputOf(fields, record)) {
            for (const ClosedFormPoint& point : ClosedFormCurve(*input)) {
                curves.closedForm.height.push_back({point.time, point.height});
                curves.closedForm.speed.push_back({point.time, point.speed});
            }
            // An empty closed-form curve counts as none.
            curves.hasClosedForm = !curves.closedForm.height.empty();
        }
    }
    return curves;
}
