// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The key beside a trajectory's two panels: curves named by the inputs that tell the rows apart,
// a colour each for a few, the colour map and its bar for many, one key for both panels.
#include "chart/charts.h"
#include "chart/curvenames.h"
#include "chart/keys.h"
#include "chart/render.h"
#include "chart/trajectory.h"
#include "numtext/numtext.h"
#include "numtext/table_number.h"
#include "table/reader.h"
#include "tests/plot/trajectory_fixture.h"

#include <QLegend>
#include <QLineSeries>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <set>
#include <sstream>

namespace {

// A trajectory whose header names `fields` after the seven columns, row r setting texts[r - 1].
std::string TableWithInputs(const std::vector<std::string>& fields,
                            const std::vector<std::vector<std::string>>& texts) {
    std::ostringstream out;
    std::string header(fixture::kTrajectoryHeader.substr(0, fixture::kTrajectoryHeader.size() - 1));
    for (const std::string& field : fields)
        header += "\t" + field;
    out << header << '\n';
    for (std::size_t r = 0; r < texts.size(); ++r) {
        fixture::FlightShape shape;
        shape.every = 50;
        shape.launchSpeed *= 1.0 - 0.02 * double(r);
        for (const std::string& text : texts[r])
            shape.inputs += "\t" + text;
        fixture::WriteFlight(out, int(r + 1), shape, u',');
    }
    return out.str();
}

chart::Trajectories Read(const std::string& text) {
    table::LineReader reader = table::LineReader::FromBytes(text);
    EXPECT_TRUE(reader.Next());
    return chart::ReadTrajectories(reader, u',', 600);
}

// The field texts read with the table's separator, as vektrano-plot sets it.
class Legends : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(u','); }
    void TearDown() override { SetDecimalSeparator(u'.'); }
};

std::vector<chart::LineKey*> LineKeys(const std::vector<std::unique_ptr<QChart>>& charts) {
    std::vector<chart::LineKey*> keys;
    for (const auto& made : charts)
        for (QGraphicsItem* item : made->childItems())
            if (item->type() == chart::kLineKeyType)
                keys.push_back(static_cast<chart::LineKey*>(item));
    return keys;
}

std::vector<chart::ColourBar*> ColourBars(const std::vector<std::unique_ptr<QChart>>& charts) {
    std::vector<chart::ColourBar*> bars;
    for (const auto& made : charts)
        for (QGraphicsItem* item : made->childItems())
            if (item->type() == chart::kColourBarType)
                bars.push_back(static_cast<chart::ColourBar*>(item));
    return bars;
}

std::vector<QLineSeries*> Lines(const QChart& made) {
    std::vector<QLineSeries*> lines;
    for (QAbstractSeries* series : made.series())
        if (auto* line = qobject_cast<QLineSeries*>(series))
            lines.push_back(line);
    return lines;
}

QImage Render(const std::vector<std::unique_ptr<QChart>>& charts, QSize size) {
    std::vector<QChart*> shown;
    for (const auto& made : charts)
        shown.push_back(made.get());
    return chart::RenderImage(shown, size);
}

bool Near(const QColor& a, const QColor& b, int by = 30) {
    return std::abs(a.red() - b.red()) < by && std::abs(a.green() - b.green()) < by &&
           std::abs(a.blue() - b.blue()) < by;
}

TEST_F(Legends, CurvesAreNamedByTheInputsThatDiffer) {
    const struct {
        const char* what;
        std::vector<std::string> fields;
        std::vector<std::vector<std::string>> texts;
        std::vector<QString> names;
    } cases[] = {
        {"one varied field",
         {"Edit4"},
         {{"4"}, {"6"}, {"8"}, {"10"}},
         {"Druck in Druckkammer in Bar = 4", "Druck in Druckkammer in Bar = 6",
          "Druck in Druckkammer in Bar = 8", "Druck in Druckkammer in Bar = 10"}},
        {"two varied, one the same in every row (as a number) left out",
         {"Edit4", "Edit7", "Edit5"},
         {{"4", "0,33", "50"}, {"4", "0,330", "60"}, {"6", "0,33", "50"}},
         {"Druck in Druckkammer in Bar = 4, Rakete Masse in Gramm = 50",
          "Druck in Druckkammer in Bar = 4, Rakete Masse in Gramm = 60",
          "Druck in Druckkammer in Bar = 6, Rakete Masse in Gramm = 50"}},
        {"the texts as the file holds them, the comma separator kept",
         {"Edit7"},
         {{"0,3"}, {"0,45"}},
         {QStringLiteral("Cw Wert = 0,3"), QStringLiteral("Cw Wert = 0,45")}},
        {"inputs, none varied", {"Edit4"}, {{"6"}, {"6,0"}}, {"Zeile 1", "Zeile 2"}},
        {"no inputs", {}, {{}, {}, {}}, {"Zeile 1", "Zeile 2", "Zeile 3"}},
    };
    for (const auto& c : cases) {
        const chart::Trajectories trajectories = Read(TableWithInputs(c.fields, c.texts));
        const auto charts = chart::MakeFlightCharts(trajectories, {u',', 800});
        const std::vector<chart::LineKey*> keys = LineKeys(charts);
        ASSERT_EQ(keys.size(), 1U) << c.what;
        std::vector<QString> names;
        for (const chart::KeyEntry& entry : keys.front()->Entries())
            names.push_back(entry.name);
        EXPECT_EQ(names, c.names) << c.what;
        for (const auto& made : charts)
            for (QLineSeries* line : Lines(*made))
                EXPECT_TRUE(std::find(c.names.begin(), c.names.end(), line->name()) !=
                            c.names.end())
                    << c.what << ": " << line->name().toStdString();
    }
}

// The two panels share one key beside both; their plots end at the same right edge, so the
// time axes stand one above the other, and the key's samples are drawn in the curves' colours.
TEST_F(Legends, OneKeyForBothPanels) {
    const chart::Trajectories trajectories =
        Read(TableWithInputs({"Edit4"}, {{"4"}, {"6"}, {"8"}, {"10"}}));
    const QSize size(1000, 700);
    const auto charts = chart::MakeFlightCharts(trajectories, {u',', size.width()});
    ASSERT_EQ(charts.size(), 2U);
    const QImage image = Render(charts, size);
    for (const auto& made : charts)
        EXPECT_FALSE(made->legend()->isVisible());
    const std::vector<chart::LineKey*> keys = LineKeys(charts);
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_TRUE(ColourBars(charts).empty());
    const QRectF upper = charts[0]->plotArea().translated(charts[0]->pos());
    const QRectF lower = charts[1]->plotArea().translated(charts[1]->pos());
    EXPECT_NEAR(upper.right(), lower.right(), 1);
    const QRectF key = keys.front()->sceneBoundingRect();
    EXPECT_GT(key.left(), upper.right());
    EXPECT_LE(key.right(), size.width());
    EXPECT_GE(key.top(), upper.top() - 1);
    ASSERT_EQ(keys.front()->Entries().size(), 4U);
    // Four colours apart, each sample in its curve's colour.
    const std::vector<QLineSeries*> lines = Lines(*charts[0]);
    std::set<QRgb> colours;
    for (std::size_t i = 0; i < 4; ++i) {
        const QColor colour = lines[i]->pen().color();
        colours.insert(colour.rgb());
        EXPECT_EQ(keys.front()->Entries()[i].pen.color(), colour);
        EXPECT_EQ(Lines(*charts[1])[i]->pen().color(), colour);
        // The sample's middle, give or take the pixel its 2 px line is smoothed over.
        const QPoint sample =
            (key.topLeft() + QPointF(12, key.height() * (double(i) + 0.5) / 4)).toPoint();
        bool drawn = false;
        for (int dy = -2; dy <= 2; ++dy)
            drawn = drawn || Near(image.pixelColor(sample + QPoint(0, dy)), colour, 12);
        EXPECT_TRUE(drawn) << i;
    }
    EXPECT_EQ(colours.size(), 4U);
}

// Angled flights: rows of Angle whose X grows at a speed each, or stays 0 (straight up).
std::string AngledTable(const std::vector<double>& horizontalSpeeds) {
    std::ostringstream out;
    out << fixture::kTrajectoryHeader.substr(0, fixture::kTrajectoryHeader.size() - 1)
        << "\tX\tAngle\n";
    for (std::size_t r = 0; r < horizontalSpeeds.size(); ++r) {
        fixture::FlightShape shape;
        shape.every = 50;
        shape.launchSpeed *= 1.0 - 0.2 * double(r);
        shape.withX = true;
        shape.horizontalSpeed = horizontalSpeeds[r];
        shape.inputs.append("\t").append(std::to_string(30 * (r + 1)));
        fixture::WriteFlight(out, int(r + 1), shape, u',');
    }
    return out.str();
}

// Where a flight leaves the vertical, its path (the height over X) is a third panel, its curves
// in the colours of the other two and under their one key.
TEST_F(Legends, AnAngledFlightsPathIsAThirdPanelUnderTheSameKey) {
    const chart::Trajectories trajectories = Read(AngledTable({40, 25, 0}));
    const QSize size(1000, 900);
    const auto charts = chart::MakeFlightCharts(trajectories, {u',', size.width()});
    ASSERT_EQ(charts.size(), 3U);
    const QImage image = Render(charts, size);
    const QChart& path = *charts[2];
    EXPECT_EQ(path.axes(Qt::Horizontal).front()->titleText(), QString::fromUtf8("Weite in m"));
    EXPECT_EQ(path.axes(Qt::Vertical).front()->titleText(), QString::fromUtf8("Höhe in m"));
    const std::vector<QLineSeries*> lines = Lines(path);
    ASSERT_EQ(lines.size(), 3U);
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i]->pen().color(), Lines(*charts[0])[i]->pen().color()) << i;
    // The first row's path ends where it lands, 40 m/s times its time aloft away.
    const double landing = trajectories.flights[0].height.back().x - 0.001;
    EXPECT_DOUBLE_EQ(lines[0]->points().back().x(), 40 * landing);
    EXPECT_DOUBLE_EQ(lines[2]->points().back().x(), 0);
    const std::vector<chart::LineKey*> keys = LineKeys(charts);
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_EQ(keys.front()->Entries().size(), 3U);
    const QRectF upper = charts[0]->plotArea().translated(charts[0]->pos());
    const QRectF lowest = path.plotArea().translated(path.pos());
    EXPECT_NEAR(upper.right(), lowest.right(), 1);
    EXPECT_GT(lowest.top(), 2 * size.height() / 3.0 - 1);
    // The path is drawn in the lowest third.
    bool drawn = false;
    const QColor first = lines[0]->pen().color();
    for (int y = int(lowest.top()); y < int(lowest.bottom()) && !drawn; ++y)
        for (int x = int(lowest.left()); x < int(lowest.right()) && !drawn; ++x)
            drawn = Near(image.pixelColor(x, y), first, 12);
    EXPECT_TRUE(drawn);
}

// Flights that all stay vertical draw exactly what they draw without an X column: two panels,
// pixel for pixel.
TEST_F(Legends, AnXColumnOfZerosDrawsTheTwoPanelsAsWithoutIt) {
    const QSize size(800, 600);
    const auto withX = chart::MakeFlightCharts(Read(AngledTable({0, 0})), {u',', size.width()});
    std::ostringstream plain;
    plain << fixture::kTrajectoryHeader.substr(0, fixture::kTrajectoryHeader.size() - 1)
          << "\tAngle\n";
    for (int r = 0; r < 2; ++r) {
        fixture::FlightShape shape;
        shape.every = 50;
        shape.launchSpeed *= 1.0 - 0.2 * r;
        shape.inputs.append("\t").append(std::to_string(30 * (r + 1)));
        fixture::WriteFlight(plain, r + 1, shape, u',');
    }
    const auto without = chart::MakeFlightCharts(Read(plain.str()), {u',', size.width()});
    ASSERT_EQ(withX.size(), 2U);
    ASSERT_EQ(without.size(), 2U);
    EXPECT_EQ(Render(withX, size), Render(without, size));
}

// Past eight curves each takes the colour of its value on the map, lighter for more whatever
// the rows' order, and the bar beside both panels says the field and its unit.
TEST_F(Legends, ManyCurvesAreColouredByTheirValueWithABar) {
    std::vector<std::vector<std::string>> texts;
    std::vector<double> values;
    for (int r = 0; r < 30; ++r) {
        values.push_back(2 + double((r * 7) % 30) / 4); // 2 to 9,25, shuffled
        texts.push_back({FormatTableNumber(values.back(), u',')});
    }
    const chart::Trajectories trajectories = Read(TableWithInputs({"Edit4"}, texts));
    const QSize size(1000, 700);
    const auto charts = chart::MakeFlightCharts(trajectories, {u',', size.width()});
    const QImage image = Render(charts, size);
    EXPECT_TRUE(LineKeys(charts).empty());
    const std::vector<chart::ColourBar*> bars = ColourBars(charts);
    ASSERT_EQ(bars.size(), 1U);
    EXPECT_EQ(bars.front()->Title(), "Druck in Druckkammer in Bar");

    const std::vector<QLineSeries*> lines = Lines(*charts[0]);
    ASSERT_EQ(lines.size(), 30U);
    std::vector<std::size_t> byValue(30);
    std::iota(byValue.begin(), byValue.end(), 0);
    std::sort(byValue.begin(), byValue.end(),
              [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
    std::set<QRgb> colours;
    for (std::size_t i = 0; i < 30; ++i) {
        colours.insert(lines[i]->pen().color().rgb());
        EXPECT_EQ(Lines(*charts[1])[i]->pen().color(), lines[i]->pen().color());
    }
    EXPECT_EQ(colours.size(), 30U);
    for (std::size_t i = 1; i < 30; ++i)
        EXPECT_GT(qGray(lines[byValue[i]]->pen().color().rgb()),
                  qGray(lines[byValue[i - 1]]->pen().color().rgb()));

    // The bar is drawn beside both panels, dark at its foot and light at its head; the curves of
    // the least and the most value are in the picture in their colours.
    const QRectF upper = charts[0]->plotArea().translated(charts[0]->pos());
    const QRectF lower = charts[1]->plotArea().translated(charts[1]->pos());
    const QRectF bar = bars.front()->sceneBoundingRect();
    EXPECT_GT(bar.left(), upper.right());
    EXPECT_NEAR(bar.top(), upper.top(), 1);
    EXPECT_NEAR(bar.bottom(), lower.bottom(), 1);
    const int x = int(bar.left() + chart::ColourBar::kBarWidth / 2);
    EXPECT_TRUE(Near(image.pixelColor(x, int(bar.bottom()) - 3), chart::MapColour(0)));
    EXPECT_TRUE(Near(image.pixelColor(x, int(bar.top()) + 3), chart::MapColour(1)));
    EXPECT_TRUE(Near(image.pixelColor(x, int(bar.center().y())), chart::MapColour(0.5)));
    for (const std::size_t curve : {byValue.front(), byValue.back()}) {
        const QColor colour = lines[curve]->pen().color();
        bool found = false;
        for (int y = int(upper.top()); y < int(upper.bottom()) && !found; ++y)
            for (int px = int(upper.left()); px < int(upper.right()) && !found; ++px)
                found = Near(image.pixelColor(px, y), colour, 12);
        EXPECT_TRUE(found) << colour.name().toStdString();
    }
}

// Without inputs that vary, many curves are coloured by their row, the bar titled so.
// The colour map starts past eight curves, not at eight: eight identical rows keep a colour each
// in the key, a ninth puts all on the map with its bar.
TEST_F(Legends, EightCurvesKeepAColourEachANinthMakesTheMap) {
    for (const int flights : {8, 9}) {
        SCOPED_TRACE(flights);
        std::ostringstream out;
        fixture::FlightShape shape;
        shape.every = 100;
        fixture::WriteTrajectories(out, flights, shape, u',');
        const auto charts = chart::MakeFlightCharts(Read(out.str()), {u',', 800});
        const bool mapped = flights > 8;
        EXPECT_EQ(ColourBars(charts).size(), mapped ? 1U : 0U);
        const std::vector<chart::LineKey*> keys = LineKeys(charts);
        ASSERT_EQ(keys.size(), mapped ? 0U : 1U);
        if (!mapped) {
            ASSERT_EQ(keys.front()->Entries().size(), 8U);
            std::set<QRgb> colours;
            for (QLineSeries* line : Lines(*charts[0]))
                colours.insert(line->pen().color().rgb());
            EXPECT_EQ(colours.size(), 8U);
        }
    }
}

TEST_F(Legends, ManyCurvesWithoutInputsAreColouredByRow) {
    std::ostringstream out;
    fixture::FlightShape shape;
    shape.every = 100;
    fixture::WriteTrajectories(out, 12, shape, u',');
    const auto charts = chart::MakeFlightCharts(Read(out.str()), {u',', 800});
    const std::vector<chart::ColourBar*> bars = ColourBars(charts);
    ASSERT_EQ(bars.size(), 1U);
    EXPECT_EQ(bars.front()->Title(), "Zeile");
    const std::vector<QLineSeries*> lines = Lines(*charts[0]);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_GT(qGray(lines[i]->pen().color().rgb()), qGray(lines[i - 1]->pen().color().rgb()));
}

} // namespace

// The flight charts' pieces for one panel: a path (height over distance) drawn with every point
// it is given, also where it falls back at one distance, on a distance axis at least as wide as
// the heights; the key beside that one panel, with room left for it.
TEST_F(Legends, APathPanelKeepsItsPointsAndTakesItsKey) {
    chart::FlightCurves angled, upright;
    angled.row = 1;
    upright.row = 2;
    for (int i = 0; i <= 40; ++i) {
        const double t = i / 40.0;
        angled.path.push_back({30 * t, 2 + 40 * t * (1 - t)}); // a throw 30 m far, 12 m high
        upright.path.push_back({0, 2 + 48 * (1 - (2 * t - 1) * (2 * t - 1))}); // up and down
    }
    chart::Trajectories ranges;
    ranges.flights = {angled, upright};
    ranges.heightMin = 2;
    ranges.heightMax = 50;
    ranges.distanceMin = 0;
    ranges.distanceMax = 30;
    const std::vector<chart::PanelCurve> curves{
        {&chart::PanelPoints(ranges.flights[0], chart::FlightPanel::Path), "angled", Qt::red},
        {&chart::PanelPoints(ranges.flights[1], chart::FlightPanel::Path), "upright", Qt::blue,
         true}};
    const std::unique_ptr<QChart> panel =
        chart::MakeFlightPanel(ranges, chart::FlightPanel::Path, curves, {u',', 600});
    const QList<QAbstractSeries*> series = panel->series();
    ASSERT_EQ(series.size(), 2);
    for (qsizetype i = 0; i < 2; ++i) {
        const auto* line = qobject_cast<QLineSeries*>(series[i]);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->count(), 41) << "curve " << i;
        EXPECT_EQ(line->name(), curves[std::size_t(i)].name);
    }
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[1])->pen().style(), Qt::DashLine);
    EXPECT_EQ(qobject_cast<QLineSeries*>(series[1])->at(20).y(), 50);
    const auto* x = qobject_cast<QValueAxis*>(panel->axes(Qt::Horizontal).value(0));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->titleText(), QString::fromUtf8("Weite in m"));
    EXPECT_LE(x->min(), -9); // 0 to 50 m up: 50 m across, 10 m beside the 0 to 30 m each side
    EXPECT_GE(x->max(), 39);
    EXPECT_FALSE(panel->legend()->isVisible());

    const int right = panel->margins().right();
    std::vector<chart::KeyEntry> entries;
    for (const chart::PanelCurve& curve : curves)
        entries.push_back({curve.name, chart::CurvePen(curve.colour, curve.dashed)});
    chart::AddFlightKey({panel.get()}, nullptr, entries, {u',', 600});
    std::vector<chart::LineKey*> keys;
    for (QGraphicsItem* item : panel->childItems())
        if (item->type() == chart::kLineKeyType)
            keys.push_back(static_cast<chart::LineKey*>(item));
    ASSERT_EQ(keys.size(), 1U);
    EXPECT_EQ(keys.front()->Entries().size(), 2U);
    EXPECT_EQ(panel->margins().right(),
              right + int(std::ceil(keys.front()->Width() + chart::kKeyGap)));
}
