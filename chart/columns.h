// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Axis titles of the table columns: the captions of the calculator's fields and results, and the
// quantities of a trajectory, each with its unit, in the tools' language (chart/language.h).
#pragma once

#include <string>
#include <string_view>

namespace chart {

// The title for a column name (UTF-8); a column the calculator does not name keeps its name.
std::string ColumnTitle(std::string_view name);

// Input columns (Edit1 .. Edit10) are what a study varies; a curve is drawn per value of those.
bool IsInputColumn(std::string_view name);

} // namespace chart
