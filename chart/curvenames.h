// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What tells a trajectory's curves apart: the inputs whose texts differ between its rows, by
// which the curves are named and, when there are many, coloured; the row number where the table
// carries no such input.
#pragma once

#include "chart/trajectory.h"

#include <QString>

#include <cstddef>
#include <vector>

namespace chart {

// "Zeile 5": a curve named by its row.
QString RowName(long long row);
// The same of a row number as a table writes it.
QString RowName(const QString& row);
// "Zeile": the colour bar's title when the curves are coloured by their row.
QString RowCaption();

// The positions in trajectories.inputFields of the inputs that take more than one value among
// the rows: texts that read as different numbers, or different texts where one is no number.
std::vector<std::size_t> VariedInputs(const Trajectories& trajectories);

// "Druck in Druckkammer in Bar = 4, Rakete Masse in Gramm = 50": the flight's varied inputs with
// their texts as the table holds them; RowName where none varies.
QString CurveName(const Trajectories& trajectories, const std::vector<std::size_t>& varied,
                  const FlightCurves& flight);

// What many curves are coloured by: the varied input that takes the most values, all of them
// numbers, titled by its caption and unit; else the row number, titled RowCaption.
struct CurveColours {
    QString title;
    std::vector<double> values; // one per flight
};
CurveColours ColourValues(const Trajectories& trajectories, const std::vector<std::size_t>& varied);

} // namespace chart
