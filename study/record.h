// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One Start action run to its end or its failure, everything it wrote kept: the stored double and
// the text of each label, and the error box text of a failure.
#pragma once

#include "sim/angledstart.h"
#include "sim/fields.h"
#include "sim/flight.h"
#include "sim/start.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

// Thrown through the Start action by an observer to stop a run: not a failure of the run.
struct RunCancelled {};

// Stops a run (RunCancelled) within a few thousand steps once *cancel is set; checking an atomic
// every step would cost more than the step, every 4096 steps is well under a millisecond.
struct CancelObserver {
    static constexpr std::int64_t kCheckEvery = 4096;
    const std::atomic<bool>* cancel = nullptr;
    void OnLaunch(const FlightState&) {}
    void OnStep(FlightPhase, std::int64_t step, const FlightState&, double) {
        if (cancel && step % kCheckEvery == 0 && cancel->load(std::memory_order_relaxed))
            throw RunCancelled{};
    }
};

struct RunRecord {
    // The labels are written in the order of kResults: the first `written` of them were.
    std::size_t written = 0;
    // By Index(label); the angled results only from a run with angled fields (SetsAngledFields).
    std::array<double, kAllResultCount> values{};
    std::array<std::u16string, kAllResultCount> texts; // empty where not written
    bool failed = false;
    std::u16string error;   // the error box text of the failure
    bool cancelled = false; // stopped by RunCancelled: neither done nor failed

    bool Wrote(ResultLabel label) const { return Index(label) < written; }
    // The Start action's writer, and its failure (which loads the environment afresh).
    void Write(ResultLabel label, double value, std::u16string_view text);
    void Fail(const std::exception_ptr& failure);
    void Cancel();
    std::optional<double> Value(ResultLabel label) const {
        if (!Wrote(label))
            return std::nullopt;
        return values[Index(label)];
    }
};

// Runs the Start action on fields and catches whatever ends it, loading the floating-point
// environment afresh after a failure (RecoverFromFailure), as the window does, and after a
// cancellation.
RunRecord RecordRun(const FieldTexts& fields);
// The same with an observer of the flight's steps (sim/flight.h). Where the fields set an angled
// input, the angled Start action runs (sim/angledstart.h) and the observer sees its steps through
// VerticalStepView.
template <class Observer> RunRecord RecordRun(const FieldTexts& fields, Observer&& observer) {
    RunRecord record;
    const auto write = [&record](ResultLabel label, double value, std::u16string_view text) {
        record.Write(label, value, text);
    };
    try {
        if (SetsAngledFields(fields))
            RunAngledStart(fields, write,
                           VerticalStepView<std::remove_reference_t<Observer>>{observer});
        else
            RunStart(fields, write, observer);
    } catch (const RunCancelled&) {
        record.Cancel();
    } catch (...) {
        record.Fail(std::current_exception());
    }
    return record;
}

// RecordRun of each row, in their order: the flights of two rows, vertical or angled, are stepped
// in one loop, which gives about twice the rows per core of one flight at a time, with the same
// records.
std::vector<RunRecord> RecordRuns(std::span<const FieldTexts> rows);
// The same, asking `cancelled` before each row starts and every CancelObserver::kCheckEvery steps
// of its flight: once it says so, every row not done yet is a cancelled record.
std::vector<RunRecord> RecordRuns(std::span<const FieldTexts> rows,
                                  const std::function<bool()>& cancelled);

// A run with one field set to a value: the field, the value, the text it was typed as
// (ShortestText), and the run.
struct Evaluation {
    std::size_t field = 0;
    double fieldValue = 0;
    std::u16string fieldText;
    RunRecord run;

    // The texts the run was made with; the view points into this evaluation, so a temporary one
    // has none.
    FieldTexts Apply(const FieldTexts& base) && = delete;
    FieldTexts Apply(const FieldTexts& base) const& {
        FieldTexts fields = base;
        fields[field] = fieldText;
        return fields;
    }
};

// base with field `field` holding ShortestText(value), run.
Evaluation Evaluate(const FieldTexts& base, std::size_t field, double value);
