// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The grammar of number texts: one pass over a text that checks it and takes its parts, joining
// the significant digits into an integer on the way while they fit one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace numtext {

struct ScannedNumber {
    bool negative = false;
    // The digits before and after the separator, as index ranges into the text.
    std::size_t intBegin = 0, intEnd = 0;
    std::size_t fracBegin = 0, fracEnd = 0;
    int exponent = 0; // as written; at most 4999 in magnitude: reading stops once it reaches 500

    // All digits from the first non-zero one to the last non-zero one, as one integer, while they
    // are at most 19; trailingZeros counts the zeros after them. joined is false once they are
    // more, and significand and trailingZeros then mean nothing.
    bool joined = true;
    std::uint64_t significand = 0;
    std::int64_t trailingZeros = 0;

    std::int64_t FractionDigits() const { return static_cast<std::int64_t>(fracEnd - fracBegin); }
};

// Nothing where the text is no number.
std::optional<ScannedNumber> ScanNumber(std::u16string_view text, char16_t separator);

} // namespace numtext
