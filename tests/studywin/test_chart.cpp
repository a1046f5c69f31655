// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's charts from a computed table: which rows join a series' curves, and the
// colours of the flights.

#include "chart/bundle.h"
#include "chart/columns.h"
#include "chart/curvenames.h"
#include "chart/keys.h"
#include "chart/language.h"
#include "studywin/flightview.h"
#include "studywin/studychart.h"
#include "studywin/u16.h"
#include "studywin_fixture.h"

#include <QAbstractAxis>
#include <QChartView>
#include <QFile>
#include <QFontInfo>
#include <QGraphicsItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QRegularExpression>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QValueAxis>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

template <class Series> std::vector<Series*> SeriesOf(QChart& chart) {
    std::vector<Series*> found;
    for (QAbstractSeries* series : chart.series())
        if (auto* typed = qobject_cast<Series*>(series))
            found.push_back(typed);
    return found;
}

template <class Item> std::vector<Item*> Items(QChart& chart, int type) {
    std::vector<Item*> found;
    for (QGraphicsItem* item : chart.childItems())
        if (item->type() == type)
            found.push_back(static_cast<Item*>(item));
    return found;
}

QLineSeries* LineNamed(QChart& chart, const QString& name) {
    for (QLineSeries* line : SeriesOf<QLineSeries>(chart))
        if (line->name() == name)
            return line;
    return nullptr;
}

} // namespace

// A series of masses at the default pressure; a best value found from a row at another pressure
// must not become a spike on its curve, one found from the series' base must.
TEST_F(StudyTest, AFoundRowJoinsTheSeriesOnlyFromTheSeriesBase) {
    LaunchTableModel model;
    std::vector<LaunchEntry> rows;
    for (const char* mass : {"40", "50", "60", "70"})
        rows.push_back(EntryWith({{4, QString::fromLatin1(mass)}}));
    LaunchEntry elsewhere = EntryWith({{4, QStringLiteral("45")}, {3, QStringLiteral("20")}});
    elsewhere.mark = QStringLiteral("Best value");
    LaunchEntry fromBase = EntryWith({{4, QStringLiteral("55")}, {6, QStringLiteral("0,330")}});
    fromBase.mark = QStringLiteral("Best value");
    rows.push_back(elsewhere);
    rows.push_back(fromBase);
    model.ReplaceAll(rows);
    ASSERT_TRUE(WaitUntilComputed(model));

    SeriesPlan plan;
    for (int row = 0; row < model.rowCount(); ++row)
        plan.rowIds.push_back(model.RowId(row));
    plan.xField = 4;
    plan.base = LaunchTableModel::DefaultTexts();
    const std::unique_ptr<QChart> chart = MakeSeriesChart(model, plan, {});
    const std::vector<QLineSeries*> lines = SeriesOf<QLineSeries>(*chart);
    ASSERT_EQ(lines.size(), 1u);
    // "0,330" is the base's "0,33": that row is on the curve, in the order of its mass.
    ASSERT_EQ(lines[0]->count(), 5);
    for (int i = 1; i < lines[0]->count(); ++i)
        EXPECT_LT(lines[0]->at(i - 1).x(), lines[0]->at(i).x());
    EXPECT_DOUBLE_EQ(lines[0]->at(2).x(), 55);
    std::map<QString, int> points;
    for (QScatterSeries* scatter : SeriesOf<QScatterSeries>(*chart))
        points[scatter->name()] = int(scatter->count());
    EXPECT_EQ(points[QStringLiteral("Best value")], 1);
    EXPECT_EQ(points[QStringLiteral("Row 5, Best value: Druck in Druckkammer in Bar = 20")], 1);
    EXPECT_EQ(points.size(), 2u);
}

// A row keeps its colour whatever is selected with it; its closed form is dashed in that colour
// with its own legend entry.
TEST_F(StudyTest, AFlightsColourFollowsItsRow) {
    const RowTexts texts = LaunchTableModel::DefaultTexts();
    const RowCurves curves = ComputeCurves(texts, 1, 200);
    ASSERT_TRUE(curves.hasClosedForm);
    const auto colourOfRow3 = [&](const std::vector<int>& rows) {
        FlightPlan plan;
        plan.closedForm = true;
        for (const int row : rows)
            plan.curves.push_back({&curves, row, false, 0, {}});
        const std::unique_ptr<QChart> chart = MakeFlightChart(plan, {});
        QLineSeries* stepped = LineNamed(*chart, QStringLiteral("Row 3"));
        QLineSeries* exact = LineNamed(*chart, QStringLiteral("Row 3, closed form"));
        EXPECT_NE(stepped, nullptr);
        EXPECT_NE(exact, nullptr);
        if (!stepped || !exact)
            return QColor();
        EXPECT_EQ(exact->pen().color(), stepped->pen().color());
        EXPECT_EQ(exact->pen().style(), Qt::DashLine);
        EXPECT_EQ(stepped->pen().style(), Qt::SolidLine);
        // The key is vektrano-plot's, beside the plot; Qt's legend stays hidden.
        EXPECT_FALSE(chart->legend()->isVisible());
        const std::vector<chart::LineKey*> keys =
            Items<chart::LineKey>(*chart, chart::kLineKeyType);
        EXPECT_EQ(keys.size(), 1U);
        if (keys.size() == 1) {
            const std::vector<chart::KeyEntry>& entries = keys.front()->Entries();
            EXPECT_EQ(entries.size(), 2 * rows.size());
            const auto entry = std::find_if(entries.begin(), entries.end(), [](const auto& e) {
                return e.name == QStringLiteral("Row 3, closed form");
            });
            EXPECT_NE(entry, entries.end());
            if (entry != entries.end()) {
                EXPECT_EQ(entry->pen, exact->pen());
            }
        }
        return stepped->pen().color();
    };
    const QColor alone = colourOfRow3({2});
    EXPECT_EQ(colourOfRow3({0, 2}), alone);
    EXPECT_EQ(colourOfRow3({5, 1, 2}), alone);
}

// Past a few curves the colour says the varied value: lighter for more, with a key beside the
// plot in place of a legend of dozens of rows, and the chart says what it left out.
TEST_F(StudyTest, ManyFlightsAreColouredByTheirValueAndTheLeftOutNamed) {
    const RowTexts texts = LaunchTableModel::DefaultTexts();
    const RowCurves curves = ComputeCurves(texts, 1, 200);
    FlightPlan plan;
    for (int row = 0; row < 20; ++row)
        plan.curves.push_back({&curves, row, false, 20.0 + 5 * row, {}});
    plan.colourTitle = QStringLiteral("Rakete Masse in Gramm");
    plan.failedRows = 3;
    plan.beyondLimit = 7;
    plan.limit = 20;
    const std::unique_ptr<QChart> chart = MakeFlightChart(plan, {});
    const std::vector<QLineSeries*> lines = SeriesOf<QLineSeries>(*chart);
    ASSERT_EQ(lines.size(), 20u);
    for (std::size_t i = 1; i < lines.size(); ++i)
        EXPECT_GT(qGray(lines[i]->pen().color().rgb()), qGray(lines[i - 1]->pen().color().rgb()))
            << "curve " << i;
    EXPECT_FALSE(chart->legend()->isVisible());
    const QList<QGraphicsItem*> items = chart->childItems();
    EXPECT_EQ(std::count_if(items.begin(), items.end(),
                            [](QGraphicsItem* item) { return item->type() == kColourBarType; }),
              1);
    EXPECT_TRUE(chart->title().contains(QStringLiteral("3 rows with an error not shown")));
    EXPECT_TRUE(chart->title().contains(QStringLiteral("7 more selected rows not shown")));
    // The map runs from dark to light, so a grey print still orders the curves.
    for (int i = 1; i <= 10; ++i)
        EXPECT_GT(qGray(MapColour(i / 10.0).rgb()), qGray(MapColour((i - 1) / 10.0).rgb()));
}

namespace {

// A plan of n curves, rows from 0, with the texts made by set from the defaults.
struct NamedPlan {
    FlightPlan plan;
    std::vector<RowTexts> texts;
};
NamedPlan PlanOf(int n, const std::function<void(int, RowTexts&)>& set) {
    NamedPlan made;
    for (int row = 0; row < n; ++row) {
        FlightCurve curve;
        curve.row = row;
        made.plan.curves.push_back(curve);
        RowTexts texts = LaunchTableModel::DefaultTexts();
        set(row, texts);
        made.texts.push_back(texts);
    }
    NameAndColour(made.plan, made.texts);
    return made;
}

} // namespace

// Curves are named by the inputs that tell them apart, as vektrano-plot names them; past eight
// curves they are coloured by the input that takes the most values, the first of equals, or by
// their row when none varies.
TEST_F(StudyTest, FlightsAreNamedByTheirInputsAndColouredAsThePlotToolDoes) {
    const QStringList pressures{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6"),
                                QStringLiteral("7")};
    NamedPlan four =
        PlanOf(4, [&pressures](int row, RowTexts& texts) { texts.Set(2, ToU16(pressures[row])); });
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(four.plan.curves[std::size_t(row)].name,
                  chart::FieldTitle(2) + QStringLiteral(" = ") + pressures[row]);
    EXPECT_FALSE(four.plan.colourTitle.has_value());

    // Identical rows: named by their row; eight keep a colour each, the ninth makes a colour map.
    NamedPlan eight = PlanOf(8, [](int, RowTexts&) {});
    EXPECT_EQ(eight.plan.curves[7].name, QStringLiteral("Row 8"));
    EXPECT_FALSE(eight.plan.colourTitle.has_value());
    NamedPlan nine = PlanOf(9, [](int, RowTexts&) {});
    ASSERT_TRUE(nine.plan.colourTitle.has_value());
    EXPECT_EQ(*nine.plan.colourTitle, chart::RowCaption());
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(nine.plan.curves[std::size_t(row)].colourValue, row + 1);

    // Two inputs with nine values each, a third with two: the first of the nine-valued wins.
    NamedPlan tied = PlanOf(9, [](int row, RowTexts& texts) {
        texts.Set(3, ToU16(QString::number(10 + row)));
        texts.Set(4, ToU16(QString::number(40 + row)));
        texts.Set(5, ToU16(QString::number(row % 2)));
    });
    ASSERT_TRUE(tied.plan.colourTitle.has_value());
    EXPECT_EQ(*tied.plan.colourTitle, chart::FieldTitle(3));
    EXPECT_EQ(tied.plan.curves[8].colourValue, 18);
}

// Past chart::kBundleAbove flights the window's chart paints them as one item, as vektrano-plot
// does, in the colours the plan gives them (the map's, dashed for the closed form), with the
// colour bar and no series; up to it each flight is a series.
TEST_F(StudyTest, ManyFlightsArePaintedAsOneItemInTheirColours) {
    const RowTexts texts = LaunchTableModel::DefaultTexts();
    const RowCurves curves = ComputeCurves(texts, 1, 200);
    ASSERT_TRUE(curves.hasClosedForm);
    const struct {
        int rows;
        bool closedForm;
        bool bundled;
    } cases[] = {
        {int(chart::kBundleAbove), false, false},
        {int(chart::kBundleAbove) + 1, false, true},
        {1000, false, true},
        {200, true, true}, // 400 curves with their closed forms
    };
    for (const auto& c : cases) {
        FlightPlan plan;
        plan.closedForm = c.closedForm;
        for (int row = 0; row < c.rows; ++row)
            plan.curves.push_back({&curves, row, false, double(row), {}});
        plan.colourTitle = chart::RowCaption();
        const std::unique_ptr<QChart> chart = MakeFlightChart(plan, {});
        const auto bundles = Items<chart::CurveBundle>(*chart, chart::kCurveBundleType);
        const std::size_t drawn = std::size_t(c.rows) * (c.closedForm ? 2 : 1);
        EXPECT_EQ(Items<chart::ColourBar>(*chart, kColourBarType).size(), 1U) << c.rows;
        EXPECT_FALSE(chart->legend()->isVisible());
        if (!c.bundled) {
            EXPECT_TRUE(bundles.empty()) << c.rows;
            EXPECT_EQ(SeriesOf<QLineSeries>(*chart).size(), drawn) << c.rows;
            continue;
        }
        EXPECT_TRUE(chart->series().isEmpty()) << c.rows;
        ASSERT_EQ(bundles.size(), 1U) << c.rows;
        ASSERT_EQ(bundles.front()->Count(), drawn) << c.rows;
        // Each in its row's colour on the bar, lighter along the rows; a closed form dashed in it.
        const chart::ColourBar* bar = Items<chart::ColourBar>(*chart, kColourBarType).front();
        const std::size_t per = c.closedForm ? 2 : 1;
        for (std::size_t i = 0; i < drawn; ++i) {
            const std::size_t row = i / per; // the row's colour value is its number from 0
            EXPECT_EQ(bundles.front()->Colour(i), bar->ColourOf(double(row)))
                << c.rows << " curve " << i;
        }
        EXPECT_GT(qGray(bundles.front()->Colour(drawn - 1).rgb()),
                  qGray(bundles.front()->Colour(0).rgb()));
        if (c.closedForm) {
            EXPECT_EQ(bundles.front()->Colour(1), bundles.front()->Colour(0));
            EXPECT_EQ(bundles.front()->Style(0), Qt::SolidLine);
            EXPECT_EQ(bundles.front()->Style(1), Qt::DashLine);
        }
    }
}

// The path: height over the horizontal distance. The window's flights are vertical: each stands
// at distance 0, in the middle of an axis as wide as the heights are tall; its heights are the
// height chart's.
TEST_F(StudyTest, APathIsHeightOverDistanceAndAVerticalFlightStandsAtZero) {
    const RowTexts texts = LaunchTableModel::DefaultTexts();
    const RowCurves curves = ComputeCurves(texts, 1, 200);
    FlightPlan plan;
    plan.quantity = FlightQuantity::Path;
    plan.curves.push_back({&curves, 0, false, 0, {}});
    plan.measured = {{0.5, 3}}; // no time axis here: not drawn
    const std::unique_ptr<QChart> chart = MakeFlightChart(plan, {});
    const std::vector<QLineSeries*> lines = SeriesOf<QLineSeries>(*chart);
    ASSERT_EQ(lines.size(), 1U);
    EXPECT_TRUE(SeriesOf<QScatterSeries>(*chart).empty());
    double top = 0;
    for (const QPointF& p : lines[0]->points()) {
        EXPECT_EQ(p.x(), 0);
        top = std::max(top, p.y());
    }
    double highest = 0;
    for (const chart::Point& p : curves.stepped.height)
        highest = std::max(highest, p.y);
    EXPECT_EQ(top, highest);
    const auto* x = qobject_cast<QValueAxis*>(chart->axes(Qt::Horizontal).value(0));
    const auto* y = qobject_cast<QValueAxis*>(chart->axes(Qt::Vertical).value(0));
    ASSERT_NE(x, nullptr);
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(x->titleText(), QString::fromStdString(chart::ColumnTitle("X")));
    EXPECT_EQ(y->titleText(), QString::fromStdString(chart::ColumnTitle("Height")));
    EXPECT_LT(x->min(), -highest / 3);
    EXPECT_GT(x->max(), highest / 3);
    EXPECT_GE(x->max() - x->min(), highest);
}

// A series over one field has one nameless curve: the legend names only what has a name.
TEST_F(StudyTest, TheSeriesLegendHasNoEntryWithoutText) {
    LaunchTableModel model;
    std::vector<LaunchEntry> rows;
    for (const char* mass : {"40", "60", "80"})
        rows.push_back(EntryWith({{4, QString::fromLatin1(mass)}}));
    model.ReplaceAll(rows);
    ASSERT_TRUE(WaitUntilComputed(model));
    SeriesPlan plan;
    for (int row = 0; row < model.rowCount(); ++row)
        plan.rowIds.push_back(model.RowId(row));
    plan.xField = 4;
    plan.base = LaunchTableModel::DefaultTexts();
    QChartView view(MakeSeriesChart(model, plan, {}).release()); // markers show in a scene
    view.show();
    int shown = 0;
    for (QLegendMarker* marker : view.chart()->legend()->markers()) {
        if (!marker->isVisible())
            continue;
        ++shown;
        EXPECT_FALSE(marker->label().isEmpty());
    }
    EXPECT_EQ(shown, 1); // the best value's point
}

// A saved chart says what it shows, in text larger than the window's.
TEST_F(OpenWindowTest, ASavedChartHasATitleAndLargerText) {
    QSignalSpy drawn(window_.get(), &StudyWindow::ChartRedrawn);
    while (window_->chartView()->chart()->series().isEmpty() && drawn.wait(5000)) {
    }
    ASSERT_FALSE(window_->chartView()->chart()->series().isEmpty());
    const QFont screen = window_->chartView()->chart()->axes().front()->labelsFont();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(window_->SaveChart(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString svg = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(svg.contains(QStringLiteral(">Height over time<"))) << svg.size();
    // The screen's labels are 11 pixels (8 points); none in the picture is smaller than 10 points.
    const QRegularExpression size(QStringLiteral("<text [^>]*font-size=\"([0-9.]+)\""));
    double smallest = 1000;
    for (const QRegularExpressionMatch& match : size.globalMatch(svg))
        smallest = std::min(smallest, match.captured(1).toDouble());
    EXPECT_GE(smallest, 10.0) << "on screen " << QFontInfo(screen).pointSizeF();
    // The window's chart stays as it was.
    EXPECT_TRUE(window_->chartView()->chart()->title().isEmpty());
}
