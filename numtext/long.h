// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The long path of reading: numbers whose digits do not fit the exact fast path, through
// strtold, which rounds correctly.
#pragma once

#include "numtext/scan.h"

#include <optional>
#include <string_view>

namespace numtext {

// The correctly rounded magnitude of the number scanned from text, which has a non-zero digit;
// nothing where it exceeds the extended range.
std::optional<long double> LongMagnitude(std::u16string_view text, const ScannedNumber& number);

} // namespace numtext
