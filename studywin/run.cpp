// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/run.h"

#include "chart/reduce.h"
#include "runtime/extended.h"
#include "runtime/failure.h"
#include "runtime/fpenv.h"
#include "sim/flight.h"
#include "sim/start.h"
#include "study/closedform.h"
#include "study/record.h"

#include <cmath>
#include <exception>

namespace {

// Thrown through the Start action by the observer; not a failure of the run.
struct RunCancelled {};

// Checking an atomic every step would cost more than the step; every 4096 steps is well under a
// millisecond.
constexpr std::int64_t kCancelCheckEvery = 4096;

FieldTexts Views(const RowTexts& texts) {
    FieldTexts fields;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        fields[i] = texts[i];
    return fields;
}

struct CancelObserver {
    const std::atomic<bool>* cancel;
    void OnLaunch(const FlightState&) {}
    void OnStep(FlightPhase, std::int64_t step, const FlightState&, double) {
        if (step % kCancelCheckEvery == 0 && cancel->load(std::memory_order_relaxed))
            throw RunCancelled{};
    }
};

struct CurveObserver {
    const std::atomic<bool>* cancel;
    chart::StreamingReducer height;
    chart::StreamingReducer speed;
    double climbCounter = 0;

    void Add(double time, const FlightState& state) {
        height.Add(time, state.height);
        speed.Add(time, state.speed);
    }
    void OnLaunch(const FlightState& state) {
        climbCounter = state.counter;
        Add(ClimbTime(state.counter), state);
    }
    void OnStep(FlightPhase phase, std::int64_t step, const FlightState& state, double) {
        if (phase == FlightPhase::Ascent) {
            climbCounter = state.counter;
            Add(ClimbTime(state.counter), state);
        } else {
            Add(FlightTime(climbCounter, state.counter), state);
        }
        if (cancel && step % kCancelCheckEvery == 0 && cancel->load(std::memory_order_relaxed))
            throw RunCancelled{};
    }
};

constexpr long double kStartHeight = 2.0L;
constexpr int kClosedFormSamples = 400;

// The exact throw under gravity and quadratic drag k·v², sampled: up from vs to the top, then the
// fall from there, on the model's time axis (climb time counted from 0,001 s as the clock does).
bool ClosedFormCurves(const ClosedFormInput& in, double timeOrigin, chart::FlightCurves& out) {
    const std::optional<ClosedFormResult> result = ClosedForm(in);
    if (!result)
        return false;
    const long double v0 = in.launchSpeed, m = in.mass, g = in.gravity;
    const long double D = static_cast<long double>(in.rocketDiameterCm) / 100;
    const long double A = (Pi / 4) * D * D;
    const long double k = 0.5L * in.airDensity * A * in.dragCoefficient;
    const long double H = result->climbHeight, tc = result->climbTime;
    const long double fall = result->flightTime - tc;
    const auto add = [&](long double t, long double h, long double v) {
        out.height.push_back({double(timeOrigin + t), double(h)});
        out.speed.push_back({double(timeOrigin + t), double(v)});
    };
    for (int i = 0; i <= kClosedFormSamples; ++i) {
        const long double t = tc * i / kClosedFormSamples;
        if (k == 0) {
            add(t, kStartHeight + v0 * t - g * t * t / 2, v0 - g * t);
        } else {
            const long double scale = std::sqrt(m / (g * k)), terminal = std::sqrt(m * g / k);
            const long double phi0 = std::atan(v0 / terminal), phi = phi0 - t / scale;
            add(t, kStartHeight + m / k * std::log(std::cos(phi) / std::cos(phi0)),
                terminal * std::tan(phi));
        }
    }
    for (int i = 1; i <= kClosedFormSamples; ++i) {
        const long double s = fall * i / kClosedFormSamples;
        if (k == 0) {
            add(tc + s, H - g * s * s / 2, -g * s);
        } else {
            const long double scale = std::sqrt(m / (g * k)), terminal = std::sqrt(m * g / k);
            add(tc + s, H - m / k * std::log(std::cosh(s / scale)),
                -terminal * std::tanh(s / scale));
        }
    }
    return true;
}

} // namespace

RowOutcome ComputeRow(const RowTexts& texts, const std::atomic<bool>* cancel) {
    SetFloatingPointEnvironment();
    RowOutcome outcome;
    outcome.labels.fill(std::u16string(kResultStartText));
    const auto write = [&outcome](ResultLabel label, double value, std::u16string_view text) {
        outcome.labels[Index(label)] = text;
        outcome.values[Index(label)] = value;
        outcome.written = Index(label) + 1;
    };
    try {
        if (cancel)
            RunStart(Views(texts), write, CancelObserver{cancel});
        else
            RunStart(Views(texts), write);
    } catch (const RunCancelled&) {
        SetFloatingPointEnvironment();
        outcome.cancelled = true;
    } catch (...) {
        outcome.error = RecoverFromFailure(std::current_exception());
    }
    return outcome;
}

RowCurves ComputeCurves(const RowTexts& texts, long long rowNumber, std::size_t columns,
                        const std::atomic<bool>* cancel) {
    SetFloatingPointEnvironment();
    RowCurves curves;
    curves.stepped.row = rowNumber;
    curves.closedForm.row = rowNumber;
    CurveObserver observer{cancel, chart::StreamingReducer(columns),
                           chart::StreamingReducer(columns)};
    RunRecord record;
    const auto write = [&record](ResultLabel label, double value, std::u16string_view text) {
        record.values[Index(label)] = value;
        record.texts[Index(label)] = text;
        record.written = Index(label) + 1;
    };
    const FieldTexts fields = Views(texts);
    try {
        RunStart(fields, write, observer);
    } catch (const RunCancelled&) {
        SetFloatingPointEnvironment();
        curves.cancelled = true;
        return curves;
    } catch (...) {
        RecoverFromFailure(std::current_exception());
        curves.failed = true;
    }
    curves.stepped.height = observer.height.Points();
    curves.stepped.speed = observer.speed.Points();
    if (!curves.failed) {
        if (const std::optional<ClosedFormInput> input = ClosedFormInputOf(fields, record))
            curves.hasClosedForm = ClosedFormCurves(*input, ClimbTime(1), curves.closedForm);
    }
    return curves;
}
