// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Start action with the flight in the vertical plane: the ten field texts and the five of
// kAngledFields in, the seven label texts and the six results out, each the moment it is made.
// The window's Start action (sim/start.h) stays the vertical flight; the tools run this one where a
// table or a study sets an input of kAngledFields.
#pragma once

#include "numtext/numtext.h"
#include "sim/fields.h"
#include "sim/flight2d.h"
#include "sim/launch.h"
#include "sim/start.h"

#include <array>
#include <string>
#include <string_view>

// The texts of kAngledFields, in its order.
using AngledTexts = std::array<std::u16string_view, kAngledFieldCount>;

AngledTexts DefaultAngledTexts();

// Reads the five texts in kAngledFields' order and checks them (CheckAngledInput).
AngledInput ReadAngledInput(const AngledTexts& texts);

// As RunStart, with the same reads and label writes in the same order, the flight being the
// angled one: Label14 and Label20 are the summit's height and time, Label22 the time aloft,
// Label24 the impact speed. The five angled texts are read and checked after Edit6, Edit7, Edit8;
// after Label24 come write(result, value, text) for each of kAngledResults. At the defaults every
// label's value equals RunStart's to the bit.
template <class Writer, class Observer = NoAngledObserver>
void RunAngledStart(const FieldTexts& fields, const AngledTexts& angledTexts, Writer&& write,
                    Observer&& observer = {}) {
    const auto read = [&fields](std::size_t fieldNumber) {
        return ReadField(fields[fieldNumber - 1]);
    };
    const auto show = [&write](auto label, double value, const std::u16string& text) {
        write(label, value, std::u16string_view(text));
    };
    const auto fixed = [](double value) { return FormatFixed(value, 10, 2); };

    const LaunchInput launchInput{read(4), read(1), read(2), read(3), read(5), read(9), read(10)};
    const LaunchResult launch = ComputeLaunch(launchInput);
    show(ResultLabel::Label11, launch.tubeVolume, FormatFixed(launch.tubeVolume, 10, 8));
    show(ResultLabel::Label8, launch.energy, fixed(launch.energy));
    show(ResultLabel::Label9, launch.launchSpeed, fixed(launch.launchSpeed));

    const FlightInput flightInput{read(6), read(7), read(8)};
    const AngledInput angled = ReadAngledInput(angledTexts);
    AngledFlight flight(launch, flightInput, angled);
    flight.Ascend(observer);
    show(ResultLabel::Label14, flight.SummitHeight(), fixed(flight.SummitHeight()));
    show(ResultLabel::Label20, flight.SummitTime(), FormatGeneral(flight.SummitTime()));
    flight.Descend(observer);
    show(ResultLabel::Label22, flight.TimeAloft(), fixed(flight.TimeAloft()));
    show(ResultLabel::Label24, flight.ImpactSpeed(), fixed(flight.ImpactSpeed()));

    const double drift = WindDrift(launch, flightInput, angled, flight.Range());
    show(AngledResult::Range, flight.Range(), fixed(flight.Range()));
    show(AngledResult::SummitHeight, flight.SummitHeight(), fixed(flight.SummitHeight()));
    show(AngledResult::TimeAloft, flight.TimeAloft(), fixed(flight.TimeAloft()));
    show(AngledResult::ImpactAngle, flight.ImpactAngle(), fixed(flight.ImpactAngle()));
    show(AngledResult::Drift, drift, fixed(drift));
    show(AngledResult::ChuteRate, flight.ChuteRate(), fixed(flight.ChuteRate()));
}
