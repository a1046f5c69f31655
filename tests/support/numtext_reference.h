// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reference figures for checking number texts, taken from printf rather than from the code under
// test; shared by the unit tests and the fuzz targets.
#pragma once

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace numtext_reference {

// X of the magnitude rounded to 18 digits: magnitude = 0.d1d2... x 10^X.
inline int DecimalExponentOf(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(x));
    return std::atoi(std::strchr(buf, 'e') + 1) + 1;
}

// How far a text that retains `retained` digits of x may lie from x: half a unit of the last
// retained digit, half a unit of the 18th digit (the first rounding), and the reading back.
inline long double Tolerance(double x, int retained) {
    const int exponent = DecimalExponentOf(x);
    const long double unit = std::pow(10.0L, exponent - retained);
    const long double unit18 = std::pow(10.0L, exponent - 18);
    return (unit + unit18) * 0.5L * (1 + 1e-15L) +
           std::fabs(static_cast<long double>(x)) * 0x1p-62L;
}

} // namespace numtext_reference
