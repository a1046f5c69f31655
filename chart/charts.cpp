// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/charts.h"

#include "chart/bundle.h"
#include "chart/columns.h"
#include "chart/curvenames.h"
#include "chart/keys.h"
#include "chart/language.h"
#include "chart/ticks.h"
#include "platform/fonts.h"

#include <QAreaSeries>
#include <QCategoryAxis>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGraphicsLayout>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <type_traits>

namespace chart {

namespace {

struct Curve {
    QString name;
    const std::vector<Point>* points;
    QColor colour = {}; // the palette's where not valid
    bool dashed = false;
};

struct Range {
    double low;
    double high;
};

// Twelve colours that stay apart on white, for the twelve rows of a usual study.
constexpr std::array<QRgb, 12> kPalette{0x1f77b4, 0xd62728, 0x2ca02c, 0xff7f0e, 0x9467bd, 0x8c564b,
                                        0xe377c2, 0x17becf, 0x7f7f7f, 0xbcbd22, 0x393b79, 0xad494a};

// The room a value axis leaves above and below its data.
constexpr double kValueRoom = 0.015;
// Qt elides an axis label that outgrows its share of the axis, length / (labels + 1).
constexpr double kLabelPadding = 2;
constexpr double kLabelGap = 6;

QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// What an axis shows; its ticks are chosen again whenever the plot area changes size.
struct AxisPlan {
    QString title;
    Range data;
    TickFit fit;
    int most; // ticks at most, where there is room for them
    Qt::Orientation orientation;
    char16_t separator;
};

// Qt Charts places a value by its distance from the axis's start, which is no double for an axis
// over more than a double's range (-1e308 to 1e308), and drops an axis whose range is narrower
// than 1e-12: an axis over such values draws them times a power of two (exact), this one's
// exponent, its labels still the values.
int AxisScale(Range data) {
    const double largest = std::max(std::abs(data.low), std::abs(data.high));
    if (largest >= 1e300)
        return -16;
    const double span = data.high - data.low;
    if (span > 0 && span < 1e-9)
        return std::min(-std::ilogb(span), std::ilogb(1e300) - std::ilogb(largest));
    return 0;
}

// The width of a range, at most the largest double.
double Width(Range range) {
    return std::min(range.high - range.low, std::numeric_limits<double>::max());
}

// As many ticks as fit along `length` pixels without Qt eliding a label: from plan.most down to
// two, the first whose labels fit their share of the axis.
Ticks FittedTicks(const AxisPlan& plan, double length, const QFont& font) {
    const QFontMetricsF metrics(font);
    Ticks ticks;
    for (int wanted = plan.most; wanted >= 2; --wanted) {
        ticks = MakeTicks(plan.data.low, plan.data.high, wanted, plan.fit);
        // Vertical labels need a line each, horizontal ones their widest with a gap, in their
        // share of the axis.
        double share = length / (ticks.count + 1), need = metrics.height() + 2;
        if (plan.orientation == Qt::Horizontal) {
            need = 0;
            for (int i = 0; i < ticks.count; ++i)
                need = std::max(
                    need, metrics.horizontalAdvance(Utf8(TickLabel(ticks, i, plan.separator))));
            need += kLabelGap;
            share -= 2 * kLabelPadding;
        }
        if (share >= need)
            return ticks;
    }
    return ticks;
}

// Labels sit at the upper ends of categories, so the first tick needs one below it too.
void ApplyTicks(QCategoryAxis* axis, const Ticks& ticks, const AxisPlan& plan) {
    for (const QString& label : axis->categoriesLabels())
        axis->remove(label);
    const int scale = AxisScale(plan.data);
    const double start =
        std::ldexp(std::min(ticks.low, ticks.first - Width({ticks.low, ticks.high}) * 1e-9), scale);
    axis->setStartValue(start);
    for (int i = 0; i < ticks.count; ++i)
        axis->append(Utf8(TickLabel(ticks, i, plan.separator)), std::ldexp(ticks.at(i), scale));
    axis->setRange(start, std::ldexp(ticks.high, scale));
}

// The scale an axis draws its values at (AxisScale), for the series put on it.
constexpr const char* kScaleProperty = "vektranoScale";

int ScaleOf(const QAbstractAxis* axis) {
    return axis->property(kScaleProperty).toInt();
}

// A series' points as its axes draw them (AxisScale).
void ScalePoints(QXYSeries* series, const QAbstractAxis* x, const QAbstractAxis* y) {
    const int sx = ScaleOf(x), sy = ScaleOf(y);
    if (series == nullptr || (sx == 0 && sy == 0))
        return;
    QList<QPointF> points = series->points();
    for (QPointF& p : points)
        p = QPointF(std::ldexp(p.x(), sx), std::ldexp(p.y(), sy));
    series->replace(points);
}

// A value axis whose labels are ours: QValueAxis can only format with a QLocale, and the table's
// separator need not be any locale's.
QCategoryAxis* MakeAxis(const AxisPlan& plan, double length) {
    auto* axis = new QCategoryAxis;
    axis->setTitleText(plan.title);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    QFont titleFont = axis->titleFont();
    titleFont.setPointSizeF(10);
    titleFont.setBold(false);
    axis->setTitleFont(titleFont);
    axis->setProperty(kScaleProperty, AxisScale(plan.data));
    ApplyTicks(axis, FittedTicks(plan, length, axis->labelsFont()), plan);
    return axis;
}

// The ticks follow the plot area: a small picture gets fewer of them rather than elided ones.
void FollowPlotArea(QChart* chart, QCategoryAxis* xAxis, const AxisPlan& x, QCategoryAxis* yAxis,
                    const AxisPlan& y) {
    auto shown = std::make_shared<std::array<Ticks, 2>>();
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [=](const QRectF& area) {
        const std::array<Ticks, 2> fitted{FittedTicks(x, area.width(), xAxis->labelsFont()),
                                          FittedTicks(y, area.height(), yAxis->labelsFont())};
        if (fitted == *shown)
            return;
        *shown = fitted;
        ApplyTicks(xAxis, fitted[0], x);
        ApplyTicks(yAxis, fitted[1], y);
    });
}

} // namespace

void NameFonts(QChart& chart) {
    chart.setTitleFont(SansFont(chart.titleFont()));
    chart.legend()->setFont(SansFont(chart.legend()->font()));
    for (QAbstractAxis* axis : chart.axes()) {
        axis->setTitleFont(SansFont(axis->titleFont()));
        axis->setLabelsFont(SansFont(axis->labelsFont()));
    }
}

namespace {

struct Frame {
    std::unique_ptr<QChart> chart;
    QCategoryAxis* x;
    QCategoryAxis* y;
};

Frame MakeFrame(const AxisPlan& x, const AxisPlan& y, const ChartStyle& style) {
    auto chart = std::make_unique<QChart>();
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setBackgroundRoundness(0);
    chart->setMargins(QMargins(8, 8, 8, 8));
    // Until the first layout says the plot area: most of the width, a panel of a usual picture.
    QCategoryAxis* xAxis = MakeAxis(x, std::max(style.columns - 200, 100));
    QCategoryAxis* yAxis = MakeAxis(y, 300);
    chart->addAxis(xAxis, Qt::AlignBottom);
    chart->addAxis(yAxis, Qt::AlignLeft);
    FollowPlotArea(chart.get(), xAxis, x, yAxis, y);
    chart->legend()->setAlignment(Qt::AlignRight);
    // After the theme has given the axes their sizes; the ticks are fitted to these fonts.
    NameFonts(*chart);
    return {std::move(chart), xAxis, yAxis};
}

AxisPlan XPlan(const QString& title, Range data, char16_t separator, double room = 0) {
    return {title, data, {room, false}, 11, Qt::Horizontal, separator};
}

AxisPlan YPlan(const QString& title, Range data, char16_t separator, bool whole = false) {
    return {title, data, {kValueRoom, whole}, 6, Qt::Vertical, separator};
}

void Attach(const Frame& frame, QAbstractSeries* series) {
    if (auto* area = qobject_cast<QAreaSeries*>(series)) {
        ScalePoints(area->upperSeries(), frame.x, frame.y);
        ScalePoints(area->lowerSeries(), frame.x, frame.y);
    } else {
        ScalePoints(qobject_cast<QXYSeries*>(series), frame.x, frame.y);
    }
    frame.chart->addSeries(series);
    series->attachAxis(frame.x);
    series->attachAxis(frame.y);
}

QLineSeries* Line(const QList<QPointF>& points, const QString& name, const QPen& pen) {
    auto* series = new QLineSeries;
    series->setName(name);
    series->setPen(pen);
    series->replace(points);
    return series;
}

// bundled: past kBundleAbove curves, one item paints them all, in the colours they come with (a
// caller that colours series afterwards asks for series). overX: the curves are functions of x,
// reduced to the picture's columns; a path, which may rise and fall at one x, is drawn as given.
std::unique_ptr<QChart> MakeChart(const std::vector<Curve>& curves, const QString& xTitle, Range x,
                                  const QString& yTitle, Range y, const ChartStyle& style,
                                  bool bundled = false, bool overX = true) {
    Frame frame =
        MakeFrame(XPlan(xTitle, x, style.separator), YPlan(yTitle, y, style.separator), style);
    bool named = false;
    // A shown legend lays out all its markers again for every series added.
    frame.chart->legend()->setVisible(false);
    CurveBundle* bundle = bundled && curves.size() > kBundleAbove
                              ? new CurveBundle(frame.chart.get(), frame.x, frame.y, 1.0)
                              : nullptr;
    for (std::size_t i = 0; i < curves.size(); ++i) {
        // What is left out lies within a fifth of a column of the line drawn, upright as well
        // (a plot is no taller than it is wide): the same line in far fewer points and bytes.
        const int columns = std::max(style.columns, 1);
        const std::vector<Point> shown =
            overX
                ? Simplify(ReduceToColumns(*curves[i].points, x.low, x.high, std::size_t(columns)),
                           Width(x) / columns / 5, Width(y) / columns / 5)
                : *curves[i].points;
        const QColor colour =
            curves[i].colour.isValid() ? curves[i].colour : QColor(kPalette[i % kPalette.size()]);
        if (bundle) {
            bundle->Add(shown, colour, curves[i].dashed ? Qt::DashLine : Qt::SolidLine);
            continue;
        }
        QList<QPointF> points;
        points.reserve(qsizetype(shown.size()));
        for (const Point& p : shown)
            points.append(QPointF(p.x, p.y));
        auto* series = Line(points, curves[i].name, CurvePen(colour, curves[i].dashed));
        named = named || !curves[i].name.isEmpty();
        // A study of a few rows is a few points: mark them.
        series->setPointsVisible(curves[i].points->size() <= 40);
        Attach(frame, series);
    }
    frame.chart->legend()->setVisible(named);
    return std::move(frame.chart);
}

Range Spread(double low, double high, bool withZero) {
    if (withZero)
        return {std::min(low, 0.0), std::max(high, 0.0)};
    return {low, high};
}

// A value in a legend, to about a hundredth of `resolution`; the tick labels' exponent form past
// their bounds.
QString ValueText(double value, double resolution, char16_t separator) {
    const double magnitude = std::abs(value);
    if (magnitude != 0 && (magnitude >= 1e6 || magnitude < 1e-4)) {
        Ticks one;
        one.first = value;
        one.count = 1;
        one.step = std::max({std::abs(resolution) / 100, magnitude * 1e-4,
                             std::numeric_limits<double>::denorm_min()});
        return Utf8(TickLabel(one, 0, separator));
    }
    const int places = resolution > 0 && std::isfinite(resolution)
                           ? std::max(0, 2 - static_cast<int>(std::floor(std::log10(resolution))))
                           : 2;
    return Utf8(FixedText(value, std::min(places, 12), separator));
}

QString Count(std::uint64_t n, const QString& one, const QString& many) {
    return QStringLiteral("%1 %2").arg(n).arg(n == 1 ? one : many);
}

} // namespace

void AddMeasuredPoints(QChart& chart, const std::vector<Point>& points, const QString& name) {
    auto* dots = new QScatterSeries;
    dots->setName(name);
    dots->setMarkerShape(QScatterSeries::MarkerShapeCircle);
    dots->setMarkerSize(5);
    dots->setColor(QColor(kMeasuredColour));
    dots->setBorderColor(QColor(kMeasuredColour));
    // One replace, not an append (and a redraw of the series) per point.
    QList<QPointF> list;
    list.reserve(qsizetype(points.size()));
    for (const Point& point : points)
        list.append(QPointF(point.x, point.y));
    dots->replace(list);
    ScalePoints(dots, chart.axes(Qt::Horizontal).front(), chart.axes(Qt::Vertical).front());
    chart.addSeries(dots);
    for (QAbstractAxis* axis : chart.axes())
        dots->attachAxis(axis);
}

QString MeasuredName(std::size_t count) {
    return QCoreApplication::translate("chart", "Measured (%1 points)").arg(count);
}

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

QPen CurvePen(const QColor& colour, bool dashed) {
    QPen pen(colour);
    pen.setWidthF(1.6);
    if (dashed)
        pen.setStyle(Qt::DashLine);
    return pen;
}

QColor ColourScale::ColourOf(double value) const {
    return MapColour(ticks.share(value));
}

ColourScale MakeColourScale(const QString& title, const std::vector<double>& values) {
    ColourScale scale{title, {}};
    if (values.empty())
        return scale;
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    scale.ticks = MakeTicks(*low, *high, 5, {0, title == RowCaption()});
    return scale;
}

const std::vector<Point>& PanelPoints(const FlightCurves& flight, FlightPanel panel) {
    switch (panel) {
    case FlightPanel::Height:
        return flight.height;
    case FlightPanel::Speed:
        return flight.speed;
    case FlightPanel::Path:
        return flight.path;
    }
    return flight.height;
}

std::unique_ptr<QChart> MakeFlightPanel(const Trajectories& trajectories, FlightPanel panel,
                                        const std::vector<PanelCurve>& curves,
                                        const ChartStyle& style) {
    std::vector<Curve> shown;
    shown.reserve(curves.size());
    for (const PanelCurve& curve : curves)
        shown.push_back({curve.name, curve.points, curve.colour, curve.dashed});
    const Range heights = Spread(trajectories.heightMin, trajectories.heightMax, true);
    std::unique_ptr<QChart> chart;
    if (panel == FlightPanel::Path) {
        // Metres across as many as up, around the paths: a vertical flight stands in the middle.
        Range across = Spread(trajectories.distanceMin, trajectories.distanceMax, true);
        const double missing = Width(heights) - Width(across);
        if (missing > 0)
            across = {across.low - missing / 2, across.high + missing / 2};
        chart = MakeChart(shown, Utf8(ColumnTitle("X")), across, Utf8(ColumnTitle("Height")),
                          heights, style, true, false);
    } else {
        const bool height = panel == FlightPanel::Height;
        chart =
            MakeChart(shown, Utf8(ColumnTitle("Time")),
                      Spread(trajectories.timeMin, trajectories.timeMax, true),
                      Utf8(ColumnTitle(height ? "Height" : "Speed")),
                      height ? heights : Spread(trajectories.speedMin, trajectories.speedMax, true),
                      style, true);
    }
    chart->legend()->setVisible(false);
    return chart;
}

namespace {

// The key of the panels, each leaving room for it on its right: a bar spans from the upper plot's
// top to the lower's foot, a list stands beside the upper plot. It is the lower chart's child,
// drawn after the upper chart, whose background would hide the part reaching up.
template <class Key> void ShareKey(QChart* upper, QChart* lower, Key* key, double width) {
    for (QChart* panel : {upper, lower}) {
        QMargins margins = panel->margins();
        margins.setRight(margins.right() + int(std::ceil(width + kKeyGap)));
        panel->setMargins(margins);
        if (upper == lower)
            break;
    }
    const auto place = [upper, lower, key] {
        const QRectF top = lower->mapFromItem(upper, upper->plotArea()).boundingRect();
        if constexpr (std::is_same_v<Key, ColourBar>)
            key->Place(QRectF(top.topLeft(), QPointF(top.right(), lower->plotArea().bottom())));
        else
            key->Place(top);
    };
    QObject::connect(lower, &QChart::plotAreaChanged, lower, place);
    if (upper == lower)
        return;
    lower->setZValue(upper->zValue() + 1);
    QObject::connect(upper, &QChart::plotAreaChanged, lower, place);
}

} // namespace

void AddFlightKey(const std::vector<QChart*>& panels, const ColourScale* scale,
                  std::vector<KeyEntry> entries, const ChartStyle& style) {
    if (panels.empty())
        return;
    QChart* upper = panels.front();
    QChart* lower = panels.back();
    if (scale) {
        auto* bar =
            new ColourBar(lower, scale->title, scale->ticks, style.separator, style.textScale);
        ShareKey(upper, lower, bar, bar->Width());
    } else {
        // Long names are cut rather than squeezing the plots.
        auto* key = new LineKey(lower, std::move(entries), std::max(160.0, style.columns * 0.3),
                                style.textScale);
        ShareKey(upper, lower, key, key->Width());
    }
}

std::vector<std::unique_ptr<QChart>> MakeFlightCharts(const Trajectories& trajectories,
                                                      const ChartStyle& style,
                                                      const std::vector<Point>& measured,
                                                      const QString& measuredName) {
    const std::vector<std::size_t> varied = VariedInputs(trajectories);
    const bool mapped = trajectories.flights.size() > kColourMapAbove;
    std::optional<ColourScale> scale;
    std::vector<double> values;
    if (mapped) {
        CurveColours colouring = ColourValues(trajectories, varied);
        scale = MakeColourScale(colouring.title, colouring.values);
        values = std::move(colouring.values);
    }
    std::vector<PanelCurve> heights, speeds;
    std::vector<KeyEntry> entries;
    for (std::size_t i = 0; i < trajectories.flights.size(); ++i) {
        const FlightCurves& flight = trajectories.flights[i];
        const QColor colour =
            scale ? scale->ColourOf(values[i]) : QColor(kPalette[i % kPalette.size()]);
        const QString name = CurveName(trajectories, varied, flight);
        heights.push_back({&flight.height, name, colour});
        speeds.push_back({&flight.speed, name, colour});
        entries.push_back({name, CurvePen(colour)});
    }
    std::vector<std::unique_ptr<QChart>> charts;
    charts.push_back(MakeFlightPanel(trajectories, FlightPanel::Height, heights, style));
    charts.push_back(MakeFlightPanel(trajectories, FlightPanel::Speed, speeds, style));
    if (!measured.empty()) {
        AddMeasuredPoints(*charts[0], measured, measuredName);
        entries.push_back({measuredName, QPen(QColor(kMeasuredColour)), true});
    }
    AddFlightKey({charts[0].get(), charts[1].get()}, scale ? &*scale : nullptr, std::move(entries),
                 style);
    return charts;
}

std::unique_ptr<QChart> MakeXYChart(const XYTable& table, const ChartStyle& style) {
    // Curves past a few hundred are coloured on the map by what tells them apart, with its bar.
    const bool mapped = table.curves.size() > kBundleAbove;
    Ticks ticks;
    if (mapped) {
        const auto [low, high] = std::minmax_element(
            table.curves.begin(), table.curves.end(),
            [](const XYCurve& a, const XYCurve& b) { return a.colourValue < b.colourValue; });
        ticks = MakeTicks(low->colourValue, high->colourValue, 5, {0, table.colourColumn.empty()});
    }
    std::vector<Curve> curves;
    for (const XYCurve& curve : table.curves) {
        const QColor colour =
            mapped ? MapColour((curve.colourValue - ticks.low) / (ticks.high - ticks.low))
                   : QColor();
        curves.push_back({Utf8(curve.name), &curve.points, colour});
    }
    std::unique_ptr<QChart> chart = MakeChart(
        curves, Utf8(ColumnTitle(table.xColumn)), Spread(table.xMin, table.xMax, false),
        Utf8(ColumnTitle(table.yColumn)), Spread(table.yMin, table.yMax, false), style, true);
    if (mapped) {
        const QString title = table.colourColumn.empty()
                                  ? QCoreApplication::translate("chart", "Curve")
                                  : Utf8(ColumnTitle(table.colourColumn));
        auto* bar = new ColourBar(chart.get(), title, ticks, style.separator, style.textScale);
        QMargins margins = chart->margins();
        margins.setRight(margins.right() + int(std::ceil(bar->Width() + kKeyGap)));
        chart->setMargins(margins);
        QChart* shown = chart.get();
        QObject::connect(shown, &QChart::plotAreaChanged, shown,
                         [shown, bar] { bar->Place(shown->plotArea()); });
    }
    return chart;
}

namespace {

QString BinRuleName(BinRule rule) {
    return rule == BinRule::FreedmanDiaconis ? QString::fromUtf8("Freedman–Diaconis")
                                             : QStringLiteral("Sturges");
}

} // namespace

std::unique_ptr<QChart> MakeHistogramChart(const Histogram& histogram, const std::string& column,
                                           const ChartStyle& style) {
    const long long most = *std::max_element(histogram.counts.begin(), histogram.counts.end());
    Frame frame = MakeFrame(XPlan(Utf8(ColumnTitle(column)), {histogram.low, histogram.high()},
                                  style.separator, kValueRoom),
                            YPlan(QCoreApplication::translate("chart", "Frequency"),
                                  {0, double(most)}, style.separator, true),
                            style);
    frame.chart->setTitle(
        QCoreApplication::translate("chart", "Distribution: %1 (%2)")
            .arg(Utf8(ColumnTitle(column)),
                 Count(histogram.n, QCoreApplication::translate("chart", "sample"),
                       QCoreApplication::translate("chart", "samples"))));

    // The bars as one outline; between bars down to the base, while there are few enough that
    // the dividers do not fill them.
    const bool dividers = histogram.counts.size() <= 60;
    QList<QPointF> outline;
    outline.append(QPointF(histogram.low, 0));
    for (std::size_t i = 0; i < histogram.counts.size(); ++i) {
        const double left = histogram.edge(i);
        const double right = histogram.edge(i + 1);
        const double count = double(histogram.counts[i]);
        outline.append(QPointF(left, count));
        outline.append(QPointF(right, count));
        if (dividers || i + 1 == histogram.counts.size())
            outline.append(QPointF(right, 0));
    }
    auto* upper = new QLineSeries;
    upper->replace(outline);
    auto* bars = new QAreaSeries(upper);
    // An area series does not own its lines: they go with it.
    upper->setParent(bars);
    bars->setName(
        QCoreApplication::translate("chart", "Count per bin: %1 of %2 (%3)")
            .arg(Count(histogram.counts.size(), QCoreApplication::translate("chart", "bin"),
                       QCoreApplication::translate("chart", "bins")),
                 ValueText(histogram.width, histogram.width, style.separator),
                 BinRuleName(histogram.rule)));
    bars->setBrush(QColor(0x9e, 0xc5, 0xe6));
    bars->setPen(QPen(QColor(kPalette[0]), 1.0));
    Attach(frame, bars);

    struct Marked {
        const char* name;
        double value;
        Qt::PenStyle style;
        QRgb colour;
    };
    // Far above any axis the counts give: the plot area clips the line at its top.
    const double top = double(most) * 10 + 10;
    for (const Marked& m : {Marked{"P5", histogram.p5, Qt::DashLine, kPalette[1]},
                            Marked{"P50", histogram.p50, Qt::SolidLine, 0x000000},
                            Marked{"P95", histogram.p95, Qt::DashLine, kPalette[1]}}) {
        QPen pen{QColor(m.colour)};
        pen.setWidthF(1.8);
        pen.setStyle(m.style);
        Attach(frame, Line({QPointF(m.value, 0), QPointF(m.value, top)},
                           QStringLiteral("%1 = %2").arg(
                               QLatin1String(m.name),
                               ValueText(m.value, histogram.width, style.separator)),
                           pen));
    }
    frame.chart->legend()->setVisible(true);
    frame.chart->legend()->setAlignment(Qt::AlignBottom);
    return std::move(frame.chart);
}

namespace {

std::unique_ptr<QChart> MakeBandChart(const Bands& bands, const BandQuantity& band,
                                      const char* column, Range values, const ChartStyle& style) {
    Frame frame = MakeFrame(
        XPlan(Utf8(ColumnTitle("Time")), Spread(bands.timeMin, bands.timeMax, true),
              style.separator),
        YPlan(Utf8(ColumnTitle(column)), Spread(values.low, values.high, true), style.separator),
        style);
    const auto [envelope, median] = MakeBandSeries(bands.time, band);
    envelope->setName(QString::fromUtf8("P5–P95"));
    QColor fill(kPalette[0]);
    fill.setAlphaF(0.3f);
    envelope->setBrush(fill);
    envelope->setPen(QPen(QColor(kPalette[0]).lighter(130), 0.8));
    Attach(frame, envelope);
    QPen pen{QColor(0x0b, 0x3c, 0x68)};
    pen.setWidthF(1.8);
    median->setName(QStringLiteral("Median"));
    median->setPen(pen);
    Attach(frame, median);
    frame.chart->legend()->setVisible(true);
    return std::move(frame.chart);
}

} // namespace

BandSeries MakeBandSeries(const std::vector<double>& time, const BandQuantity& band) {
    QList<QPointF> low, middle, high;
    for (std::size_t i = 0; i < time.size(); ++i) {
        low.append(QPointF(time[i], band.p5[i]));
        middle.append(QPointF(time[i], band.p50[i]));
        high.append(QPointF(time[i], band.p95[i]));
    }
    auto* lower = new QLineSeries;
    lower->replace(low);
    auto* upper = new QLineSeries;
    upper->replace(high);
    auto* envelope = new QAreaSeries(upper, lower);
    // An area series does not own its lines: they go with it.
    upper->setParent(envelope);
    lower->setParent(envelope);
    auto* median = new QLineSeries;
    median->replace(middle);
    return {envelope, median};
}

QString BandTitle(const Bands& bands, char16_t separator) {
    QString title = bands.sampled == bands.rows
                        ? QCoreApplication::translate("chart", "Median and P5–P95 over %1")
                              .arg(Count(bands.rows, QCoreApplication::translate("chart", "row"),
                                         QCoreApplication::translate("chart", "rows")))
                        : QCoreApplication::translate(
                              "chart", "Median and P5–P95 over %1 randomly chosen of the %2 rows")
                              .arg(bands.sampled)
                              .arg(bands.rows);
    const auto fewer = std::find_if(bands.flying.begin(), bands.flying.end(),
                                    [&](std::uint64_t n) { return n < bands.rows; });
    if (fewer != bands.flying.end()) {
        const std::size_t at = std::size_t(fewer - bands.flying.begin());
        title += QCoreApplication::translate(
                     "chart", "; from %1 s over the rows still flying (%2 at the end)")
                     .arg(ValueText(bands.time[at], 1, separator))
                     .arg(bands.flying.back());
    }
    return title;
}

std::vector<std::unique_ptr<QChart>> MakeBandCharts(const Bands& bands, const ChartStyle& style) {
    std::vector<std::unique_ptr<QChart>> charts;
    charts.push_back(
        MakeBandChart(bands, bands.height, "Height", {bands.heightMin, bands.heightMax}, style));
    charts.push_back(
        MakeBandChart(bands, bands.speed, "Speed", {bands.speedMin, bands.speedMax}, style));
    charts.front()->setTitle(BandTitle(bands, style.separator));
    return charts;
}

} // namespace chart
