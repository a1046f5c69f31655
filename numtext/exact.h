// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fast path of reading: a significand of at most 19 digits is an exact 64-bit integer, and
// with an exact power of ten up to 10^27 the one multiplication or division is the only rounding.
#pragma once

#include "numtext/scan.h"

#include <optional>

namespace numtext {

// The correctly rounded magnitude of the number, or nothing where it needs the long path.
std::optional<long double> ExactMagnitude(const ScannedNumber& number);

} // namespace numtext
