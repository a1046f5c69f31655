// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's files on disk: the table saved, the results and the samples exported, each written
// whole through the core's table::ReplacingFile or not at all, the old file then kept. The writer
// is one value the window hands on, so a test can put in one that fails.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class LaunchTableModel;

// Writes all of bytes to path; empty when they are there, else the system's reason in its
// language ("No space left on device").
using FileWriter = std::function<QString(const QString& path, const QByteArray& bytes)>;

// The real writer: every write, the flush to the disk and the rename checked.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// The table as FormatTable writes it, or the results as FormatResults does, into path; empty on
// success, else why not.
QString SaveTable(const LaunchTableModel& model, const QString& path, const FileWriter& write);
QString ExportResultsTable(const LaunchTableModel& model, const QString& path,
                           const FileWriter& write);
