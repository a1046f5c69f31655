// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Checked arithmetic at x87 extended precision: every operation rounds to the 64-bit significand
// and raises its floating-point fault at once, so a run ends at the first faulting operation.
// Values that the model keeps are doubles, made only through Store.
#pragma once

#include "runtime/exceptions.h"

#include <cfloat>
#include <cmath>

static_assert(LDBL_MANT_DIG == 64, "the model computes in the x87 80-bit extended format");

// An extended-precision quantity. Construct from any number; each operator below is one
// rounded operation. Operands are always finite: a result that would not be is a fault.
class Ext {
  public:
    constexpr Ext() = default;
    constexpr Ext(long double value) : value_(value) {} // NOLINT: implicit by design
    constexpr long double Value() const { return value_; }

  private:
    long double value_ = 0.0L;
};

namespace ext_detail {
inline long double CheckOverflow(long double r) {
    if (!(std::fabs(r) <= LDBL_MAX)) [[unlikely]]
        RaiseOverflow();
    return r;
}
} // namespace ext_detail

inline Ext operator+(Ext a, Ext b) {
    return ext_detail::CheckOverflow(a.Value() + b.Value());
}
inline Ext operator-(Ext a, Ext b) {
    return ext_detail::CheckOverflow(a.Value() - b.Value());
}
inline Ext operator*(Ext a, Ext b) {
    return ext_detail::CheckOverflow(a.Value() * b.Value());
}
inline Ext operator-(Ext a) {
    return -a.Value();
}

// x / 0 is a division by zero for x other than 0; 0 / 0 is an invalid operation.
inline Ext operator/(Ext a, Ext b) {
    if (b.Value() == 0.0L) [[unlikely]] {
        if (a.Value() == 0.0L)
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    return ext_detail::CheckOverflow(a.Value() / b.Value());
}

inline bool operator==(Ext a, Ext b) {
    return a.Value() == b.Value();
}
inline auto operator<=>(Ext a, Ext b) {
    return a.Value() <=> b.Value();
}

// -0 is not below zero, so its root is -0.
inline Ext Sqrt(Ext x) {
    if (x.Value() < 0.0L) [[unlikely]]
        RaiseInvalidOp();
    return std::sqrt(x.Value());
}

inline Ext Abs(Ext x) {
    return std::fabs(x.Value());
}

// Rounds to a double, as the model does wherever it keeps a value. Beyond the double range is an
// overflow; below it the value becomes subnormal or zero without a fault.
inline double Store(Ext x) {
    const double d = static_cast<double>(x.Value());
    if (!(std::fabs(d) <= DBL_MAX)) [[unlikely]]
        RaiseOverflow();
    return d;
}

// pi rounded to the 64-bit significand, not to a double.
inline constexpr long double Pi = 3.141592653589793238462643383279502884L;
