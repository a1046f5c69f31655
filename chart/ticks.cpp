// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ticks.h"

#include "runtime/utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace chart {

namespace {

// The power of ten of |value| > 0, robust against log10 landing a hair below an exact power.
int DecimalExponent(double value) {
    int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
    if (std::abs(value) >= std::pow(10.0, exponent + 1))
        ++exponent;
    else if (std::abs(value) < std::pow(10.0, exponent))
        --exponent;
    return exponent;
}

} // namespace

Ticks MakeTicks(double low, double high, int wanted, TickFit fit) {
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
    if (fit.whole)
        step = std::max(step, 1.0);
    Ticks ticks;
    ticks.step = step;
    const double hair = (high - low) * 0.02;
    double first = 0, last = 0;
    if (fit.room > 0) {
        const double room = (high - low) * fit.room;
        if (std::abs(low) <= hair) {
            first = 0;
            ticks.low = std::min(low, 0.0);
        } else {
            first = std::floor((low - room) / step) * step;
            ticks.low = first;
        }
        if (std::abs(high) <= hair) {
            last = 0;
            ticks.high = std::max(high, 0.0);
        } else {
            last = std::ceil((high + room) / step) * step;
            ticks.high = last;
        }
    } else {
        first = std::floor(low / step) * step;
        last = std::ceil(high / step) * step;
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
    }
    ticks.first = first;
    ticks.count = static_cast<int>(std::lround((last - first) / step)) + 1;
    ticks.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return ticks;
}

std::string FixedText(double value, int decimals, char16_t separator) {
    // to_chars, not printf: the process locale must not put its own separator in.
    char text[400];
    const auto end =
        std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, decimals).ptr;
    std::string label(text, end);
    if (label.find_first_not_of("-0.") == std::string::npos && label.front() == '-')
        label.erase(0, 1);
    const std::size_t point = label.find('.');
    if (point != std::string::npos)
        label.replace(point, 1, ToUtf8(std::u16string_view(&separator, 1)));
    return label;
}

std::string TickLabel(const Ticks& ticks, int i, char16_t separator) {
    double value = ticks.at(i);
    // A tick at zero computed as a sum of steps can come out as a tiny nonzero or negative zero.
    if (std::abs(value) < ticks.step * 1e-9)
        value = 0;
    const double largest = std::max(std::abs(ticks.first), std::abs(ticks.at(ticks.count - 1)));
    if (!(ticks.step > 0) || !(largest >= 1e6 || largest < 1e-4))
        return FixedText(value, ticks.decimals, separator);
    if (value == 0)
        return "0";
    const int exponent = DecimalExponent(largest);
    const int places = std::max(0, exponent - DecimalExponent(ticks.step));
    return FixedText(value / std::pow(10.0, exponent), places, separator) + "e" +
           std::to_string(exponent);
}

} // namespace chart
