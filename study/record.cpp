// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/record.h"

#include "runtime/failure.h"
#include "runtime/fpenv.h"
#include "study/text.h"

#include <exception>
#include <functional>

void RunRecord::Write(ResultLabel label, double value, std::u16string_view text) {
    values[Index(label)] = value;
    texts[Index(label)] = text;
    written = Index(label) + 1;
}

void RunRecord::Fail(const std::exception_ptr& failure) {
    failed = true;
    error = RecoverFromFailure(failure);
}

void RunRecord::Cancel() {
    cancelled = true;
    SetFloatingPointEnvironment();
}

RunRecord RecordRun(const FieldTexts& fields) {
    return RecordRun(fields, NoFlightObserver{});
}

namespace {

struct RecordWriter {
    RunRecord* record;
    void operator()(ResultLabel label, double value, std::u16string_view text) const {
        record->Write(label, value, text);
    }
};

// Throws RunCancelled once *cancelled says so, asked every CancelObserver::kCheckEvery steps.
struct AskingObserver {
    const std::function<bool()>* cancelled;
    void OnLaunch(const FlightState&) {}
    void OnStep(FlightPhase, std::int64_t step, const FlightState&, double) {
        if (step % CancelObserver::kCheckEvery == 0 && (*cancelled)())
            throw RunCancelled{};
    }
};

// The flights' step bound, and besides it a pause every CancelObserver::kCheckEvery steps, so the
// loop comes back to ask whether to stop; the loop without a question keeps the bound alone.
struct PausingBound {
    static constexpr bool Reached(std::int64_t steps) {
        return steps % CancelObserver::kCheckEvery == 0 || FlightStepBound::Reached(steps);
    }
};
static_assert(kMaxFlightSteps % CancelObserver::kCheckEvery != 0,
              "a pause is never the bound itself");

// Whether a lane that came back with `end` is still running: a pause short of the bound is.
bool GoesOn(flight_detail::LaneEnd end, const flight_detail::Lane& lane) {
    return end == flight_detail::LaneEnd::Running ||
           (end == flight_detail::LaneEnd::StepLimit && !FlightStepBound::Reached(lane.steps));
}

// A row whose flight is being stepped.
struct InFlight {
    std::size_t row;
    Flight flight;
    flight_detail::Lane lane;
};

} // namespace

std::vector<RunRecord> RecordRuns(std::span<const FieldTexts> rows) {
    return RecordRuns(rows, {});
}

std::vector<RunRecord> RecordRuns(std::span<const FieldTexts> rows,
                                  const std::function<bool()>& cancelled) {
    std::vector<RunRecord> records(rows.size());
    std::size_t next = 0;
    const auto alone = [&](const FieldTexts& fields) {
        return cancelled ? RecordRun(fields, AskingObserver{&cancelled}) : RecordRun(fields);
    };
    // Starts rows until one has a flight to step; a failure before it ends its row here, and a
    // flight the lanes do not hold (an angled one, or one they cannot step) runs alone.
    const auto fill = [&](std::optional<InFlight>& slot) {
        while (!slot && next < rows.size() && !(cancelled && cancelled())) {
            const std::size_t row = next++;
            if (SetsAngledFields(rows[row])) { // the angled flight has no lanes
                records[row] = alone(rows[row]);
                continue;
            }
            RecordWriter write{&records[row]};
            try {
                Flight flight = StartFlight(rows[row], write);
                if (!flight.Steppable()) {
                    records[row] = alone(rows[row]);
                    continue;
                }
                const flight_detail::Lane lane = flight.Lane(FlightPhase::Ascent);
                slot.emplace(InFlight{row, flight, lane});
            } catch (...) {
                records[row].Fail(std::current_exception());
            }
        }
    };
    // A lane's phase has ended: the climb goes on into the descent, the rest ends the row.
    const auto ended = [&](std::optional<InFlight>& slot, flight_detail::LaneEnd end) {
        InFlight& in = *slot;
        RecordWriter write{&records[in.row]};
        try {
            if (end != flight_detail::LaneEnd::Ended)
                flight_detail::Raise(end);
            in.flight.Ended(in.lane);
            if (in.lane.up) {
                ShowClimb(in.flight, write);
                in.lane = in.flight.Lane(FlightPhase::Descent);
                return;
            }
            ShowLanding(in.flight, write);
        } catch (...) {
            records[in.row].Fail(std::current_exception());
        }
        slot.reset();
    };
    std::optional<InFlight> first, second;
    for (;;) {
        if (cancelled && cancelled()) {
            // The rows not done yet: those in flight and those not started.
            for (const std::optional<InFlight>* slot : {&first, &second})
                if (*slot)
                    records[(*slot)->row].Cancel();
            for (; next < rows.size(); ++next)
                records[next].Cancel();
            return records;
        }
        fill(first);
        fill(second);
        if (first && second) {
            flight_detail::LaneEnd firstEnd{}, secondEnd{};
            if (cancelled)
                flight_detail::AdvanceTogether(first->lane, second->lane, firstEnd, secondEnd,
                                               PausingBound{});
            else
                flight_detail::AdvanceTogether(first->lane, second->lane, firstEnd, secondEnd);
            if (!GoesOn(firstEnd, first->lane))
                ended(first, firstEnd);
            if (!GoesOn(secondEnd, second->lane))
                ended(second, secondEnd);
        } else if (first || second) {
            std::optional<InFlight>& last = first ? first : second;
            const flight_detail::LaneEnd end =
                cancelled ? flight_detail::AdvanceAlone(last->lane, PausingBound{})
                          : flight_detail::AdvanceAlone(last->lane);
            if (!GoesOn(end, last->lane))
                ended(last, end);
        } else if (next == rows.size()) {
            return records;
        }
    }
}

Evaluation Evaluate(const FieldTexts& base, std::size_t field, double value) {
    Evaluation evaluation;
    evaluation.field = field;
    evaluation.fieldValue = value;
    evaluation.fieldText = ShortestText(value);
    evaluation.run = RecordRun(evaluation.Apply(base));
    return evaluation;
}
