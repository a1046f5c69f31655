// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Charts of many curves: past a few hundred, one item paints every polyline on the colour map,
// with its bar and no series or legend entry per curve, in the picture and in the SVG.
#include "chart/bundle.h"
#include "chart/charts.h"
#include "chart/keys.h"
#include "chart/render.h"
#include "chart/trajectory.h"
#include "chart/xytable.h"
#include "numtext/numtext.h"
#include "table/reader.h"
#include "tests/plot/trajectory_fixture.h"

#include <QLegend>
#include <QLineSeries>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

namespace {

// Collects the chart's direct children (not grandchildren) whose type() equals the given custom
// item type id, cast to Item. The static_cast is only as sound as the match between id and class,
// which the tests keep by pairing kCurveBundleType with CurveBundle and kColourBarType with
// ColourBar.
template <class Item> std::vector<Item*> Items(const QChart& chart, int type) {
    std::vector<Item*> items;
    for (QGraphicsItem* item : chart.childItems())
        if (item->type() == type)
            items.push_back(static_cast<Item*>(item));
    return items;
}

// True when each of red, green and blue differs by less than `by`, strictly. Alpha is ignored, so
// a colour drawn half-transparent still counts if its channels come out close.
bool Near(const QColor& a, const QColor& b, int by) {
    return std::abs(a.red() - b.red()) < by && std::abs(a.green() - b.green()) < by &&
           std::abs(a.blue() - b.blue()) < by;
}

// Whether a pixel of `image` inside `area` has nearly `colour`.
bool Shows(const QImage& image, const QRectF& area, const QColor& colour) {
    // Starts one pixel inside the area's top and left edges and stops before its bottom and right
    // edges, so the area's border rows and columns are never tested. Returns at the first pixel
    // within 14 per channel of the colour.
    for (int y = int(area.top()) + 1; y < int(area.bottom()); ++y)
        for (int x = int(area.left()) + 1; x < int(area.right()); ++x)
            if (Near(image.pixelColor(x, y), colour, 14))
                return true;
    return false;
}

// A results table of `curves` masses at three pressures: one curve per mass over the pressure,
// higher for a larger mass, the first well below the others.
chart::XYTable StudyOfMasses(int curves) {
    // Edit5 is the mass, Edit4 the pressure, Label14 the result and Error stays empty. Mass 1 at
    // pressure 5 gives 100 + 25 + 1 - 200 = -74, the point checked below.
    std::string text = "Edit5\tEdit4\tLabel14\tError\n";
    for (int mass = 1; mass <= curves; ++mass)
        for (int pressure = 5; pressure <= 15; pressure += 5)
            text += std::to_string(mass) + "\t" + std::to_string(pressure) + "\t" +
                    std::to_string(100 + pressure * pressure + mass - (mass == 1 ? 200 : 0)) +
                    "\t\n";
    table::LineReader reader = table::LineReader::FromBytes(text);
    // Consumes the header line, which ReadXYTable expects already read.
    EXPECT_TRUE(reader.Next());
    // Pressure is x and the result y; the last argument bounds the points kept per curve.
    return chart::ReadXYTable(reader, "Edit4", "Label14", u',', 600);
}

TEST(ManyCurves, AStudyPastAFewHundredIsOneItemOnTheMapWithItsBar) {
    // Two hundred past the threshold, so the bundle is not a boundary case.
    const int count = int(chart::kBundleAbove) + 200;
    const chart::XYTable table = StudyOfMasses(count);
    // Mass is the other input that varies, so it becomes the colour column.
    EXPECT_EQ(table.colourColumn, "Edit5");
    ASSERT_EQ(table.curves.size(), std::size_t(count));
    const QSize size(900, 600);
    const auto made = chart::MakeXYChart(table, {u',', size.width()});
    EXPECT_TRUE(made->series().isEmpty());
    EXPECT_FALSE(made->legend()->isVisible());
    const auto bundles = Items<chart::CurveBundle>(*made, chart::kCurveBundleType);
    ASSERT_EQ(bundles.size(), 1U);
    const chart::CurveBundle& bundle = *bundles.front();
    ASSERT_EQ(bundle.Count(), std::size_t(count));
    EXPECT_EQ(bundle.Points(0).size(), 3U);
    // Mass 1, pressure 5: the -74 worked out in StudyOfMasses, proving the curves keep their read
    // order and x.
    EXPECT_EQ(bundle.Points(0).front(), QPointF(5, -74));
    const auto bars = Items<chart::ColourBar>(*made, chart::kColourBarType);
    ASSERT_EQ(bars.size(), 1U);
    // German, because main installs the German chart translations for every suite.
    EXPECT_EQ(bars.front()->Title(), "Rakete Masse in Gramm");
    // Lighter as the mass grows: the first curve dark, the last light, each its value's colour.
    EXPECT_LT(qGray(bundle.Colour(0).rgb()), qGray(bundle.Colour(bundle.Count() - 1).rgb()));
    // Curve index 41 is mass 42, since masses count from 1, so the bundle colours a curve by its
    // own mass value on the bar.
    EXPECT_EQ(bundle.Colour(41), bars.front()->ColourOf(42));

    const QImage image = chart::RenderImage({made.get()}, size);
    const QRectF area = made->plotArea();
    EXPECT_TRUE(Shows(image, area, bundle.Colour(0)));
    EXPECT_TRUE(Shows(image, area, bundle.Colour(bundle.Count() - 1)));
    // The bar sits to the right of the plot area, outside the curves.
    EXPECT_GT(bars.front()->sceneBoundingRect().left(), area.right());
}

// Exactly kBundleAbove curves is not past the threshold: each keeps its own series and no bundle
// or bar appears.
TEST(ManyCurves, AFewHundredStayTheirOwnSeries) {
    const chart::XYTable table = StudyOfMasses(int(chart::kBundleAbove));
    const auto made = chart::MakeXYChart(table, {u',', 600});
    EXPECT_EQ(made->series().size(), qsizetype(chart::kBundleAbove));
    EXPECT_TRUE(Items<chart::CurveBundle>(*made, chart::kCurveBundleType).empty());
    EXPECT_TRUE(Items<chart::ColourBar>(*made, chart::kColourBarType).empty());
}

TEST(ManyCurves, FlightsPastAFewHundredAreOneItemInEachPanelAndInTheSvg) {
    std::ostringstream out;
    fixture::FlightShape shape;
    shape.every = 400;
    // One row past the threshold, the smallest count that bundles.
    const int rows = int(chart::kBundleAbove) + 1;
    fixture::WriteTrajectories(out, rows, shape, u',');
    const std::string text = out.str();
    table::LineReader reader = table::LineReader::FromBytes(text);
    ASSERT_TRUE(reader.Next());
    const chart::Trajectories trajectories = chart::ReadTrajectories(reader, u',', 800);
    const auto charts = chart::MakeFlightCharts(trajectories, {u',', 800});
    ASSERT_EQ(charts.size(), 2U);
    for (const auto& panel : charts) {
        EXPECT_TRUE(panel->series().isEmpty());
        const auto bundles = Items<chart::CurveBundle>(*panel, chart::kCurveBundleType);
        ASSERT_EQ(bundles.size(), 1U);
        EXPECT_EQ(bundles.front()->Count(), std::size_t(rows));
    }
    // Only the second panel carries the colour bar.
    EXPECT_EQ(Items<chart::ColourBar>(*charts[1], chart::kColourBarType).size(), 1U);
    // The single charts keep a series per curve.
    EXPECT_EQ(chart::MakeHeightChart(trajectories, {u',', 800})->series().size(), rows);

    QTemporaryDir dir;
    const QString path = dir.filePath("many.svg");
    QString error;
    ASSERT_TRUE(chart::WriteSvg({charts[0].get(), charts[1].get()}, QSize(800, 600), path, error))
        << error.toStdString();
    std::ifstream file(path.toStdString());
    const std::string svg((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::size_t polylines = 0;
    // Each search starts one past the last hit, so every occurrence is counted once.
    for (std::size_t at = svg.find("<polyline"); at != std::string::npos;
         at = svg.find("<polyline", at + 1))
        ++polylines;
    // One polyline per curve in each of the two panels, so at least twice the rows.
    EXPECT_GE(polylines, std::size_t(2 * rows));
}

} // namespace
