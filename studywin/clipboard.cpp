// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/clipboard.h"

#include "studywin/launchtable.h"
#include "studywin/tablefile.h"
#include "table/reader.h"
#include "table/tables.h"

#include <QCoreApplication>
#include <QStringList>
#include <QUndoStack>

#include <algorithm>
#include <limits>

namespace {

// Looks texts up under the "Clipboard" context, the one the QT_TRANSLATE_NOOP marks below give
// them, so the marked texts and the looked-up texts agree.
QString Translate(const char* text) {
    return QCoreApplication::translate("Clipboard", text);
}

// A line is a header when the results table parser reads it with at least one column; a
// FormatError means it is not one. The parser takes bytes, so the line goes in as UTF-8.
bool IsHeader(const QString& line) {
    const QByteArray bytes = line.toUtf8();
    try {
        return !table::ParseResultsHeader(
                    std::string_view(bytes.constData(), std::size_t(bytes.size())))
                    .columns.empty();
    } catch (const table::FormatError&) {
        return false;
    }
}

// The lines of pasted values, each split at its tabs; a spreadsheet's final line break and
// carriage returns dropped.
std::vector<QStringList> Cells(QString text) {
    // Removing every carriage return turns CR LF line ends into plain ones. Only one final break
    // goes, so "a\n\n" still yields two lines, the second a single empty cell.
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    std::vector<QStringList> lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines.push_back(line.split(QLatin1Char('\t')));
    return lines;
}

// Sets the texts of the editable cells among targets as one step to undo; how many changed.
int SetTexts(LaunchTableModel& model, const std::vector<std::pair<QModelIndex, QString>>& targets,
             const QString& what) {
    // Changes are gathered first, leaving out invalid and read-only cells and those already
    // holding the text, so nothing is pushed on the undo stack when none remains.
    std::vector<std::pair<QModelIndex, QString>> changes;
    for (const auto& [index, text] : targets)
        if (index.isValid() && (model.flags(index) & Qt::ItemIsEditable) &&
            model.data(index, Qt::EditRole).toString() != text)
            changes.emplace_back(index, text);
    if (changes.empty())
        return 0;
    // The macro makes every setData below a single undo step named what.
    model.undoStack()->beginMacro(what);
    for (const auto& [index, text] : changes)
        model.setData(index, text, Qt::EditRole);
    model.undoStack()->endMacro();
    return int(changes.size());
}

} // namespace

// FormatRows either fills bytes, as UTF-8, or sets error; on failure the result is an empty
// string.
QString CopyRows(const LaunchTableModel& model, const std::vector<int>& rows, QString& error) {
    QByteArray bytes;
    if (!FormatRows(model, rows, bytes, error))
        return {};
    return QString::fromUtf8(bytes);
}

PasteOutcome Paste(LaunchTableModel& model, const QString& text, const QModelIndexList& cells,
                   const std::vector<int>& columns, int after) {
    PasteOutcome outcome;
    if (text.isEmpty())
        return outcome;
    // Only the first line decides, with its carriage return dropped so a CR LF line still reads as
    // a header.
    if (IsHeader(text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r')))) {
        const TableReadResult read = ParseTable(text.toUtf8());
        if (!read.error.isEmpty()) {
            outcome.kind = PasteOutcome::Kind::Refused;
            outcome.error =
                Translate(QT_TRANSLATE_NOOP("Clipboard", "The pasted table cannot be read: %1"))
                    .arg(read.error);
            return outcome;
        }
        if (read.entries.empty())
            return outcome;
        outcome.kind = PasteOutcome::Kind::Rows;
        // Inserting after row `after` means at after + 1, clamped to the table: -1 gives 0, and a
        // row beyond the last gives rowCount, the end.
        outcome.firstRow = std::clamp(after + 1, 0, model.rowCount());
        outcome.count = int(read.entries.size());
        const QString what = Translate(QT_TRANSLATE_NOOP("Clipboard", "Paste rows"));
        // Rows with angled texts bring their columns along, in the same edit.
        const bool columns = read.angledColumns && !model.HasAngledColumns();
        // When the angled columns are added, the macro wraps both that and the insertion, so one
        // undo takes away the rows and the columns together; otherwise InsertLaunches stands
        // alone.
        if (columns) {
            model.undoStack()->beginMacro(what);
            model.AddAngledColumns();
        }
        model.InsertLaunches(outcome.firstRow, read.entries, what);
        if (columns)
            model.undoStack()->endMacro();
        return outcome;
    }
    // Values need a selected cell to land in; without one nothing is pasted.
    if (cells.isEmpty())
        return outcome;
    const std::vector<QStringList> values = Cells(text);
    std::vector<std::pair<QModelIndex, QString>> targets;
    // One line of one cell: the same text goes into every selected cell, whatever their layout.
    if (values.size() == 1 && values.front().size() == 1) {
        for (const QModelIndex& index : cells)
            targets.emplace_back(index, values.front().front());
    } else {
        // From the top left cell as the view shows it.
        int top = std::numeric_limits<int>::max();
        // left is a position in columns, not a logical column, and starts past the end: if no
        // selected cell's column is among columns, the loops below add nothing. With columns {0,
        // 2, 5} and cells in columns 5 and 2, left ends as 1.
        qsizetype left = qsizetype(columns.size());
        for (const QModelIndex& index : cells) {
            top = std::min(top, index.row());
            const auto at = std::find(columns.begin(), columns.end(), index.column());
            if (at != columns.end())
                left = std::min(left, qsizetype(at - columns.begin()));
        }
        // Values past the last row or past the last column of columns are dropped; no rows or
        // columns are added.
        for (std::size_t i = 0; i < values.size() && top + int(i) < model.rowCount(); ++i)
            for (qsizetype j = 0; j < values[i].size() && left + j < qsizetype(columns.size()); ++j)
                targets.emplace_back(model.index(top + int(i), columns[std::size_t(left + j)]),
                                     values[i][j]);
    }
    outcome.count = SetTexts(model, targets, Translate(QT_TRANSLATE_NOOP("Clipboard", "Paste")));
    // count is the number of cells whose text changed, so a paste that changes nothing reports
    // Nothing.
    outcome.kind = outcome.count > 0 ? PasteOutcome::Kind::Cells : PasteOutcome::Kind::Nothing;
    return outcome;
}

// Goes through SetTexts, so read-only cells and cells already empty are neither changed nor
// counted, and the clearing is one undo step.
int ClearCells(LaunchTableModel& model, const QModelIndexList& cells) {
    std::vector<std::pair<QModelIndex, QString>> targets;
    for (const QModelIndex& index : cells)
        targets.emplace_back(index, QString());
    return SetTexts(model, targets, Translate(QT_TRANSLATE_NOOP("Clipboard", "Clear cells")));
}
