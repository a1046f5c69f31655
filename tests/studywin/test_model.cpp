// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table model: the results it shows against vektrano-batch on the same rows, Qt's model
// checks through edits and row operations, undo, superseded runs and the table files.

#include "studywin/clipboard.h"
#include "studywin/document.h"
#include "studywin/launchtable.h"
#include "studywin/tablefile.h"
#include "studywin/u16.h"
#include "studywin_fixture.h"

#include <QAbstractItemModelTester>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// Rows that end in every way: the defaults, other values, a field that is no number, a fault of
// the arithmetic, a point where the comma is the separator, an empty field.
std::vector<LaunchEntry> MixedRows() {
    return {
        EntryWith({}),
        EntryWith({{4, QStringLiteral("80")}, {3, QStringLiteral("6,5")}}),
        EntryWith({{1, QStringLiteral("abc")}}),
        EntryWith({{0, QStringLiteral("0")}}),
        EntryWith({{5, QStringLiteral("1.18")}}),
        EntryWith({{6, QString()}}),
        EntryWith({{9, QStringLiteral("1,62")}, {4, QStringLiteral("1e3")}}),
    };
}

QList<QByteArray> Lines(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

} // namespace

TEST_F(StudyTest, ResultsAreTheBatchToolsForTheSameRows) {
    LaunchTableModel model;
    model.ReplaceAll(MixedRows());
    ASSERT_TRUE(WaitUntilComputed(model));

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("rows.tsv"));
    QByteArray table;
    QString error;
    ASSERT_TRUE(FormatTable(model, table, error));
    ASSERT_EQ(WriteWholeFile(input, table), QString());
    QProcess batch;
    batch.start(QStringLiteral(VEKTRANO_BATCH_PATH),
                {QStringLiteral("--separator"), QStringLiteral(","), input});
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    const QList<QByteArray> expected = Lines(batch.readAllStandardOutput());

    // The export is the batch tool's output with the ten input columns in front.
    const QList<QByteArray> exported = Lines(FormatResults(model));
    ASSERT_EQ(exported.size(), expected.size());
    for (qsizetype i = 0; i < exported.size(); ++i) {
        const QList<QByteArray> fields = exported[i].split('\t');
        ASSERT_EQ(fields.size(), 18);
        EXPECT_EQ(fields.mid(10).join('\t').toStdString(), expected[i].toStdString())
            << "line " << i + 1;
        if (i > 0) {
            EXPECT_EQ(fields.mid(0, 10).join('\t').toStdString(), Lines(table)[i].toStdString());
        }
    }
    // The table shows the same texts: the default row is the calculator's typical run.
    EXPECT_EQ(model.LabelText(0, 3), QStringLiteral("211,39"));
    EXPECT_EQ(model.data(model.index(0, LaunchTableModel::kFirstResultColumn + 6), Qt::DisplayRole)
                  .toString(),
              QStringLiteral("39,00"));
    EXPECT_EQ(
        model.data(model.index(2, LaunchTableModel::kErrorColumn), Qt::DisplayRole).toString(),
        QStringLiteral("'abc' is not a valid floating point value."));
}

// Rows that come together are computed eight to a job, two flights in one loop, with the records
// each has alone, on any number of threads.
TEST_F(StudyTest, RowsComingTogetherHaveTheRecordsOfEachAloneOnAnyNumberOfThreads) {
    std::vector<LaunchEntry> rows;
    for (int i = 0; i < 12; ++i)
        for (LaunchEntry& entry : MixedRows()) {
            entry.texts.Set(3, ToU16(QString::number(5 + i) + QStringLiteral(",5")));
            rows.push_back(std::move(entry));
        }
    std::vector<std::vector<QString>> shown;
    for (const unsigned jobs : {1u, 3u}) {
        LaunchTableModel model;
        model.SetJobs(jobs);
        model.ReplaceAll(rows);
        ASSERT_TRUE(WaitUntilComputed(model));
        std::vector<QString> texts;
        for (int row = 0; row < model.rowCount(); ++row) {
            const RowOutcome alone = ComputeRow(rows[std::size_t(row)].texts);
            EXPECT_EQ(model.ErrorText(row), FromView(alone.error)) << "row " << row;
            for (std::size_t label = 0; label < kResultCount; ++label) {
                texts.push_back(model.LabelText(row, label));
                if (label < alone.written) {
                    EXPECT_EQ(texts.back(), FromView(alone.texts[label])) << "row " << row;
                }
            }
            texts.push_back(model.ErrorText(row));
        }
        shown.push_back(std::move(texts));
    }
    EXPECT_EQ(shown[0], shown[1]);
}

TEST_F(StudyTest, ModelPassesQtsChecksThroughEditsAndRowOperations) {
    LaunchTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.ReplaceAll(MixedRows());
    model.InsertLaunches(2, {EntryWith({}), EntryWith({{4, QStringLiteral("70")}})},
                         QStringLiteral("add"));
    model.MoveLaunch(0, 3);
    model.MoveLaunch(4, 1);
    model.RemoveLaunches(1, 2);
    ASSERT_TRUE(model.setData(model.index(0, 4), QStringLiteral("60"), Qt::EditRole));
    EXPECT_FALSE(model.setData(model.index(0, LaunchTableModel::kFirstResultColumn),
                               QStringLiteral("1"), Qt::EditRole));
    ASSERT_TRUE(WaitUntilComputed(model));
    while (model.undoStack()->canUndo())
        model.undoStack()->undo();
    ASSERT_TRUE(WaitUntilComputed(model));
    ASSERT_EQ(model.rowCount(), int(MixedRows().size()));
    for (int row = 0; row < model.rowCount(); ++row)
        EXPECT_EQ(model.Texts(row), MixedRows()[std::size_t(row)].texts) << "row " << row + 1;
    while (model.undoStack()->canRedo())
        model.undoStack()->redo();
    EXPECT_EQ(model.rowCount(), int(MixedRows().size()) + 2 - 2);
    EXPECT_EQ(model.Text(0, 4), QStringLiteral("60"));
}

TEST_F(StudyTest, NewRowsHoldTheDefaultsInTheUsersSeparator) {
    SetDecimalSeparator(u'.');
    const RowTexts texts = LaunchTableModel::DefaultTexts();
    EXPECT_EQ(texts[5], u"1.18");
    EXPECT_EQ(texts[9], u"9.80665");
    LaunchTableModel model;
    model.ReplaceAll({LaunchEntry{texts, {}}});
    ASSERT_TRUE(WaitUntilComputed(model));
    EXPECT_EQ(model.ErrorText(0), QString());
    EXPECT_EQ(model.LabelText(0, 0), QStringLiteral("0.00098175"));
}

TEST_F(StudyTest, AnEditSupersedesTheRunOfTheOldTexts) {
    LaunchTableModel model;
    model.ReplaceAll({EntryWith({{9, QStringLiteral("0")}})}); // ascends for ever
    QTest::qWait(20);
    EXPECT_TRUE(model.IsComputing(0));
    EXPECT_EQ(model.data(model.index(0, LaunchTableModel::kErrorColumn), Qt::DisplayRole),
              QStringLiteral("Computing…"));
    ASSERT_TRUE(model.setData(model.index(0, 9), QStringLiteral("9,80665"), Qt::EditRole));
    // The step-bound run is cancelled: the new texts' result comes well before it would end.
    ASSERT_TRUE(WaitUntilComputed(model, 300));
    EXPECT_EQ(model.ErrorText(0), QString());
    EXPECT_EQ(model.LabelText(0, 3), QStringLiteral("211,39"));
}

TEST_F(StudyTest, ARowAtTheStepBoundShowsItsErrorInItsCell) {
    LaunchTableModel model;
    model.ReplaceAll({EntryWith({{9, QStringLiteral("0")}})});
    ASSERT_TRUE(WaitUntilComputed(model, kStepBoundWait));
    EXPECT_EQ(model.ErrorText(0), QStringLiteral("Flight simulation exceeds 10000000 steps."));
    EXPECT_NE(model.LabelText(0, 2), QStringLiteral("0")); // the launch was written
    EXPECT_EQ(model.LabelText(0, 3), QStringLiteral("0"));
}

TEST_F(StudyTest, TableFilesReadAsTheBatchToolReadsThem) {
    struct Case {
        const char* bytes;
        int rows;
        std::size_t field;
        const char* text; // of that field in the last row
        const char* error;
    };
    const Case cases[] = {
        {"\xEF\xBB\xBF"
         "Edit5\tEdit1\r\n80\t3\r\n",
         1, 4, "80", ""},
        {"Edit5\n80\n90", 2, 4, "90", ""},
        {"Edit5\n80\n", 1, 5, "1,18", ""}, // a field the header leaves out keeps its default
        {"Edit5\n\n", 1, 4, "", ""},       // an empty line is a row of empty texts
        {"Edit11\n1\n", 0, 0, "", "line 1: unknown column 'Edit11'"},
        {"Edit1\tEdit2\n1\n", 0, 0, "", "line 2: 1 field, the header names 2"},
        {"", 0, 0, "", "the file is empty: it has no header line"},
    };
    for (const Case& c : cases) {
        const TableReadResult read = ParseTable(QByteArray(c.bytes));
        EXPECT_EQ(read.error.toStdString(), c.error) << c.bytes;
        ASSERT_EQ(int(read.entries.size()), c.rows) << c.bytes;
        if (c.rows > 0) {
            EXPECT_EQ(FromView(read.entries.back().texts[c.field]).toStdString(), c.text)
                << c.bytes;
        }
    }
}

// A results table keeps what it holds of the labels for the comparison; the columns of the tools'
// own (angled results, closed form) are read past, not stored as labels.
TEST_F(StudyTest, AResultsTableStoresItsLabelsOnly) {
    const TableReadResult read =
        ParseTable(QByteArray("Edit5\tRange\tLabel9\tChuteRate\tClosedImpactSpeed\tLabel11\tError\n"
                              "80\t1\t2\t3\t4\t5\t\n"));
    ASSERT_EQ(read.error.toStdString(), "");
    ASSERT_EQ(read.stored.size(), 1u);
    const StoredResults& stored = read.stored.front();
    for (std::size_t label = 0; label < kResultCount; ++label) {
        const char* want = label == Index(ResultLabel::Label9)    ? "2"
                           : label == Index(ResultLabel::Label11) ? "5"
                                                                  : nullptr;
        ASSERT_EQ(stored[label].has_value(), want != nullptr) << label;
        if (want) {
            EXPECT_EQ(QString::fromStdU16String(std::u16string(*stored[label])).toStdString(),
                      want);
        }
    }
}

TEST_F(StudyTest, ATextTheTableFormatCannotHoldIsRefused) {
    LaunchTableModel model;
    model.ReplaceAll({EntryWith({}), EntryWith({{2, QStringLiteral("5\t6")}})});
    QByteArray bytes;
    QString error;
    EXPECT_FALSE(FormatTable(model, bytes, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("Row 2 holds a tab or a line break in Edit3")))
        << error.toStdString();
}

// The series chart and the curve cache know rows by id: undo and redo bring rows back as
// themselves, not as new rows.
TEST_F(StudyTest, UndoAndRedoBringRowsBackWithTheirIds) {
    LaunchTableModel model;
    model.ReplaceAll({EntryWith({}), EntryWith({{4, QStringLiteral("60")}}),
                      EntryWith({{4, QStringLiteral("70")}})});
    const quint64 second = model.RowId(1), third = model.RowId(2);
    model.RemoveLaunches(1, 2);
    EXPECT_EQ(model.RowOfId(second), -1);
    model.undoStack()->undo();
    EXPECT_EQ(model.RowOfId(second), 1);
    EXPECT_EQ(model.RowOfId(third), 2);
    EXPECT_EQ(model.Text(2, 4), QStringLiteral("70"));

    model.InsertLaunches(3, {EntryWith({{4, QStringLiteral("80")}})}, QStringLiteral("add"));
    const quint64 added = model.RowId(3);
    model.undoStack()->undo();
    EXPECT_EQ(model.RowOfId(added), -1);
    model.undoStack()->redo();
    EXPECT_EQ(model.RowOfId(added), 3);
    // A duplicate is a new row.
    model.InsertLaunches(4, {model.Entry(3)}, QStringLiteral("duplicate"));
    EXPECT_NE(model.RowId(4), added);
    EXPECT_TRUE(WaitUntilComputed(model));
}

// A table with angled fields: read with their texts (a column the header leaves out is unset),
// computed with the angled flight where a row sets one, saved back with all five columns and
// exported as "vektrano-batch --inputs" writes the saved table, byte for byte.
TEST_F(StudyTest, AnAngledTableIsComputedAndWrittenAsTheBatchToolDoes) {
    TableReadResult read = ParseTable("Edit4\tAngle\tWind\tChuteDiameter\n"
                                      "10\t45\t\t\n"
                                      "8\t30\t3\t40\n"
                                      "10\t\t\t\n"
                                      "10\t95\t\t\n");
    ASSERT_EQ(read.error, QString());
    ASSERT_TRUE(read.angledColumns);
    ASSERT_TRUE(read.entries[1].angled);
    EXPECT_EQ(FromView((*read.entries[1].angled)[1]), QStringLiteral("3"));
    EXPECT_EQ(FromView((*read.entries[1].angled)[4]), QString()); // ChuteDelay: no column
    LaunchTableModel model;
    model.ReplaceAll(std::move(read.entries), read.angledColumns);
    ASSERT_TRUE(WaitUntilComputed(model));
    EXPECT_EQ(model.columnCount(), LaunchTableModel::kAngledColumnCount);
    EXPECT_EQ(model.headerData(LaunchTableModel::kFirstAngledFieldColumn, Qt::Horizontal,
                               Qt::ToolTipRole),
              QStringLiteral("Angle"));
    EXPECT_EQ(model.headerData(LaunchTableModel::kFirstAngledResultColumn, Qt::Horizontal,
                               Qt::ToolTipRole),
              QStringLiteral("Range"));
    const auto cell = [&model](int row, int column) {
        return model.data(model.index(row, column), Qt::DisplayRole).toString();
    };
    EXPECT_EQ(cell(0, LaunchTableModel::kFirstAngledFieldColumn), QStringLiteral("45"));
    EXPECT_NE(cell(0, LaunchTableModel::kFirstAngledResultColumn), QStringLiteral("0"));
    EXPECT_EQ(cell(2, LaunchTableModel::kFirstAngledResultColumn), QStringLiteral("0")); // vertical
    EXPECT_EQ(cell(3, LaunchTableModel::kFirstAngledResultColumn), QStringLiteral("–"));
    EXPECT_TRUE(model.ErrorText(3).startsWith(QStringLiteral("Launch angle 95")));
    EXPECT_EQ(model.FailedField(3), std::nullopt); // read, but out of range: the message names it
    model.setData(model.index(2, LaunchTableModel::kFirstAngledFieldColumn + 1),
                  QStringLiteral("abc"), Qt::EditRole);
    ASSERT_TRUE(WaitUntilComputed(model));
    EXPECT_EQ(model.FailedField(2), kFieldCount + 1);
    EXPECT_EQ(model.ErrorShown(2),
              QStringLiteral("Wind: 'abc' is not a valid floating point value."));
    model.undoStack()->undo();
    ASSERT_TRUE(WaitUntilComputed(model));

    QByteArray table;
    QString error;
    ASSERT_TRUE(FormatTable(model, table, error));
    EXPECT_TRUE(table.startsWith("Edit1\tEdit2\tEdit3\tEdit4\tEdit5\tEdit6\tEdit7\tEdit8\tEdit9\t"
                                 "Edit10\tAngle\tWind\tChuteDiameter\tChuteCw\tChuteDelay\n"));
    EXPECT_TRUE(Lines(table)[2].endsWith("\t30\t3\t40\t\t"));
    // Read back, the same texts.
    const TableReadResult again = ParseTable(table);
    ASSERT_TRUE(again.angledColumns);
    for (std::size_t i = 0; i < again.entries.size(); ++i)
        for (std::size_t f = 0; f < kAllFieldCount; ++f)
            EXPECT_EQ(RunFields(again.entries[i].texts,
                                again.entries[i].angled ? &*again.entries[i].angled : nullptr)[f],
                      model.Fields(int(i))[f]);

    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("angled.tsv"));
    ASSERT_EQ(WriteWholeFile(input, table), QString());
    QProcess batch;
    batch.start(
        QStringLiteral(VEKTRANO_BATCH_PATH),
        {QStringLiteral("--separator"), QStringLiteral(","), QStringLiteral("--inputs"), input});
    ASSERT_TRUE(batch.waitForFinished(60000));
    ASSERT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    EXPECT_EQ(FormatResults(model).toStdString(), batch.readAllStandardOutput().toStdString());
}

// The action's columns: added as one undoable edit, every row's angled texts empty (the vertical
// flight); an angle typed makes the row's flight angled; undone, the table is as it was.
TEST_F(StudyTest, TheAngledColumnsAreAddedAndUndoneAsOneEdit) {
    LaunchTableModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.ReplaceAll(std::vector<LaunchEntry>{EntryWith({})});
    ASSERT_TRUE(WaitUntilComputed(model));
    ASSERT_EQ(model.columnCount(), LaunchTableModel::kColumnCount);
    model.AddAngledColumns();
    EXPECT_EQ(model.columnCount(), LaunchTableModel::kAngledColumnCount);
    EXPECT_EQ(model.Angled(0), nullptr);
    const QModelIndex angle = model.index(0, LaunchTableModel::kFirstAngledFieldColumn);
    EXPECT_TRUE(model.flags(angle) & Qt::ItemIsEditable);
    ASSERT_TRUE(model.setData(angle, QStringLiteral("45"), Qt::EditRole));
    ASSERT_TRUE(WaitUntilComputed(model));
    const QString range = model.AngledResultText(0, 0);
    EXPECT_NE(range, QStringLiteral("0"));
    EXPECT_EQ(model.LabelText(0, 3), model.AngledResultText(0, 1)); // Label14 is the summit

    model.undoStack()->undo(); // the angle
    ASSERT_TRUE(WaitUntilComputed(model));
    EXPECT_EQ(model.AngledResultText(0, 0), QStringLiteral("0"));
    model.undoStack()->undo(); // the columns
    ASSERT_TRUE(WaitUntilComputed(model));
    EXPECT_EQ(model.columnCount(), LaunchTableModel::kColumnCount);
    EXPECT_EQ(model.Angled(0), nullptr);
    EXPECT_EQ(model.LabelText(0, 3), QStringLiteral("211,39"));
    model.undoStack()->redo();
    model.undoStack()->redo();
    ASSERT_TRUE(WaitUntilComputed(model));
    EXPECT_EQ(model.AngledResultText(0, 0), range);
}

// An angled row's curves have its path, the height over X; a vertical row's have none (the chart
// draws it upright).
TEST_F(StudyTest, AnAngledRowsCurvesHaveItsPath) {
    const RowTexts texts = LaunchTableModel::DefaultTexts();
    const AngledTexts angled =
        AngledTexts::Of([](std::size_t i) { return i == 0 ? std::u16string_view(u"45") : u""; });
    const RowCurves curves = ComputeCurves(RunFields(texts, &angled), 1, 200);
    ASSERT_FALSE(curves.failed);
    ASSERT_GE(curves.stepped.path.size(), 100U);
    const auto farthest =
        std::max_element(curves.stepped.path.begin(), curves.stepped.path.end(),
                         [](const chart::Point& a, const chart::Point& b) { return a.x < b.x; });
    EXPECT_GT(farthest->x, 50);
    EXPECT_EQ(curves.stepped.path.front().x, 0);
    EXPECT_EQ(curves.stepped.path.front().y, 2);
    EXPECT_TRUE(ComputeCurves(texts, 1, 200).stepped.path.empty());
}

// Rows pasted with angled texts into a table without their columns bring the columns along, in
// the same undoable edit.
TEST_F(StudyTest, PastedAngledRowsBringTheirColumns) {
    LaunchTableModel model;
    model.ReplaceAll(std::vector<LaunchEntry>{EntryWith({})});
    ASSERT_TRUE(WaitUntilComputed(model));
    const PasteOutcome pasted = Paste(model, QStringLiteral("Edit4\tAngle\n10\t40\n"), {}, {}, 0);
    EXPECT_EQ(pasted.kind, PasteOutcome::Kind::Rows);
    ASSERT_TRUE(WaitUntilComputed(model));
    EXPECT_EQ(model.columnCount(), LaunchTableModel::kAngledColumnCount);
    EXPECT_EQ(model.Text(1, kFieldCount), QStringLiteral("40"));
    EXPECT_NE(model.AngledResultText(1, 0), QStringLiteral("0"));
    model.undoStack()->undo();
    EXPECT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), LaunchTableModel::kColumnCount);
}
