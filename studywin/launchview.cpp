// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/launchview.h"

#include "studywin/celleditor.h"
#include "studywin/clipboard.h"
#include "studywin/columnmenu.h"
#include "studywin/launchtable.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyle>
#include <QUndoStack>

#include <algorithm>
#include <set>

// Puts the launch table model in a table view that edits cells through CellEditing, sizes its
// columns and caption row to wrapped captions and cell contents, and turns the user's choice of
// rows and cells into commands. Most commands read that choice through SelectedRows or
// SelectedCells, which fall back to the current cell when nothing is selected. They then hand it
// to the model or the clipboard helpers and move the current index and selection onto the rows
// they touched. Results reach the window only through the Failed and Said signals, and the view
// keeps no state of its own beyond model_.
LaunchView::LaunchView(LaunchTableModel* model) : model_(model) {
    setObjectName(QStringLiteral("launchTable"));
    setAccessibleName(tr("Launches"));
    setModel(model);
    setItemDelegate(new CellEditing(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    horizontalHeader()->setDefaultSectionSize(92);
    horizontalHeader()->setMinimumSectionSize(40);
    horizontalHeader()->setTextElideMode(Qt::ElideNone);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setStretchLastSection(true);
    ArrangeableColumns(horizontalHeader());
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    verticalHeader()->setDefaultSectionSize(22);
    setWordWrap(false);
}

// Each column left of kErrorColumn gets the narrowest width at which its caption wraps to at most
// three lines, widened to its cells' size hint but never past widestCell. The caption row is then
// made as tall as the most lines any fitted caption takes, and the view is kept tall enough for
// five rows below it.
void LaunchView::FitColumns() {
    QHeaderView* header = horizontalHeader();
    // The current column's caption is drawn bold: wide enough for that.
    QFont font = header->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int padding = 2 * margin + 6;
    // Rounds the wrapped text's height to whole lines: with a line spacing of 15, a box 37 high
    // gives (37 + 7) / 15 = 2 lines.
    const auto linesAt = [&metrics](const QString& text, int width) {
        const QRect box = metrics.boundingRect(QRect(0, 0, width, 100000),
                                               Qt::AlignCenter | Qt::TextWordWrap, text);
        return (box.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
    };
    // Measured in the cells' own font, not the bold caption font; no column is widened for its
    // cells beyond this width.
    const int widestCell =
        fontMetrics().horizontalAdvance(QStringLiteral("-0,00000000000000000")) + padding;
    int lines = 1;
    for (int column = 0; column < LaunchTableModel::kErrorColumn; ++column) {
        const QString caption =
            model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // The narrowest caption of at most three lines, unless the cells are wider anyway.
        int low = 0;
        // Word wrap never breaks inside a word, so the widest single word is the least width worth
        // trying.
        for (const QString& word : caption.split(QLatin1Char(' ')))
            low = std::max(low, metrics.horizontalAdvance(word));
        // At high the caption fits on one line, so the search keeps linesAt(caption, high) <= 3
        // and ends with low == high at the narrowest such width; a caption without spaces starts
        // with low == high and skips the search.
        int high = std::max(low, metrics.horizontalAdvance(caption));
        while (low < high) {
            const int mid = (low + high) / 2;
            if (linesAt(caption, mid) <= 3)
                high = mid;
            else
                low = mid + 1;
        }
        // A cell wider than the widest number is elided (its tooltip has it whole).
        const int cellWidth = std::min(sizeHintForColumn(column) + 4, widestCell);
        const int width = std::max(low + padding, cellWidth);
        header->resizeSection(column, width);
        // Lines are counted at the final width, so a column widened for its cells may need fewer
        // than three; the tallest caption sets the row, so captions of 1, 3 and 2 lines give 3.
        lines = std::max(lines, linesAt(caption, width - padding));
    }
    // Two header margins plus 4 pixels around the tallest caption's lines.
    header->setFixedHeight(lines * metrics.lineSpacing() + 2 * margin + 4);
    constexpr int kTableRowsKept = 5;
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // Header, five default-height rows, a horizontal scroll bar and the frame on both sides, so a
    // layout cannot squeeze the table below that.
    setMinimumHeight(header->height() + kTableRowsKept * verticalHeader()->defaultSectionSize() +
                     scrollBar + 2 * frameWidth());
}

int LaunchView::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

// The set both drops duplicates and sorts: selected cells in rows 5, 2 and 5 give {2, 5}, which
// DuplicateRows and DeleteRows rely on when they take back() as the last row and remove from the
// bottom.
std::vector<int> LaunchView::SelectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && CurrentRow() >= 0)
        rows.insert(CurrentRow());
    return {rows.begin(), rows.end()};
}

// isRowSelected holds only for a fully selected row, so the scan of selected cells is what counts
// a row with a single chosen cell.
bool LaunchView::IsChosen(int row) const {
    return currentIndex().row() == row || selectionModel()->isRowSelected(row, {}) ||
           std::ranges::any_of(selectionModel()->selectedIndexes(),
                               [row](const QModelIndex& index) { return index.row() == row; });
}

// Out-of-range rows are ignored, which lets DeleteRows pass -1 for an emptied table; the column
// stays the current one, or 0 without a current index.
void LaunchView::SelectRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    const int column = std::max(currentIndex().column(), 0);
    setCurrentIndex(model_->index(row, column));
    // ClearAndSelect drops every other selected cell, leaving only this one.
    selectionModel()->select(model_->index(row, column), QItemSelectionModel::ClearAndSelect);
}

// Cells in the order the selection model lists them, unsorted; the current cell alone when nothing
// is selected, empty without either.
QModelIndexList LaunchView::SelectedCells() const {
    QModelIndexList cells = selectionModel()->selectedIndexes();
    if (cells.isEmpty() && currentIndex().isValid())
        cells << currentIndex();
    return cells;
}

// Paste gets these so that a pasted table fills the columns in the order the user sees them after
// moving or hiding sections.
std::vector<int> LaunchView::ShownColumns() const {
    const QHeaderView* header = horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
            columns.push_back(logical);
    return columns;
}

// Does nothing when no row is chosen; a non-empty error from CopyRows leaves the clipboard
// untouched and is emitted as Failed instead.
void LaunchView::CopySelection() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    QString error;
    const QString text = CopyRows(*model_, rows, error);
    if (!error.isEmpty()) {
        Q_EMIT Failed(error);
        return;
    }
    QApplication::clipboard()->setText(text);
    Q_EMIT Said(rows.size() == 1 ? tr("Copied 1 row") : tr("Copied %1 rows").arg(rows.size()),
                4000);
}

void LaunchView::PasteClipboard() {
    const std::vector<int> rows = SelectedRows();
    // The paste anchor is the last chosen row, or -1 when there is neither a selection nor a
    // current row.
    const PasteOutcome pasted = Paste(*model_, QApplication::clipboard()->text(), SelectedCells(),
                                      ShownColumns(), rows.empty() ? CurrentRow() : rows.back());
    switch (pasted.kind) {
    case PasteOutcome::Kind::Refused:
        Q_EMIT Failed(pasted.error);
        break;
    case PasteOutcome::Kind::Rows: {
        const int column = std::max(currentIndex().column(), 0);
        setCurrentIndex(model_->index(pasted.firstRow, column));
        // The pasted rows firstRow to firstRow + count - 1 are selected across every column: 3
        // rows pasted at 7 select rows 7 to 9.
        selectionModel()->select(QItemSelection(model_->index(pasted.firstRow, 0),
                                                model_->index(pasted.firstRow + pasted.count - 1,
                                                              model_->columnCount() - 1)),
                                 QItemSelectionModel::ClearAndSelect);
        Q_EMIT Said(pasted.count == 1 ? tr("Pasted 1 row") : tr("Pasted %1 rows").arg(pasted.count),
                    4000);
        break;
    }
    // Cell pastes and empty ones leave the selection and the status bar as they were.
    case PasteOutcome::Kind::Cells:
    case PasteOutcome::Kind::Nothing:
        break;
    }
}

void LaunchView::ClearSelection() {
    ClearCells(*model_, SelectedCells());
}

void LaunchView::AddRow() {
    // Inserts below the current row, or at the top when there is none, since CurrentRow() is then
    // -1 and at is 0.
    const int at = CurrentRow() + 1;
    model_->InsertLaunches(at, {LaunchEntry{LaunchTableModel::DefaultTexts(), {}}}, tr("Add row"));
    SelectRow(at);
}

void LaunchView::DuplicateRows() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    std::vector<LaunchEntry> entries;
    entries.reserve(rows.size());
    for (const int row : rows) {
        entries.push_back(model_->Entry(row));
        // Each copy loses its mark.
        entries.back().mark.clear();
    }
    // All copies go in one insertion after the last chosen row, in row order: duplicating rows 2
    // and 5 puts their copies at 6 and 7 and makes row 6 current.
    const int at = rows.back() + 1;
    model_->InsertLaunches(at, entries, tr("Duplicate rows"));
    SelectRow(at);
}

void LaunchView::DeleteRows() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    // The macro makes the removals one undo step however many rows were chosen.
    model_->undoStack()->beginMacro(tr("Delete rows"));
    // From the bottom, so the rows above keep their numbers.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        model_->RemoveLaunches(*row, 1);
    model_->undoStack()->endMacro();
    // The first removed row's position now holds the next surviving row: in a table of rows 0 to
    // 4, deleting rows 3 and 4 leaves 3 rows, so min(3, 2) selects row 2; emptying the table gives
    // -1, which SelectRow ignores.
    SelectRow(std::min(rows.front(), model_->rowCount() - 1));
}

// Moves only the current row by the given offset, and does nothing without a current row or when
// the target falls outside the table; the current column follows the row.
void LaunchView::MoveRow(int by) {
    const int row = CurrentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= model_->rowCount())
        return;
    const int column = currentIndex().column();
    model_->MoveLaunch(row, to);
    setCurrentIndex(model_->index(to, column));
}
