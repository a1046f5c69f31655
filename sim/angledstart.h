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

template <class Writer, class Observer = NoAngledObserver>
void RunAngledStart(const FieldTexts& fields, Writer&& write, Observer&& observer = {}) {
    const auto read = [&fields](std::size_t fieldNumber) {
        return ReadField(fields[fieldNumber - 1]);
    };
    const auto show = [&write](ResultLabel label, double value, const std::u16string& text) {
        write(label, value, std::u16string_view(text));
    };
    const auto fixed = [](double value) { return FormatFixed(value, 10, 2); };

    const LaunchInput launchInput{read(4), read(1), read(2), read(3), read(5), read(9), read(10)};
    const LaunchResult launch = ComputeLaunch(launchInput);
    show(ResultLabel::Label11, launch.tubeVolume, FormatFixed(launch.tubeVolume, 10, 8));
    show(ResultLabel::Label8, launch.energy, fixed(launch.energy));
    show(ResultLabel::Label9, launch.launchSpeed, fixed(launch.launchSpeed));

    const FlightInput flightInput{read(6), read(7), read(8)};
    const AngledInput angled = ReadAngledInput(fields);
    AngledFlight flight(launch, flightInput, angled);
    flight.Ascend(observer);
    show(ResultLabel::Label14, flight.SummitHeight(), fixed(flight.SummitHeight()));
    show(ResultLabel::Label20, flight.SummitTime(), FormatGeneral(flight.SummitTime()));
    flight.Descend(observer);
    show(ResultLabel::Label22, flight.TimeAloft(), fixed(flight.TimeAloft()));
    show(ResultLabel::Label24, flight.ImpactSpeed(), fixed(flight.ImpactSpeed()));

    const double drift = WindDrift(launch, flightInput, angled, flight.Range());
    show(ResultLabel::Range, flight.Range(), fixed(flight.Range()));
    show(ResultLabel::SummitHeight, flight.SummitHeight(), fixed(flight.SummitHeight()));
    show(ResultLabel::TimeAloft, flight.TimeAloft(), fixed(flight.TimeAloft()));
    show(ResultLabel::ImpactAngle, flight.ImpactAngle(), fixed(flight.ImpactAngle()));
    show(ResultLabel::Drift, drift, fixed(drift));
    show(ResultLabel::ChuteRate, flight.ChuteRate(), fixed(flight.ChuteRate()));
}
