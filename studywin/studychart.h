// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's charts, built with the chart library of vektrano-plot: the flights of the
// chosen rows (stepped, and the closed form beside them), and a series' result over its field.
#pragma once

#include "chart/charts.h"
#include "studywin/launchtable.h"
#include "studywin/run.h"

#include <QChart>

#include <memory>
#include <optional>
#include <vector>

enum class FlightQuantity { Height, Speed };

// One curve per row in the order given; with closedForm, each row's exact curve follows its
// stepped one, dashed in the same colour.
std::unique_ptr<QChart> MakeFlightChart(const std::vector<const RowCurves*>& rows,
                                        FlightQuantity quantity, bool closedForm,
                                        const chart::ChartStyle& style);

// What a series dialog made: the rows it added, the field varied along x, the field varied
// across curves (if two were), and the result drawn.
struct SeriesPlan {
    std::vector<quint64> rowIds;
    std::size_t xField = 0;
    std::optional<std::size_t> curveField;
    ResultLabel label = ResultLabel::Label14;
};

// The chosen result over the varied field, one curve per value of the second field; the marked
// rows of the series (best or target value) as points, else the largest result.
std::unique_ptr<QChart> MakeSeriesChart(const LaunchTableModel& model, const SeriesPlan& plan,
                                        const chart::ChartStyle& style);

// A chart saying there is nothing to draw yet.
std::unique_ptr<QChart> MakeEmptyChart(const QString& message);
