// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ticks.h"

#include "runtime/utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace chart {

Ticks MakeTicks(double low, double high, int wanted) {
    if (low > high)
        std::swap(low, high);
    if (!(high > low)) {
        const double around = std::max(std::abs(low), 1.0) * 0.5;
        low -= around;
        high += around;
    }
    wanted = std::max(wanted, 2);
    const double rough = (high - low) / (wanted - 1);
    const double magnitude = std::pow(10.0, std::floor(std::log10(rough)));
    double step = magnitude * 10;
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= rough) {
            step = factor * magnitude;
            break;
        }
    Ticks ticks;
    ticks.step = step;
    const double hair = (high - low) * 0.02;
    double first = std::floor(low / step) * step;
    double last = std::ceil(high / step) * step;
    ticks.low = first;
    ticks.high = last;
    if (first < low && first + step - low <= hair) {
        first += step;
        ticks.low = low;
    }
    if (last > high && high - (last - step) <= hair) {
        last -= step;
        ticks.high = high;
    }
    ticks.first = first;
    ticks.count = static_cast<int>(std::lround((last - first) / step)) + 1;
    ticks.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return ticks;
}

std::string TickLabel(const Ticks& ticks, int i, char16_t separator) {
    double value = ticks.at(i);
    // A tick at zero computed as a sum of steps can come out as a tiny nonzero or negative zero.
    if (std::abs(value) < ticks.step * 1e-9)
        value = 0;
    // to_chars, not printf: the process locale must not put its own separator in.
    char text[400];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, ticks.decimals)
            .ptr;
    std::string label(text, end);
    const std::size_t point = label.find('.');
    if (point != std::string::npos)
        label.replace(point, 1, ToUtf8(std::u16string_view(&separator, 1)));
    return label;
}

} // namespace chart
