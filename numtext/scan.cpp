// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/scan.h"

#include "numtext/grammar.h"
#include "numtext/powers.h"

namespace numtext {
namespace {

// Reads the digits from text[i] on into the significand; returns the index after them.
std::size_t ScanDigits(std::u16string_view text, std::size_t i, ScannedNumber& out,
                       std::int64_t& joinedDigits) {
    const std::size_t n = text.size();
    for (; i < n && IsDigit(text[i]); ++i) {
        // Past 19 joined digits the rest of the run is only skipped, so the index still ends after
        // the last digit.
        if (!out.joined) {
            while (i < n && IsDigit(text[i]))
                ++i;
            break;
        }
        const unsigned digit = static_cast<unsigned>(text[i] - u'0');
        // Zeros wait in trailingZeros and are multiplied in when a later non-zero digit comes;
        // before any non-zero digit they count for nothing, so "007" joins as 7.
        if (digit == 0) {
            if (joinedDigits > 0)
                ++out.trailingZeros;
            continue;
        }
        // Example: significand 12 with two trailing zeros, then 5: joinedDigits grows by 3 and
        // significand becomes 12 x 1000 + 5 = 12005.
        joinedDigits += out.trailingZeros + 1;
        // At most 19 joined digits keep the product below 10^19, under 2^64, and the power index
        // within 1..19.
        if (joinedDigits > static_cast<std::int64_t>(kMaxJoinedDigits)) {
            out.joined = false;
            continue;
        }
        out.significand = out.significand * kSmallPowers[out.trailingZeros + 1] + digit;
        out.trailingZeros = 0;
    }
    return i;
}

} // namespace

std::optional<ScannedNumber> ScanNumber(std::u16string_view text, char16_t separator) {
    ScannedNumber out;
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
    i = ScanDigits(text, i, out, joinedDigits);
    out.intEnd = i;
    bool tookSeparator = false;
    if (i < n && text[i] == separator) {
        tookSeparator = true;
        ++i;
    }
    out.fracBegin = i;
    if (tookSeparator)
        i = ScanDigits(text, i, out, joinedDigits);
    out.fracEnd = i;
    // A number needs integer digits or a separator; an empty text or a lone sign fails here.
    if (out.intBegin == out.intEnd && !tookSeparator)
        return std::nullopt;
    if (i < n && IsExponentLetter(text[i])) {
        ++i;
        bool negativeExponent = false;
        if (i < n && IsSign(text[i])) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        int magnitude = 0;
        // Reading stops once the value reaches 500: "E600" is read whole, while "E6000" leaves its
        // last '0', which then fails the end check.
        while (i < n && IsDigit(text[i]) && magnitude < 500) {
            magnitude = magnitude * 10 + (text[i] - u'0');
            ++i;
        }
        out.exponent = negativeExponent ? -magnitude : magnitude;
    }
    while (i < n && text[i] == kBlank)
        ++i;
    if (i != n)
        return std::nullopt;
    return out;
}

} // namespace numtext
