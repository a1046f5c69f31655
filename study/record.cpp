// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/record.h"

#include "runtime/failure.h"
#include "runtime/fpenv.h"
#include "study/text.h"

#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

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
template <class AnyLane> bool GoesOn(flight_detail::LaneEnd end, const AnyLane& lane) {
    return end == flight_detail::LaneEnd::Running ||
           (end == flight_detail::LaneEnd::StepLimit && !FlightStepBound::Reached(lane.steps));
}

// A row's flight being stepped in a lane: the vertical flight, or the angled one.
struct VerticalRun {
    Flight flight;
    flight_detail::Lane lane;

    template <class Writer>
    static std::optional<VerticalRun> Start(const FieldTexts& fields, Writer& write) {
        Flight flight = StartFlight(fields, write);
        if (!flight.Steppable())
            return std::nullopt;
        return VerticalRun{flight, flight.Lane(FlightPhase::Ascent)};
    }
    // The phase has ended by its test: whether the row has landed.
    template <class Writer> bool Ended(Writer& write) {
        flight.Ended(lane);
        if (lane.up) {
            ShowClimb(flight, write);
            lane = flight.Lane(FlightPhase::Descent);
            return false;
        }
        ShowLanding(flight, write);
        return true;
    }
};

struct AngledRun {
    AngledStartFlight start;
    flight2d_detail::Lane lane;

    template <class Writer>
    static std::optional<AngledRun> Start(const FieldTexts& fields, Writer& write) {
        AngledStartFlight start = StartAngledFlight(fields, write);
        if (!start.flight.Steppable())
            return std::nullopt;
        const flight2d_detail::Lane lane = start.flight.Lane(FlightPhase::Ascent);
        return AngledRun{start, lane};
    }
    template <class Writer> bool Ended(Writer& write) {
        start.flight.Ended(lane);
        if (lane.up) {
            ShowSummit(start.flight, write);
            lane = start.flight.Lane(FlightPhase::Descent);
            return false;
        }
        ShowAngledLanding(start, write);
        return true;
    }
};

struct InFlight {
    std::size_t row;
    std::variant<VerticalRun, AngledRun> run;
};

// The run of a row in a lane, or none where the lanes do not hold its flight.
template <class Run, class Writer>
std::optional<InFlight> StartInLane(std::size_t row, const FieldTexts& fields, Writer& write) {
    std::optional<Run> run = Run::Start(fields, write);
    if (!run)
        return std::nullopt;
    return InFlight{row, std::move(*run)};
}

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
    // flight the lanes cannot step runs alone.
    const auto fill = [&](std::optional<InFlight>& slot) {
        while (!slot && next < rows.size() && !(cancelled && cancelled())) {
            const std::size_t row = next++;
            RecordWriter write{&records[row]};
            try {
                slot = SetsAngledFields(rows[row])
                           ? StartInLane<AngledRun>(row, rows[row], write)
                           : StartInLane<VerticalRun>(row, rows[row], write);
                if (!slot)
                    records[row] = alone(rows[row]);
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
            if (!std::visit([&](auto& run) { return run.Ended(write); }, in.run))
                return;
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
            bool firstOn = false, secondOn = false;
            std::visit(
                [&](auto& one, auto& other) {
                    if (cancelled)
                        flight_detail::AdvanceTogether(one.lane, other.lane, firstEnd, secondEnd,
                                                       PausingBound{});
                    else
                        flight_detail::AdvanceTogether(one.lane, other.lane, firstEnd, secondEnd);
                    firstOn = GoesOn(firstEnd, one.lane);
                    secondOn = GoesOn(secondEnd, other.lane);
                },
                first->run, second->run);
            if (!firstOn)
                ended(first, firstEnd);
            if (!secondOn)
                ended(second, secondEnd);
        } else if (first || second) {
            std::optional<InFlight>& last = first ? first : second;
            bool on = false;
            const flight_detail::LaneEnd end = std::visit(
                [&](auto& run) {
                    const flight_detail::LaneEnd e =
                        cancelled ? flight_detail::AdvanceAlone(run.lane, PausingBound{})
                                  : flight_detail::AdvanceAlone(run.lane);
                    on = GoesOn(e, run.lane);
                    return e;
                },
                last->run);
            if (!on)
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
