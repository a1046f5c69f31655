// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/ticks.h"

#include "runtime/utf.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace chart {

namespace {

constexpr double kLargest = std::numeric_limits<double>::max();

// The power of ten of |value| > 0, robust against log10 landing a hair below an exact power.
int DecimalExponent(double value) {
    int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
    if (std::abs(value) >= std::pow(10.0, exponent + 1))
        ++exponent;
    else if (std::abs(value) < std::pow(10.0, exponent))
        --exponent;
    return exponent;
}

// value / 10^exponent, also where 10^exponent is below a double's range (subnormal values).
double Mantissa(double value, int exponent) {
    if (exponent >= -300)
        return value / std::pow(10.0, exponent);
    return value * 1e300 / std::pow(10.0, exponent + 300);
}

// The whole multiple of step at or below value (above it: Above); where that lies beyond a
// double's range, the next one inwards.
double Below(double value, double step) {
    const double k = std::floor(value / step);
    return std::isfinite(k * step) ? k * step : (k + 1) * step;
}
double Above(double value, double step) {
    const double k = std::ceil(value / step);
    return std::isfinite(k * step) ? k * step : (k - 1) * step;
}

} // namespace

Ticks MakeTicks(double low, double high, int wanted, TickFit fit) {
    if (!std::isfinite(low) || !std::isfinite(high))
        return Ticks{};
    if (low > high)
        std::swap(low, high);
    if (!(high > low)) {
        const double around = std::max(std::abs(low), 1.0) * 0.5;
        low = std::max(low - around, -kLargest);
        high = std::min(high + around, kLargest);
    }
    wanted = std::max(wanted, 2);
    // The data's span may lie beyond a double's range (-1e308 to 1e308): its parts then come from
    // the halves, exact as the whole would be, and at most the largest double.
    const double span = high - low, halfSpan = high / 2 - low / 2;
    const auto part = [&](double share) {
        return std::isfinite(span) ? span * share : std::min(halfSpan * (2 * share), kLargest);
    };
    const double rough = std::max(
        std::isfinite(span) ? span / (wanted - 1) : std::min(halfSpan / (wanted - 1) * 2, kLargest),
        std::numeric_limits<double>::denorm_min());
    // 10^-323 is the smallest power of ten a double holds.
    const double magnitude = std::pow(10.0, std::max(std::floor(std::log10(rough)), -323.0));
    double step = magnitude * 10;
    for (const double factor : {1.0, 2.0, 5.0})
        if (factor * magnitude >= rough) {
            step = factor * magnitude;
            break;
        }
    // Beyond 1e308 no rounder step is a double: more ticks than wanted.
    if (!std::isfinite(step))
        step = magnitude;
    if (fit.whole)
        step = std::max(step, 1.0);
    Ticks ticks;
    ticks.step = step;
    const double hair = part(0.02);
    double first = 0, last = 0;
    if (fit.room > 0) {
        const double room = part(fit.room);
        if (std::abs(low) <= hair) {
            first = 0;
            ticks.low = std::min(low, 0.0);
        } else {
            const double end = std::max(low - room, -kLargest);
            first = Below(end, step);
            ticks.low = std::min(first, end);
        }
        if (std::abs(high) <= hair) {
            last = 0;
            ticks.high = std::max(high, 0.0);
        } else {
            const double end = std::min(high + room, kLargest);
            last = Above(end, step);
            ticks.high = std::max(last, end);
        }
    } else {
        first = Below(low, step);
        last = Above(high, step);
        ticks.low = std::min(first, low);
        ticks.high = std::max(last, high);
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
    ticks.count = static_cast<int>(std::lround(last / step - first / step)) + 1;
    ticks.decimals = std::max(0, -static_cast<int>(std::floor(std::log10(step) + 1e-9)));
    return ticks;
}

std::string FixedText(double value, int decimals, char16_t separator) {
    // to_chars, not printf: the process locale must not put its own separator in.
    // Room for the 309 digits of the largest double, a sign, the point and the places.
    std::string label(std::size_t(320 + std::max(decimals, 0)), '\0');
    label.resize(std::size_t(std::to_chars(label.data(), label.data() + label.size(), value,
                                           std::chars_format::fixed, decimals)
                                 .ptr -
                             label.data()));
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
    return FixedText(Mantissa(value, exponent), places, separator) + "e" + std::to_string(exponent);
}

} // namespace chart
