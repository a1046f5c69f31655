// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table files the window shares with vektrano-batch: tables of field texts in (the batch
// tool's input format), the same out, and the results as the batch tool writes them.
#pragma once

#include "studywin/launchtable.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

// The result texts a results table holds for a row, by kResults index; nothing where it has no
// such column.
using StoredResults = std::array<std::optional<QString>, kResultCount>;

struct TableReadResult {
    std::vector<LaunchEntry> entries;
    // Parallel to entries where the table has result columns; empty otherwise.
    std::vector<StoredResults> stored;
    QString error; // empty when the table was read
};

namespace table {
class FormatError;
}

// The table reader's verdict on a line in the window's language: "line 4: unknown column 'x'".
QString TableFaultText(const table::FormatError& error);

// Any table the batch tool reads or writes (table/tables.h): its field columns are the rows'
// texts, any order, any subset, a field the header does not name holding its default text; result
// columns are kept only to compare with the results recomputed, the closed-form and Error columns
// are skipped. A byte-order mark before the header and final carriage returns are dropped.
TableReadResult ParseTable(const QByteArray& bytes);
TableReadResult ReadTableFile(const QString& path);

// The field texts that read as numbers only with `other` as the decimal separator in place of the
// current one (a table written under another locale); with convert, those texts are rewritten in
// the current separator.
int TextsOfOtherSeparator(std::vector<LaunchEntry>& entries, char16_t other, bool convert);

// Whether a row's stored results are the texts its run shows.
bool SameResults(const StoredResults& stored, const std::array<QString, kResultCount>& labels);

// All ten fields, Edit1 .. Edit10, UTF-8, LF. A text holding a tab or a line break cannot be
// written: the error names its row.
bool FormatTable(const LaunchTableModel& model, QByteArray& bytes, QString& error);
// As FormatTable, of the given rows in their order.
bool FormatRows(const LaunchTableModel& model, const std::vector<int>& rows, QByteArray& bytes,
                QString& error);
// The ten field texts, then Label11 .. Label24 and Error, as "vektrano-batch --inputs" writes them.
QByteArray FormatResults(const LaunchTableModel& model);
