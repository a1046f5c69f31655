// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/exact.h"

#include "numtext/powers.h"

namespace numtext {

std::optional<long double> ExactMagnitude(const ScannedNumber& number) {
    // Without a joined significand there is nothing exact to scale, so the caller must take the
    // long path.
    if (!number.joined)
        return std::nullopt;
    // Zero is exact whatever the power, even one outside the table.
    if (number.significand == 0)
        return 0.0L;
    // For example, exponent 2 with 3 fraction digits and 1 trailing zero gives power 0.
    const std::int64_t power = number.exponent - number.FractionDigits() + number.trailingZeros;
    const auto significand = static_cast<long double>(number.significand);
    if (power >= 0 && power <= kMaxExactPower)
        return significand * kExactPowers[static_cast<std::size_t>(power)];
    if (power < 0 && power >= -kMaxExactPower)
        return significand / kExactPowers[static_cast<std::size_t>(-power)];
    // Powers beyond ±kMaxExactPower have no exact table entry.
    return std::nullopt;
}

} // namespace numtext
