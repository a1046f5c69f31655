// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Round axis ticks (1, 2 or 5 times a power of ten apart) and their labels with the table's
// decimal separator, whatever character it is.
#pragma once

#include <string>
#include <vector>

namespace chart {

struct Ticks {
    double low = 0, high = 1; // the axis
    double first = 0;         // the ticks: first, first + step, ... up to high
    double step = 1;
    int count = 2;
    int decimals = 0; // places after the separator that tell the ticks apart
    double at(int i) const { return first + step * i; }
};

// About `wanted` ticks over an axis that holds [low, high]. The axis ends at a tick, unless the
// data overshoot it by a hair (a landing a little below the ground): then at the data's end, so
// no empty tick interval is added for it. A zero-width range gets a unit around it.
Ticks MakeTicks(double low, double high, int wanted);

// A tick's label: fixed with ticks.decimals places, no grouping, "-0" as "0".
std::string TickLabel(const Ticks& ticks, int i, char16_t separator);

} // namespace chart
