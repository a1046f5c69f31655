// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/studychart.h"
#include "studywin/u16.h"

#include "chart/columns.h"
#include "chart/curvenames.h"
#include "chart/language.h"
#include "chart/ticks.h"
#include "sim/start.h"

#include <QAbstractAxis>
#include <QAreaSeries>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QFont>
#include <QGraphicsItem>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

// Uses the same "StudyChart" context that the QT_TRANSLATE_NOOP marks below register, so those
// texts are found at run time.
QString Tr(const char* text) {
    return QCoreApplication::translate("StudyChart", text);
}

// Twelve colours that stay apart on white.
constexpr std::array<QRgb, 12> kRowPalette{0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e,
                                           0x9467bd, 0x8c564b, 0xe377c2, 0x17becf,
                                           0x7f7f7f, 0xbcbd22, 0x393b79, 0xad494a};

// Starting from +infinity and -infinity, the first point sets both bounds. An empty list leaves
// them as they were.
void Widen(double& low, double& high, const std::vector<chart::Point>& points, bool ofX) {
    for (const chart::Point& p : points) {
        const double v = ofX ? p.x : p.y;
        low = std::min(low, v);
        high = std::max(high, v);
    }
}

// Any exception from ReadField counts as "not a number" and gives no value.
std::optional<double> FieldValue(std::u16string_view text) {
    try {
        return ReadField(text);
    } catch (...) {
        return std::nullopt;
    }
}

// Two field texts are the same input when they read as the same number, or are the same text.
bool SameInput(std::u16string_view a, std::u16string_view b) {
    // "1.0" and "1" count as the same input when both read as 1. Two unreadable texts are the same
    // only when their texts are identical.
    if (a == b)
        return true;
    const std::optional<double> x = FieldValue(a), y = FieldValue(b);
    return x && y && *x == *y;
}

// What the flight chart left out, in one line above it.
QString LeftOut(const FlightPlan& plan) {
    // Each count has its own singular and plural text, and zero adds nothing. For example, 2
    // failed rows and 1 computing row give "2 rows with an error not shown · 1 row still
    // computing". The result is empty when nothing was left out.
    QStringList parts;
    if (plan.failedRows == 1)
        parts << Tr(QT_TRANSLATE_NOOP("StudyChart", "1 row with an error not shown"));
    else if (plan.failedRows > 1)
        parts << Tr(QT_TRANSLATE_NOOP("StudyChart", "%1 rows with an error not shown"))
                     .arg(plan.failedRows);
    if (plan.beyondLimit == 1)
        parts << Tr(QT_TRANSLATE_NOOP("StudyChart",
                                      "1 more selected row not shown (at most %1 at once)"))
                     .arg(plan.limit);
    else if (plan.beyondLimit > 1)
        parts << Tr(QT_TRANSLATE_NOOP("StudyChart",
                                      "%1 more selected rows not shown (at most %2 at once)"))
                     .arg(plan.beyondLimit)
                     .arg(plan.limit);
    if (plan.computingRows == 1)
        parts << Tr(QT_TRANSLATE_NOOP("StudyChart", "1 row still computing"));
    else if (plan.computingRows > 1)
        parts << Tr(QT_TRANSLATE_NOOP("StudyChart", "%1 rows still computing"))
                     .arg(plan.computingRows);
    return parts.join(QStringLiteral(" · "));
}

// A band with no times changes nothing. The distance range is not touched, since the band holds
// only height and speed.
void WidenByBand(chart::Trajectories& trajectories, const chart::Bands& band) {
    if (band.time.empty())
        return;
    trajectories.timeMin = std::min(trajectories.timeMin, band.timeMin);
    trajectories.timeMax = std::max(trajectories.timeMax, band.timeMax);
    trajectories.heightMin = std::min(trajectories.heightMin, band.heightMin);
    trajectories.heightMax = std::max(trajectories.heightMax, band.heightMax);
    trajectories.speedMin = std::min(trajectories.speedMin, band.speedMin);
    trajectories.speedMax = std::max(trajectories.speedMax, band.speedMax);
}

// The fill gets 25% opacity in AddBand, so curves under the band stay visible.
constexpr QRgb kBandFill = 0x808080, kBandEdge = 0x707070;
// Not black: the measured points are.
constexpr QRgb kBandMedian = 0x7b1fa2;

// The band on the chart's axes, over the curves drawn already; its key entries appended.
void AddBand(QChart& chart, const chart::Bands& band, int row, FlightQuantity quantity,
             std::vector<chart::KeyEntry>& entries) {
    // value(0) yields null for a chart without axes; nothing is added then.
    QAbstractAxis* x = chart.axes(Qt::Horizontal).value(0);
    QAbstractAxis* y = chart.axes(Qt::Vertical).value(0);
    if (band.time.empty() || !x || !y)
        return;
    // Any quantity other than Height shows the speed band. MakeFlightChart never calls this for
    // the path panel.
    const chart::BandQuantity& shown =
        quantity == FlightQuantity::Height ? band.height : band.speed;
    const auto [envelope, median] = chart::MakeBandSeries(band.time, shown);
    envelope->setName(Tr(QT_TRANSLATE_NOOP("StudyChart", "Spread of row %1: P5–P95 of %2 samples"))
                          .arg(row + 1)
                          .arg(band.rows));
    QColor fill(kBandFill);
    fill.setAlphaF(0.25f);
    envelope->setBrush(fill);
    envelope->setPen(QPen(QColor(kBandEdge), 0.8));
    median->setName(Tr(QT_TRANSLATE_NOOP("StudyChart", "Spread of row %1: median")).arg(row + 1));
    QPen pen{QColor(kBandMedian)};
    pen.setWidthF(1.6);
    pen.setStyle(Qt::DashDotLine);
    median->setPen(pen);
    // Added after the curves so the band draws over them, on the chart's first horizontal and
    // first vertical axes.
    for (QAbstractSeries* series :
         {static_cast<QAbstractSeries*>(envelope), static_cast<QAbstractSeries*>(median)}) {
        chart.addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    }
    // The envelope's sample: a broad stroke of its fill.
    QPen area(fill);
    area.setWidthF(8);
    entries.push_back({envelope->name(), area});
    entries.push_back({median->name(), pen});
}

// A vertical flight's path: its heights at distance 0.
std::vector<chart::Point> UprightPath(const std::vector<chart::Point>& height) {
    std::vector<chart::Point> path;
    path.reserve(height.size());
    for (const chart::Point& p : height)
        path.push_back({0, p.y});
    return path;
}

// The final return covers a value outside the enum's three cases.
chart::FlightPanel PanelOf(FlightQuantity quantity) {
    switch (quantity) {
    case FlightQuantity::Height:
        return chart::FlightPanel::Height;
    case FlightQuantity::Speed:
        return chart::FlightPanel::Speed;
    case FlightQuantity::Path:
        return chart::FlightPanel::Path;
    }
    return chart::FlightPanel::Height;
}

} // namespace

// Negative rows take the first colour. Rows cycle every 12, so row 13 takes the colour of row 1.
QColor RowColour(int row) {
    return QColor(kRowPalette[std::size_t(std::max(row, 0)) % kRowPalette.size()]);
}

// Collects each drawable curve: the stepped one, plus the closed form when both the plan and the
// curve have it. Axis ranges are widened over those curves, the band and the measured points. With
// nothing drawable, it returns a message chart. Otherwise it builds the panel, then adds the band,
// the measured points, the key, and a title listing what was left out.
std::unique_ptr<QChart> MakeFlightChart(const FlightPlan& plan, const chart::ChartStyle& style) {
    const chart::FlightPanel panel = PanelOf(plan.quantity);
    // The axes' ranges over every curve drawn; the curves themselves stay where the plan has them.
    chart::Trajectories ranges;
    constexpr double inf = std::numeric_limits<double>::infinity();
    ranges.timeMin = ranges.heightMin = ranges.speedMin = ranges.distanceMin = inf;
    ranges.timeMax = ranges.heightMax = ranges.speedMax = ranges.distanceMax = -inf;
    struct Drawn {
        const FlightCurve* curve;
        const chart::FlightCurves* flight;
        bool exact;
    };
    std::vector<Drawn> drawn;
    // Flights without heights are skipped entirely. A flight without a path still widens the
    // distance range to include 0, where UprightPath draws it.
    const auto add = [&](const FlightCurve& curve, const chart::FlightCurves& flight, bool exact) {
        if (flight.height.empty())
            return;
        // Stores pointers into the plan, which must outlive only this call.
        drawn.push_back({&curve, &flight, exact});
        Widen(ranges.timeMin, ranges.timeMax, flight.height, true);
        Widen(ranges.heightMin, ranges.heightMax, flight.height, false);
        Widen(ranges.speedMin, ranges.speedMax, flight.speed, false);
        if (flight.path.empty()) {
            ranges.distanceMin = std::min(ranges.distanceMin, 0.0);
            ranges.distanceMax = std::max(ranges.distanceMax, 0.0);
        } else {
            Widen(ranges.distanceMin, ranges.distanceMax, flight.path, true);
        }
    };
    for (const FlightCurve& curve : plan.curves) {
        add(curve, curve.curves->stepped, false);
        if (plan.closedForm && curve.curves->hasClosedForm)
            add(curve, curve.curves->closedForm, true);
    }
    // The band is shown only beside at least one drawn curve, and never on the path panel.
    const bool band = plan.band && !drawn.empty() && panel != chart::FlightPanel::Path;
    if (band)
        WidenByBand(ranges, *plan.band);
    const bool measured = plan.quantity == FlightQuantity::Height && !plan.measured.empty();
    // Measured points widen the ranges only when a curve is drawn; otherwise the message chart is
    // returned and the ranges are not used.
    if (measured && !drawn.empty()) {
        Widen(ranges.timeMin, ranges.timeMax, plan.measured, true);
        Widen(ranges.heightMin, ranges.heightMax, plan.measured, false);
    }
    const QString leftOut = LeftOut(plan);
    if (drawn.empty()) {
        const QString nothing = Tr(QT_TRANSLATE_NOOP(
            "StudyChart", "Select rows that computed without an error to see their flights."));
        // The left-out note goes on its own line under the message.
        return MakeEmptyChart(leftOut.isEmpty() ? nothing : nothing + QLatin1Char('\n') + leftOut);
    }
    chart::ChartStyle shown = style;
    // Many curves overlap anyway; fewer points keep the chart quick to draw.
    if (plan.colourTitle)
        shown.columns = std::min(style.columns, 400);
    std::optional<chart::ColourScale> scale;
    if (plan.colourTitle) {
        std::vector<double> values;
        values.reserve(plan.curves.size());
        for (const FlightCurve& curve : plan.curves)
            values.push_back(curve.colourValue);
        scale = chart::MakeColourScale(*plan.colourTitle, values);
    }
    // Built in the same order as drawn, and consumed through nextPath in that order, so each
    // vertical flight meets its own path.
    std::vector<std::vector<chart::Point>> paths; // of vertical flights, while the panel is made
    if (panel == chart::FlightPanel::Path) {
        paths.reserve(drawn.size());
        for (const Drawn& d : drawn)
            if (d.flight->path.empty())
                paths.push_back(UprightPath(d.flight->height));
    }
    std::vector<chart::PanelCurve> curves;
    std::vector<chart::KeyEntry> entries;
    curves.reserve(drawn.size());
    std::size_t nextPath = 0;
    for (const Drawn& d : drawn) {
        const FlightCurve& curve = *d.curve;
        // A scale colours curves by value, otherwise each row gets its palette colour. A row still
        // computing is drawn at 30% opacity and named as computing.
        QColor colour = scale ? scale->ColourOf(curve.colourValue) : RowColour(curve.row);
        QString name = curve.name.isEmpty() ? chart::RowName(curve.row + 1) : curve.name;
        if (curve.computing) {
            colour.setAlphaF(0.3f);
            name = Tr(QT_TRANSLATE_NOOP("StudyChart", "%1 (computing…)")).arg(name);
        }
        if (d.exact)
            name = Tr(QT_TRANSLATE_NOOP("StudyChart", "%1, closed form")).arg(name);
        const std::vector<chart::Point>* points = &chart::PanelPoints(*d.flight, panel);
        if (panel == chart::FlightPanel::Path && d.flight->path.empty())
            points = &paths[nextPath++];
        curves.push_back({points, name, colour, d.exact});
        // Per-curve key entries are made only without a colour scale; with one, the scale is
        // passed to AddFlightKey instead.
        if (!scale)
            entries.push_back({name, chart::CurvePen(colour, d.exact)});
    }
    std::unique_ptr<QChart> made = chart::MakeFlightPanel(ranges, panel, curves, shown);
    for (QAbstractSeries* series : made->series())
        if (auto* line = qobject_cast<QLineSeries*>(series))
            line->setPointsVisible(false);
    // The band belongs to the row its samples were drawn around: shown with that row only.
    const bool bandRowDrawn = std::ranges::any_of(
        plan.curves, [&plan](const FlightCurve& curve) { return curve.row == plan.bandRow; });
    if (band && bandRowDrawn)
        AddBand(*made, *plan.band, plan.bandRow, plan.quantity, entries);
    if (measured) {
        const QString name = chart::MeasuredName(plan.measured.size());
        chart::AddMeasuredPoints(*made, plan.measured, name);
        entries.push_back({name, QPen(QColor(chart::kMeasuredColour)), true});
    }
    chart::AddFlightKey({made.get()}, scale ? &*scale : nullptr, std::move(entries), style);
    // The left-out note becomes a smaller grey title.
    if (!leftOut.isEmpty()) {
        QFont font = made->titleFont();
        font.setPointSizeF(9.5);
        made->setTitleFont(font);
        made->setTitleBrush(QColor(0x50, 0x50, 0x50));
        made->setTitle(leftOut);
    }
    return made;
}

// Rows that no longer exist, that have an error, or whose x or result cannot be read are skipped.
// A row whose other inputs differ from plan.base becomes a separate purple square named by those
// inputs. Every other row joins the curve of its curve field's value, or the single curve when
// there is no curve field. Marked rows also gather into orange circles, one series per mark.
std::unique_ptr<QChart> MakeSeriesChart(const LaunchTableModel& model, const SeriesPlan& plan,
                                        const chart::ChartStyle& style) {
    chart::XYTable table;
    table.xColumn = std::string(kFields[plan.xField].name);
    table.yColumn = std::string(kResults[Index(plan.label)].name);
    constexpr double inf = std::numeric_limits<double>::infinity();
    table.xMin = table.yMin = inf;
    table.xMax = table.yMax = -inf;
    std::vector<QString> curveTexts;
    // Marked points on the curves, by their mark ("Best value", "Target value").
    std::vector<std::pair<QString, std::vector<chart::Point>>> marked;
    struct Loose {
        QString name;
        chart::Point point;
    };
    std::vector<Loose> loose;
    std::optional<chart::Point> best;
    // RowOfId gives a negative row for an id the model no longer has.
    for (const quint64 id : plan.rowIds) {
        const int row = model.RowOfId(id);
        if (row < 0)
            continue;
        const RowTexts& texts = model.Texts(row);
        const std::optional<double> x = FieldValue(texts[plan.xField]);
        const std::optional<double> y = model.LabelValue(row, Index(plan.label));
        if (!x || !y || !model.ErrorText(row).isEmpty())
            continue;
        // Loose points widen the axis ranges too, so they always fall inside the chart.
        const chart::Point point{*x, *y};
        table.xMin = std::min(table.xMin, *x);
        table.xMax = std::max(table.xMax, *x);
        table.yMin = std::min(table.yMin, *y);
        table.yMax = std::max(table.yMax, *y);
        QStringList differing;
        // For example, base "10" and row "10.0" read alike, so that field is not counted as
        // differing.
        for (std::size_t f = 0; f < kFieldCount; ++f)
            if (f != plan.xField && f != plan.curveField && !SameInput(texts[f], plan.base[f]))
                differing << chart::FieldTitle(f) + QStringLiteral(" = ") + FromView(texts[f]);
        const QString curveText = plan.curveField ? FromView(texts[*plan.curveField]) : QString();
        // Compared with SameInput, so "2" and "2.0" join one curve.
        auto found = std::find_if(curveTexts.begin(), curveTexts.end(), [&](const QString& t) {
            return SameInput(ToU16(t), ToU16(curveText));
        });
        // A marked row finds its curve among the series' own; it starts none.
        if (plan.curveField && differing.isEmpty() && found == curveTexts.end() &&
            !model.Mark(row).isEmpty())
            differing << chart::FieldTitle(*plan.curveField) + QStringLiteral(" = ") + curveText;
        if (!differing.isEmpty()) {
            const QString what = model.Mark(row).isEmpty()
                                     ? Tr(QT_TRANSLATE_NOOP("StudyChart", "Row %1")).arg(row + 1)
                                     : Tr(QT_TRANSLATE_NOOP("StudyChart", "Row %1, %2"))
                                           .arg(row + 1)
                                           .arg(model.Mark(row));
            loose.push_back(
                {what + QStringLiteral(": ") + differing.join(QStringLiteral(", ")), point});
            continue;
        }
        // A curve is named only when there is a curve field. found is then pointed at the new last
        // entry.
        if (found == curveTexts.end()) {
            curveTexts.push_back(curveText);
            chart::XYCurve curve;
            if (plan.curveField)
                curve.name =
                    (chart::FieldName(*plan.curveField) + QStringLiteral(" = ") + curveText)
                        .toStdString();
            table.curves.push_back(std::move(curve));
            found = curveTexts.end() - 1;
        }
        // curveTexts and table.curves grow together, so an index into one is an index into the
        // other.
        table.curves[std::size_t(found - curveTexts.begin())].points.push_back(point);
        if (!model.Mark(row).isEmpty()) {
            auto group = std::find_if(marked.begin(), marked.end(),
                                      [&](const auto& m) { return m.first == model.Mark(row); });
            if (group == marked.end())
                group = marked.insert(marked.end(), {model.Mark(row), {}});
            group->second.push_back(point);
        }
        // The highest y wins; on a tie the earlier row stays.
        if (!best || point.y > best->y)
            best = point;
    }
    if (table.curves.empty())
        return MakeEmptyChart(
            Tr(QT_TRANSLATE_NOOP("StudyChart", "The series has no result to draw yet.")));
    // A stable sort by x joins each line from left to right, keeping row order among equal x
    // values.
    for (chart::XYCurve& curve : table.curves)
        std::stable_sort(curve.points.begin(), curve.points.end(),
                         [](const chart::Point& a, const chart::Point& b) { return a.x < b.x; });
    std::unique_ptr<QChart> made = chart::MakeXYChart(table, style);
    // "Best value" marks the highest point only when no row carries a mark of its own.
    if (marked.empty() && best)
        marked.push_back({Tr(QT_TRANSLATE_NOOP("StudyChart", "Best value")), {*best}});
    const QList<QAbstractAxis*> axes = made->axes();
    // The axes were taken before any points were added, so each point series attaches to exactly
    // the chart's axes.
    const auto addPoints = [&](const QString& name, const std::vector<chart::Point>& at,
                               QColor colour, QScatterSeries::MarkerShape shape) {
        auto* points = new QScatterSeries;
        points->setName(name);
        points->setMarkerSize(11);
        points->setMarkerShape(shape);
        points->setColor(colour);
        points->setBorderColor(Qt::black);
        for (const chart::Point& p : at)
            points->append(p.x, p.y);
        made->addSeries(points);
        for (QAbstractAxis* axis : axes)
            points->attachAxis(axis);
    };
    for (const auto& [name, at] : marked)
        addPoints(name, at, QColor(0xe0, 0x8a, 0x00), QScatterSeries::MarkerShapeCircle);
    for (const Loose& point : loose)
        addPoints(point.name, {point.point}, QColor(0x6a, 0x3d, 0x9a),
                  QScatterSeries::MarkerShapeRectangle);
    made->legend()->setVisible(true);
    // The one curve of a series over one field is named by the axes: no empty legend entry.
    for (QAbstractSeries* series : made->series())
        if (series->name().isEmpty())
            for (QLegendMarker* marker : made->legend()->markers(series))
                marker->setVisible(false);
    return made;
}

// Builds a spoken description: the title, each axis with its range, then the named curves. For
// example: "Flight. across: Time from 0 to 12. up: Height from 0 to 300. curves: Row 1; Row 2".
QString DescribeChart(const QChart& chart) {
    QStringList parts;
    if (!chart.title().isEmpty())
        parts << chart.title();
    for (QAbstractAxis* axis : chart.axes()) {
        QString text = axis->titleText();
        // The axes of chart/ are category axes labelled with the values they stand for.
        if (auto* categories = qobject_cast<QCategoryAxis*>(axis)) {
            // Only the first and last category labels are read, as the axis's range.
            const QStringList labels = categories->categoriesLabels();
            if (labels.size() >= 2)
                text = Tr(QT_TRANSLATE_NOOP("StudyChart", "%1 from %2 to %3"))
                           .arg(text, labels.front(), labels.back());
        }
        if (!text.isEmpty())
            parts << (axis->orientation() == Qt::Horizontal
                          ? Tr(QT_TRANSLATE_NOOP("StudyChart", "across: %1"))
                          : Tr(QT_TRANSLATE_NOOP("StudyChart", "up: %1")))
                         .arg(text);
    }
    QStringList names;
    int unnamed = 0;
    for (const QAbstractSeries* series : chart.series()) {
        if (series->name().isEmpty())
            ++unnamed;
        else
            names << series->name();
    }
    constexpr qsizetype kNamed = 12; // a screen reader's user hears the rest counted
    // Fifteen named curves give the first 12 names followed by "3 more".
    if (names.size() > kNamed) {
        const qsizetype more = names.size() - kNamed;
        names.resize(kNamed);
        names << Tr(QT_TRANSLATE_NOOP("StudyChart", "%1 more")).arg(more);
    }
    if (!names.isEmpty())
        parts << Tr(QT_TRANSLATE_NOOP("StudyChart", "curves: %1"))
                     .arg(names.join(QStringLiteral("; ")));
    // Unnamed series are counted only when there are no named ones.
    if (unnamed > 0 && names.isEmpty())
        parts << Tr(QT_TRANSLATE_NOOP("StudyChart", "%1 curves")).arg(unnamed);
    return parts.join(QStringLiteral(". "));
}

// A font set in pixels is scaled in whole pixels, rounded; otherwise its point size is scaled. For
// example, 10 pixels at factor 1.5 become 15.
void ScaleChartText(QChart& chart, double factor) {
    const auto scaled = [factor](QFont font) {
        if (font.pixelSize() > 0)
            font.setPixelSize(int(std::lround(font.pixelSize() * factor)));
        else
            font.setPointSizeF(font.pointSizeF() * factor);
        return font;
    };
    chart.setTitleFont(scaled(chart.titleFont()));
    chart.legend()->setFont(scaled(chart.legend()->font()));
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setTitleFont(scaled(axis->titleFont()));
        axis->setLabelsFont(scaled(axis->labelsFont()));
    }
}

// The message is the chart's title; there is no animation and no legend.
std::unique_ptr<QChart> MakeEmptyChart(const QString& message) {
    auto made = std::make_unique<QChart>();
    made->setAnimationOptions(QChart::NoAnimation);
    made->setTitle(message);
    made->legend()->setVisible(false);
    chart::NameFonts(*made);
    return made;
}

// Any existing title, such as the left-out note, follows the picture's title in parentheses. The
// bold title is sized at 1.2 times the first axis's title point size, when that axis uses point
// sizes.
void TitlePicture(QChart& chart, const QString& title) {
    chart.setTitle(chart.title().isEmpty() ? title
                                           : QStringLiteral("%1 (%2)").arg(title, chart.title()));
    ScaleChartText(chart, kPictureTextScale);
    QFont font = chart.titleFont();
    font.setBold(true);
    if (!chart.axes().isEmpty() && chart.axes().front()->titleFont().pointSizeF() > 0)
        font.setPointSizeF(chart.axes().front()->titleFont().pointSizeF() * 1.2);
    chart.setTitleFont(font);
}
