// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's charts, built with the chart library of vektrano-plot: the flights of the
// chosen rows (stepped, and the closed form beside them), and a series' result over its field.
#pragma once

#include "chart/charts.h"
#include "chart/keys.h"
#include "studywin/launchtable.h"
#include "studywin/run.h"

#include <QChart>
#include <QColor>

#include <memory>
#include <optional>
#include <vector>

enum class FlightQuantity { Height, Speed, Path };

// A row's colour wherever it is drawn: by its number, whatever else is selected with it.
QColor RowColour(int row);
// The colour map, its bar's item type and past how many curves it colours them: vektrano-plot's.
using chart::kColourBarType;
using chart::kColourMapAbove;
using chart::MapColour;

struct FlightCurve {
    const RowCurves* curves = nullptr;
    int row = 0; // in the table, from 0
    // An older flight of a row being recomputed: drawn faded until the new one is there.
    bool computing = false;
    double colourValue = 0; // the varied field's value, for the colour map
    QString name;           // in the legend; empty: its row ("Zeile 3")
};

// What the flight chart shows and what it says it left out.
struct FlightPlan {
    std::vector<FlightCurve> curves;
    FlightQuantity quantity = FlightQuantity::Height;
    bool closedForm = false;
    // Set when the curves are coloured by a value: the colour bar's title.
    std::optional<QString> colourTitle;
    int failedRows = 0;    // selected, but failed
    int computingRows = 0; // selected, no flight yet
    int beyondLimit = 0;   // selected past the most curves drawn at once
    int limit = 0;
    // The median and P5–P95 of a spread study's flights behind the curves, where one is shown.
    const chart::Bands* band = nullptr;
    int bandRow = -1; // the table row (from 0) the band's samples were drawn around
    // A measured flight drawn as dots over the heights, the axes widened to it; not over speeds.
    std::vector<chart::Point> measured;
};

// One curve per row in the order given, with vektrano-plot's panel and key (chart/charts.h): past
// chart::kBundleAbove curves painted as one item. With closedForm, each row's exact curve follows
// its stepped one, dashed in the same colour, with a key entry of its own. A path is height over
// the horizontal distance; a vertical flight's stands at distance 0.
std::unique_ptr<QChart> MakeFlightChart(const FlightPlan& plan, const chart::ChartStyle& style);

// What a series dialog made: the rows it added, the field varied along x, the field varied
// across curves (if two were), the result drawn, and the texts of the row it started from.
struct SeriesPlan {
    std::vector<quint64> rowIds;
    std::size_t xField = 0;
    std::optional<std::size_t> curveField;
    ResultLabel label = ResultLabel::Label14;
    RowTexts base;
};

// The chosen result over the varied field, one curve per value of the second field; the marked
// rows of the series (best or target value) as points, else the largest result. A row whose other
// fields are not the series' base (a best value found from another row) joins no curve: it is a
// point of its own, named by its row and what differs.
std::unique_ptr<QChart> MakeSeriesChart(const LaunchTableModel& model, const SeriesPlan& plan,
                                        const chart::ChartStyle& style);

// What a chart shows, in words for a screen reader: its title, its axes with their ranges, its
// curves' names.
QString DescribeChart(const QChart& chart);

// The sizes of the chart's title, legend and axes' texts times factor (a picture's larger text).
void ScaleChartText(QChart& chart, double factor);

// A picture is seen smaller than the window shows it, often shrunk into a page: its chart is made
// with this text scale.
inline constexpr double kPictureTextScale = 1.35;
// The picture's chart says what it shows (title, then the chart's own title in brackets), in text
// sized for the picture.
void TitlePicture(QChart& chart, const QString& title);

// A chart saying there is nothing to draw yet.
std::unique_ptr<QChart> MakeEmptyChart(const QString& message);
