// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Any two columns of a table as curves, for studies: one curve per distinct combination of the
// other input columns that vary (Edit1 .. Edit10 besides x and y; the row of a trajectory).
#pragma once

#include "chart/reduce.h"
#include "table/reader.h"

#include <string>
#include <vector>

namespace chart {

struct XYCurve {
    std::string name; // "Rakete Masse in Gramm = 50, ..."; empty for the only curve
    std::vector<Point> points;
    double colourValue = 0; // its value of colourColumn, or its number from 1 where there is none
};

struct XYTable {
    std::string xColumn, yColumn;
    std::vector<XYCurve> curves; // in the order their first rows came
    // What many curves are coloured by: of the columns that tell them apart, the one with the most
    // values, all of them numbers; empty where there is none.
    std::string colourColumn;
    double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    long long skippedNoNumber = 0; // rows whose x or y is no number
    long long skippedError = 0;    // rows with a text in the Error column
};

// Reads every line after the header (which `reader` has just read). A row that gives no point is
// counted, not fatal; a malformed line, an unknown or twice named column and a table that gives
// no point at all throw table::FormatError. Curves over an input column run in increasing x.
// columns > 0: each curve is reduced as it is read (chart/reduce.h, StreamingReducer), so memory
// stays bounded by the curves, not the rows; 0 keeps every point.
XYTable ReadXYTable(table::LineReader& reader, const std::string& xColumn,
                    const std::string& yColumn, char16_t separator, std::size_t columns = 0);

} // namespace chart
