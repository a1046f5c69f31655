// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The spread study of the study window: its dialog, and its samples, summary, histogram, band and
// export against vektrano-batch.

#include "studywin/spreaddialog.h"
#include "studywin/spreadpanel.h"
#include "studywin/studywindow.h"
#include "studywin/u16.h"
#include "studywin_fixture.h"

#include <QAbstractItemModel>
#include <QAreaSeries>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the dialog is given: field, tolerance, in percent, distribution.
struct Tolerance {
    std::size_t field;
    QString text;
    bool percent = false;
    SpreadDialog::Distribution distribution = SpreadDialog::Normal;
};

void Fill(SpreadDialog& dialog, const std::vector<Tolerance>& tolerances,
          const QString& samples = QStringLiteral("1000"),
          const QString& seed = QStringLiteral("12345")) {
    for (const Tolerance& t : tolerances) {
        dialog.tolerance(t.field)->setText(t.text);
        dialog.percent(t.field)->setChecked(t.percent);
        dialog.distribution(t.field)->setCurrentIndex(t.distribution);
    }
    dialog.samples()->setText(samples);
    dialog.seed()->setText(seed);
}

// The spreads of the batch tool's own test, made in the dialog: Edit7 normal 0,33 ± 0,06 (SD
// 0,03), Edit5 normal 50 ± 4 (SD 2), Edit4 triangular 10 ± 1.
const std::vector<Tolerance> kThreeSpreads{
    {6, QStringLiteral("0,06")},
    {4, QStringLiteral("8"), true},
    {3, QStringLiteral("1"), false, SpreadDialog::Triangular},
};

SpreadRequest Request(const std::vector<Tolerance>& tolerances, const QString& samples,
                      const QString& seed) {
    SpreadDialog dialog(nullptr, 0, LaunchTableModel::DefaultTexts());
    Fill(dialog, tolerances, samples, seed);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted) << dialog.problem().toStdString();
    return dialog.request();
}

// The batch tool's standard output for the request's samples with the options added.
QByteArray Batch(const SpreadRequest& request, const QStringList& more) {
    QStringList arguments{QStringLiteral("--separator"), QStringLiteral(",")};
    for (const std::u16string& argument : BatchArguments(request))
        arguments << FromView(argument);
    arguments << more;
    QProcess batch;
    batch.start(QStringLiteral(VEKTRANO_BATCH_PATH), arguments);
    EXPECT_TRUE(batch.waitForFinished(120000));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    return batch.readAllStandardOutput();
}

class SpreadTest : public StudyTest {
  protected:
    void SetUp() override {
        StudyTest::SetUp();
        window_ = std::make_unique<StudyWindow>();
        window_->show();
        ASSERT_TRUE(WaitUntilComputed(*window_->model()));
    }
    void TearDown() override {
        window_->model()->undoStack()->setClean();
        window_.reset();
        StudyTest::TearDown();
    }
    // Runs the spread to its end; its outcome as the panel shows it.
    const SpreadOutcome* Run(const SpreadRequest& request) {
        QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
        window_->StartSpread(request);
        EXPECT_TRUE(window_->StudyRunning());
        EXPECT_TRUE(finished.wait(kStepBoundWait));
        EXPECT_FALSE(window_->StudyRunning());
        return window_->spreadPanel()->outcome().get();
    }
    std::unique_ptr<StudyWindow> window_;
};

} // namespace

// Every text the study cannot read keeps the dialog open and says why; the rest become the
// spreads vektrano-batch takes.
TEST_F(StudyTest, TheSpreadDialogReadsTolerancesIntoSpreads) {
    struct Case {
        const char* name;
        std::vector<Tolerance> tolerances;
        QString samples, seed;
        QString said; // the problem shown, or empty for accepted
        std::vector<std::u16string> spreads;
    };
    const QString samples = QStringLiteral("1000"), seed = QStringLiteral("12345");
    const std::vector<Case> cases{
        {"none", {}, samples, seed, QStringLiteral("Give at least one field a tolerance."), {}},
        {"blank",
         {{4, QStringLiteral("  ")}},
         samples,
         seed,
         QStringLiteral("Give at least one field a tolerance."),
         {}},
        {"not a number",
         {{4, QStringLiteral("zwei")}},
         samples,
         seed,
         QStringLiteral("Rakete Masse in Gramm: the tolerance \u201czwei\u201d is not a number."),
         {}},
        {"point",
         {{4, QStringLiteral("0.5")}},
         samples,
         seed,
         QStringLiteral("Rakete Masse in Gramm: the tolerance \u201c0.5\u201d is not a number."),
         {}},
        {"zero",
         {{4, QStringLiteral("0")}},
         samples,
         seed,
         QStringLiteral("Rakete Masse in Gramm: the tolerance is not above zero."),
         {}},
        {"negative",
         {{4, QStringLiteral("-2")}},
         samples,
         seed,
         QStringLiteral("Rakete Masse in Gramm: the tolerance is not above zero."),
         {}},
        {"percent of zero",
         {{2, QStringLiteral("5"), true}},
         samples,
         seed,
         QStringLiteral("Startrohrdurchmesser in cm: a percentage of the value 0 spreads "
                        "nothing; give the tolerance as an amount."),
         {}},
        {"row value",
         {{3, QStringLiteral("1")}},
         samples,
         seed,
         QStringLiteral("Druck in Druckkammer in Bar: the row's value \u201cviel\u201d is not a "
                        "number."),
         {}},
        // What the distribution's own check refuses of the typed spread: too small a tolerance
        // for the value's double, and one so wide that its samples leave the doubles.
        {"tolerance below the value's digits",
         {{4, QStringLiteral("0,000000000000000001"), false, SpreadDialog::Uniform}},
         samples,
         seed,
         QStringLiteral("Rakete Masse in Gramm: the tolerance does not fit the value 50."),
         {}},
        {"tolerance past the doubles",
         {{4, QStringLiteral("1E308")}},
         samples,
         seed,
         QStringLiteral("Rakete Masse in Gramm: the tolerance does not fit the value 50."),
         {}},
        {"samples zero",
         {{4, QStringLiteral("2")}},
         QStringLiteral("0"),
         seed,
         // A whole number, out of range: it says so.
         QStringLiteral("Samples: 0 is out of range: the window draws 1 to 100000 samples."),
         {}},
        {"samples not a number",
         {{4, QStringLiteral("2")}},
         QStringLiteral("1e3"),
         seed,
         QStringLiteral("Samples: \u201c1e3\u201d is not a whole number from 1 to 100000 "
                        "(vektrano-batch draws more)."),
         {}},
        {"samples above the batch tool's",
         {{4, QStringLiteral("2")}},
         QStringLiteral("200000000"),
         seed,
         QStringLiteral("Samples: 200000000 is more than the window draws (at most 100000; "
                        "vektrano-batch draws more)."),
         {}},
        {"samples above the window's",
         {{4, QStringLiteral("2")}},
         QStringLiteral("100001"),
         seed,
         // A whole number, only out of the window's range: it says so.
         QStringLiteral("Samples: 100001 is more than the window draws (at most 100000; "
                        "vektrano-batch draws more)."),
         {}},
        {"seed negative",
         {{4, QStringLiteral("2")}},
         samples,
         QStringLiteral("-1"),
         QStringLiteral("Seed: \u201c-1\u201d is not a whole number from 0 to "
                        "18446744073709551615."),
         {}},
        {"seed past 2^64",
         {{4, QStringLiteral("2")}},
         samples,
         QStringLiteral("18446744073709551616"),
         QStringLiteral("Seed: 18446744073709551616 is out of range: a seed is a whole number "
                        "from 0 to 18446744073709551615."),
         {}},
        {"three kinds",
         {{4, QStringLiteral("2")},
          {0, QStringLiteral("10"), true, SpreadDialog::Uniform},
          {6, QStringLiteral("0,06"), false, SpreadDialog::Triangular}},
         samples,
         seed,
         {},
         {u"Edit1=uniform:1,8:2,2", u"Edit5=normal:50:1", u"Edit7=triangular:0,27:0,33:0,39"}},
        // The bounds as they would be typed, not the doubles next to them.
        {"decimal bounds",
         {{7, QStringLiteral("0,06"), false, SpreadDialog::Triangular}},
         samples,
         seed,
         {},
         {u"Edit8=triangular:4,34:4,4:4,46"}},
    };
    RowTexts base = LaunchTableModel::DefaultTexts();
    base.Set(2, u"0");
    base.Set(3, u"viel");
    for (const Case& c : cases) {
        SpreadDialog dialog(nullptr, 0, base);
        Fill(dialog, c.tolerances, c.samples, c.seed);
        dialog.accept();
        EXPECT_EQ(dialog.problem(), c.said) << c.name;
        EXPECT_EQ(dialog.result(), c.said.isEmpty() ? QDialog::Accepted : QDialog::Rejected)
            << c.name;
        if (c.said.isEmpty()) {
            EXPECT_EQ(SpreadTexts(dialog.request()), c.spreads) << c.name;
            EXPECT_EQ(dialog.request().samples, 1000U) << c.name;
            EXPECT_EQ(dialog.request().seed, 12345U) << c.name;
        }
    }
}

// Fifty samples of three spreads: the panel's summary is the batch tool's --summary of the same
// spreads and seed, byte for byte, and its table shows those texts; the histogram and the band
// are drawn.
TEST_F(SpreadTest, TheSummaryIsTheBatchToolsForTheSameSpreadsAndSeed) {
    const SpreadRequest request = Request(kThreeSpreads, QStringLiteral("50"), QStringLiteral("7"));
    ASSERT_EQ(SpreadTexts(request),
              (std::vector<std::u16string>{u"Edit4=triangular:9:10:11", u"Edit5=normal:50:2",
                                           u"Edit7=normal:0,33:0,03"}));
    const SpreadOutcome* outcome = Run(request);
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->done, 50U);
    EXPECT_EQ(outcome->failed, 0U);
    const QByteArray expected = Batch(request, {QStringLiteral("--summary")});
    EXPECT_EQ(outcome->summary, expected.toStdString());

    SpreadPanel* panel = window_->spreadPanel();
    EXPECT_TRUE(panel->isVisible());
    const QAbstractItemModel* shown = panel->summary()->model();
    QList<QByteArray> lines = expected.split('\n');
    ASSERT_TRUE(lines.back().isEmpty());
    lines.pop_back(); // after the last line feed; a line's empty statistics stay
    ASSERT_EQ(shown->rowCount(), lines.size() - 1);
    for (int row = 0; row < shown->rowCount(); ++row) {
        const QList<QByteArray> texts = lines[row + 1].split('\t');
        ASSERT_EQ(shown->columnCount(), texts.size());
        for (int column = 0; column < shown->columnCount(); ++column) {
            // On screen as the labels show results, the batch tool's full text in the tooltip.
            const QModelIndex cell = shown->index(row, column);
            const QString full = QString::fromUtf8(texts[column]);
            const QString tip = cell.data(Qt::ToolTipRole).toString();
            EXPECT_EQ(tip.isEmpty() ? cell.data().toString() : tip, full)
                << "row " << row << ", column " << column;
            if (column >= 3 && !full.isEmpty() && full != QStringLiteral("nan")) {
                const int places = texts[0] == "Label11" ? 8 : 2;
                const QString shownText = cell.data().toString();
                EXPECT_EQ(shownText.size() - shownText.indexOf(QLatin1Char(',')) - 1, places)
                    << shownText.toStdString();
            }
        }
    }
    EXPECT_EQ(shown->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Label"));

    QChart* histogram = panel->histogram()->chart();
    EXPECT_TRUE(histogram->title().contains(QStringLiteral("50 samples")))
        << histogram->title().toStdString();
    panel->resultBox()->setCurrentIndex(0);
    EXPECT_NE(panel->histogram()->chart(), histogram);

    // The band of the samples' flights behind the row's own.
    QTRY_VERIFY_WITH_TIMEOUT(
        std::ranges::any_of(window_->chartView()->chart()->series(),
                            [](const QAbstractSeries* s) {
                                return qobject_cast<const QAreaSeries*>(s) &&
                                       s->name() ==
                                           QStringLiteral("Spread of row 1: P5–P95 of 50 samples");
                            }),
        5000);
    // With another row alone the band is not shown: it is the spread of row 1.
    const auto hasBand = [this] {
        return std::ranges::any_of(
            window_->chartView()->chart()->series(), [](const QAbstractSeries* s) {
                return s->name().startsWith(QStringLiteral("Spread of row 1"));
            });
    };
    window_->model()->InsertLaunches(1, {LaunchEntry{LaunchTableModel::DefaultTexts(), {}}},
                                     QStringLiteral("add"));
    window_->table()->setCurrentIndex(window_->model()->index(1, 0));
    window_->table()->selectionModel()->select(window_->model()->index(1, 0),
                                               QItemSelectionModel::ClearAndSelect);
    QTRY_VERIFY_WITH_TIMEOUT(!hasBand() && !window_->chartView()->chart()->series().isEmpty(),
                             5000);
    window_->table()->setCurrentIndex(window_->model()->index(0, 0));
    window_->table()->selectionModel()->select(window_->model()->index(0, 0),
                                               QItemSelectionModel::ClearAndSelect);
    QTRY_VERIFY_WITH_TIMEOUT(hasBand(), 5000);
    panel->close();
    QTRY_VERIFY_WITH_TIMEOUT(std::ranges::none_of(window_->chartView()->chart()->series(),
                                                  [](const QAbstractSeries* s) {
                                                      return s->name().startsWith(
                                                          QStringLiteral("Spread"));
                                                  }),
                             5000);
}

// A spread that makes negative masses: their runs fail and are counted, never dropped, as the
// batch tool counts them.
TEST_F(SpreadTest, FailedSamplesAreCountedAsTheBatchToolCountsThem) {
    const SpreadRequest request =
        Request({{4, QStringLiteral("100"), false, SpreadDialog::Uniform}}, QStringLiteral("40"),
                QStringLiteral("12345"));
    ASSERT_EQ(SpreadTexts(request), std::vector<std::u16string>{u"Edit5=uniform:-50:150"});
    const SpreadOutcome* outcome = Run(request);
    ASSERT_NE(outcome, nullptr);
    EXPECT_EQ(outcome->done, 40U);
    EXPECT_GT(outcome->failed, 0U);
    EXPECT_LT(outcome->failed, 40U);
    EXPECT_EQ(outcome->summary, Batch(request, {QStringLiteral("--summary")}).toStdString());
    const QAbstractItemModel* shown = window_->spreadPanel()->summary()->model();
    for (int row = 0; row < shown->rowCount(); ++row) {
        const auto n = shown->index(row, 1).data().toString().toULongLong();
        const auto failed = shown->index(row, 2).data().toString().toULongLong();
        EXPECT_EQ(n + failed, 40U);
        EXPECT_GE(failed, outcome->failed);
    }
}

// Export samples writes what vektrano-batch --spread … --inputs writes, byte for byte.
TEST_F(SpreadTest, ExportedSamplesAreTheBatchToolsBytes) {
    const SpreadRequest request =
        Request(kThreeSpreads, QStringLiteral("30"), QStringLiteral("99"));
    ASSERT_NE(Run(request), nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("samples.tsv"));
    ASSERT_TRUE(window_->spreadPanel()->ExportSamples(path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray exported = file.readAll();
    EXPECT_EQ(exported.toStdString(), Batch(request, {QStringLiteral("--inputs")}).toStdString());
    EXPECT_TRUE(exported.startsWith("Edit4\tEdit5\tEdit7\tLabel11"));
}

// Cancel stops the samples; the window then runs the next study as if none had been.
TEST_F(SpreadTest, CancelLeavesTheWindowUsable) {
    auto* progress = window_->findChild<QProgressBar*>(QStringLiteral("studyProgress"));
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cancelStudy"));
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(cancel, nullptr);
    QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
    window_->StartSpread(Request(kThreeSpreads, QStringLiteral("100000"), QStringLiteral("1")));
    EXPECT_TRUE(window_->StudyRunning());
    EXPECT_TRUE(progress->isVisible());
    EXPECT_EQ(progress->maximum(), 100000);
    EXPECT_TRUE(cancel->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(kStepBoundWait));
    EXPECT_FALSE(window_->StudyRunning());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(window_->spreadPanel()->outcome(), nullptr);
    EXPECT_FALSE(window_->spreadPanel()->isVisible());

    const SpreadOutcome* next =
        Run(Request(kThreeSpreads, QStringLiteral("20"), QStringLiteral("1")));
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->done, 20U);
    EXPECT_TRUE(window_->spreadPanel()->isVisible());
    EXPECT_TRUE(window_->action(QStringLiteral("actionSpread"))->isEnabled());
}

// On a 1366 × 768 screen, with the spread's and the fit's panels open, the two share one area as
// tabs and the table keeps five rows in view, the chart 250 pixels.
TEST_F(SpreadTest, PanelsLeaveTheTableAndTheChartTheirRoom) {
    window_->resize(InitialWindowSize(QSize(1366, 768 - 30)));
    ASSERT_NE(Run(Request(kThreeSpreads, QStringLiteral("20"), QStringLiteral("3"))), nullptr);
    window_->fitPanel()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(window_->spreadPanel()->isVisible() || window_->fitPanel()->isVisible());
    auto* fitDock = window_->findChild<QDockWidget*>(QStringLiteral("fitDock"));
    ASSERT_NE(fitDock, nullptr);
    EXPECT_EQ(window_->tabifiedDockWidgets(fitDock),
              QList<QDockWidget*>{static_cast<QDockWidget*>(window_->spreadPanel())});
    QTableView* table = window_->table();
    const int rows = table->viewport()->height() / table->verticalHeader()->defaultSectionSize();
    EXPECT_GE(rows, 5) << table->height();
    EXPECT_GE(window_->chartView()->height(), 250);
    EXPECT_LE(window_->height(), 768 - 30)
        << "spread " << window_->spreadPanel()->minimumSizeHint().height() << " fit "
        << fitDock->minimumSizeHint().height() << " central "
        << window_->centralWidget()->minimumSizeHint().height() << " table "
        << table->minimumHeight() << " menu " << window_->menuBar()->height();
    window_->fitPanel()->hide();
    QCoreApplication::processEvents();
    EXPECT_FALSE(fitDock->isVisible());
}

// A summary of fewer samples than were drawn says so in the panel; a spread of which no sample
// ran is refused, and the panel shows nothing of it.
TEST_F(SpreadTest, FailedSamplesAreSaidAndASpreadOfOnlyFailuresIsRefused) {
    const SpreadRequest some = Request({{4, QStringLiteral("100"), false, SpreadDialog::Uniform}},
                                       QStringLiteral("40"), QStringLiteral("12345"));
    const SpreadOutcome* outcome = Run(some);
    ASSERT_NE(outcome, nullptr);
    ASSERT_GT(outcome->failed, 0U);
    const QLabel* failures = window_->spreadPanel()->failures();
    EXPECT_TRUE(failures->isVisible());
    EXPECT_EQ(failures->text(),
              QStringLiteral("%1 of 40 samples failed: the summary, the histogram and the band "
                             "are of the %2 that did not.")
                  .arg(outcome->failed)
                  .arg(40 - outcome->failed));

    const SpreadRequest none =
        Request({{4, QStringLiteral("2")}}, QStringLiteral("40"), QStringLiteral("12345"));
    EXPECT_FALSE(Run(none)->failed > 0 && failures->isVisible()) << "none failed: no warning";

    // Every sample of a row whose tube length cannot be read fails.
    window_->model()->setData(window_->model()->index(0, 1), QStringLiteral("x"), Qt::EditRole);
    ASSERT_TRUE(WaitUntilComputed(*window_->model()));
    window_->spreadPanel()->Clear();
    BoxAnswerer boxes;
    const SpreadOutcome* failed = Run(some);
    EXPECT_EQ(failed, nullptr);
    EXPECT_FALSE(window_->spreadPanel()->isVisible());
    ASSERT_EQ(boxes.said().size(), 1);
    EXPECT_TRUE(boxes.said().front().startsWith(QStringLiteral("All 40 samples failed")))
        << boxes.said().front().toStdString();
}

// Another table opened: the spread of the old one's row goes with it.
TEST_F(SpreadTest, OpeningATableClearsThePanelsOfTheOldOne) {
    ASSERT_NE(Run(Edit5Spread(window_->model()->Texts(0), QStringLiteral("20"))), nullptr);
    ASSERT_TRUE(window_->spreadPanel()->isVisible());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("other.tsv"));
    ASSERT_EQ(WriteWholeFile(path, QByteArrayLiteral("Edit5\n60\n70\n")), QString());
    ASSERT_TRUE(window_->OpenFile(path));
    EXPECT_FALSE(window_->spreadPanel()->isVisible());
    EXPECT_EQ(window_->spreadPanel()->outcome(), nullptr);
}
