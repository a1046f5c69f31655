// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The one place where digits are made: the decimal form both layouts are laid out from.
#include "numtext/numtext.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

DecimalForm MakeDecimalForm(double value, int precision, int places) {
    constexpr int kMaxDigits = DecimalForm::kMaxDigits;
    DecimalForm d;
    if (std::isnan(value)) {
        d.kind = DecimalForm::Kind::NotANumber;
        return d;
    }
    if (std::isinf(value)) {
        d.kind = DecimalForm::Kind::Infinity;
        d.negative = std::signbit(value);
        return d;
    }
    if (value == 0.0)
        return d;
    precision = std::clamp(precision, 1, kMaxDigits);
    places = std::clamp(places, 0, kNoPlaceLimit);

    // Step one: the magnitude correctly rounded to 18 significant digits, "d.ddd...e+XX".
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                      std::chars_format::scientific, kMaxDigits - 1);
    char all[kMaxDigits];
    all[0] = buf[0];
    std::memcpy(all + 1, buf + 2, kMaxDigits - 1);
    int e = 0;
    std::from_chars(buf + 21, result.ptr, e); // after "d." + 17 digits + "e", a sign and digits
    if (buf[20] == '-')
        e = -e;
    int exponent = e + 1;

    // Step two: half away from zero on the 18-digit string, deciding by the one next digit.
    const int retainedLimit = exponent + places;
    if (retainedLimit < 0)
        return d;
    const int retained = std::min(retainedLimit, precision);
    int count = retained;
    if (retained < kMaxDigits && all[retained] >= '5') {
        int i = retained - 1;
        while (i >= 0 && all[i] == '9')
            --i;
        if (i < 0) {
            all[0] = '1';
            count = 1;
            ++exponent;
        } else {
            ++all[i];
            count = i + 1;
        }
    }
    while (count > 0 && all[count - 1] == '0')
        --count;
    if (count == 0)
        return d;
    d.negative = std::signbit(value);
    d.digitCount = count;
    d.exponent = exponent;
    std::memcpy(d.digitBuffer.data(), all, static_cast<std::size_t>(count));
    return d;
}
