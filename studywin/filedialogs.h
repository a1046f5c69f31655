// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's questions about files: which file to open, save, export or draw into (empty
// when cancelled), whether to save unsaved changes, how to read another separator's numbers.
#pragma once

#include "studywin/document.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

class FileDialogs {
    Q_DECLARE_TR_FUNCTIONS(FileDialogs)

  public:
    // current: the table's path, empty while it has none.
    static QString OpenPath(QWidget* parent, const QString& current);
    static QString SavePath(QWidget* parent, const QString& current);
    static QString ExportPath(QWidget* parent);
    // A PNG or an SVG picture, the suffix added when none was typed.
    static QString ChartPath(QWidget* parent);
    // from: where the last measurement or the table came from.
    static QString MeasurementPath(QWidget* parent, const QString& from);
    static Document::Unsaved AskUnsaved(QWidget* parent);
    // Whether the opened table's numbers are read with their own separator.
    static bool AskConvert(QWidget* parent, const Document::Opening& opening);
};
