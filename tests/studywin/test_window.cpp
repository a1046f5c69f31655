// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window through its real widgets on the offscreen platform.

#include "chart/charts.h"
#include "chart/columns.h"
#include "chart/curvenames.h"
#include "chart/language.h"
#include "studywin/dialogs.h"
#include "studywin/fitdialog.h"
#include "studywin/language.h"
#include "studywin/spreaddialog.h"
#include "studywin/studywindow.h"
#include "studywin_fixture.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QMessageBox>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace {

class WindowTest : public OpenWindowTest {
  protected:
    QTableView* table() { return window_->table(); }

    // Types into a cell the way a user does: go there, type, Enter.
    void TypeIntoCell(int row, int column, const QString& text) {
        table()->setFocus();
        table()->setCurrentIndex(model().index(row, column));
        QTest::keyClick(table(), Qt::Key_F2);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(table()->isAncestorOf(editor));
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits the editor's text from a queued call.
        QCoreApplication::processEvents();
    }
};

} // namespace

TEST_F(WindowTest, EditingACellUpdatesItsRow) {
    ASSERT_EQ(model().LabelText(0, 3), QStringLiteral("211,39"));
    TypeIntoCell(0, 4, QStringLiteral("80"));
    EXPECT_EQ(model().Text(0, 4), QStringLiteral("80"));
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_NE(model().LabelText(0, 3), QStringLiteral("211,39"));
    EXPECT_EQ(model().ErrorText(0), QString());

    TypeIntoCell(0, 1, QStringLiteral("x"));
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_EQ(model().ErrorText(0), QStringLiteral("'x' is not a valid floating point value."));
}

TEST_F(WindowTest, UndoRestoresAText) {
    TypeIntoCell(0, 2, QStringLiteral("7"));
    ASSERT_EQ(model().Text(0, 2), QStringLiteral("7"));
    table()->setFocus();
    QTest::keyClick(window_.get(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model().Text(0, 2), QStringLiteral("5"));
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_EQ(model().LabelText(0, 3), QStringLiteral("211,39"));
    QTest::keyClick(window_.get(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(model().Text(0, 2), QStringLiteral("7"));
}

TEST_F(WindowTest, RowsAreAddedDuplicatedMovedAndDeletedByKeys) {
    table()->setFocus();
    TypeIntoCell(0, 4, QStringLiteral("60"));
    QTest::keyClick(window_.get(), Qt::Key_D, Qt::ControlModifier); // duplicate
    ASSERT_EQ(model().rowCount(), 2);
    EXPECT_EQ(model().Text(1, 4), QStringLiteral("60"));
    QTest::keyClick(window_.get(), Qt::Key_Insert, Qt::ControlModifier); // add after row 2
    ASSERT_EQ(model().rowCount(), 3);
    EXPECT_EQ(model().Texts(2), LaunchTableModel::DefaultTexts());
    QTest::keyClick(window_.get(), Qt::Key_Up, Qt::AltModifier); // the new row moves up
    EXPECT_EQ(model().Texts(1), LaunchTableModel::DefaultTexts());
    EXPECT_EQ(table()->currentIndex().row(), 1);
    QTest::keyClick(window_.get(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(model().rowCount(), 2);
    EXPECT_EQ(model().Text(1, 4), QStringLiteral("60"));
    ASSERT_TRUE(WaitUntilComputed(model()));
}

TEST_F(WindowTest, ASeriesAddsItsRowsAndChartsThem) {
    SeriesDialog dialog(window_.get());
    dialog.first().field->setCurrentIndex(4);
    dialog.first().from->setText(QStringLiteral("40"));
    dialog.first().to->setText(QStringLiteral("60"));
    dialog.first().step->setText(QStringLiteral("5"));
    dialog.twoFields()->setChecked(true);
    dialog.second().field->setCurrentIndex(3);
    dialog.second().from->setText(QStringLiteral("8"));
    dialog.second().to->setText(QStringLiteral("10"));
    dialog.second().step->setText(QStringLiteral("2"));
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    window_->AddSeries(dialog.plan(), dialog.label());
    ASSERT_EQ(model().rowCount(), 1 + 5 * 2);
    EXPECT_EQ(model().Text(1, 4), QStringLiteral("40"));
    EXPECT_EQ(model().Text(1, 3), QStringLiteral("8"));
    EXPECT_EQ(model().Text(2, 3), QStringLiteral("10"));
    EXPECT_EQ(model().Text(10, 4), QStringLiteral("60"));
    EXPECT_EQ(window_->chartMode(), StudyWindow::ChartMode::Series);
    ASSERT_TRUE(WaitUntilComputed(model()));
    // One curve per pressure and the marked best point.
    QTRY_COMPARE_WITH_TIMEOUT(window_->chartView()->chart()->series().size(), 3, 2000);
}

// The dialogs read their editors into the study's requests and say what is wrong in the window's
// language, never in the batch tool's option syntax.
static QString ProblemShown(const QDialog& dialog) {
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->accessibleDescription() == QStringLiteral("Problem"))
            return label->isVisibleTo(&dialog) ? label->text() : QString();
    return QStringLiteral("no problem label");
}

TEST_F(WindowTest, ASeriesTextTheStudyCannotReadKeepsTheDialogOpen) {
    struct Case {
        const char *from, *to, *step, *english, *german;
    };
    const Case cases[] = {
        {"20", "200", "0", "The step is zero.", "Der Schritt ist null."},
        {"abc", "200", "20", "From: \u201cabc\u201d is not a number.",
         "Von: \u201eabc\u201c ist keine Zahl."},
        {"20", "200", "-5", "The step leads away from To.", "Der Schritt f\u00fchrt von Bis weg."},
        {"20", "1E400", "20", "To: \u201c1E400\u201d lies beyond the range of a double.",
         "Bis: \u201e1E400\u201c liegt au\u00dferhalb des Bereichs einer Gleitkommazahl."},
    };
    for (const bool german : {false, true}) {
        if (german) {
            ASSERT_TRUE(InstallStudyTranslations(QLocale(QLocale::German, QLocale::Germany)));
        }
        for (const Case& c : cases) {
            SeriesDialog dialog(window_.get());
            dialog.first().from->setText(QString::fromUtf8(c.from));
            dialog.first().to->setText(QString::fromUtf8(c.to));
            dialog.first().step->setText(QString::fromUtf8(c.step));
            dialog.accept();
            EXPECT_NE(dialog.result(), QDialog::Accepted);
            EXPECT_EQ(ProblemShown(dialog), QString::fromUtf8(german ? c.german : c.english));
        }
        TargetValueDialog target(window_.get());
        target.target()->setText(QStringLiteral("x"));
        target.accept();
        EXPECT_NE(target.result(), QDialog::Accepted);
        EXPECT_EQ(ProblemShown(target),
                  german ? QString::fromUtf8("Zielwert: \u201ex\u201c ist keine Zahl.")
                         : QString::fromUtf8("Target: \u201cx\u201d is not a number."));
    }
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    ASSERT_EQ(model().rowCount(), 1);
}

TEST_F(WindowTest, BestAndTargetValuesAddTheirMarkedRow) {
    OptimizeRequest best;
    best.field = 4;
    best.label = ResultLabel::Label14;
    best.range = {20, 200};
    QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
    window_->StartBestValue(best);
    ASSERT_TRUE(finished.wait(30000));
    ASSERT_EQ(model().rowCount(), 2);
    EXPECT_FALSE(model().Mark(1).isEmpty());
    ASSERT_TRUE(WaitUntilComputed(model()));
    // The mass of the largest climb height lies inside the range and beats the default row.
    EXPECT_GT(model().LabelValue(1, 3).value(), model().LabelValue(0, 3).value());

    SolveRequest target;
    target.field = 4;
    target.target = {ResultLabel::Label14, 150};
    target.range = {20, 200};
    window_->table()->setCurrentIndex(model().index(0, 0));
    window_->StartTargetValue(target);
    ASSERT_TRUE(finished.wait(30000));
    ASSERT_EQ(model().rowCount(), 3);
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_NEAR(model().LabelValue(2, 3).value(), 150, 0.01);
}

// A table is read off the window's thread: the window's events are served meanwhile (each report
// of the read arrives through them while OpenFile runs), a bar shows the share read, rising to the
// end, and what would change the table waits until the new one is in place.
TEST_F(WindowTest, OpeningATableShowsItsProgressAndKeepsTheWindowServed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.tsv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Edit4\tEdit5\n");
    constexpr int kRows = 20000;
    for (int i = 0; i < kRows; ++i)
        file.write(QByteArray::number(5 + i % 10) + "\t" + QByteArray::number(20 + i % 90) + "\n");
    file.close();
    auto* bar = window_->findChild<QProgressBar*>(QStringLiteral("openProgress"));
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cancelOpen"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(bar->isVisible());
    QAction* open = window_->action(QStringLiteral("actionOpen"));
    ASSERT_NE(open, nullptr);
    ASSERT_TRUE(open->isEnabled());
    table()->setFocus();

    std::vector<int> told;
    bool servedWhileOpening = true;
    QObject::connect(window_.get(), &StudyWindow::OpenProgressed, window_.get(), [&](int permille) {
        told.push_back(permille);
        servedWhileOpening = servedWhileOpening && window_->Opening() && bar->isVisible() &&
                             cancel->isVisible() && bar->value() == permille &&
                             !window_->centralWidget()->isEnabled() && !open->isEnabled() &&
                             model().rowCount() == 1;
    });
    ASSERT_TRUE(window_->OpenFile(path));
    ASSERT_FALSE(told.empty());
    EXPECT_TRUE(servedWhileOpening);
    EXPECT_TRUE(std::is_sorted(told.begin(), told.end()));
    EXPECT_EQ(std::adjacent_find(told.begin(), told.end()), told.end()); // only rises
    EXPECT_EQ(told.back(), 1000);
    EXPECT_FALSE(window_->Opening());
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(cancel->isVisible());
    EXPECT_TRUE(window_->centralWidget()->isEnabled());
    EXPECT_TRUE(open->isEnabled());
    // The keys go where they went before: Ctrl+A selects the new table's rows.
    EXPECT_EQ(QApplication::focusWidget(), table());
    ASSERT_EQ(model().rowCount(), kRows);
    EXPECT_EQ(model().Text(kRows - 1, 3), QStringLiteral("14"));
    EXPECT_EQ(model().Text(kRows - 1, 4), QStringLiteral("39"));
    ASSERT_TRUE(WaitUntilComputed(model(), kStepBoundWait));
    for (const int row : {0, kRows / 2, kRows - 1}) {
        const RunRecord run = RecordRun(model().Texts(row).Views());
        EXPECT_EQ(model().ErrorText(row), QString());
        for (std::size_t label = 0; label < kResultCount; ++label)
            EXPECT_EQ(model().LabelText(row, label), FromView(run.texts[label])) << row;
    }
    window_->model()->undoStack()->setClean();
}

TEST_F(WindowTest, SaveThenOpenGivesTheSameTable) {
    model().InsertLaunches(1,
                           {EntryWith({{4, QStringLiteral("75")}}),
                            EntryWith({{0, QStringLiteral("ä")}, {9, QStringLiteral("1,6")}})},
                           QStringLiteral("add"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("table.tsv"));
    ASSERT_TRUE(window_->SaveFile(path));
    EXPECT_FALSE(window_->isWindowModified());
    std::vector<RowTexts> saved;
    for (int row = 0; row < model().rowCount(); ++row)
        saved.push_back(model().Texts(row));

    window_->action(QStringLiteral("actionNew"))->trigger();
    ASSERT_EQ(model().rowCount(), 1);
    ASSERT_TRUE(window_->OpenFile(path));
    ASSERT_EQ(model().rowCount(), int(saved.size()));
    for (int row = 0; row < model().rowCount(); ++row)
        EXPECT_EQ(model().Texts(row), saved[std::size_t(row)]) << "row " << row + 1;
    EXPECT_EQ(window_->filePath(), path);
    ASSERT_TRUE(WaitUntilComputed(model()));

    const QString results = dir.filePath(QStringLiteral("results.tsv"));
    ASSERT_TRUE(window_->ExportResults(results));
    const QString png = dir.filePath(QStringLiteral("chart.png"));
    const QString svg = dir.filePath(QStringLiteral("chart.svg"));
    ASSERT_TRUE(window_->SaveChart(png));
    ASSERT_TRUE(window_->SaveChart(svg));
    EXPECT_FALSE(QImage(png).isNull());
    EXPECT_GT(QFileInfo(svg).size(), 1000);
}

TEST_F(WindowTest, ARowAtTheStepBoundKeepsTheEventLoopRunning) {
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&ticks] { ++ticks; });
    timer.start(10);
    TypeIntoCell(0, 9, QStringLiteral("0"));
    ASSERT_TRUE(model().IsComputing(0));
    // Five timer ticks while the run goes on; however loaded the machine, the run at the step
    // bound lasts far longer than five turns of a free event loop.
    const int before = ticks;
    QElapsedTimer waited;
    waited.start();
    while (ticks - before < 5 && model().IsComputing(0) && waited.elapsed() < 60000)
        QTest::qWait(10);
    EXPECT_GE(ticks - before, 5);
    EXPECT_TRUE(model().IsComputing(0)) << "the run ended before it was watched";
    ASSERT_TRUE(WaitUntilComputed(model(), kStepBoundWait));
    EXPECT_EQ(model().ErrorText(0), QStringLiteral("Flight simulation exceeds 10000000 steps."));
}

TEST_F(WindowTest, EveryActionHasAShortcutAndEveryControlAName) {
    for (QAction* action : window_->findChildren<QAction*>()) {
        if (action->objectName().startsWith(QStringLiteral("action"))) {
            EXPECT_FALSE(action->shortcut().isEmpty()) << action->objectName().toStdString();
        }
    }
    EXPECT_FALSE(table()->accessibleName().isEmpty());
    EXPECT_FALSE(window_->chartView()->accessibleName().isEmpty());
    for (QDialog* dialog : std::initializer_list<QDialog*>{new SeriesDialog(window_.get()),
                                                           new BestValueDialog(window_.get()),
                                                           new TargetValueDialog(window_.get())}) {
        for (QWidget* control : dialog->findChildren<QWidget*>()) {
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QCheckBox*>(control)) {
                EXPECT_FALSE(control->accessibleName().isEmpty())
                    << dialog->windowTitle().toStdString();
            }
        }
        delete dialog;
    }
}

TEST(StudyLanguageTest, GermanUnderAGermanLocaleEnglishOtherwise) {
    LaunchTableModel model;
    const auto header = [&model](int column) {
        return model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
    };
    const int climb = LaunchTableModel::kFirstResultColumn + 3;
    EXPECT_FALSE(InstallStudyTranslations(QLocale(QLocale::English, QLocale::UnitedStates)));
    EXPECT_EQ(QCoreApplication::translate("StudyWindow", "&File"), QStringLiteral("&File"));
    // The calculator's fields and results too, as headers and axes name them.
    EXPECT_EQ(header(3), QStringLiteral("Chamber pressure in bar"));
    EXPECT_EQ(header(climb), QStringLiteral("Climb height in m"));
    // The charts' phrases are translated as the window's are, by the one installed translation.
    EXPECT_EQ(chart::RowName(3), QStringLiteral("Row 3"));
    EXPECT_EQ(chart::MeasuredName(5), QStringLiteral("Measured (5 points)"));
    ASSERT_TRUE(InstallStudyTranslations(QLocale(QLocale::German, QLocale::Germany)));
    EXPECT_EQ(chart::RowName(3), QStringLiteral("Zeile 3"));
    EXPECT_EQ(chart::MeasuredName(5), QStringLiteral("Messung (5 Punkte)"));
    EXPECT_EQ(QCoreApplication::translate("chart", "Frequency"), QString::fromUtf8("Häufigkeit"));
    EXPECT_EQ(QCoreApplication::translate("StudyWindow", "&File"), QStringLiteral("&Datei"));
    EXPECT_EQ(header(3), QStringLiteral("Druck in Druckkammer in Bar"));
    EXPECT_EQ(header(climb), QString::fromUtf8("Steighöhe in m"));
    EXPECT_EQ(QCoreApplication::translate("LaunchTableModel", "Error"), QStringLiteral("Fehler"));
    // Qt's own buttons in the same language.
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Abbrechen"));
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
    EXPECT_EQ(chart::RowName(3), QStringLiteral("Row 3"));
}

TEST(StudyWindowSizeTest, OpensAtMostOfTheScreenAndFitsASmallOne) {
    const struct {
        QSize available, expected;
    } cases[] = {
        {{1366, 740}, {1280, 700}},  // 1366 × 768 less a panel
        {{1920, 1050}, {1632, 892}}, // most of a large screen
        {{1024, 600}, {1024, 600}},  // never beyond the screen
        {{3840, 2100}, {3264, 1785}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InitialWindowSize(c.available), c.expected) << c.available.width();
}

// The window opens what the batch tool reads and writes: a plain input table, its results with
// the inputs, with the closed-form columns, and the window's own export; a result in the file that
// the run does not give is named in the status bar.
TEST_F(WindowTest, OpensEveryTableTheBatchToolReadsOrWrites) {
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("input.tsv"));
    {
        QFile file(input);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Edit5\tEdit4\n50\t10\n70\t8\n60\tabc\n");
    }
    const auto batchOutput = [&](const QStringList& options, const QString& name) {
        QProcess batch;
        batch.setStandardOutputFile(dir.filePath(name));
        batch.start(QStringLiteral(VEKTRANO_BATCH_PATH),
                    QStringList{QStringLiteral("--separator"), QStringLiteral(",")} + options +
                        QStringList{input});
        EXPECT_TRUE(batch.waitForFinished(60000));
        EXPECT_EQ(batch.exitCode(), 0);
        return dir.filePath(name);
    };
    const QString inputs = batchOutput({QStringLiteral("--inputs")}, QStringLiteral("inputs.tsv"));
    const QString closed =
        batchOutput({QStringLiteral("--inputs"), QStringLiteral("--closed-form")},
                    QStringLiteral("closed.tsv"));
    for (const QString& path : {input, inputs, closed}) {
        SCOPED_TRACE(path.toStdString());
        ASSERT_TRUE(window_->OpenFile(path));
        ASSERT_EQ(model().rowCount(), 3);
        EXPECT_EQ(model().Text(1, 4), QStringLiteral("70"));
        EXPECT_EQ(model().Text(1, 3), QStringLiteral("8"));
        EXPECT_EQ(model().Text(1, 6), QStringLiteral("0,33")); // not in the file: the default
        ASSERT_TRUE(WaitUntilComputed(model()));
        EXPECT_EQ(model().LabelText(0, 3), QStringLiteral("211,39"));
        EXPECT_EQ(window_->statusBar()->currentMessage().contains(QStringLiteral("differ")), false);
    }
    const QString exported = dir.filePath(QStringLiteral("export.tsv"));
    ASSERT_TRUE(window_->ExportResults(exported));
    ASSERT_TRUE(window_->OpenFile(exported));
    ASSERT_EQ(model().rowCount(), 3);
    ASSERT_TRUE(WaitUntilComputed(model()));

    // A stored result that the run does not give.
    QFile file(inputs);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    bytes.replace("211,39", "999,99");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(window_->OpenFile(inputs));
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_EQ(window_->statusBar()->currentMessage(),
              QStringLiteral("1 row: the results in the file differ from the recomputed ones"));
    EXPECT_EQ(model().LabelText(0, 3), QStringLiteral("211,39"));
}

// A failed row is marked where the eye goes (row header, tint, every cell's tooltip, the status
// bar when it is the current row), and the results it never reached show no "0".
TEST_F(WindowTest, AFailedRowIsMarkedAndSaysItsError) {
    model().InsertLaunches(1, {EntryWith({{1, QStringLiteral("abc")}})}, QStringLiteral("add"));
    ASSERT_TRUE(WaitUntilComputed(model()));
    const QString message = QStringLiteral("'abc' is not a valid floating point value.");
    ASSERT_EQ(model().ErrorText(1), message);
    // The calculator's message after the field it is about, in the window's language.
    ASSERT_EQ(model().FailedField(1), std::optional<std::size_t>(1));
    const QString error = chart::FieldName(1) + QStringLiteral(": ") + message;
    for (const int column : {0, 4, LaunchTableModel::kFirstResultColumn + 3})
        EXPECT_EQ(model().index(1, column).data(Qt::ToolTipRole).toString(), error) << column;
    EXPECT_EQ(model().index(1, LaunchTableModel::kFirstResultColumn + 3).data().toString(),
              QStringLiteral("–"));
    EXPECT_EQ(model().LabelText(1, 3), QStringLiteral("0")); // the export stays the batch tool's
    EXPECT_FALSE(model().headerData(1, Qt::Vertical, Qt::DecorationRole).isNull());
    EXPECT_TRUE(model().headerData(0, Qt::Vertical, Qt::DecorationRole).isNull());
    EXPECT_NE(model().index(1, 0).data(Qt::BackgroundRole),
              model().index(0, 0).data(Qt::BackgroundRole));
    EXPECT_TRUE(model().index(0, 0).data(Qt::ToolTipRole).isNull());

    table()->setCurrentIndex(model().index(1, 2));
    EXPECT_EQ(window_->statusBar()->currentMessage(), QStringLiteral("Row 2: ") + error);
    table()->setCurrentIndex(model().index(0, 2));
    EXPECT_EQ(window_->statusBar()->currentMessage(), QString());
    // Put right, the row loses its marks.
    TypeIntoCell(1, 1, QStringLiteral("50"));
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_TRUE(model().headerData(1, Qt::Vertical, Qt::DecorationRole).isNull());
    EXPECT_EQ(model().index(1, LaunchTableModel::kFirstResultColumn + 3).data().toString(),
              QStringLiteral("211,39"));
}

// Each study dialog names the row whose other fields it keeps.
TEST_F(WindowTest, TheStudyDialogsSayWhichRowTheyStartFrom) {
    model().InsertLaunches(1, {EntryWith({}), EntryWith({})}, QStringLiteral("add"));
    table()->setCurrentIndex(model().index(2, 0));
    for (const char* name :
         {"actionSeries", "actionBestValue", "actionTargetValue", "actionSpread"}) {
        QString said;
        QTimer::singleShot(0, [&said] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            for (const QLabel* label : dialog->findChildren<QLabel*>())
                if (label->accessibleDescription() == QStringLiteral("Starting row"))
                    said = label->text();
            dialog->reject();
        });
        window_->action(QString::fromLatin1(name))->trigger();
        EXPECT_TRUE(said.startsWith(QStringLiteral("Starting from row 3:"))) << name;
    }
    ASSERT_EQ(model().rowCount(), 3);
}

// The chart modes beside each other, each by its key: the path draws height over distance.
TEST_F(WindowTest, ThePathIsAChartModeBesideHeightAndSpeed) {
    QTRY_VERIFY_WITH_TIMEOUT(!window_->chartView()->chart()->series().isEmpty(), 5000);
    const auto xTitle = [this] {
        const QList<QAbstractAxis*> axes = window_->chartView()->chart()->axes(Qt::Horizontal);
        return axes.isEmpty() ? QString() : axes.front()->titleText();
    };
    const struct {
        Qt::Key key;
        StudyWindow::ChartMode mode;
        const char* action;
        const char* column;
    } cases[] = {
        {Qt::Key_5, StudyWindow::ChartMode::Path, "actionPath", "X"},
        {Qt::Key_2, StudyWindow::ChartMode::Speed, "actionSpeed", "Time"},
        {Qt::Key_1, StudyWindow::ChartMode::Height, "actionHeight", "Time"},
    };
    for (const auto& c : cases) {
        QSignalSpy redrawn(window_.get(), &StudyWindow::ChartRedrawn);
        QTest::keyClick(window_.get(), c.key, Qt::ControlModifier);
        ASSERT_TRUE(redrawn.wait(5000)) << c.action;
        EXPECT_EQ(window_->chartMode(), c.mode) << c.action;
        EXPECT_TRUE(window_->action(QString::fromLatin1(c.action))->isChecked()) << c.action;
        EXPECT_EQ(xTitle(), QString::fromStdString(chart::ColumnTitle(c.column))) << c.action;
    }
}

// While a charted row is recomputed its old flight is drawn faded and named so, not as its flight.
TEST_F(WindowTest, ARecomputedRowsOldFlightShowsAsComputing) {
    QSignalSpy redrawn(window_.get(), &StudyWindow::ChartRedrawn);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->chartView()->chart()->series().isEmpty(), 5000);
    const auto line = [this] {
        return qobject_cast<QLineSeries*>(window_->chartView()->chart()->series().value(0));
    };
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->name(), QStringLiteral("Row 1"));
    EXPECT_EQ(line()->pen().color().alpha(), 255);
    redrawn.clear();
    ASSERT_TRUE(model().setData(model().index(0, 4), QStringLiteral("80"), Qt::EditRole));
    ASSERT_TRUE(redrawn.wait(5000));
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->name(), QStringLiteral("Row 1 (computing…)"));
    EXPECT_LT(line()->pen().color().alpha(), 255);
    ASSERT_TRUE(WaitUntilComputed(model()));
    QTRY_COMPARE_WITH_TIMEOUT(line() ? line()->name() : QString(), QStringLiteral("Row 1"), 5000);
    EXPECT_EQ(line()->pen().color().alpha(), 255);
}

// A table written with the other separator fails in every row unless the window offers to read it
// with that separator; declined, the texts stay as they are.
TEST_F(WindowTest, ATableOfTheOtherSeparatorIsOfferedToBeReadWithIt) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("points.tsv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Edit5\tEdit6\tEdit10\n50\t1.18\t9.80665\n70\t1.2\t9.81\n");
    file.close();
    for (const bool accept : {false, true}) {
        bool asked = false;
        // The file is read while the window's events go on: the box comes after the read. The
        // timers end with this pass.
        QObject pass;
        std::function<void()> answer = [&asked, &answer, &pass, accept] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != QStringLiteral("otherSeparatorBox")) {
                QTimer::singleShot(10, &pass, answer);
                return;
            }
            asked = true;
            for (QAbstractButton* button : box->buttons())
                if (box->buttonRole(button) ==
                    (accept ? QMessageBox::AcceptRole : QMessageBox::RejectRole))
                    button->click();
        };
        QTimer::singleShot(0, &pass, answer);
        ASSERT_TRUE(window_->OpenFile(path));
        EXPECT_TRUE(asked);
        ASSERT_TRUE(WaitUntilComputed(model()));
        EXPECT_EQ(model().Text(0, 5), accept ? QStringLiteral("1,18") : QStringLiteral("1.18"));
        EXPECT_EQ(model().Text(1, 9), accept ? QStringLiteral("9,81") : QStringLiteral("9.81"));
        EXPECT_EQ(model().ErrorText(0).isEmpty(), accept);
        EXPECT_EQ(model().ErrorText(1).isEmpty(), accept);
    }
    // A table in the window's own separator asks nothing.
    QTimer::singleShot(0, [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            ADD_FAILURE() << "asked about " << modal->objectName().toStdString();
            modal->close();
        }
    });
    ASSERT_TRUE(window_->SaveFile(path));
    ASSERT_TRUE(window_->OpenFile(path));
    QCoreApplication::processEvents();
}

// A search shows a bar with Cancel while it runs; Cancel ends it without a row. A series shows how
// many of its rows are computed, and Cancel takes them back.
TEST_F(WindowTest, ASearchOrSeriesShowsItsProgressAndCancels) {
    auto* progress = window_->findChild<QProgressBar*>(QStringLiteral("studyProgress"));
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cancelStudy"));
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(progress->isVisible());
    EXPECT_FALSE(cancel->isVisible());

    TypeIntoCell(0, 9, QStringLiteral("0,5")); // every run long: the search is there to be seen
    ASSERT_TRUE(WaitUntilComputed(model(), kStepBoundWait));
    OptimizeRequest best;
    best.field = 4;
    best.label = ResultLabel::Label14;
    best.range = {20, 200};
    QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
    window_->StartBestValue(best);
    EXPECT_TRUE(progress->isVisible());
    EXPECT_TRUE(cancel->isVisible());
    EXPECT_FALSE(cancel->accessibleName().isEmpty());
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(kStepBoundWait));
    EXPECT_FALSE(window_->StudyRunning());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(model().rowCount(), 1);

    SweepPlan plan = MakeSweepPlan({MakeSweepAxis(4, u"20", u"200", u"1")});
    window_->AddSeries(plan, ResultLabel::Label14);
    ASSERT_EQ(model().rowCount(), 182);
    ASSERT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->maximum(), 181);
    QTest::mouseClick(cancel, Qt::LeftButton);
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_FALSE(progress->isVisible());
    model().undoStack()->undo(); // the cancelled series comes back as one step
    EXPECT_EQ(model().rowCount(), 182);
    ASSERT_TRUE(WaitUntilComputed(model(), kStepBoundWait));
}

// Help names the version and the licence, and a page says what each study does.
TEST_F(WindowTest, HelpNamesTheVersionAndLicenceAndTheStudies) {
    EXPECT_TRUE(StudyWindow::AboutText().contains(QStringLiteral(VEKTRANO_VERSION)));
    EXPECT_TRUE(StudyWindow::AboutText().contains(QStringLiteral("GPL-3.0-or-later")));
    window_->action(QStringLiteral("actionHelp"))->trigger();
    auto* help = window_->findChild<QDialog*>(QStringLiteral("helpDialog"));
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    const auto* page = help->findChild<QTextBrowser*>();
    ASSERT_NE(page, nullptr);
    for (const char* study : {"Series", "Best value", "Target value"})
        EXPECT_TRUE(page->toPlainText().contains(QString::fromLatin1(study))) << study;
    help->close();
}

// The tool bar fits the window's width of 1280 pixels, nothing in its overflow; the captions wrap
// instead of being cut, and each column is as wide as its cells.
TEST_F(WindowTest, ToolBarAndCaptionsFitTheirSpace) {
    window_->resize(1280, 700);
    QCoreApplication::processEvents();
    auto* tools = window_->findChild<QToolBar*>(QStringLiteral("toolBar"));
    ASSERT_NE(tools, nullptr);
    EXPECT_LE(tools->sizeHint().width(), 1280);
    for (QAction* action : tools->actions())
        if (!action->isSeparator()) {
            EXPECT_TRUE(tools->widgetForAction(action)->isVisible())
                << action->text().toStdString();
        }
    auto* more = tools->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"));
    ASSERT_NE(more, nullptr);
    EXPECT_FALSE(more->accessibleName().isEmpty());

    QHeaderView* header = table()->horizontalHeader();
    QFont bold = header->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    for (int column = 0; column < LaunchTableModel::kErrorColumn; ++column) {
        const QString caption =
            model().headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const QRect needed =
            metrics.boundingRect(QRect(0, 0, header->sectionSize(column) - 6, 100000),
                                 Qt::AlignCenter | Qt::TextWordWrap, caption);
        EXPECT_LE(needed.height(), header->height()) << caption.toStdString();
        EXPECT_LE(needed.width(), header->sectionSize(column)) << caption.toStdString();
        EXPECT_GE(header->sectionSize(column),
                  metrics.horizontalAdvance(model().index(0, column).data().toString()))
            << caption.toStdString();
    }
}

// Tab moves on with the next cell's text selected, and the run that the edit started leaves that
// editor alone when it ends: what is typed replaces the text, nothing is appended or taken back.
TEST_F(WindowTest, TabSelectsTheNextTextAndARunKeepsWhatIsTyped) {
    table()->setFocus();
    table()->setCurrentIndex(model().index(0, 3));
    QTest::keyClick(table(), Qt::Key_F2);
    auto* first = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(first, nullptr);
    first->selectAll();
    QTest::keyClicks(first, QStringLiteral("11"));
    QTest::keyClick(first, Qt::Key_Tab);
    QCoreApplication::processEvents();
    ASSERT_EQ(model().Text(0, 3), QStringLiteral("11"));
    auto* next = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(next, nullptr);
    ASSERT_NE(next, first);
    EXPECT_EQ(next->selectedText(), model().Text(0, 4));
    // The row's run ends while the next editor is open: its selection and text stay.
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_EQ(next->text(), model().Text(0, 4));
    EXPECT_EQ(next->selectedText(), next->text());
    QTest::keyClicks(next, QStringLiteral("4"));
    // Typed while its own row recomputes after another edit.
    model().setData(model().index(0, 2), QStringLiteral("6"), Qt::EditRole);
    ASSERT_TRUE(model().IsComputing(0));
    QTest::keyClicks(next, QStringLiteral("0"));
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_EQ(next->text(), QStringLiteral("40"));
    QTest::keyClick(next, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(model().Text(0, 4), QStringLiteral("40"));
    ASSERT_TRUE(WaitUntilComputed(model()));
}

// In German, a failed row names its field in German before the calculator's message, and a table
// that cannot be read says why in German.
TEST_F(WindowTest, GermanErrorsNameTheFieldAndTheFault) {
    ASSERT_TRUE(InstallStudyTranslations(QLocale(QLocale::German, QLocale::Germany)));
    model().InsertLaunches(1, {EntryWith({{1, QStringLiteral("0.35")}})}, QStringLiteral("add"));
    ASSERT_TRUE(WaitUntilComputed(model()));
    table()->setCurrentIndex(model().index(1, 2));
    EXPECT_EQ(window_->statusBar()->currentMessage(),
              QStringLiteral("Zeile 2: ") + chart::FieldName(1) +
                  QStringLiteral(": '0.35' is not a valid floating point value."));
    // A text that reads is not blamed for a failure of the model.
    EXPECT_FALSE(model().FailedField(0).has_value());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.tsv"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Edit5\n5\xff\n");
    file.close();
    const Document::Opening opening = Document::Read(path);
    EXPECT_TRUE(opening.error.endsWith(QString::fromUtf8("Zeile 2: kein gültiges UTF-8")))
        << opening.error.toStdString();
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The window, the windows it opens (dialogs and boxes, which take the application's font rather
// than the window's) and its chart name their face instead of the machine's default sans-serif.
TEST_F(WindowTest, TheWindowItsDialogsAndItsChartNameTheirFace) {
    const QString face = QStringLiteral("Liberation Sans");
    EXPECT_EQ(table()->font().families().value(0), face);
    EXPECT_EQ(QFontInfo(table()->font()).family(), face);
    const QDialog dialog(window_.get());
    EXPECT_EQ(dialog.font().families().value(0), face);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->chartView()->chart()->series().isEmpty(), 5000);
    const QChart* chart = window_->chartView()->chart();
    EXPECT_EQ(chart->titleFont().families().value(0), face);
    EXPECT_EQ(chart->legend()->font().families().value(0), face);
    ASSERT_FALSE(chart->axes().isEmpty());
    for (const QAbstractAxis* axis : chart->axes()) {
        EXPECT_EQ(axis->labelsFont().families().value(0), face);
        EXPECT_EQ(QFontInfo(axis->labelsFont()).family(), face);
        EXPECT_EQ(axis->titleFont().families().value(0), face);
    }
}

// A study dialog opens on what the window is at (the current row and its texts, a study running,
// a measured flight) and, accepted, hands its typed request to the controller: the window's action
// for it is the dialog's class in the actions' table and nothing else.
TEST_F(StudyTest, StudyDialogsOpenOnTheirContextAndStartThroughTheController) {
    LaunchTableModel model;
    model.ReplaceAll({LaunchEntry{LaunchTableModel::DefaultTexts(), {}}});
    ASSERT_TRUE(WaitUntilComputed(model));
    StudyController controller(&model);
    table::MeasuredFlight measured;
    measured.points = {{0, 0, 1}, {1, 10, 2}, {2, 5, 3}};

    StudyContext context{nullptr, 0, model.Texts(0), false, nullptr};
    const auto opens = [&context] {
        return std::vector<bool>{
            SeriesDialog::Open(context) != nullptr, BestValueDialog::Open(context) != nullptr,
            TargetValueDialog::Open(context) != nullptr, SpreadDialog::Open(context) != nullptr,
            FitDialog::Open(context) != nullptr};
    };
    EXPECT_EQ(opens(), (std::vector<bool>{true, true, true, true, false})) << "no measurement";
    context.measured = &measured;
    EXPECT_EQ(opens(), (std::vector<bool>{true, true, true, true, true}));
    context.running = true;
    EXPECT_EQ(opens(), (std::vector<bool>{true, false, false, false, false})) << "running";
    context.running = false;
    context.row = -1;
    EXPECT_FALSE(FitDialog::Open(context)) << "no current row";
    context.row = 0;
    context.measured = nullptr;

    // The series' rows are added at once, from the context's row.
    const std::unique_ptr<SeriesDialog> series = SeriesDialog::Open(context);
    series->accept();
    ASSERT_EQ(series->result(), QDialog::Accepted);
    series->Start(context)(controller);
    EXPECT_EQ(model.rowCount(), 11);
    ASSERT_TRUE(controller.series().has_value());
    ASSERT_TRUE(WaitUntilComputed(model));

    // A spread runs on the row's texts, its spreads the dialog's typed values.
    std::shared_ptr<const SpreadOutcome> outcome;
    QObject::connect(
        &controller, &StudyController::SpreadReady, &controller,
        [&outcome](const std::shared_ptr<const SpreadOutcome>& ready) { outcome = ready; });
    const std::unique_ptr<SpreadDialog> spread = SpreadDialog::Open(context);
    spread->tolerance(4)->setText(QStringLiteral("2"));
    spread->samples()->setText(QStringLiteral("20"));
    spread->accept();
    ASSERT_EQ(spread->result(), QDialog::Accepted) << spread->problem().toStdString();
    QSignalSpy finished(&controller, &StudyController::StudyFinished);
    spread->Start(context)(controller);
    EXPECT_TRUE(controller.Running());
    ASSERT_TRUE(finished.wait(kStepBoundWait));
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->baseRow, 0);
    EXPECT_EQ(outcome->done, 20U);
    EXPECT_EQ(SpreadTexts(outcome->request), std::vector<std::u16string>{u"Edit5=normal:50:1"});
}
