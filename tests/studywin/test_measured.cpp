// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's measured flight through its real widgets: loading it, its dots over the
// height chart, and the fit of the current row to it.

#include "sim/flight.h"
#include "study/probability.h"
#include "study/random.h"
#include "studywin/fitdialog.h"
#include "studywin/fitpanel.h"
#include "studywin/language.h"
#include "studywin/measureddialog.h"
#include "studywin/measuredfile.h"
#include "studywin/studywindow.h"
#include "studywin/u16.h"
#include "studywin_fixture.h"
#include "tests/support/measured_logs.h"

#include <QAction>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScatterSeries>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>

#include <gtest/gtest.h>

#include <functional>

namespace {

class MeasuredTest : public OpenWindowTest {
  protected:
    QString Write(const QString& name, const QByteArray& bytes) {
        QString path = dir_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // A log made from the model itself: the default row with Cw 0,41, a point every 0,1 s, two
    // seconds on the pad first, heights above the pad with Gaussian noise of 1 m.
    QString SyntheticLog() {
        FieldTexts fields = DefaultFieldTexts();
        fields[6] = u"0,41";
        std::vector<double> times;
        for (double t = ClimbTime(1) - 2.04; t < 14; t += 0.1)
            times.push_back(t);
        const ModelHeights heights = HeightsAt(fields, times);
        EXPECT_FALSE(heights.run.failed);
        QByteArray log = "Zeit (s);H\xC3\xB6he (m)\n";
        for (std::size_t i = 0; i < times.size(); ++i) {
            const double noise = InverseNormalCdf(RandomUnit(11, i, 0, 0));
            log += QByteArray::number(times[i] + 2.04, 'f', 4).replace('.', ',') + ';' +
                   QByteArray::number(heights.heights[i] - kStartHeight + noise, 'f', 3)
                       .replace('.', ',') +
                   '\n';
        }
        return Write(QStringLiteral("log.csv"), log);
    }

    QScatterSeries* MeasuredDots() {
        for (QAbstractSeries* series : window_->chartView()->chart()->series())
            if (auto* dots = qobject_cast<QScatterSeries*>(series))
                return dots;
        return nullptr;
    }

    // Fills the fit dialog the Fit action opens as a user does, and presses OK.
    void FitThroughTheDialog(const QString& from, const QString& to) {
        bool filled = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<FitDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            dialog->first().field->setCurrentIndex(6);
            dialog->first().from->setText(from);
            dialog->first().to->setText(to);
            filled = true;
            dialog->accept();
        });
        window_->action(QStringLiteral("actionFit"))->trigger();
        ASSERT_TRUE(filled);
    }

    QTemporaryDir dir_;
};

} // namespace

// A log is read as the batch tool reads it and said what was taken; a line that cannot be read
// is named with its reason and keeps the measurement there was.
TEST_F(MeasuredTest, LoadsALogAndNamesTheLineItCannotRead) {
    QAction* fit = window_->action(QStringLiteral("actionFit"));
    QAction* clear = window_->action(QStringLiteral("actionClearMeasurement"));
    EXPECT_FALSE(fit->isEnabled());
    EXPECT_FALSE(clear->isEnabled());
    const QString good =
        Write(QStringLiteral("good.csv"), "Zeit (s);H\xC3\xB6he (m)\n0;2\n0,5;10\n1;18\n");
    ASSERT_TRUE(window_->LoadMeasurement(good));
    ASSERT_TRUE(window_->measurement().has_value());
    EXPECT_EQ(window_->measurement()->points.size(), 3u);
    const QString status = window_->statusBar()->currentMessage();
    EXPECT_TRUE(
        status.startsWith(QStringLiteral("Measurement good.csv: 3 points; columns separated "
                                         "by \u201c;\u201d, time in s, height in m")))
        << status.toStdString();
    EXPECT_TRUE(status.contains(QStringLiteral("no pad, no landing, times shifted by 0,001 s")))
        << status.toStdString();
    EXPECT_TRUE(fit->isEnabled());
    EXPECT_TRUE(clear->isEnabled());

    const std::pair<const char*, const char*> bad[] = {
        {"Time;Height (m)\n0;0\n0,5;x\n1;3\n", "line 3: 'x' is not a height"},
        {"t;h (m)\n0;0\n1;5\n0,5;6\n", "line 4: the time '0,5' is not after the line before's"},
        {"Time (min);Height\n0;0\n1;5\n2;4\n", "line 1: unknown unit 'min' of the time (s or ms)"},
        {"t;h (m)\n0;0\n1;5\n", "line 4: 2 points, a fit needs 3"},
        {"t;h (m)\n0;0\n0,5;1\n1;5;7\n2;4\n", "line 4: 3 fields, the header names 2"},
        {"t;h (m)\n0;5\n1;5\n2;4\n",
         "line 4: the height never rises above the pad's noise: no flight"},
        {"Time;Altitude\n0;0\n1;5\n2;4\n",
         "line 1: the file says nowhere in which unit the height (column 2 'Altitude') is"},
    };
    for (const auto& [text, reason] : bad) {
        const QString path = Write(QStringLiteral("bad.csv"), text);
        BoxAnswerer boxes;
        EXPECT_FALSE(window_->LoadMeasurement(path));
        ASSERT_EQ(boxes.said().size(), 1) << text;
        EXPECT_EQ(boxes.said().front(),
                  QStringLiteral("Cannot load the measurement %1: %2")
                      .arg(QDir::toNativeSeparators(path), QString::fromUtf8(reason)));
        EXPECT_EQ(window_->measurement()->points.size(), 3u) << text;
    }
    clear->trigger();
    EXPECT_FALSE(window_->measurement().has_value());
    EXPECT_FALSE(fit->isEnabled());
}

// Help says what a measured flight may look like and what the fit does.
TEST(MeasuredHelpTest, HelpHasAPageOnTheMeasurementAndTheFit) {
    const QString help = StudyWindow::HelpText();
    for (const char* part : {"<h3>Measured flight</h3>", "<h3>Fit</h3>", "95% interval"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(part))) << part;
    EXPECT_TRUE(help.contains(QStringLiteral("<h3>Target value</h3>")));
}

// The log's dots lie over the height chart where their time and height put them, and go with the
// measurement.
TEST_F(MeasuredTest, TheLogsDotsAreDrawnOverTheHeights) {
    // At rest, then one dot at the summit's time twice as high, far from the curve.
    const double summit = model().LabelValue(0, 4).value(),
                 height = model().LabelValue(0, 3).value();
    QByteArray log = "t (s);h (m)\n0;0\n0,5;0\n1;0\n";
    log += QByteArray::number(summit / 2, 'f', 3).replace('.', ',') + ';' +
           QByteArray::number(height, 'f', 3).replace('.', ',') + '\n';
    log += QByteArray::number(summit, 'f', 3).replace('.', ',') + ';' +
           QByteArray::number(2 * height, 'f', 3).replace('.', ',') + '\n';
    QSignalSpy redrawn(window_.get(), &StudyWindow::ChartRedrawn);
    ASSERT_TRUE(window_->LoadMeasurement(Write(QStringLiteral("m.csv"), log)));
    QTRY_VERIFY_WITH_TIMEOUT(MeasuredDots() != nullptr, 5000);
    QScatterSeries* dots = MeasuredDots();
    EXPECT_EQ(dots->name(), QStringLiteral("Measured (5 points)"));
    ASSERT_EQ(dots->count(), 5);
    QCoreApplication::processEvents();

    QChartView* view = window_->chartView();
    const QImage image = view->grab().toImage();
    const QPoint at = view->mapFromScene(view->chart()->mapToPosition(dots->at(4), dots)) *
                      image.devicePixelRatio();
    ASSERT_TRUE(image.rect().contains(at));
    const QColor dot(0x20, 0x20, 0x20);
    EXPECT_EQ(image.pixelColor(at), dot);
    // Nothing of the kind away from the dot in the empty sky beside it.
    EXPECT_NE(image.pixelColor(at + QPoint(12, 0)), dot);

    redrawn.clear();
    window_->ClearMeasurement();
    ASSERT_TRUE(redrawn.wait(5000));
    EXPECT_EQ(MeasuredDots(), nullptr);
}

// The dialog reads its texts as the other study dialogs do and stays open with the reason.
TEST_F(MeasuredTest, AFitTextTheStudyCannotReadKeepsTheDialogOpen) {
    struct Case {
        const char *from, *to;
        int secondField; // -1: one field
        const char* problem;
    };
    const Case cases[] = {
        {"abc", "0,8", -1, "Fitted field: From: \u201cabc\u201d is not a number."},
        {"0,5", "0,5", -1, "Fitted field: From and To are the same value."},
        {"0,2", "0,8", 6, "Cw Wert is fitted twice."},
    };
    for (const Case& c : cases) {
        FitDialog dialog(window_.get(), 0, 100);
        dialog.first().from->setText(QString::fromUtf8(c.from));
        dialog.first().to->setText(QString::fromUtf8(c.to));
        if (c.secondField >= 0) {
            dialog.twoFields()->setChecked(true);
            dialog.second().field->setCurrentIndex(c.secondField);
        }
        dialog.accept();
        EXPECT_NE(dialog.result(), QDialog::Accepted) << c.problem;
        QString shown;
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->accessibleDescription() == QStringLiteral("Problem") &&
                label->isVisibleTo(&dialog))
                shown = label->text();
        EXPECT_EQ(shown, QString::fromUtf8(c.problem));
    }
    FitDialog dialog(window_.get(), 0, 100);
    dialog.twoFields()->setChecked(true);
    dialog.accept();
    ASSERT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.request().fields, (std::vector<std::size_t>{6, 4}));
    EXPECT_EQ(double(dialog.request().ranges[0].from), 0.2);
}

// A log made from the model with Cw 0,41 is fitted back within the interval the fit states; the
// row added keeps the other fields of the row it started from, and the panel shows the outcome
// with the residuals.
TEST_F(MeasuredTest, ASyntheticLogIsFittedBackWithinItsInterval) {
    ASSERT_TRUE(window_->LoadMeasurement(SyntheticLog()));
    const std::size_t points = window_->measurement()->FlightPoints();
    QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
    FitThroughTheDialog(QStringLiteral("0,2"), QStringLiteral("0,8"));
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_EQ(model().rowCount(), 2);
    FitPanel* panel = window_->fitPanel();
    ASSERT_TRUE(panel->report().has_value());
    const FitOutcome& outcome = panel->report()->outcome;
    ASSERT_EQ(outcome.kind, FitOutcome::Kind::Found);
    EXPECT_LE(outcome.low[0], 0.41);
    EXPECT_GE(outcome.high[0], 0.41);
    EXPECT_LT(outcome.high[0] - outcome.low[0], 0.05);
    EXPECT_NEAR(outcome.rms, 1, 0.25);
    EXPECT_EQ(outcome.used, points);
    EXPECT_EQ(model().Text(1, 6), FromView(outcome.texts[0]));
    EXPECT_EQ(model().Mark(1), QStringLiteral("Fit"));
    for (std::size_t f = 0; f < kFieldCount; ++f)
        if (f != 6) {
            EXPECT_EQ(model().Text(1, f), model().Text(0, f)) << f;
        }
    EXPECT_TRUE(panel->isVisible());
    const QString summary = panel->summary()->text();
    EXPECT_TRUE(
        summary.startsWith(QStringLiteral("Fit from row 1, added as row 2:\nCw Wert = 0,4")))
        << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("95% interval"))) << summary.toStdString();
    EXPECT_TRUE(summary.contains(QStringLiteral("%1 points used").arg(points)));
    // The clock's offset fitted beside the field (the log's clock runs 2,04 s ahead), and the
    // points the robust loss weighed down.
    EXPECT_LE(outcome.offsetLow, -2.04);
    EXPECT_GE(outcome.offsetHigh, -2.04);
    EXPECT_TRUE(summary.contains(QStringLiteral("\nTime offset = "))) << summary.toStdString();
    EXPECT_GT(outcome.downWeighted, 0u);
    EXPECT_TRUE(summary.contains(
        QStringLiteral("%1 of them down-weighted as outliers").arg(outcome.downWeighted)))
        << summary.toStdString();
    QScatterSeries* residuals = nullptr;
    for (QAbstractSeries* series : panel->residualView()->chart()->series())
        if (auto* dots = qobject_cast<QScatterSeries*>(series))
            residuals = dots;
    ASSERT_NE(residuals, nullptr);
    ASSERT_EQ(std::size_t(residuals->count()), points);
    // Noise of 1 m about the model, not a trend.
    double sum = 0;
    for (int i = 0; i < residuals->count(); ++i)
        sum += residuals->at(i).y();
    EXPECT_LT(std::abs(sum / double(points)), 0.3);
}

// A best value on the end of its range is no fit: said so, and no row is added.
TEST_F(MeasuredTest, AFitOnTheEndOfItsRangeIsSaidAndAddsNoRow) {
    ASSERT_TRUE(window_->LoadMeasurement(SyntheticLog()));
    QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
    BoxAnswerer boxes;
    FitThroughTheDialog(QStringLiteral("0,2"), QStringLiteral("0,35"));
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_EQ(boxes.said().size(), 1);
    EXPECT_EQ(boxes.said().front(), QStringLiteral("The best Cw Wert lies on the end of its range, "
                                                   "0,2 to 0,35: widen the range. No row was "
                                                   "added."));
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_FALSE(window_->fitPanel()->isVisible());
}

// Cancel ends a fit without a row, and the window goes on: its rows compute, and the next fit
// runs to its row.
TEST_F(MeasuredTest, ACancelledFitLeavesTheWindowUsable) {
    ASSERT_TRUE(window_->LoadMeasurement(SyntheticLog()));
    auto* progress = window_->findChild<QProgressBar*>(QStringLiteral("studyProgress"));
    auto* cancel = window_->findChild<QPushButton*>(QStringLiteral("cancelStudy"));
    ASSERT_NE(progress, nullptr);
    ASSERT_NE(cancel, nullptr);
    // Every run long: the fit is there to be cancelled.
    ASSERT_TRUE(model().setData(model().index(0, 9), QStringLiteral("0,5"), Qt::EditRole));
    ASSERT_TRUE(WaitUntilComputed(model(), kStepBoundWait));
    FitRequest request;
    request.fields = {6};
    request.ranges = {{0.2L, 0.8L}};
    QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
    window_->StartFit(request);
    EXPECT_TRUE(window_->StudyRunning());
    EXPECT_TRUE(progress->isVisible());
    QTest::mouseClick(cancel, Qt::LeftButton);
    ASSERT_TRUE(finished.wait(kStepBoundWait));
    EXPECT_FALSE(window_->StudyRunning());
    EXPECT_FALSE(progress->isVisible());
    EXPECT_EQ(model().rowCount(), 1);
    EXPECT_FALSE(window_->fitPanel()->isVisible());
    EXPECT_TRUE(window_->action(QStringLiteral("actionFit"))->isEnabled());

    ASSERT_TRUE(model().setData(model().index(0, 9), QStringLiteral("9,80665"), Qt::EditRole));
    ASSERT_TRUE(WaitUntilComputed(model()));
    EXPECT_EQ(model().ErrorText(0), QString());
    window_->StartFit(request);
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_EQ(model().rowCount(), 2);
    EXPECT_TRUE(window_->fitPanel()->isVisible());
}

// Load measurement's dialog: the file's lines beside what was read of them; a unit the file does
// not say is chosen there, a column too, and OK takes the flight only while it reads.
TEST(MeasuredDialogTest, ChoosesTheUnitAndTheColumnTheFileDoesNotSay) {
    const measured_logs::Log log = measured_logs::MakeLog({measured_logs::Layout::StratoLogger});
    MeasuredDialog dialog(nullptr, QStringLiteral("flight.txt"),
                          QByteArray::fromStdString(log.text));
    QPushButton* ok = dialog.buttons()->button(QDialogButtonBox::Ok);
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_FALSE(dialog.flight().has_value());
    EXPECT_TRUE(dialog.verdict()->text().contains(QStringLiteral("says nowhere in which unit")))
        << dialog.verdict()->text().toStdString();
    auto* preview = dialog.findChild<QPlainTextEdit*>();
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->toPlainText().startsWith(QStringLiteral("  1  Time\tAltitude")));

    dialog.heightUnit()->setCurrentIndex(2); // ft
    EXPECT_TRUE(ok->isEnabled());
    ASSERT_TRUE(dialog.flight().has_value());
    EXPECT_EQ(dialog.flight()->heightUnit, table::HeightUnit::Feet);
    EXPECT_TRUE(dialog.verdict()->text().contains(QStringLiteral("height in ft")))
        << dialog.verdict()->text().toStdString();
    // The points on the chart: the flight apart from the pad and the ground.
    const QList<QAbstractSeries*> series = dialog.chartView()->chart()->series();
    ASSERT_EQ(series.size(), 2);
    const auto* rest = qobject_cast<QScatterSeries*>(series[0]);
    const auto* flown = qobject_cast<QScatterSeries*>(series[1]);
    ASSERT_TRUE(rest && flown);
    EXPECT_EQ(std::size_t(flown->count()), dialog.flight()->FlightPoints());
    EXPECT_EQ(std::size_t(flown->count() + rest->count()), dialog.flight()->points.size());

    // The temperature is no height: refused with its line, until the choice is taken back.
    QTest::keyClicks(dialog.heightColumn(), QStringLiteral("3"));
    EXPECT_FALSE(ok->isEnabled());
    EXPECT_TRUE(dialog.verdict()->text().contains(QStringLiteral("'58.7F' is not a height")))
        << dialog.verdict()->text().toStdString();
    dialog.heightColumn()->clear();
    QTest::keyClicks(dialog.heightColumn(), QStringLiteral("Altitude"));
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_EQ(dialog.flight()->height.number, 2u);
    EXPECT_EQ(dialog.flight()->points.size(), log.points);
}

// The dialog's choices go to the reader as its options, not as the tools' option texts: what is
// wrong is said in the window's words, naming the dialog's field, never "option '--rate'".
TEST(MeasuredDialogTest, ChoicesThatCannotBeReadAreSaidInTheWindowsWords) {
    const measured_logs::Log log = measured_logs::MakeLog({measured_logs::Layout::StratoLogger});
    MeasuredDialog dialog(nullptr, QStringLiteral("flight.txt"),
                          QByteArray::fromStdString(log.text));
    dialog.heightUnit()->setCurrentIndex(2); // ft
    QPushButton* ok = dialog.buttons()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(ok->isEnabled());
    const struct {
        QString timeColumn, rate, said;
    } cases[] = {
        {{},
         QStringLiteral("zehn"),
         QStringLiteral("Rate: \u201czehn\u201d is not a number of points a second above 0.")},
        {{},
         QStringLiteral("0"),
         QStringLiteral("Rate: \u201c0\u201d is not a number of points a second above 0.")},
        {QStringLiteral("1"), QStringLiteral("20"),
         QStringLiteral("A rate is for a file without a time column: give the one or the other.")},
    };
    for (const auto& c : cases) {
        dialog.timeColumn()->setText(c.timeColumn);
        dialog.rate()->setText(c.rate);
        EXPECT_EQ(dialog.verdict()->text(), c.said) << c.rate.toStdString();
        EXPECT_FALSE(ok->isEnabled()) << c.rate.toStdString();
        EXPECT_FALSE(dialog.flight().has_value());
    }
    // A rate in either separator, and the column by its name.
    for (const QString& rate : {QStringLiteral("20,5"), QStringLiteral("20.5")}) {
        dialog.timeColumn()->clear();
        dialog.rate()->setText(rate);
        ASSERT_TRUE(dialog.flight().has_value()) << dialog.verdict()->text().toStdString();
        EXPECT_EQ(dialog.flight()->rate, 20.5);
    }
    dialog.rate()->clear();
    dialog.timeColumn()->setText(QStringLiteral("Time"));
    ASSERT_TRUE(dialog.flight().has_value()) << dialog.verdict()->text().toStdString();
    EXPECT_EQ(dialog.flight()->time.number, 1u);
}

// What the window says it took of each layout, as the batch tool says it: the columns by number
// and name, where each unit came from, the lines left out and why, how the launch was found; in
// German under a German locale.
TEST(MeasuredDescriptionTest, SaysTheColumnsTheUnitsSourcesAndTheLinesSkipped) {
    using measured_logs::Layout;
    struct Case {
        measured_logs::LogRecipe recipe;
        table::MeasuredOptions options;
        std::vector<const char*> parts;
    };
    table::MeasuredOptions rate;
    rate.rate = 20;
    table::MeasuredOptions feet;
    feet.heightUnit = table::HeightUnit::Feet;
    const char* launch = " (where the heights leave the pad's noise for good), landing at line ";
    const Case cases[] = {
        {{Layout::PerfectFlite},
         {},
         {"time: column 1 \u201cTime\u201d, unit said nowhere: taken as s; height: column 2 "
          "\u201cAltitude\u201d, an altitude above sea level, unit from the ' after the numbers "
          "of line 4; lines 1-14 skipped (before the data); pad baseline ",
          launch}},
        {{Layout::StratoLogger},
         feet,
         {"\u201cAltitude\u201d, an altitude above sea level, unit as chosen; pad"}},
        {{Layout::AltOS, 10},
         {},
         {"time: column 5 \u201ctime\u201d, unit as the AltOS layout has it; height: column 13 "
          "\u201cheight\u201d, unit as the AltOS layout has it; ",
          " skipped (the point repeated); pad baseline "}},
        {{Layout::HomeMade},
         rate,
         {"; times from the rate of 20 Hz; height: column 1 (by position), unit said in line 1; "
          "lines 1-3 skipped (before the data); ",
          " skipped (not data); pad baseline "}},
        {{Layout::Phone},
         {},
         {"height: column 3 \u201cAltitude (m)\u201d, an altitude above sea level, unit from its "
          "name; ",
          " skipped (an empty cell); pad baseline "}},
    };
    for (const Case& c : cases) {
        const MeasuredReadResult read = ParseMeasured(
            QByteArray::fromStdString(measured_logs::MakeLog(c.recipe).text), c.options);
        ASSERT_TRUE(read.flight.has_value()) << read.error.toStdString();
        const QString said = MeasuredDescription(*read.flight);
        for (const char* part : c.parts)
            EXPECT_TRUE(said.contains(QString::fromUtf8(part))) << part << "\n"
                                                                << said.toStdString();
    }
    ASSERT_TRUE(InstallStudyTranslations(QLocale(QLocale::German, QLocale::Germany)));
    const MeasuredReadResult read = ParseMeasured(
        QByteArray::fromStdString(measured_logs::MakeLog({Layout::PerfectFlite}).text));
    ASSERT_TRUE(read.flight.has_value());
    const QString said = MeasuredDescription(*read.flight);
    EXPECT_TRUE(said.contains(QString::fromUtf8(
        "Zeit: Spalte 1 \u201eTime\u201c, Einheit nirgends genannt: als s genommen; H\u00f6he: "
        "Spalte 2 \u201eAltitude\u201c, eine H\u00f6he \u00fcber dem Meeresspiegel, Einheit aus "
        "dem ' nach den Zahlen in Zeile 4; Zeilen 1-14 \u00fcbersprungen (vor den Daten); "
        "Nullpunkt der Rampe ")))
        << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("(wo die H\u00f6hen das Rauschen der Rampe "
                                             "endg\u00fcltig verlassen)")))
        << said.toStdString();
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// A log the window cannot take is refused with its line and why in the window's language, the
// columns it found named, the choices in the dialog's words rather than the options'.
TEST(MeasuredDescriptionTest, RefusalsInTheWindowsLanguage) {
    struct Case {
        QByteArray text;
        table::MeasuredOptions options;
        const char* english;
        const char* german;
    };
    table::MeasuredOptions column7, clock;
    column7.heightColumn = table::ParseColumnChoice("7");
    clock.timeColumn = table::ParseColumnChoice("Uhr");
    const Case cases[] = {
        {"Time;Altitude\n0;0\n1;5\n2;4\n",
         {},
         "line 1: the file says nowhere in which unit the height (column 2 'Altitude') is",
         "Zeile 1: Die Datei sagt nirgends, in welcher Einheit die H\u00f6he (Spalte 2 "
         "'Altitude') angegeben ist"},
        {"0;0\n1;5\n2;4\n",
         {},
         "line 1: the file says nowhere in which unit the height (column 2) is",
         "Zeile 1: Die Datei sagt nirgends, in welcher Einheit die H\u00f6he (Spalte 2) angegeben "
         "ist"},
        {"Speed;Druck\n0;0\n1;5\n2;6\n",
         {},
         "line 2: no time among the columns 1 'Speed', 2 'Druck': choose the time column, or give "
         "the rate",
         "Zeile 2: keine Zeit unter den Spalten 1 'Speed', 2 'Druck': die Zeitspalte w\u00e4hlen "
         "oder die Rate angeben"},
        {"Samples in metres\n\n1,\n2,\n3,\n",
         {},
         "line 3: one value per line and no time: give the rate in Hz",
         "Zeile 3: ein Wert je Zeile und keine Zeit: die Rate in Hz angeben"},
        {"Time (s);Speed (m/s)\n0;0\n1;5\n2;6\n",
         {},
         "line 2: no height among the columns 1 'Time (s)', 2 'Speed (m/s)': choose the height "
         "column",
         "Zeile 2: keine H\u00f6he unter den Spalten 1 'Time (s)', 2 'Speed (m/s)': die "
         "H\u00f6henspalte w\u00e4hlen"},
        {"Time;Height (m)\n0;0\n1;5\n2;9\n", column7,
         "line 2: no column 7 for the height: the data have 2 (1 'Time', 2 'Height (m)')",
         "Zeile 2: keine Spalte 7 f\u00fcr die H\u00f6he: die Daten haben 2 (1 'Time', 2 'Height "
         "(m)')"},
        {"Time;Height (m)\n0;0\n1;5\n2;9\n", clock,
         "line 2: no column named 'Uhr' for the time among 1 'Time', 2 'Height (m)'",
         "Zeile 2: keine Spalte namens 'Uhr' f\u00fcr die Zeit unter 1 'Time', 2 'Height (m)'"},
        {"Apogee: 300 m\nno numbers here\n",
         {},
         "line 2: no line of numbers: no data in the file",
         "Zeile 2: keine Zeile mit Zahlen: keine Daten in der Datei"},
        {QByteArray("x\n").repeated(10001),
         {},
         "line 10001: no data in the first 10000 lines",
         "Zeile 10001: keine Daten in den ersten 10000 Zeilen"},
    };
    for (const bool german : {false, true}) {
        if (german) {
            ASSERT_TRUE(InstallStudyTranslations(QLocale(QLocale::German, QLocale::Germany)));
        }
        for (const Case& c : cases)
            EXPECT_EQ(ParseMeasured(c.text, c.options).error,
                      QString::fromUtf8(german ? c.german : c.english))
                << c.text.left(60).toStdString();
    }
    for (QTranslator* translator : QCoreApplication::instance()->findChildren<QTranslator*>()) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
    }
}

// The fit's panel names rows of its table ("added as row 2"): another table opened, it goes.
TEST_F(MeasuredTest, OpeningAnotherTableClearsTheFit) {
    ASSERT_TRUE(window_->LoadMeasurement(SyntheticLog()));
    QSignalSpy finished(window_.get(), &StudyWindow::StudyFinished);
    FitThroughTheDialog(QStringLiteral("0,2"), QStringLiteral("0,8"));
    ASSERT_TRUE(finished.wait(120000));
    ASSERT_TRUE(window_->fitPanel()->isVisible());
    ASSERT_TRUE(window_->OpenFile(Write(QStringLiteral("other.tsv"), "Edit5\n60\n70\n80\n")));
    EXPECT_FALSE(window_->fitPanel()->isVisible());
    EXPECT_FALSE(window_->fitPanel()->report().has_value());
    // The measurement is the user's file, not the table's: it stays.
    EXPECT_TRUE(window_->measurement().has_value());
}
