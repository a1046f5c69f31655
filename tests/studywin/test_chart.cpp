// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's charts from a computed table: which rows join a series' curves, and the
// colours of the flights.

#include "chart/curvenames.h"
#include "chart/language.h"
#include "studywin/flightview.h"
#include "studywin/studychart.h"
#include "studywin/u16.h"
#include "studywin_fixture.h"

#include <QGraphicsItem>
#include <QLegend>
#include <QLineSeries>
#include <QScatterSeries>

#include <gtest/gtest.h>

#include <functional>

namespace {

template <class Series> std::vector<Series*> SeriesOf(QChart& chart) {
    std::vector<Series*> found;
    for (QAbstractSeries* series : chart.series())
        if (auto* typed = qobject_cast<Series*>(series))
            found.push_back(typed);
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
        QLineSeries* stepped = LineNamed(*chart, QStringLiteral("Zeile 3"));
        QLineSeries* exact = LineNamed(*chart, QStringLiteral("Zeile 3, closed form"));
        EXPECT_NE(stepped, nullptr);
        EXPECT_NE(exact, nullptr);
        if (!stepped || !exact)
            return QColor();
        EXPECT_EQ(exact->pen().color(), stepped->pen().color());
        EXPECT_EQ(exact->pen().style(), Qt::DashLine);
        EXPECT_EQ(stepped->pen().style(), Qt::SolidLine);
        EXPECT_EQ(chart->legend()->markers(exact).size(), 1);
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
    EXPECT_EQ(eight.plan.curves[7].name, QStringLiteral("Zeile 8"));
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
