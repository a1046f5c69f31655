// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Round axis ticks (1, 2 or 5 times a power of ten apart) and their labels with the table's
// decimal separator, whatever character it is.
#pragma once

#include <cmath>
#include <string>
#include <vector>

namespace chart {

struct Ticks {
    double low = 0, high = 1; // the axis
    double first = 0;         // the ticks: first, first + step, ... up to high
    double step = 1;
    int count = 2;
    int decimals = 0; // places after the separator that tell the ticks apart
    // Within a double's range even where step·i alone is not (ticks from -1e308 to 1e308).
    double at(int i) const {
        const double tick = first + step * i;
        return std::isfinite(tick) ? tick : (first / 2 + step / 2 * i) * 2;
    }
    // Where value lies along the axis: 0 at low, 1 at high; also for an axis over more than a
    // double's range (-1e308 to 1e308), from the halves, which are exact there.
    double share(double value) const {
        const double span = high - low;
        if (std::isfinite(span))
            return (value - low) / span;
        return (value / 2 - low / 2) / (high / 2 - low / 2);
    }
    bool operator==(const Ticks&) const = default;
};

// How an axis is fitted to its data beyond the round step.
struct TickFit {
    // The room, as a share of the data's span, that the axis leaves beyond the data at each end,
    // so no curve runs along the frame. None at an end where the data stop at zero, or a hair
    // beyond it (the ground under a landing, the base of bars): the frame is the zero line there.
    double room = 0;
    // Steps of at least 1, for counts.
    bool whole = false;
};

// About `wanted` ticks over an axis that holds [low, high]. The axis ends at a tick at or beyond
// the data (and fit.room past it), unless the data overshoot that tick by a hair (a landing a
// little below the ground): then at the data's end, so no empty tick interval is added for it.
// With fit.room, only an overshoot of zero counts as a hair. A zero-width range gets a unit
// around it.
Ticks MakeTicks(double low, double high, int wanted, TickFit fit = {});

// A tick's label: fixed with ticks.decimals places, no grouping, "-0" as "0". Where the largest
// tick is 1e6 or more, or below 1e-4, every label is a mantissa with the one exponent of the
// largest ("0,5e6", "1,0e6"), so huge and tiny values stay short.
std::string TickLabel(const Ticks& ticks, int i, char16_t separator);

// value with `decimals` places and the separator, "-0" as "0".
std::string FixedText(double value, int decimals, char16_t separator);

} // namespace chart
