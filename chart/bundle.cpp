// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/bundle.h"

#include <QPainter>
#include <QPen>
#include <QPolygonF>

namespace chart {

// The item is a child of the chart and its bounds are the plot area, so each change of that area
// is announced to the scene.
CurveBundle::CurveBundle(QChart* chart, QValueAxis* x, QValueAxis* y, double penWidth)
    : QGraphicsItem(chart), chart_(chart), x_(x), y_(y), penWidth_(penWidth) {
    // Where Qt Charts puts its series: above the plot area's background, grid and axes.
    setZValue(4);
    QObject::connect(chart, &QChart::plotAreaChanged, chart, [this] { prepareGeometryChange(); });
}

// Points stay in axis units and are mapped at paint time against the axes' current ranges.
void CurveBundle::Add(const std::vector<Point>& points, QColor colour, Qt::PenStyle style) {
    Curve curve{colour, style, {}};
    curve.points.reserve(points.size());
    for (const Point& p : points)
        curve.points.emplace_back(p.x, p.y);
    curves_.push_back(std::move(curve));
}

QRectF CurveBundle::boundingRect() const {
    return chart_->plotArea();
}

void CurveBundle::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    const QRectF area = chart_->plotArea();
    const double xSpan = x_->max() - x_->min(), ySpan = y_->max() - y_->min();
    // A NaN or zero span fails !(span > 0), so nothing is painted and nothing is divided by zero.
    if (area.isEmpty() || !(xSpan > 0) || !(ySpan > 0))
        return;
    // With x from 0 to 100 over a 200 px area starting at 50, x 25 maps to 50 + 25·2 = 100.
    const double sx = area.width() / xSpan, sy = area.height() / ySpan;
    painter->save();
    painter->setClipRect(area);
    painter->setBrush(Qt::NoBrush);
    QPen pen;
    pen.setWidthF(penWidth_);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    // One polygon is resized and refilled for each curve.
    QPolygonF line;
    for (const Curve& curve : curves_) {
        line.resize(qsizetype(curve.points.size()));
        // y is subtracted from the bottom, since screen y grows downward.
        for (std::size_t i = 0; i < curve.points.size(); ++i)
            line[qsizetype(i)] = QPointF(area.left() + (curve.points[i].x() - x_->min()) * sx,
                                         area.bottom() - (curve.points[i].y() - y_->min()) * sy);
        pen.setColor(curve.colour);
        pen.setStyle(curve.style);
        painter->setPen(pen);
        painter->drawPolyline(line);
    }
    painter->restore();
}

} // namespace chart
