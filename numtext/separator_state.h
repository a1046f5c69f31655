// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The process-wide decimal separator behind DecimalSeparator(), for the conversions to read
// without a call: on a short text the call costs as much as the scan.
#pragma once

namespace numtext {

extern char16_t gDecimalSeparator;

} // namespace numtext
