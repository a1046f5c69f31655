// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/render.h"

#include "chart/picturefile.h"

#include <QBuffer>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QPainter>
#include <QSvgGenerator>

namespace chart {

namespace {

// Each chart joins a temporary scene, gets its band of the height and is laid out there before the
// whole scene is painted once.
void Paint(QPainter& painter, const std::vector<QChart*>& charts, QSize size) {
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QGraphicsScene scene;
    // Drawn once: an index of thousands of curves' items would only slow adding and removing them.
    scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    scene.setSceneRect(0, 0, size.width(), size.height());
    scene.setBackgroundBrush(Qt::white);
    const int count = static_cast<int>(charts.size());
    for (int i = 0; i < count; ++i) {
        QChart* chart = charts[static_cast<std::size_t>(i)];
        // Integer shares make the bands meet without a gap: 500 pixels over 3 charts give 0 to
        // 166, 166 to 333 and 333 to 500.
        const int top = size.height() * i / count;
        const int bottom = size.height() * (i + 1) / count;
        scene.addItem(chart);
        chart->setGeometry(QRectF(0, top, size.width(), bottom - top));
        // The layout (plot area, axis labels) is otherwise only done from the event loop.
        chart->layout()->activate();
        // The axes refit their ticks to the plot area the first layout gave (charts.h).
        for (int pass = 0; pass < 3 && !chart->layout()->isActivated(); ++pass)
            chart->layout()->activate();
    }
    // Only the scene's own rectangle is painted, onto the same area of the device.
    scene.render(&painter, QRectF(0, 0, size.width(), size.height()), scene.sceneRect());
    // The scene would delete what it still holds.
    for (QChart* chart : charts)
        scene.removeItem(chart);
}

// The path goes to the system in the local 8-bit encoding and the reason comes back in it; an
// empty reason clears error and means success.
bool Put(const QString& path, const QByteArray& bytes, QString& error) {
    const std::string reason =
        WritePictureFile(path.toLocal8Bit().toStdString(),
                         std::string_view(bytes.constData(), std::size_t(bytes.size())));
    error = QString::fromLocal8Bit(reason.c_str());
    return reason.empty();
}

} // namespace

QImage RenderImage(const std::vector<QChart*>& charts, QSize size) {
    // Filled white first, so nothing left unpainted is transparent.
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    Paint(painter, charts, size);
    painter.end();
    return image;
}

bool WritePng(const std::vector<QChart*>& charts, QSize size, const QString& path, QString& error) {
    // RGB32 has no alpha channel, so the PNG is saved without transparency.
    const QImage image = RenderImage(charts, size).convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    // Encoded in memory first, so WritePictureFile puts the file in one piece, whole or not at
    // all.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "PNG")) {
        error = QStringLiteral("the PNG cannot be made");
        return false;
    }
    return Put(path, bytes, error);
}

bool WriteSvg(const std::vector<QChart*>& charts, QSize size, const QString& path, QString& error) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // A view box equal to the size makes one SVG unit one pixel of the layout.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Vektrano"));
    QPainter painter;
    // When the painter cannot start, nothing is written, so no file appears.
    if (!painter.begin(&generator)) {
        error = QStringLiteral("the SVG cannot be made");
        return false;
    }
    // The SVG has no background of its own; this rectangle stands in for the image's white fill.
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    Paint(painter, charts, size);
    painter.end();
    return Put(path, bytes, error);
}

} // namespace chart
