// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Qt Charts scenes of trajectories and of study tables, the same on screen (in a QChartView) and
// in a picture (render.h): German axis titles with units, ticks with the table's separator, one
// legend entry per curve. Value axes end on a tick with a little room beyond the data; each axis
// takes as many ticks as its labels have room for, chosen again whenever the plot area changes.
#pragma once

#include "chart/band.h"
#include "chart/histogram.h"
#include "chart/keys.h"
#include "chart/ticks.h"
#include "chart/trajectory.h"
#include "chart/xytable.h"

#include <QAreaSeries>
#include <QChart>
#include <QLineSeries>
#include <QPen>

#include <memory>
#include <string>
#include <vector>

namespace chart {

struct ChartStyle {
    char16_t separator = u'.';
    // Curves are cut to at most four points per column of this many across the plot: about the
    // width in pixels it is drawn at.
    int columns = 1200;
    // The keys' text against their size on screen: larger in a picture saved at more pixels.
    double textScale = 1;
};

// Names the font of the chart's title, legend and axes (platform/fonts.h), keeping their sizes
// and weights: every chart made here has it, a chart made elsewhere calls it.
void NameFonts(QChart& chart);

// The measured points' colour, in the chart and in the key.
inline constexpr QRgb kMeasuredColour = 0x202020;

// Draws measured points over a chart's curves, on its axes (made wide enough for them
// beforehand), as dots named `name` in the legend.
void AddMeasuredPoints(QChart& chart, const std::vector<Point>& points, const QString& name);
// "Messung (155 Punkte)": the measured points' name, of a log of `count` points.
QString MeasuredName(std::size_t count);

// Height over time, one curve per row ("Zeile 1" ...), each a QLineSeries however many there are,
// in the palette's colours.
std::unique_ptr<QChart> MakeHeightChart(const Trajectories& trajectories, const ChartStyle& style);
// Speed over time, one curve per row, each a QLineSeries.
std::unique_ptr<QChart> MakeSpeedChart(const Trajectories& trajectories, const ChartStyle& style);
// Height over time above, speed over time below (a picture's two panels), and one key beside
// both: up to kColourMapAbove curves a colour each, named by the inputs that tell the rows apart
// (curvenames.h); more coloured by their value on the colour map, with its bar (keys.h).
// `measured`, if any, is drawn over the height chart and named in the key.
std::vector<std::unique_ptr<QChart>> MakeFlightCharts(const Trajectories& trajectories,
                                                      const ChartStyle& style,
                                                      const std::vector<Point>& measured = {},
                                                      const QString& measuredName = {});

// The pieces of the flight charts, for a chart whose curves are named and coloured elsewhere (the
// study window's): a panel, the colour map's scale and the key beside one panel or two.
enum class FlightPanel {
    Height, // over time
    Speed,  // over time
    Path,   // height over the horizontal distance
};
// The curve of a flight a panel shows: FlightCurves::height, speed or path.
const std::vector<Point>& PanelPoints(const FlightCurves& flight, FlightPanel panel);

struct PanelCurve {
    const std::vector<Point>* points = nullptr;
    QString name; // the series' name (none in a bundle)
    QColor colour;
    bool dashed = false;
};
// The panel's curves on axes over the trajectories' ranges (a path's distance at least as wide as
// its heights, so a steep flight is not drawn flat; a path is drawn with the points given, as it
// may rise and fall at one distance); past kBundleAbove curves one CurveBundle paints them all,
// else each is a QLineSeries. Without a legend: AddFlightKey gives the key.
std::unique_ptr<QChart> MakeFlightPanel(const Trajectories& trajectories, FlightPanel panel,
                                        const std::vector<PanelCurve>& curves,
                                        const ChartStyle& style);

// What the colours of many curves mean: values on the colour map between round ticks.
struct ColourScale {
    QString title;
    Ticks ticks;
    QColor ColourOf(double value) const;
};
// Five ticks over the values, whole ones where the curves are coloured by their row.
ColourScale MakeColourScale(const QString& title, const std::vector<double>& values);
// A curve's pen in the panels and in the line key.
QPen CurvePen(const QColor& colour, bool dashed = false);
// The key right of the panels (one, or two one above the other, upper first): the colour bar of
// `scale` where there is one, else the line key of `entries`. Each panel leaves room for it.
void AddFlightKey(const std::vector<QChart*>& panels, const ColourScale* scale,
                  std::vector<KeyEntry> entries, const ChartStyle& style);

// y over x, one curve per combination of the varied inputs; past kBundleAbove curves, one item
// paints them all on the colour map of XYTable::colourColumn, with its bar and no legend.
std::unique_ptr<QChart> MakeXYChart(const XYTable& table, const ChartStyle& style);
// The bars of a column's histogram, "Häufigkeit" over the column's title, P5, P50 and P95 as
// vertical lines with their values in the legend, "Verteilung: <title> (<n> Proben)" above.
std::unique_ptr<QChart> MakeHistogramChart(const Histogram& histogram, const std::string& column,
                                           const ChartStyle& style);
// Height over time above, speed over time below: the median and the P5–P95 envelope, the upper
// chart titled with what the band was made of (BandTitle).
std::vector<std::unique_ptr<QChart>> MakeBandCharts(const Bands& bands, const ChartStyle& style);

// The P5–P95 envelope of one quantity of a band over its times (an area series that owns its two
// lines) and its median line, unstyled and on no chart yet.
struct BandSeries {
    QAreaSeries* envelope;
    QLineSeries* median;
};
BandSeries MakeBandSeries(const std::vector<double>& time, const BandQuantity& band);
// "Median und P5–P95 über 2000 Zeilen", with the sample where there is one and, where rows have
// landed, from when on fewer rows make the band and how many at its end.
QString BandTitle(const Bands& bands, char16_t separator);

} // namespace chart
