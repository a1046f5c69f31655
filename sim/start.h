// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Start action, the calculator's whole run without a window: the ten field texts in, each
// result label's text out the moment the window would write it, a failure as the exception that
// ends the run. The window, the batch tool and the studies all run this one sequence.
#pragma once

#include "numtext/numtext.h"
#include "sim/fields.h"
#include "sim/flight.h"
#include "sim/launch.h"

#include <array>
#include <string>
#include <string_view>

// The texts of Edit1 .. Edit10, exactly as typed: FieldTexts[0] is Edit1. After them the texts of
// kAngledFields, which the tools may set (the Start action reads only the ten): empty where unset.
using FieldTexts = std::array<std::u16string_view, kAllFieldCount>;

// The texts a fresh calculator window holds, as its layout gives them (the decimal comma).
FieldTexts DefaultFieldTexts();

// Every field's default value typed with a decimal separator (DefaultText), held: what a tool's
// run has in each field that its table or study does not set.
class DefaultTexts {
  public:
    explicit DefaultTexts(char16_t separator = DecimalSeparator());
    // The calculator's ten; the angled fields unset.
    FieldTexts Views() const;
    const std::u16string& operator[](std::size_t field) const { return texts_[field]; }

  private:
    std::array<std::u16string, kAllFieldCount> texts_; // the angled fields' too
};

// A field's text as a number, stored as a double at once.
double ReadField(std::u16string_view text);

// The text one of the seven labels shows for the stored double behind it, with the decimal
// separator of the moment: Label20 in the general form, Label11 with 8 decimals, the others with 2.
std::u16string LabelText(ResultLabel label, double value);

namespace start_detail {
template <class Writer> void Show(Writer& write, ResultLabel label, double value) {
    const std::u16string text = LabelText(label, value);
    write(label, value, std::u16string_view(text));
}
} // namespace start_detail

// The Start action up to its flight: reads Edit4, Edit1, Edit2, Edit3, Edit5, Edit9, Edit10,
// computes the launch and writes Label11, Label8, Label9; reads Edit6, Edit7, Edit8 and sets the
// flight up.
template <class Writer> Flight StartFlight(const FieldTexts& fields, Writer& write) {
    const auto read = [&fields](std::size_t fieldNumber) {
        return ReadField(fields[fieldNumber - 1]);
    };
    LaunchInput launchInput{};
    launchInput.pressureBar = read(4);
    launchInput.chamberVolumeLitre = read(1);
    launchInput.tubeLengthCm = read(2);
    launchInput.tubeDiameterCm = read(3);
    launchInput.massGram = read(5);
    launchInput.kappa = read(9);
    launchInput.gravity = read(10);
    const LaunchResult launch = ComputeLaunch(launchInput);
    using start_detail::Show;
    Show(write, ResultLabel::Label11, launch.tubeVolume);
    Show(write, ResultLabel::Label8, launch.energy);
    Show(write, ResultLabel::Label9, launch.launchSpeed);

    FlightInput flightInput{};
    flightInput.airDensity = read(6);
    flightInput.dragCoefficient = read(7);
    flightInput.rocketDiameterCm = read(8);
    return Flight(launch, flightInput);
}

// After the climb: Label14, Label20.
template <class Writer> void ShowClimb(const Flight& flight, Writer& write) {
    using start_detail::Show;
    Show(write, ResultLabel::Label14, flight.ClimbHeight());
    Show(write, ResultLabel::Label20, flight.ClimbTime());
}

// After the descent: Label22, Label24.
template <class Writer> void ShowLanding(const Flight& flight, Writer& write) {
    using start_detail::Show;
    Show(write, ResultLabel::Label22, flight.FlightTime());
    Show(write, ResultLabel::Label24, flight.ImpactSpeed());
}

// Reads Edit4, Edit1, Edit2, Edit3, Edit5, Edit9, Edit10, computes the launch and writes Label11,
// Label8, Label9; reads Edit6, Edit7, Edit8, climbs and writes Label14, Label20; descends and
// writes Label22, Label24. Each write is write(label, value, text): the stored double behind the
// label and the text the label shows. Nothing is caught: a failure leaves the writes before it
// done and the rest undone. The observer sees every step of the flight (sim/flight.h).
template <class Writer, class Observer = NoFlightObserver>
void RunStart(const FieldTexts& fields, Writer&& write, Observer&& observer = {}) {
    Flight flight = StartFlight(fields, write);
    flight.Ascend(observer);
    ShowClimb(flight, write);
    flight.Descend(observer);
    ShowLanding(flight, write);
}
