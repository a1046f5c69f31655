// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table files the window shares with vektrano-batch: tables of field texts in (the batch
// tool's input format), the same out, and the results as the batch tool writes them.
#pragma once

#include "studywin/launchtable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

// The result texts a results table holds for a row, by kResults index, packed as a row's texts
// are; nothing where it has no such column.
struct StoredResults {
    PackedTexts<kResultCount> texts;
    std::uint8_t held = 0; // bit i: the table has kResults[i]'s column

    std::optional<std::u16string_view> operator[](std::size_t i) const {
        if ((held >> i & 1U) == 0)
            return std::nullopt;
        return texts[i];
    }
};

struct TableReadResult {
    std::vector<LaunchEntry> entries;
    // Parallel to entries where the table has result columns; empty otherwise.
    std::vector<StoredResults> stored;
    bool angledColumns = false; // the header names an angled field: each entry has their texts
    QString error;              // empty when the table was read
    bool cancelled = false;     // the progress said stop: nothing was read
};

// How far a read has come, told every few thousand lines on the reading thread: the bytes read of
// total (0 where unknown). Returning false stops the read.
using ReadProgress = std::function<bool(std::int64_t done, std::int64_t total)>;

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
TableReadResult ReadTableFile(const QString& path, const ReadProgress& progress = {});

// The field texts that read as numbers only with `other` as the decimal separator in place of the
// current one (a table written under another locale); with convert, those texts are rewritten in
// the current separator.
int TextsOfOtherSeparator(std::vector<LaunchEntry>& entries, char16_t other, bool convert);

// Whether a row's stored results are the texts its run shows.
bool SameResults(const StoredResults& stored, const std::array<QString, kResultCount>& labels);

// All ten fields, Edit1 .. Edit10, then the angled ones where the table has their columns, UTF-8,
// LF. A text holding a tab or a line break cannot be written: the error names its row.
bool FormatTable(const LaunchTableModel& model, QByteArray& bytes, QString& error);
// As FormatTable, of the given rows in their order.
bool FormatRows(const LaunchTableModel& model, const std::vector<int>& rows, QByteArray& bytes,
                QString& error);
// The ten field texts, then Label11 .. Label24 and Error, as "vektrano-batch --inputs" writes them;
// with the angled columns the fifteen texts, the labels, Range .. ChuteRate and Error.
QByteArray FormatResults(const LaunchTableModel& model);
