// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the table's cells are edited: an editor opens with its whole text selected, so typing
// replaces it, and keeps what is typed into it while its row is recomputed. A cell too narrow for
// its text shows it elided, and whole in its tooltip.
#pragma once

#include <QStyledItemDelegate>

class CellEditing : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Fills an editor once, as it opens; the model's later changes of the row leave it alone.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};
