// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/celleditor.h"

#include <QLineEdit>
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
