// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's table of launches as a view: its columns fitted to their captions and cells,
// the rows and cells chosen, and the commands on them (rows added, duplicated, deleted, moved; the
// clipboard's copy and paste; cells cleared), each one undoable step of the model.
#pragma once

#include <QModelIndexList>
#include <QTableView>

#include <vector>

class LaunchTableModel;

class LaunchView : public QTableView {
    Q_OBJECT

  public:
    explicit LaunchView(LaunchTableModel* model);

    // The current row, -1 without one.
    int CurrentRow() const;
    // The rows of the selected cells, in order; the current row when none is selected.
    std::vector<int> SelectedRows() const;
    // Whether row is current or has a selected cell.
    bool IsChosen(int row) const;
    // Makes row current and selects it, in the current column.
    void SelectRow(int row);
    // Fits the columns to their contents and wrapped captions, the caption row to its lines.
    void FitColumns();

    // The clipboard (clipboard.h): the selected rows copied as a table, a table or values pasted,
    // the selected cells cleared.
    void CopySelection();
    void PasteClipboard();
    void ClearSelection();
    void AddRow();
    void DuplicateRows();
    void DeleteRows();
    void MoveRow(int by);

  Q_SIGNALS:
    // A command could not be done: the text says why.
    void Failed(const QString& text);
    // A passing message for the status bar.
    void Said(const QString& text, int milliseconds);

  private:
    QModelIndexList SelectedCells() const;
    // The logical columns in the order the view shows them, hidden ones left out.
    std::vector<int> ShownColumns() const;

    LaunchTableModel* model_;
};
