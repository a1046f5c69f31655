// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/power.h"

#include <cstdint>

namespace {

// From the lowest bit up: the running square (squared at each bit after the first) is multiplied
// into the result for each set bit.
Ext PowerBySquaring(Ext base, std::uint32_t magnitude) {
    Ext result = 1.0L;
    Ext square = base;
    for (;;) {
        if (magnitude & 1U)
            result = result * square;
        magnitude >>= 1U;
        if (magnitude == 0)
            return result;
        square = square * square;
    }
}

} // namespace

Ext Ln(Ext x) {
    if (x.Value() < 0.0L)
        RaiseInvalidOp();
    if (x.Value() == 0.0L)
        RaiseZeroDivide();
    return std::log(x.Value());
}

Ext Exp(Ext x) {
    return ext_detail::CheckOverflow(std::exp(x.Value()));
}

Ext Power(Ext base, Ext exponent) {
    const long double y = exponent.Value();
    if (y == 0.0L)
        return 1.0L;
    if (base.Value() == 0.0L && y > 0.0L)
        return 0.0L;
    // Truncation toward zero decides whether the exponent is whole.
    if (std::trunc(y) == y && std::fabs(y) <= 2147483647.0L) {
        const Ext product = PowerBySquaring(base, static_cast<std::uint32_t>(std::fabs(y)));
        return y < 0.0L ? Ext(1.0L) / product : product;
    }
    return Exp(exponent * Ln(base));
}
