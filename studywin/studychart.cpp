// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/studychart.h"
#include "studywin/u16.h"

#include "chart/columns.h"
#include "sim/start.h"

#include <QCoreApplication>
#include <QGraphicsSimpleTextItem>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>

#include <algorithm>
#include <limits>

namespace {

QString Tr(const char* text) {
    return QCoreApplication::translate("StudyChart", text);
}

void Widen(double& low, double& high, const std::vector<chart::Point>& points, bool ofX) {
    for (const chart::Point& p : points) {
        const double v = ofX ? p.x : p.y;
        low = std::min(low, v);
        high = std::max(high, v);
    }
}

std::optional<double> FieldValue(const QString& text) {
    const std::u16string texts(reinterpret_cast<const char16_t*>(text.utf16()),
                               std::size_t(text.size()));
    try {
        return ReadField(texts);
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace

std::unique_ptr<QChart> MakeFlightChart(const std::vector<const RowCurves*>& rows,
                                        FlightQuantity quantity, bool closedForm,
                                        const chart::ChartStyle& style) {
    chart::Trajectories trajectories;
    std::vector<bool> exact; // per flight: is it a closed form
    constexpr double inf = std::numeric_limits<double>::infinity();
    trajectories.timeMin = trajectories.heightMin = trajectories.speedMin = inf;
    trajectories.timeMax = trajectories.heightMax = trajectories.speedMax = -inf;
    const auto add = [&](const chart::FlightCurves& flight, bool isExact) {
        if (flight.height.empty())
            return;
        trajectories.flights.push_back(flight);
        exact.push_back(isExact);
        Widen(trajectories.timeMin, trajectories.timeMax, flight.height, true);
        Widen(trajectories.heightMin, trajectories.heightMax, flight.height, false);
        Widen(trajectories.speedMin, trajectories.speedMax, flight.speed, false);
    };
    for (const RowCurves* row : rows) {
        add(row->stepped, false);
        if (closedForm && row->hasClosedForm)
            add(row->closedForm, true);
    }
    if (trajectories.flights.empty())
        return MakeEmptyChart(Tr(QT_TRANSLATE_NOOP(
            "StudyChart", "Select rows that computed without an error to see their flights.")));
    std::unique_ptr<QChart> made = quantity == FlightQuantity::Height
                                       ? chart::MakeHeightChart(trajectories, style)
                                       : chart::MakeSpeedChart(trajectories, style);
    const QList<QAbstractSeries*> series = made->series();
    QColor colour;
    for (qsizetype i = 0; i < series.size() && std::size_t(i) < exact.size(); ++i) {
        auto* line = qobject_cast<QLineSeries*>(series[i]);
        if (!line)
            continue;
        if (!exact[std::size_t(i)]) {
            colour = line->pen().color();
            continue;
        }
        QPen pen = line->pen();
        pen.setColor(colour);
        pen.setStyle(Qt::DashLine);
        line->setPen(pen);
        line->setName(Tr(QT_TRANSLATE_NOOP("StudyChart", "%1, closed form")).arg(line->name()));
    }
    made->legend()->setVisible(true);
    return made;
}

std::unique_ptr<QChart> MakeSeriesChart(const LaunchTableModel& model, const SeriesPlan& plan,
                                        const chart::ChartStyle& style) {
    chart::XYTable table;
    table.xColumn = std::string(kFields[plan.xField].name);
    table.yColumn = std::string(kResults[Index(plan.label)].name);
    constexpr double inf = std::numeric_limits<double>::infinity();
    table.xMin = table.yMin = inf;
    table.xMax = table.yMax = -inf;
    std::vector<QString> curveTexts;
    std::vector<chart::Point> marked;
    std::optional<chart::Point> best;
    for (const quint64 id : plan.rowIds) {
        const int row = model.RowOfId(id);
        if (row < 0)
            continue;
        const std::optional<double> x = FieldValue(model.Texts(row)[plan.xField]);
        const std::optional<double> y = model.LabelValue(row, Index(plan.label));
        if (!x || !y || !model.ErrorText(row).isEmpty())
            continue;
        const QString curveText = plan.curveField ? model.Texts(row)[*plan.curveField] : QString();
        auto found = std::find(curveTexts.begin(), curveTexts.end(), curveText);
        if (found == curveTexts.end()) {
            curveTexts.push_back(curveText);
            chart::XYCurve curve;
            if (plan.curveField)
                curve.name = (FromView(kFields[*plan.curveField].caption) + QStringLiteral(" = ") +
                              curveText)
                                 .toStdString();
            table.curves.push_back(std::move(curve));
            found = curveTexts.end() - 1;
        }
        const chart::Point point{*x, *y};
        table.curves[std::size_t(found - curveTexts.begin())].points.push_back(point);
        table.xMin = std::min(table.xMin, *x);
        table.xMax = std::max(table.xMax, *x);
        table.yMin = std::min(table.yMin, *y);
        table.yMax = std::max(table.yMax, *y);
        if (!model.Mark(row).isEmpty())
            marked.push_back(point);
        if (!best || point.y > best->y)
            best = point;
    }
    if (table.curves.empty())
        return MakeEmptyChart(
            Tr(QT_TRANSLATE_NOOP("StudyChart", "The series has no result to draw yet.")));
    for (chart::XYCurve& curve : table.curves)
        std::stable_sort(curve.points.begin(), curve.points.end(),
                         [](const chart::Point& a, const chart::Point& b) { return a.x < b.x; });
    std::unique_ptr<QChart> made = chart::MakeXYChart(table, style);
    if (marked.empty() && best)
        marked.push_back(*best);
    auto* points = new QScatterSeries;
    points->setName(Tr(QT_TRANSLATE_NOOP("StudyChart", "Best value")));
    points->setMarkerSize(11);
    points->setColor(QColor(0xe0, 0x8a, 0x00));
    points->setBorderColor(Qt::black);
    for (const chart::Point& p : marked)
        points->append(p.x, p.y);
    made->addSeries(points);
    const QList<QAbstractAxis*> axes = made->axes();
    for (QAbstractAxis* axis : axes)
        points->attachAxis(axis);
    made->legend()->setVisible(true);
    return made;
}

std::unique_ptr<QChart> MakeEmptyChart(const QString& message) {
    auto made = std::make_unique<QChart>();
    made->setAnimationOptions(QChart::NoAnimation);
    made->setTitle(message);
    made->legend()->setVisible(false);
    return made;
}
