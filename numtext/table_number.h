// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Numbers in the tables the tools exchange (trajectories, study tables): the shortest text that
// reads back to the same double (std::to_chars), its point written as the decimal separator, and
// the reading of such a text. Not the calculator's own number texts (numtext.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Appends the text of value; separator is the decimal separator in UTF-8.
void AppendTableNumber(std::string& out, double value, std::string_view separator);
std::string FormatTableNumber(double value, char16_t separator);

// A finite number written with `separator` (digits, at most one separator, an optional '-' and
// exponent); nothing for any other text, such as one with a point where the separator is a comma.
std::optional<double> ParseTableNumber(std::string_view text, char16_t separator);
