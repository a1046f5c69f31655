// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/charts.h"

#include "chart/columns.h"
#include "chart/ticks.h"

#include <QCategoryAxis>
#include <QLineSeries>
#include <QPen>

#include <algorithm>
#include <array>

namespace chart {

namespace {

struct Curve {
    QString name;
    const std::vector<Point>* points;
};

struct Range {
    double low;
    double high;
};

// Twelve colours that stay apart on white, for the twelve rows of a usual study.
constexpr std::array<QRgb, 12> kPalette{0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b,
                                        0xe377c2, 0x17becf, 0x7f7f7f, 0xbcbd22, 0x393b79, 0xad494a};

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A value axis whose labels are ours: QValueAxis can only format with a QLocale, and the table's
// separator need not be any locale's.
QCategoryAxis* MakeAxis(const QString& title, Range range, int wantedTicks, char16_t separator) {
    const Ticks ticks = MakeTicks(range.low, range.high, wantedTicks);
    auto* axis = new QCategoryAxis;
    axis->setTitleText(title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    // Labels sit at the upper ends of categories, so the first tick needs one below it too.
    const double start = std::min(ticks.low, ticks.first - (ticks.high - ticks.low) * 1e-9);
    axis->setStartValue(start);
    for (int i = 0; i < ticks.count; ++i)
        axis->append(Utf8(TickLabel(ticks, i, separator)), ticks.at(i));
    axis->setRange(start, ticks.high);
    QFont titleFont = axis->titleFont();
    titleFont.setPointSizeF(10);
    titleFont.setBold(false);
    axis->setTitleFont(titleFont);
    return axis;
}

std::unique_ptr<QChart> MakeChart(const std::vector<Curve>& curves, const QString& xTitle, Range x,
                                  const QString& yTitle, Range y, const ChartStyle& style) {
    auto chart = std::make_unique<QChart>();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(8, 8, 8, 8));
    QCategoryAxis* xAxis = MakeAxis(xTitle, x, 11, style.separator);
    QCategoryAxis* yAxis = MakeAxis(yTitle, y, 6, style.separator);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);

    bool named = false;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        const std::vector<Point> shown = ReduceToColumns(*curves[i].points, x.low, x.high,
                                                         std::size_t(std::max(style.columns, 1)));
        QList<QPointF> points;
        points.reserve(qsizetype(shown.size()));
        for (const Point& p : shown)
            points.append(QPointF(p.x, p.y));
        auto* series = new QLineSeries;
        series->setName(curves[i].name);
        named = named || !curves[i].name.isEmpty();
        QPen pen(QColor(kPalette[i % kPalette.size()]));
        pen.setWidthF(1.6);
        series->setPen(pen);
        // A study of a few rows is a few points: mark them.
        series->setPointsVisible(points.size() <= 40);
        series->replace(points);
        chart->addSeries(series);
        series->attachAxis(xAxis);
        series->attachAxis(yAxis);
    }
    chart->legend()->setVisible(named);
    chart->legend()->setAlignment(Qt::AlignRight);
    return chart;
}

Range Spread(double low, double high, bool withZero) {
    if (withZero)
        return {std::min(low, 0.0), std::max(high, 0.0)};
    return {low, high};
}

QString RowName(long long row) {
    return QStringLiteral("Zeile %1").arg(row);
}

} // namespace

std::unique_ptr<QChart> MakeHeightChart(const Trajectories& trajectories, const ChartStyle& style) {
    std::vector<Curve> curves;
    for (const FlightCurves& flight : trajectories.flights)
        curves.push_back({RowName(flight.row), &flight.height});
    return MakeChart(curves, Utf8(ColumnTitle("Time")),
                     Spread(trajectories.timeMin, trajectories.timeMax, true),
                     Utf8(ColumnTitle("Height")),
                     Spread(trajectories.heightMin, trajectories.heightMax, true), style);
}

std::unique_ptr<QChart> MakeSpeedChart(const Trajectories& trajectories, const ChartStyle& style) {
    std::vector<Curve> curves;
    for (const FlightCurves& flight : trajectories.flights)
        curves.push_back({RowName(flight.row), &flight.speed});
    return MakeChart(curves, Utf8(ColumnTitle("Time")),
                     Spread(trajectories.timeMin, trajectories.timeMax, true),
                     Utf8(ColumnTitle("Speed")),
                     Spread(trajectories.speedMin, trajectories.speedMax, true), style);
}

std::unique_ptr<QChart> MakeXYChart(const XYTable& table, const ChartStyle& style) {
    std::vector<Curve> curves;
    for (const XYCurve& curve : table.curves)
        curves.push_back({Utf8(curve.name), &curve.points});
    return MakeChart(curves, Utf8(ColumnTitle(table.xColumn)),
                     Spread(table.xMin, table.xMax, false), Utf8(ColumnTitle(table.yColumn)),
                     Spread(table.yMin, table.yMax, false), style);
}

} // namespace chart
