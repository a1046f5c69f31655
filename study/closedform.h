// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The exact solution of the motion the flight steps through in 1 ms steps: vertical throw under
// gravity and quadratic drag, up from the launch speed, then the fall from the climb height. For
// checking how far the stepped model is from the physics it stands for.
#pragma once

#include "sim/start.h"
#include "study/record.h"
#include "table/tables.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The quantities of one run, as its Start action holds them.
struct ClosedFormInput {
    double launchSpeed;      // vs, m/s (Label9's stored value)
    double mass;             // m, kg, as the launch model stores it
    double gravity;          // g, m/s²
    double airDensity;       // ρ, kg/m³
    double dragCoefficient;  // Cw
    double rocketDiameterCm; // D in cm
};

// All in long double. climbHeight includes the start height of 2 m; climbTime and flightTime count
// from the launch, flightTime the climb time plus the fall from the climb height to the ground.
struct ClosedFormResult {
    long double climbHeight, climbTime, flightTime, impactSpeed;
};

// Nothing where no closed form applies: gravity not above zero, k = ½·ρ·Cw·A below zero, or a
// mass not above zero (the roots and logarithms would have no meaning).
std::optional<ClosedFormResult> ClosedForm(const ClosedFormInput& input);

// The input of a run on fields: vs from the record (Label9), m = Store(Ext(mass) / 1000) as
// the launch model computes it from ReadField(Edit5), g, ρ, Cw, D by ReadField of the same texts.
// Nothing when the run did not reach the flight: the launch failed or a flight field cannot be
// read.
std::optional<ClosedFormInput> ClosedFormInputOf(const FieldTexts& fields, const RunRecord& run);

// A point of the exact flight on the model's clock: t from ClimbTime(1), the clock's reading at
// launch.
struct ClosedFormPoint {
    double time, height, speed;
};

// The exact flight sampled: `samples` intervals up from the launch to the top, then as many down
// to the ground. Empty where ClosedForm gives nothing.
std::vector<ClosedFormPoint> ClosedFormCurve(const ClosedFormInput& input, int samples = 400);

// One text per column of the closed-form group (table::ColumnsOf(ResultGroup::ClosedForm)).
using ClosedFormColumnTexts =
    std::array<std::u16string, table::ColumnsOf(table::ResultGroup::ClosedForm).size()>;

// The closed-form columns, each laid out as its entry in table::kResultColumns says (as Label14,
// Label20, Label22, Label24 are). The times on the model's clock, as the labels: ClimbTime(1)
// added at extended precision. Empty texts for nothing.
ClosedFormColumnTexts ClosedFormTexts(const std::optional<ClosedFormResult>& result);

// The columns for a run: ClosedFormTexts(ClosedForm(ClosedFormInputOf(fields, run))).
ClosedFormColumnTexts ClosedFormColumns(const FieldTexts& fields, const RunRecord& run);
