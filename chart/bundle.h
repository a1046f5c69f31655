// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Many curves as one item of a chart: every polyline painted in one pass over the plot area, on
// the chart's axes. Thousands of series would cost Qt Charts their square in the scene and the
// legend; these curves have no legend entries (their colours say what they are: keys.h).
#pragma once

#include "chart/reduce.h"

#include <QChart>
#include <QColor>
#include <QGraphicsItem>
#include <QValueAxis>

#include <cstddef>
#include <vector>

namespace chart {

// Past this many curves a chart draws them as one CurveBundle.
inline constexpr std::size_t kBundleAbove = 300;

inline constexpr int kCurveBundleType = 65536 + 3; // QGraphicsItem::UserType + 3

class CurveBundle : public QGraphicsItem {
  public:
    // A child of `chart`, drawn over its plot area on the two axes (which the chart owns).
    CurveBundle(QChart* chart, QValueAxis* x, QValueAxis* y, double penWidth);

    void Add(const std::vector<Point>& points, QColor colour, Qt::PenStyle style = Qt::SolidLine);
    std::size_t Count() const { return curves_.size(); }
    const std::vector<QPointF>& Points(std::size_t curve) const { return curves_[curve].points; }
    QColor Colour(std::size_t curve) const { return curves_[curve].colour; }
    Qt::PenStyle Style(std::size_t curve) const { return curves_[curve].style; }

    QRectF boundingRect() const override;
    int type() const override { return kCurveBundleType; }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

  private:
    struct Curve {
        QColor colour;
        Qt::PenStyle style;
        std::vector<QPointF> points; // in the axes' units
    };
    QChart* chart_;
    QValueAxis* x_;
    QValueAxis* y_;
    double penWidth_;
    std::vector<Curve> curves_;
};

} // namespace chart
