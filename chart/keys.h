// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The keys beside a plot that say what its curves' colours mean: a bar of the sequential colour
// map when the curves are coloured by a value, a list of line samples when they are few. Each is
// a child item of a chart, placed beside a span: one plot area, or panels one above the other.
#pragma once

#include "chart/ticks.h"

#include <QColor>
#include <QFont>
#include <QGraphicsItem>
#include <QPen>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <vector>

namespace chart {

// Past this many curves they are coloured by the varied value instead of a colour each.
inline constexpr std::size_t kColourMapAbove = 8;

// A point of the sequential map (viridis: dark violet to yellow-green, lighter as t grows, so it
// reads in grey too), t in [0, 1].
QColor MapColour(double t);

// The graphics item types of the keys.
inline constexpr int kColourBarType = 65536 + 1; // QGraphicsItem::UserType + 1
inline constexpr int kLineKeyType = 65536 + 2;

// The gap between a plot and its key.
inline constexpr double kKeyGap = 14;

// The gradient, its ticks and, up along it, the title of what it shows.
class ColourBar : public QGraphicsItem {
  public:
    // textScale: the tick labels' and the title's size against the screen's.
    ColourBar(QGraphicsItem* parent, QString title, Ticks ticks, char16_t separator,
              double textScale = 1);

    static constexpr double kBarWidth = 14, kWidth = 86;

    // The room it takes beside its span: kWidth with text of the screen's size.
    double Width() const { return kBarWidth + (kWidth - kBarWidth) * textScale_; }
    QRectF boundingRect() const override { return {0, 0, Width(), height_}; }
    int type() const override { return kColourBarType; }
    const QString& Title() const { return title_; }
    // The colour of a value on the bar's scale.
    QColor ColourOf(double value) const;
    // Right of `span`, as tall.
    void Place(const QRectF& span);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

  private:
    QString title_;
    Ticks ticks_;
    char16_t separator_;
    double textScale_;
    double height_ = 0;
};

struct KeyEntry {
    QString name;
    QPen pen;
    bool dot = false; // a measured point rather than a line
};

// One line sample and name per entry, right of its span and centred on it, but not above it.
class LineKey : public QGraphicsItem {
  public:
    // A name wider than `widest` pixels takes more lines, broken after its commas; a part still
    // wider is elided. textScale: the names' size against the screen's.
    LineKey(QGraphicsItem* parent, std::vector<KeyEntry> entries, double widest,
            double textScale = 1);

    double Width() const { return width_; }
    const std::vector<KeyEntry>& Entries() const { return entries_; }
    QRectF boundingRect() const override;
    int type() const override { return kLineKeyType; }
    void Place(const QRectF& span);
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

  private:
    std::vector<KeyEntry> entries_;
    std::vector<QStringList> shown_; // each entry's name as drawn, line by line
    QFont font_;
    double width_ = 0;
    double lineHeight_ = 0;
};

} // namespace chart
