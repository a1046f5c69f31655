// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fast path of reading: a significand of at most 19 digits is an exact 64-bit integer, and
// with an exact power of ten up to 10^27 the one multiplication or division is the only rounding.
#pragma once

#include "numtext/powers.h"
#include "numtext/scan.h"

#include <optional>

namespace numtext {

// The correctly rounded magnitude of the number, or nothing where it needs the long path.
inline std::optional<long double> ExactMagnitude(const ScannedNumber& number) {
    if (!number.joined)
        return std::nullopt;
    if (number.significand == 0)
        return 0.0L;
    const std::int64_t power = number.exponent - number.FractionDigits() + number.trailingZeros;
    const auto significand = static_cast<long double>(number.significand);
    if (power >= 0 && power <= kMaxExactPower)
        return significand * kExactPowers[static_cast<std::size_t>(power)];
    if (power < 0 && power >= -kMaxExactPower)
        return significand / kExactPowers[static_cast<std::size_t>(-power)];
    return std::nullopt;
}

} // namespace numtext
