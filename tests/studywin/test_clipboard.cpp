// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table and the clipboard: copying rows as the batch tool's input table, pasting tables and
// values, clearing cells, each one step to undo; through the window's keys.

#include "studywin/clipboard.h"
#include "studywin_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opens the window with three rows: the window's own row 0, then the two rows inserted here, with
// no undo step left over.
class ClipboardTest : public OpenWindowTest {
  protected:
    void SetUp() override {
        OpenWindowTest::SetUp();
        // Inserts at position 1, so the new rows are rows 1 and 2; row 2 carries "4,5" with a
        // comma, which the copy test looks for in the copied text.
        model().InsertLaunches(1,
                               {EntryWith({{4, QStringLiteral("80")}}),
                                EntryWith({{3, QStringLiteral("4,5")}, {4, QStringLiteral("90")}})},
                               QStringLiteral("rows"));
        // Waiting for the computation before clearing means each test's undo stack starts empty,
        // so one key press shows as exactly one step.
        ASSERT_TRUE(WaitUntilComputed(model()));
        model().undoStack()->clear();
        // The keys are sent to the table, so it needs the focus for its shortcuts to fire.
        table()->setFocus();
    }
    QTableView* table() { return window_->table(); }
    // Sets the current index to the top left cell before selecting, so a paste anchors there and
    // not at an older current cell.
    void Select(int firstRow, int firstColumn, int lastRow, int lastColumn) {
        table()->setCurrentIndex(model().index(firstRow, firstColumn));
        table()->selectionModel()->select(QItemSelection(model().index(firstRow, firstColumn),
                                                         model().index(lastRow, lastColumn)),
                                          QItemSelectionModel::ClearAndSelect);
    }
    // Processing events after the keys lets work queued by the shortcut run before the test checks
    // the model.
    void Press(const QKeySequence& keys) {
        QTest::keySequence(table(), keys);
        QCoreApplication::processEvents();
    }
    void Undo() { model().undoStack()->undo(); }
};

// Ten tab-separated field names and a line break, the first line of a copied table.
QString Header() {
    return QStringLiteral(
        "Edit1\tEdit2\tEdit3\tEdit4\tEdit5\tEdit6\tEdit7\tEdit8\tEdit9\tEdit10\n");
}

} // namespace

// Selecting rows 1 to 2 in columns 2 to 5 must still copy both rows whole.
TEST_F(ClipboardTest, CtrlCCopiesTheSelectedRowsAsTheBatchToolsInputTable) {
    // A cell of each of rows 2 and 3: their whole rows.
    Select(1, 2, 2, 5);
    Press(QKeySequence(Qt::CTRL | Qt::Key_C));
    const QString copied = QApplication::clipboard()->text();
    const QStringList lines = copied.split(QLatin1Char('\n'));
    // The text ends with a break, so splitting at '\n' gives four parts, the last one empty.
    ASSERT_EQ(lines.size(), 4) << copied.toStdString(); // header, two rows, the final break
    EXPECT_EQ(lines[0] + QLatin1Char('\n'), Header());
    QStringList second;
    for (std::size_t field = 0; field < kFieldCount; ++field)
        second << model().Text(2, field);
    EXPECT_EQ(lines[2], second.join(QLatin1Char('\t')));
    EXPECT_TRUE(lines[2].contains(QStringLiteral("4,5"))); // the window's separator
    EXPECT_EQ(lines[3], QString());

    // vektrano-batch reads it as it is and computes what the table shows.
    QTemporaryDir dir;
    // Writes the copied text to a file and runs the batch tool with a comma separator; its third
    // output line belongs to model row 2, whose column 3 must match the label the table shows.
    const QString input = dir.filePath(QStringLiteral("copied.tsv"));
    ASSERT_EQ(WriteWholeFile(input, copied.toUtf8()), QString());
    QProcess batch;
    batch.start(QStringLiteral(VEKTRANO_BATCH_PATH),
                {QStringLiteral("--separator"), QStringLiteral(","), input});
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    const QList<QByteArray> out = batch.readAllStandardOutput().split('\n');
    ASSERT_GE(out.size(), 3);
    EXPECT_EQ(QString::fromUtf8(out[2].split('\t').value(3)), model().LabelText(2, 3));
}

// Copying row 0 with a cell of row 2 selected inserts the copy as row 3, right after the
// selection, and moves the current index and the selection to it.
TEST_F(ClipboardTest, CtrlVInsertsACopiedTableAsRowsAfterTheSelection) {
    Select(0, 0, 0, 0);
    Press(QKeySequence(Qt::CTRL | Qt::Key_C));
    Select(2, 4, 2, 4);
    Press(QKeySequence(Qt::CTRL | Qt::Key_V));
    ASSERT_EQ(model().rowCount(), 4);
    EXPECT_EQ(model().Texts(3), model().Texts(0));
    EXPECT_EQ(table()->currentIndex().row(), 3);
    EXPECT_TRUE(table()->selectionModel()->isRowSelected(3, {}));

    // A results table pasted (a subset of fields, results behind): its fields, the others default.
    QApplication::clipboard()->setText(
        QStringLiteral("Edit5\tEdit4\tLabel14\r\n70\t3,5\t200\r\n75\t3\t210\r\n"));
    Select(0, 1, 0, 1);
    Press(QKeySequence(Qt::CTRL | Qt::Key_V));
    ASSERT_EQ(model().rowCount(), 6);
    EXPECT_EQ(model().Text(1, 4), QStringLiteral("70"));
    EXPECT_EQ(model().Text(2, 3), QStringLiteral("3"));
    EXPECT_EQ(model().Text(2, 0), FromView(LaunchTableModel::DefaultTexts()[0]));

    // Each paste is one undo step: the first undo takes out both rows of the second paste (6 to
    // 4), the second takes out the first paste (4 to 3).
    Undo();
    EXPECT_EQ(model().rowCount(), 4);
    Undo();
    EXPECT_EQ(model().rowCount(), 3);
}

// In the first case one value fills the whole rectangle of rows 0 to 2 and columns 1 to 2; in the
// second a 2 by 2 block spreads out from a single selected cell; in the third only the top left
// value fits, since the table has no row past 2 and column 10 is not a field.
TEST_F(ClipboardTest, PastedValuesGoIntoTheSelectedCells) {
    struct Case {
        const char* name;
        QString text;
        std::array<int, 4> selection; // first row, first column, last row, last column
        std::vector<std::tuple<int, int, QString>> expected;
    } const cases[] = {
        {"one value into every selected cell",
         QStringLiteral("7\n"),
         {0, 1, 2, 2},
         {{0, 1, QStringLiteral("7")}, {1, 2, QStringLiteral("7")}, {2, 1, QStringLiteral("7")}}},
        {"a block from the top left cell on",
         QStringLiteral("1\t2\r\n3\t4\r\n"),
         {1, 3, 1, 3},
         {{1, 3, QStringLiteral("1")},
          {1, 4, QStringLiteral("2")},
          {2, 3, QStringLiteral("3")},
          {2, 4, QStringLiteral("4")}}},
        {"cut at the table's last row and its results",
         QStringLiteral("5\t6\n7\t8\n9\t10\n"),
         {2, 9, 2, 9},
         {{2, 9, QStringLiteral("5")}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy of all three rows, to check that the undo restores every cell.
        const std::vector<RowTexts> before{model().Texts(0), model().Texts(1), model().Texts(2)};
        QApplication::clipboard()->setText(c.text);
        Select(c.selection[0], c.selection[1], c.selection[2], c.selection[3]);
        Press(QKeySequence(Qt::CTRL | Qt::Key_V));
        ASSERT_EQ(model().rowCount(), 3);
        for (const auto& [row, column, text] : c.expected)
            EXPECT_EQ(model().Text(row, std::size_t(column)), text) << row << ", " << column;
        // One step takes all of it back.
        Undo();
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(model().Texts(row), before[std::size_t(row)]) << row;
    }
}

// Puts logical column 4 at the visual place of column 3 and hides column 5, so the values follow
// the visual order 4, 3, 6.
TEST_F(ClipboardTest, PastedCellsFollowTheColumnsAsShown) {
    // Edit5 moved in front of Edit4, Edit6 hidden: "1 2 3" lands in Edit5, Edit4, Edit7.
    QHeaderView* header = table()->horizontalHeader();
    header->moveSection(header->visualIndex(4), header->visualIndex(3));
    header->setSectionHidden(5, true);
    QApplication::clipboard()->setText(QStringLiteral("1\t2\t3"));
    Select(0, 4, 0, 4);
    Press(QKeySequence(Qt::CTRL | Qt::Key_V));
    EXPECT_EQ(model().Text(0, 4), QStringLiteral("1"));
    EXPECT_EQ(model().Text(0, 3), QStringLiteral("2"));
    EXPECT_EQ(model().Text(0, 5), FromView(LaunchTableModel::DefaultTexts()[5]));
    EXPECT_EQ(model().Text(0, 6), QStringLiteral("3"));
}

// Columns 8 and 9 are fields and 10 and 11 are results; only the fields are emptied, and column 7
// and row 2 stay as they were.
TEST_F(ClipboardTest, DeleteClearsTheSelectedInputCellsAsOneStep) {
    Select(0, 8, 1, 11); // two fields and two results of two rows
    Press(QKeySequence(Qt::Key_Delete));
    for (int row = 0; row < 2; ++row) {
        EXPECT_EQ(model().Text(row, 8), QString());
        EXPECT_EQ(model().Text(row, 9), QString());
        EXPECT_EQ(model().Text(row, 7), FromView(LaunchTableModel::DefaultTexts()[7]));
    }
    EXPECT_EQ(model().Text(2, 8), FromView(LaunchTableModel::DefaultTexts()[8]));
    ASSERT_TRUE(WaitUntilComputed(model()));
    // An empty input makes row 0's computation fail.
    EXPECT_FALSE(model().ErrorText(0).isEmpty());
    EXPECT_EQ(model().undoStack()->count(), 1);
    Undo();
    EXPECT_EQ(model().Text(0, 8), FromView(LaunchTableModel::DefaultTexts()[8]));
    EXPECT_EQ(model().Text(1, 9), FromView(LaunchTableModel::DefaultTexts()[9]));
}

// F2 opens an editor; Delete there removes the character after the cursor, "123" becomes "23", the
// model is untouched, and Escape throws the edit away.
TEST_F(ClipboardTest, KeysInAnOpenEditorStayTheEditors) {
    Select(0, 4, 0, 4);
    QTest::keyClick(table(), Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("123"));
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QStringLiteral("23"));
    EXPECT_EQ(model().Text(0, 4), FromView(LaunchTableModel::DefaultTexts()[4]));
    QTest::keyClick(editor, Qt::Key_Escape);
}

TEST_F(ClipboardTest, ABrokenTableIsRefusedWithItsLine) {
    BoxAnswerer boxes;
    QApplication::clipboard()->setText(QStringLiteral("Edit5\tEdit4\n70\n"));
    Select(0, 0, 0, 0);
    window_->action(QStringLiteral("actionPaste"))->trigger();
    EXPECT_EQ(model().rowCount(), 3);
    ASSERT_EQ(boxes.said().size(), 1);
    EXPECT_EQ(
        boxes.said().front(),
        QStringLiteral("The pasted table cannot be read: line 2: 1 field, the header names 2"));
}
