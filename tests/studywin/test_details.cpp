// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's smaller promises: long texts elided with their whole text in the tooltip,
// panels of an old table gone with it, the header's column menu, failed samples said.

#include "studywin/columnmenu.h"
#include "studywin/dialogs.h"
#include "studywin/statusline.h"
#include "studywin_fixture.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QMenu>
#include <QStatusBar>
#include <QTableView>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

class DetailsTest : public OpenWindowTest {
  protected:
    QTableView* table() { return window_->table(); }
};

} // namespace

TEST_F(DetailsTest, ALongCellIsElidedWithItsWholeTextInTheTooltip) {
    const int before = table()->columnWidth(4);
    const QString text = QString(290, QLatin1Char('7')) + QStringLiteral("abcdefghij");
    model().setData(model().index(0, 4), text, Qt::EditRole);
    ASSERT_TRUE(WaitUntilComputed(model()));
    // The column stays as narrow as its numbers need; the others keep their places.
    EXPECT_LE(table()->columnWidth(4), std::max(before, 160));

    const QRect cell = table()->visualRect(model().index(0, 4));
    QHelpEvent help(QEvent::ToolTip, cell.center(),
                    table()->viewport()->mapToGlobal(cell.center()));
    QStyleOptionViewItem option;
    option.initFrom(table()->viewport());
    option.rect = cell;
    option.font = table()->font();
    option.fontMetrics = table()->fontMetrics();
    ASSERT_TRUE(table()->itemDelegate()->helpEvent(&help, table(), option, model().index(0, 4)));
    // The whole text, then what the row's tooltip says (its error).
    EXPECT_TRUE(QToolTip::text().startsWith(text + QLatin1Char('\n'))) << QToolTip::text().size();
    QToolTip::hideText();

    // A cell that fits has no tooltip of its own.
    const QRect fits = table()->visualRect(model().index(0, 3));
    QHelpEvent other(QEvent::ToolTip, fits.center(),
                     table()->viewport()->mapToGlobal(fits.center()));
    option.rect = fits;
    table()->itemDelegate()->helpEvent(&other, table(), option, model().index(0, 3));
    EXPECT_FALSE(QToolTip::text().startsWith(model().Texts(0)[3]));
}

TEST_F(DetailsTest, ALongStatusTextStopsShortOfTheRowCount) {
    window_->resize(1000, 600);
    QCoreApplication::processEvents();
    const QString text = QStringLiteral("Zeile 1: ") + QString(300, QLatin1Char('x'));
    window_->statusBar()->showMessage(text);
    QCoreApplication::processEvents();
    StatusLine* line = window_->statusLine();
    EXPECT_EQ(window_->statusBar()->currentMessage(), text);
    EXPECT_EQ(line->fullText(), text);
    EXPECT_TRUE(line->text().endsWith(QChar(0x2026))) << line->text().toStdString();
    EXPECT_EQ(line->toolTip(), text);
    // Its last letter ends a gap before the first permanent widget right of it.
    const QLabel* rows = nullptr;
    for (const QLabel* label : window_->statusBar()->findChildren<QLabel*>())
        if (label != line && label->text().startsWith(QStringLiteral("Rows: ")))
            rows = label;
    ASSERT_NE(rows, nullptr);
    const int end = line->x() + line->contentsRect().left() +
                    line->fontMetrics().horizontalAdvance(line->text());
    EXPECT_LE(end + 8, rows->x());
    EXPECT_TRUE(rows->isVisible());

    // A short one is shown as it is, and goes when the bar's message goes.
    window_->statusBar()->showMessage(QStringLiteral("Saved"));
    EXPECT_EQ(line->text(), QStringLiteral("Saved"));
    EXPECT_EQ(line->toolTip(), QString());
    window_->statusBar()->clearMessage();
    EXPECT_EQ(line->text(), QString());
}

TEST_F(DetailsTest, TheHeadersMenuHidesAndShowsColumnsAndSectionsMove) {
    QHeaderView* header = table()->horizontalHeader();
    EXPECT_TRUE(header->sectionsMovable());
    EXPECT_EQ(header->contextMenuPolicy(), Qt::CustomContextMenu);
    const auto entry = [](QMenu* menu, const QString& caption) -> QAction* {
        for (QAction* action : menu->actions())
            if (action->text() == caption)
                return action;
        return nullptr;
    };
    const int climb = LaunchTableModel::kFirstResultColumn + 3;
    const QString caption = model().headerData(climb, Qt::Horizontal, Qt::DisplayRole).toString();
    std::unique_ptr<QMenu> menu(MakeColumnMenu(header, nullptr));
    ASSERT_EQ(menu->actions().size(), LaunchTableModel::kColumnCount + 2); // all, separator
    QAction* column = entry(menu.get(), caption);
    ASSERT_NE(column, nullptr);
    EXPECT_TRUE(column->isChecked());
    column->trigger();
    EXPECT_TRUE(header->isSectionHidden(climb));

    // Shown again from a new menu; "Show all" shows every column.
    menu.reset(MakeColumnMenu(header, nullptr));
    EXPECT_FALSE(entry(menu.get(), caption)->isChecked());
    header->setSectionHidden(2, true);
    menu.reset(MakeColumnMenu(header, nullptr));
    menu->actions().front()->trigger();
    for (int c = 0; c < LaunchTableModel::kColumnCount; ++c)
        EXPECT_FALSE(header->isSectionHidden(c)) << c;

    // The last column shown cannot be hidden.
    for (int c = 1; c < LaunchTableModel::kColumnCount; ++c)
        header->setSectionHidden(c, true);
    menu.reset(MakeColumnMenu(header, nullptr));
    EXPECT_FALSE(
        entry(menu.get(), model().headerData(0, Qt::Horizontal, Qt::DisplayRole).toString())
            ->isEnabled());
    menu->actions().front()->trigger();

    // The climb moved next to the inputs: the view's order, not the model's.
    header->moveSection(header->visualIndex(climb), LaunchTableModel::kFirstResultColumn);
    EXPECT_EQ(header->logicalIndex(LaunchTableModel::kFirstResultColumn), climb);
    menu.reset(MakeColumnMenu(header, nullptr));
    EXPECT_EQ(menu->actions()[2 + LaunchTableModel::kFirstResultColumn]->text(), caption);
    EXPECT_EQ(model().headerData(climb, Qt::Horizontal, Qt::DisplayRole).toString(), caption);
}

// A study dialog opens with what it was last accepted with; its study starts once it is gone.
TEST_F(DetailsTest, ADialogRemembersItsFieldAndRangeAndIsGoneBeforeItsStudy) {
    bool dialogAlive = true;
    QObject::connect(window_->controller(), &StudyController::RowsAdded, window_.get(),
                     [&] { dialogAlive = !window_->findChildren<SeriesDialog*>().isEmpty(); });
    const auto answer = [](const std::function<void(SeriesDialog&)>& fill) {
        QTimer::singleShot(0, [fill] {
            if (auto* dialog = qobject_cast<SeriesDialog*>(QApplication::activeModalWidget()))
                fill(*dialog);
        });
    };
    answer([](SeriesDialog& dialog) {
        dialog.first().field->setCurrentIndex(3);
        dialog.first().from->setText(QStringLiteral("4"));
        dialog.first().to->setText(QStringLiteral("6"));
        dialog.first().step->setText(QStringLiteral("1"));
        dialog.resultBox()->setCurrentIndex(2);
        dialog.accept();
    });
    window_->action(QStringLiteral("actionSeries"))->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(model().rowCount(), 4, 5000);
    EXPECT_FALSE(dialogAlive);

    QStringList seen;
    answer([&seen](SeriesDialog& dialog) {
        seen << QString::number(dialog.first().field->currentIndex()) << dialog.first().from->text()
             << dialog.first().to->text() << dialog.first().step->text()
             << QString::number(dialog.resultBox()->currentIndex());
        dialog.reject();
    });
    window_->action(QStringLiteral("actionSeries"))->trigger();
    EXPECT_EQ(seen, (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("6"),
                                 QStringLiteral("1"), QStringLiteral("2")}));

    // A cancelled dialog leaves the memory as it was; another kind of dialog has its own.
    answer([&seen](SeriesDialog& dialog) {
        seen = {dialog.first().from->text()};
        dialog.reject();
    });
    window_->action(QStringLiteral("actionSeries"))->trigger();
    EXPECT_EQ(seen, QStringList{QStringLiteral("4")});
    QString from;
    QTimer::singleShot(0, [&from] {
        if (auto* dialog = qobject_cast<BestValueDialog*>(QApplication::activeModalWidget())) {
            from = dialog->from()->text();
            dialog->reject();
        }
    });
    window_->action(QStringLiteral("actionBestValue"))->trigger();
    EXPECT_EQ(from, QStringLiteral("10"));
    EXPECT_EQ(model().rowCount(), 4);
}
