// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/celleditor.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QLineEdit>
#include <QToolTip>
#include <QVariant>

namespace {

constexpr const char* kFilled = "vektranoEditorFilled";

} // namespace

void CellEditing::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // The view calls this again for every change of the row, among them the end of the run its
    // last edit started: that must not take back what is being typed.
    if (editor->property(kFilled).toBool())
        return;
    editor->setProperty(kFilled, true);
    QStyledItemDelegate::setEditorData(editor, index);
    if (auto* line = qobject_cast<QLineEdit*>(editor))
        line->selectAll();
}

bool CellEditing::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                            const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    QStyleOptionViewItem shown = option;
    initStyleOption(&shown, index);
    // The text's room: the cell less the style's margins on either side.
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int room = option.rect.width() - 2 * margin;
    const QString text = shown.text;
    if (text.isEmpty() || shown.fontMetrics.horizontalAdvance(text) <= room)
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString more = index.data(Qt::ToolTipRole).toString();
    QToolTip::showText(event->globalPos(),
                       more.isEmpty() ? text : text + QStringLiteral("\n") + more, view->viewport(),
                       option.rect);
    return true;
}
