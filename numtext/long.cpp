// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/long.h"

#include "runtime/fpenv.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace numtext {
namespace {

// Every halfway point between neighbouring extended values (subnormals included) has fewer
// significant decimal digits than this (the smallest are odd multiples of 2^-16446: about
// 11520 digits). Digits beyond it can only act as a sticky "something follows".
constexpr std::size_t kMaxSignificantDigits = 12000;

// Magnitudes of 10^4933 and more exceed the extended range (largest finite about 1.19e4932);
// those below 10^-4952 round to zero (smallest subnormal about 3.6e-4951).
constexpr std::int64_t kMaxDecimalExponent = 4933;
constexpr std::int64_t kMinDecimalExponent = -4952;

// strtold with no floating-point fault able to trap and errno left alone.
long double StrtoldQuietly(const char* digits) {
    const int savedErrno = errno;
    long double result = 0;
    {
        const ScopedFaultMask masked;
        result = std::strtold(digits, nullptr);
    }
    errno = savedErrno;
    return result;
}

} // namespace

// The string strtold gets has no decimal point, so the locale's point plays no part, and it is at
// most kMaxSignificantDigits + 1 digits long.
std::optional<long double> LongMagnitude(std::u16string_view text, const ScannedNumber& number) {
    // Kept digits, a sticky digit, 'e', a sign and 19 exponent digits: on the stack for texts
    // of ordinary length.
    const std::size_t capacity = std::min<std::size_t>((number.intEnd - number.intBegin) +
                                                           (number.fracEnd - number.fracBegin),
                                                       kMaxSignificantDigits) +
                                 24;
    char local[160];
    std::string heap;
    char* digits = local;
    if (capacity > sizeof local) {
        heap.resize(capacity);
        digits = heap.data();
    }
    std::size_t size = 0;
    std::int64_t power = number.exponent - number.FractionDigits();
    // Significant digits: from the first non-zero digit; the kept ones go into `digits`,
    // `dropped` counts those past kMaxSignificantDigits, `sticky` records a non-zero among them.
    std::int64_t dropped = 0;
    bool sticky = false;
    std::size_t lastNonZero = 0; // length of `digits` up to its last non-zero digit
    auto take = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const char c = static_cast<char>(text[i]);
            if (size == 0 && c == '0')
                continue;
            if (size < kMaxSignificantDigits) {
                digits[size++] = c;
                if (c != '0')
                    lastNonZero = size;
            } else {
                ++dropped;
                sticky |= c != '0';
            }
        }
    };
    take(number.intBegin, number.intEnd);
    take(number.fracBegin, number.fracEnd);
    power += dropped;
    if (sticky) {
        digits[size++] = '1';
        --power;
    } else {
        power += static_cast<std::int64_t>(size - lastNonZero);
        size = lastNonZero;
    }
    // The value is 0.DIGITS x 10^decimalExponent.
    const std::int64_t decimalExponent = static_cast<std::int64_t>(size) + power;
    if (decimalExponent > kMaxDecimalExponent)
        return std::nullopt;
    if (decimalExponent < kMinDecimalExponent)
        return 0.0L;
    digits[size++] = 'e';
    const auto result = std::to_chars(digits + size, digits + capacity - 1, power);
    *result.ptr = '\0'; // a 64-bit exponent always fits the 22 places left
    const long double magnitude = StrtoldQuietly(digits);
    if (!(magnitude <= LDBL_MAX))
        return std::nullopt;
    return magnitude;
}

} // namespace numtext
