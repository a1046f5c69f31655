// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The grammar of number texts: one pass over a text that checks it and takes its parts, joining
// the significant digits into an integer on the way while they fit one.
#pragma once

#include "numtext/grammar.h"
#include "numtext/powers.h"

#include <cstddef>
#include <cstdint>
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

namespace scan_detail {

// Reads the digits from text[i] on into the significand; returns the index after them.
inline std::size_t ScanDigits(std::u16string_view text, std::size_t i, ScannedNumber& out,
                              std::int64_t& joinedDigits) {
    const std::size_t n = text.size();
    if (out.joined) {
        std::uint64_t significand = out.significand;
        std::int64_t trailingZeros = out.trailingZeros;
        for (; i < n && IsDigit(text[i]); ++i) {
            const unsigned digit = static_cast<unsigned>(text[i] - u'0');
            if (digit == 0) {
                trailingZeros += joinedDigits > 0;
                continue;
            }
            joinedDigits += trailingZeros + 1;
            if (joinedDigits > static_cast<std::int64_t>(kMaxJoinedDigits)) {
                out.joined = false;
                break;
            }
            significand = significand * kSmallPowers[trailingZeros + 1] + digit;
            trailingZeros = 0;
        }
        out.significand = significand;
        out.trailingZeros = trailingZeros;
    }
    while (i < n && IsDigit(text[i]))
        ++i;
    return i;
}

} // namespace scan_detail

// False where the text is no number. Always inlined into reading, where it is most of the time a
// short text takes; GCC declines by itself, and a call costs some 10%. It fills the caller's
// number because an optional return is copied through the stack in narrow stores read back wide,
// which stalls the load (reading took twice as long).
[[gnu::always_inline]] inline bool ScanNumber(std::u16string_view text, char16_t separator,
                                              ScannedNumber& out) {
    std::int64_t joinedDigits = 0; // those in the significand and the zeros between them
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == kBlank)
        ++i;
    if (i < n && IsSign(text[i])) {
        out.negative = text[i] == u'-';
        ++i;
    }
    out.intBegin = i;
    i = scan_detail::ScanDigits(text, i, out, joinedDigits);
    out.intEnd = i;
    bool tookSeparator = false;
    if (i < n && text[i] == separator) {
        tookSeparator = true;
        ++i;
    }
    out.fracBegin = i;
    if (tookSeparator)
        i = scan_detail::ScanDigits(text, i, out, joinedDigits);
    out.fracEnd = i;
    if (out.intBegin == out.intEnd && !tookSeparator)
        return false;
    if (i < n && IsExponentLetter(text[i])) {
        ++i;
        bool negativeExponent = false;
        if (i < n && IsSign(text[i])) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        int magnitude = 0;
        while (i < n && IsDigit(text[i]) && magnitude < 500) {
            magnitude = magnitude * 10 + (text[i] - u'0');
            ++i;
        }
        out.exponent = negativeExponent ? -magnitude : magnitude;
    }
    while (i < n && text[i] == kBlank)
        ++i;
    return i == n;
}

} // namespace numtext
