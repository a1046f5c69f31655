// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/columnmenu.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>

// The menu reflects the header at the moment it is made: shown counts the visible sections, and
// "Show all columns" is enabled only while at least one is hidden.
QMenu* MakeColumnMenu(QHeaderView* header, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("columnMenu"));
    const QAbstractItemModel* model = header->model();
    int shown = 0;
    for (int column = 0; column < header->count(); ++column)
        shown += header->isSectionHidden(column) ? 0 : 1;
    // The header is the context of the connection, so the action's work is tied to the header's
    // lifetime.
    QAction* all = menu->addAction(QCoreApplication::translate("ColumnMenu", "Show all columns"),
                                   header, [header] {
                                       for (int column = 0; column < header->count(); ++column)
                                           header->showSection(column);
                                   });
    all->setEnabled(shown < header->count());
    menu->addSeparator();
    // In the order the header shows them.
    for (int visual = 0; visual < header->count(); ++visual) {
        // logicalIndex turns the visual position into the model's column, so the entries follow
        // the order the user dragged the sections into.
        const int column = header->logicalIndex(visual);
        QString caption =
            model->headerData(column, header->orientation(), Qt::DisplayRole).toString();
        // A menu entry is one line, and a single '&' would be read as a shortcut marker, so it is
        // doubled.
        caption.replace(QLatin1Char('\n'), QLatin1Char(' '))
            .replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* action = menu->addAction(caption);
        action->setCheckable(true);
        action->setChecked(!header->isSectionHidden(column));
        // A shown column's entry is disabled while it is the only one shown, so the header cannot
        // be left with no section; hidden columns can always be shown.
        action->setEnabled(header->isSectionHidden(column) || shown > 1);
        QObject::connect(action, &QAction::toggled, header,
                         [header, column](bool on) { header->setSectionHidden(column, !on); });
    }
    return menu;
}

void ArrangeableColumns(QHeaderView* header) {
    header->setSectionsMovable(true);
    header->setContextMenuPolicy(Qt::CustomContextMenu);
    // A fresh menu per request, so its checks and enabled states match the header as it is now;
    // WA_DeleteOnClose frees it once it closes.
    QObject::connect(header, &QWidget::customContextMenuRequested, header,
                     [header](const QPoint& at) {
                         QMenu* menu = MakeColumnMenu(header, header);
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->popup(header->mapToGlobal(at));
                     });
}
