// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table of launches and the clipboard: rows copied as the input table vektrano-batch reads,
// a pasted table added as rows, pasted values put into cells, cells cleared. Every change is made
// through the model's undoable edits, one step to undo each.
#pragma once

#include <QModelIndexList>
#include <QString>

#include <vector>

class LaunchTableModel;

// The rows' ten field texts under their header (Edit1 .. Edit10), tab-separated, a line each,
// as typed (so with the window's decimal separator). Empty, with error set, where a text holds
// a tab or a line break.
QString CopyRows(const LaunchTableModel& model, const std::vector<int>& rows, QString& error);

struct PasteOutcome {
    enum class Kind { Nothing, Rows, Cells, Refused };
    Kind kind = Kind::Nothing;
    int firstRow = -1; // Rows: where the pasted rows start
    int count = 0;     // rows added, or cells changed
    QString error;     // Refused: why, in the window's language
};

// text whose first line is a table header (field columns, results columns too) is a table: its
// rows are inserted after the row `after` (-1: at the top). Any other text is values, a line per
// row and tabs between cells: a single value goes into every cell of `cells`; more are laid out
// from the top left cell of `cells` along `columns` (the logical columns in the order the view
// shows them), as far as the table has rows and columns. Results columns keep their texts.
PasteOutcome Paste(LaunchTableModel& model, const QString& text, const QModelIndexList& cells,
                   const std::vector<int>& columns, int after);

// Empties the field cells among cells; the number of cells whose text it emptied.
int ClearCells(LaunchTableModel& model, const QModelIndexList& cells);
