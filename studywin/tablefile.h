// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table files the window shares with vektrano-batch: tables of field texts in (the batch
// tool's input format), the same out, and the results as the batch tool writes them.
#pragma once

#include "studywin/launchtable.h"

#include <QString>

#include <vector>

struct TableReadResult {
    std::vector<LaunchEntry> entries;
    QString error; // empty when the table was read
};

// A header of field names (any order, any subset; a byte-order mark before it is skipped), then
// one row of texts per line; a final carriage return is dropped. A field the header does not name
// holds its default text.
TableReadResult ParseTable(const QByteArray& bytes);
TableReadResult ReadTableFile(const QString& path);

// All ten fields, Edit1 .. Edit10, UTF-8, LF. A text holding a tab or a line break cannot be
// written: the error names its row.
bool FormatTable(const LaunchTableModel& model, QByteArray& bytes, QString& error);
// The ten field texts, then Label11 .. Label24 and Error, as "vektrano-batch --inputs" writes them.
QByteArray FormatResults(const LaunchTableModel& model);

// Writes under a temporary name and renames when complete, so a failed write leaves the old file.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error);
