// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures of charts: one below the other, each the full width and an equal share of the height,
// painted into an image or written as PNG or SVG.
#pragma once

#include <QChart>
#include <QImage>
#include <QString>

#include <vector>

namespace chart {

// The charts keep their owner; they are laid out to the picture's size.
QImage RenderImage(const std::vector<QChart*>& charts, QSize size);

// Write the picture as picturefile.h puts it; on failure false, the reason in `error`, and no
// file left behind.
bool WritePng(const std::vector<QChart*>& charts, QSize size, const QString& path, QString& error);
bool WriteSvg(const std::vector<QChart*>& charts, QSize size, const QString& path, QString& error);

} // namespace chart
