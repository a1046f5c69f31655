// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Start action with the flight in the vertical plane: the ten field texts and the five of
// kAngledFields after them in, the seven label texts and the six results out, each the moment it
// is made.
// The window's Start action (sim/start.h) stays the vertical flight; the tools run this one where a
// table or a study sets an input of kAngledFields.
#pragma once

#include "numtext/numtext.h"
#include "sim/fields.h"
#include "sim/flight2d.h"
#include "sim/launch.h"
#include "sim/start.h"

#include <cstdint>
#include <string>
#include <string_view>

// Whether any of kAngledFields has a text (FieldTexts after the ten): the tools then run this
// Start action, else the calculator's.
bool SetsAngledFields(const FieldTexts& fields);

// Reads the five texts after the ten in kAngledFields' order, an empty one as its default
// (DefaultText with the separator in use), and checks them (CheckAngledInput).
AngledInput ReadAngledInput(const FieldTexts& fields);

// An angled flight's steps shown to an observer of the vertical flight (sim/flight.h): height,
// vertical speed, counter and vertical acceleration; one with OnAngledLaunch and OnAngledStep is
// shown the whole state instead.
template <class Observer> struct VerticalStepView {
    Observer& inner;
    void OnLaunch(const AngledState& s) {
        if constexpr (requires { inner.OnAngledLaunch(s); })
            inner.OnAngledLaunch(s);
        else
            inner.OnLaunch(FlightState{s.height, s.vy, s.counter});
    }
    void OnStep(FlightPhase phase, std::int64_t step, const AngledState& s, double ax, double ay) {
        if constexpr (requires { inner.OnAngledStep(phase, step, s, ax, ay); })
            inner.OnAngledStep(phase, step, s, ax, ay);
        else
            inner.OnStep(phase, step, FlightState{s.height, s.vy, s.counter}, ay);
    }
};

// A flight about to climb, with what its landing's results need.
struct AngledStartFlight {
    LaunchResult launch{};
    FlightInput flightInput{};
    AngledInput angled;
    AngledFlight flight;
};

namespace angled_start_detail {
inline std::u16string Fixed(double value) {
    return FormatFixed(value, 10, 2);
}
template <class Writer>
void Show(Writer& write, ResultLabel label, double value, const std::u16string& text) {
    write(label, value, std::u16string_view(text));
}
} // namespace angled_start_detail

// Reads the fields, computes the launch and writes Label11, Label8, Label9; reads the flight's
// and the angled fields.
template <class Writer>
AngledStartFlight StartAngledFlight(const FieldTexts& fields, Writer& write) {
    const auto read = [&fields](std::size_t fieldNumber) {
        return ReadField(fields[fieldNumber - 1]);
    };
    using angled_start_detail::Show;
    const LaunchInput launchInput{read(4), read(1), read(2), read(3), read(5), read(9), read(10)};
    const LaunchResult launch = ComputeLaunch(launchInput);
    Show(write, ResultLabel::Label11, launch.tubeVolume, FormatFixed(launch.tubeVolume, 10, 8));
    Show(write, ResultLabel::Label8, launch.energy, angled_start_detail::Fixed(launch.energy));
    Show(write, ResultLabel::Label9, launch.launchSpeed,
         angled_start_detail::Fixed(launch.launchSpeed));

    const FlightInput flightInput{read(6), read(7), read(8)};
    const AngledInput angled = ReadAngledInput(fields);
    return {launch, flightInput, angled, AngledFlight(launch, flightInput, angled)};
}

// After the climb: Label14, Label20.
template <class Writer> void ShowSummit(const AngledFlight& flight, Writer& write) {
    using angled_start_detail::Show;
    Show(write, ResultLabel::Label14, flight.SummitHeight(),
         angled_start_detail::Fixed(flight.SummitHeight()));
    Show(write, ResultLabel::Label20, flight.SummitTime(), FormatGeneral(flight.SummitTime()));
}

// After the landing: Label22, Label24, then the six results (the drift flies the still-air flight).
template <class Writer> void ShowAngledLanding(const AngledStartFlight& start, Writer& write) {
    using angled_start_detail::Fixed;
    using angled_start_detail::Show;
    const AngledFlight& flight = start.flight;
    Show(write, ResultLabel::Label22, flight.TimeAloft(), Fixed(flight.TimeAloft()));
    Show(write, ResultLabel::Label24, flight.ImpactSpeed(), Fixed(flight.ImpactSpeed()));

    const double drift = WindDrift(start.launch, start.flightInput, start.angled, flight.Range());
    Show(write, ResultLabel::Range, flight.Range(), Fixed(flight.Range()));
    Show(write, ResultLabel::SummitHeight, flight.SummitHeight(), Fixed(flight.SummitHeight()));
    Show(write, ResultLabel::TimeAloft, flight.TimeAloft(), Fixed(flight.TimeAloft()));
    Show(write, ResultLabel::ImpactAngle, flight.ImpactAngle(), Fixed(flight.ImpactAngle()));
    Show(write, ResultLabel::Drift, drift, Fixed(drift));
    Show(write, ResultLabel::ChuteRate, flight.ChuteRate(), Fixed(flight.ChuteRate()));
}

template <class Writer, class Observer = NoAngledObserver>
void RunAngledStart(const FieldTexts& fields, Writer&& write, Observer&& observer = {}) {
    AngledStartFlight start = StartAngledFlight(fields, write);
    start.flight.Ascend(observer);
    ShowSummit(start.flight, write);
    start.flight.Descend(observer);
    ShowAngledLanding(start, write);
}
