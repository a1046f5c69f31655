// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/keys.h"

#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <array>
#include <utility>

namespace chart {

// Keeps the literal type numbers in keys.h equal to Qt's user type offsets, so type() checks
// against those constants find these items.
static_assert(kColourBarType == QGraphicsItem::UserType + 1);
static_assert(kLineKeyType == QGraphicsItem::UserType + 2);

namespace {

// The viridis map in eleven steps; its last tenth, too pale on white, is left out.
constexpr std::array<QRgb, 11> kMap{0x440154, 0x482475, 0x414487, 0x355f8d, 0x2a788e, 0x21918c,
                                    0x22a884, 0x44bf70, 0x7ad151, 0xbddf26, 0xfde725};
constexpr double kMapEnd = 0.9;

QString Label(const Ticks& ticks, int i, char16_t separator) {
    const std::string text = TickLabel(ticks, i, separator);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

constexpr double kSampleLength = 24, kSampleGap = 6;

} // namespace

// t is clamped to [0, 1], then scaled to a position among the entries. Example: t = 0.5 gives at =
// 4.5, halfway between the fifth and sixth entries. t = 1 gives at = 9, exactly the tenth entry,
// so the eleventh is never shown. The min keeps low + 1 inside the table.
QColor MapColour(double t) {
    const double at = std::clamp(t, 0.0, 1.0) * kMapEnd * double(kMap.size() - 1);
    const std::size_t low = std::min(std::size_t(at), kMap.size() - 2);
    const double f = at - double(low);
    const QColor a(kMap[low]), b(kMap[low + 1]);
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * f),
                            float(a.greenF() + (b.greenF() - a.greenF()) * f),
                            float(a.blueF() + (b.blueF() - a.blueF()) * f));
}

ColourBar::ColourBar(QGraphicsItem* parent, QString title, Ticks ticks, char16_t separator,
                     double textScale)
    : QGraphicsItem(parent), title_(std::move(title)), ticks_(ticks), separator_(separator),
      textScale_(textScale) {}

// Goes through the ticks' share of the value, the same mapping paint uses for the bar, so curve
// colours line up with their place on the bar.
QColor ColourBar::ColourOf(double value) const {
    return MapColour(ticks_.share(value));
}

void ColourBar::Place(const QRectF& span) {
    // Qt needs this before boundingRect changes, and boundingRect depends on height_.
    prepareGeometryChange();
    height_ = span.height();
    setPos(span.right() + kKeyGap, span.top());
}

void ColourBar::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    // Nothing is drawn until Place has given the bar a height.
    if (height_ <= 0)
        return;
    // The gradient runs from the bottom (y = height_) to the top, so low values sit at the bottom.
    // Its eleven stops sample MapColour exactly as ColourOf does.
    QLinearGradient gradient(0, height_, 0, 0);
    for (std::size_t i = 0; i < 11; ++i)
        gradient.setColorAt(double(i) / 10, MapColour(double(i) / 10));
    painter->setPen(QPen(Qt::black, 0.8));
    painter->setBrush(gradient);
    painter->drawRect(QRectF(0, 0, kBarWidth, height_));
    QFont font = SansFont(painter->font());
    font.setPointSizeF(8.5 * textScale_);
    painter->setFont(font);
    const QFontMetricsF metrics(font);
    double widest = 0;
    for (int i = 0; i < ticks_.count; ++i) {
        const double at = ticks_.at(i);
        // Ticks outside [low, high] are skipped, with a tolerance of a billionth of a step so
        // rounding does not drop the end ticks.
        if (at < ticks_.low - 1e-9 * ticks_.step || at > ticks_.high + 1e-9 * ticks_.step)
            continue;
        const double y = height_ * (1 - ticks_.share(at));
        painter->drawLine(QPointF(kBarWidth, y), QPointF(kBarWidth + 4, y));
        const QString text = Label(ticks_, i, separator_);
        widest = std::max(widest, metrics.horizontalAdvance(text));
        // Half the ascent below the tick centres the label on it.
        painter->drawText(QPointF(kBarWidth + 6, y + metrics.ascent() / 2 - 1), text);
    }
    // The title runs up along the bar, right of the tick labels.
    font.setPointSizeF(9.5 * textScale_);
    painter->setFont(font);
    painter->save();
    // The origin is set past the widest tick label and one ascent further, at the bar's foot.
    // Rotating by -90 makes the text run upward, and a rect height_ long centres the title along
    // the bar.
    painter->translate(kBarWidth + 10 + widest + QFontMetricsF(font).ascent(), height_);
    painter->rotate(-90);
    painter->drawText(QRectF(0, -QFontMetricsF(font).ascent(), height_, 40),
                      Qt::AlignHCenter | Qt::AlignTop, title_);
    painter->restore();
}

LineKey::LineKey(QGraphicsItem* parent, std::vector<KeyEntry> entries, double widest,
                 double textScale)
    : QGraphicsItem(parent), entries_(std::move(entries)), font_(SansFont(QFont())) {
    font_.setPointSizeF(9 * textScale);
    const QFontMetricsF metrics(font_);
    double names = 0;
    for (const KeyEntry& entry : entries_) {
        QStringList lines;
        // Names are broken greedily at ", ": a part joins the current line while the line still
        // fits in widest, otherwise the line gets a trailing comma and a new one starts. Example:
        // "A = 4, B = 50" too wide becomes "A = 4," and "B = 50".
        for (const QString& part : entry.name.split(QStringLiteral(", "))) {
            const QString longer =
                lines.isEmpty() ? part : lines.back() + QStringLiteral(", ") + part;
            if (!lines.isEmpty() && metrics.horizontalAdvance(longer) <= widest)
                lines.back() = longer;
            else {
                if (!lines.isEmpty())
                    lines.back() += QLatin1Char(',');
                lines << part;
            }
        }
        for (QString& line : lines) {
            // Eliding comes after breaking, so only a single part wider than widest is cut. The
            // widest drawn line sets width_.
            line = metrics.elidedText(line, Qt::ElideRight, widest);
            names = std::max(names, metrics.horizontalAdvance(line));
        }
        shown_.push_back(lines);
    }
    width_ = kSampleLength + kSampleGap + names + 2;
    lineHeight_ = metrics.height() + 4;
}

QRectF LineKey::boundingRect() const {
    double lines = 0;
    for (const QStringList& shown : shown_)
        lines += double(shown.size());
    // The height counts every drawn line of every entry, so a name broken over lines takes more
    // room.
    return {0, 0, width_, lineHeight_ * lines};
}

void LineKey::Place(const QRectF& span) {
    const double height = boundingRect().height();
    // Centred on the span but never starting above its top; a key taller than the span runs on
    // below it.
    setPos(span.right() + kKeyGap, std::max(span.top(), span.center().y() - height / 2));
}

void LineKey::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setFont(font_);
    const QFontMetricsF metrics(font_);
    // Puts the text's vertical centre in the middle of each line's height.
    const double baseline = (lineHeight_ + metrics.ascent() - metrics.descent()) / 2;
    double top = 0;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const KeyEntry& entry = entries_[i];
        const double middle = top + lineHeight_ / 2;
        // A dot marks measured points. A line sample is at least 2 wide so that thin curve pens
        // still show in the key.
        if (entry.dot) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(entry.pen.color());
            painter->drawEllipse(QPointF(kSampleLength / 2, middle), 2.5, 2.5);
        } else {
            QPen pen = entry.pen;
            pen.setWidthF(std::max(pen.widthF(), 2.0));
            painter->setPen(pen);
            painter->drawLine(QPointF(0, middle), QPointF(kSampleLength, middle));
        }
        painter->setPen(Qt::black);
        // The sample sits on the entry's first line; top then advances once for each drawn line of
        // the name.
        for (const QString& line : shown_[i]) {
            painter->drawText(QPointF(kSampleLength + kSampleGap, top + baseline), line);
            top += lineHeight_;
        }
    }
}

} // namespace chart
