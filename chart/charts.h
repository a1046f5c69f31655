// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Qt Charts scenes of trajectories and of study tables, the same on screen (in a QChartView) and
// in a picture (render.h): German axis titles with units, ticks with the table's separator, one
// legend entry per curve.
#pragma once

#include "chart/trajectory.h"
#include "chart/xytable.h"

#include <QChart>

#include <memory>

namespace chart {

struct ChartStyle {
    char16_t separator = u'.';
    // Curves are cut to at most four points per column of this many across the plot: about the
    // width in pixels it is drawn at.
    int columns = 1200;
};

// Height over time, one curve per row ("Zeile 1" ...).
std::unique_ptr<QChart> MakeHeightChart(const Trajectories& trajectories, const ChartStyle& style);
// Speed over time, one curve per row.
std::unique_ptr<QChart> MakeSpeedChart(const Trajectories& trajectories, const ChartStyle& style);
// y over x, one curve per combination of the varied inputs.
std::unique_ptr<QChart> MakeXYChart(const XYTable& table, const ChartStyle& style);

} // namespace chart
