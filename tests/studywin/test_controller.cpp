// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study controller on a table alone: its studies run, end and report progress with no widget
// made at all.

#include "chart/language.h"
#include "studywin/shownnumber.h"
#include "studywin/studycontroller.h"
#include "studywin_fixture.h"

#include <QApplication>
#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// Each test starts with one default row that is already computed, with no widget before or after,
// so everything runs through the controller and the model alone.
class ControllerTest : public StudyTest {
  protected:
    void SetUp() override {
        StudyTest::SetUp();
        // No widget may exist when the test starts, so nothing the controller does can lean on a
        // window.
        ASSERT_TRUE(QApplication::allWidgets().isEmpty());
        model_.ReplaceAll({LaunchEntry{LaunchTableModel::DefaultTexts(), {}}});
        // The base row must finish computing first, or its own computation would show up as study
        // progress.
        ASSERT_TRUE(WaitUntilComputed(model_));
        // The handlers are connected before any study starts, so every progress report and failure
        // is recorded.
        connect();
    }
    void TearDown() override {
        EXPECT_TRUE(QApplication::allWidgets().isEmpty());
        StudyTest::TearDown();
    }
    void connect() {
        QObject::connect(&controller_, &StudyController::ProgressChanged, &controller_, [this] {
            // Values are kept only while the controller is busy, so the is_sorted checks cover the
            // work itself and not a final report after it ends.
            if (controller_.Busy())
                values_.push_back(controller_.progress().value);
        });
        QObject::connect(&controller_, &StudyController::Failed, &controller_,
                         [this](const QString& text) { failures_ << text; });
    }
    LaunchTableModel model_;
    // Declared after model_, so it is built after the model it points at and destroyed before it.
    StudyController controller_{&model_};
    std::vector<int> values_;
    QStringList failures_;
};

// Traced: after Reset(100), offers of 10, 40, 25, 39 and 41 leave the largest, 41; an offer of 500
// is capped at the total, 100; Reset(7) goes back to 0.
TEST(RisingCountTest, KeepsTheLargestReportUpToTheTotal) {
    RisingCount count;
    count.Reset(100);
    for (const std::uint64_t done : {10U, 40U, 25U, 39U, 41U})
        count.Offer(done);
    EXPECT_EQ(count.value(), 41U);
    count.Offer(500);
    EXPECT_EQ(count.value(), 100U);
    count.Reset(7);
    EXPECT_EQ(count.value(), 0U);
}

TEST_F(ControllerTest, BestAndTargetValuesAddTheirRowsWithoutAWindow) {
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);
    QSignalSpy added(&controller_, &StudyController::RowsAdded);
    OptimizeRequest best;
    best.field = 4;
    best.label = ResultLabel::Label14;
    best.range = {20, 200};
    // Searches field 4 over 20..200 from row 0; Running, Busy and an activity text hold at once,
    // before the study finishes.
    controller_.StartBestValue(best, 0);
    EXPECT_TRUE(controller_.Running());
    EXPECT_TRUE(controller_.Busy());
    EXPECT_FALSE(controller_.progress().activity.isEmpty());
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_FALSE(controller_.Running());
    ASSERT_EQ(model_.rowCount(), 2);
    ASSERT_EQ(added.count(), 1);
    // The single RowsAdded carries 1 as its first argument, the index of the row just added after
    // base row 0.
    EXPECT_EQ(added.at(0).at(0).toInt(), 1);
    EXPECT_FALSE(model_.Mark(1).isEmpty());
    ASSERT_TRUE(WaitUntilComputed(model_));
    // The added row's label in column 3 must exceed the base row's, so the study really found a
    // better value.
    EXPECT_GT(model_.LabelValue(1, 3).value(), model_.LabelValue(0, 3).value());

    // A target out of reach says so and adds nothing.
    SolveRequest target;
    target.field = 4;
    // A target of 1e9 cannot be reached in the range, so one failure is reported and the row count
    // stays at 2.
    target.target = {ResultLabel::Label14, 1e9};
    target.range = {20, 200};
    controller_.StartTargetValue(target, 0);
    ASSERT_TRUE(finished.wait(30000));
    EXPECT_EQ(model_.rowCount(), 2);
    ASSERT_EQ(failures_.size(), 1);
}

TEST_F(ControllerTest, ASeriesAddsItsRowsAndItsProgressOnlyRises) {
    QSignalSpy seriesAdded(&controller_, &StudyController::SeriesAdded);
    // From 20 to 200 in steps of 2 gives (200 - 20) / 2 + 1 = 91 rows, which with the base row
    // makes 92.
    const SweepPlan plan = MakeSweepPlan({MakeSweepAxis(4, u"20", u"200", u"2")});
    ASSERT_TRUE(controller_.AddSeries(plan, ResultLabel::Label14, 0));
    // Added, none computed yet: the rows' count rising as they went in was no progress.
    EXPECT_TRUE(controller_.Busy());
    // Progress counts computed rows, not added rows, so it is 0 of 91 even though 91 rows are
    // already in the table.
    EXPECT_EQ(controller_.progress().value, 0);
    EXPECT_EQ(controller_.progress().maximum, 91);
    EXPECT_EQ(seriesAdded.count(), 1);
    ASSERT_TRUE(controller_.series().has_value());
    EXPECT_EQ(controller_.series()->rowIds.size(), 91U);
    EXPECT_EQ(model_.rowCount(), 92);
    // An edited row computes beside the series: the count of rows left is no measure of it.
    model_.setData(model_.index(0, 4), QStringLiteral("70"), Qt::EditRole);
    ASSERT_TRUE(WaitUntilComputed(model_));
    EXPECT_FALSE(controller_.Busy());
    ASSERT_FALSE(values_.empty());
    EXPECT_TRUE(std::is_sorted(values_.begin(), values_.end()));

    const SweepPlan huge = MakeSweepPlan({MakeSweepAxis(4, u"1", u"200001", u"1")});
    // From 1 to 200001 in steps of 1 would be 200001 rows; the series is refused with one failure
    // and no row is added.
    EXPECT_FALSE(controller_.AddSeries(huge, ResultLabel::Label14, 0));
    EXPECT_EQ(failures_.size(), 1);
    EXPECT_EQ(model_.rowCount(), 92);
}

TEST_F(ControllerTest, ASpreadReportsRisingProgressAndItsOutcome) {
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);
    std::shared_ptr<const SpreadOutcome> outcome;
    QObject::connect(
        &controller_, &StudyController::SpreadReady, &controller_,
        [&outcome](const std::shared_ptr<const SpreadOutcome>& ready) { outcome = ready; });
    SpreadRequest request;
    request.plan = MakeSpreadPlan({ParseSpread(u"Edit5=normal:50:2")});
    request.samples = 300;
    controller_.StartSpread(request, 0);
    // The maximum equals the sample count as soon as the spread starts.
    EXPECT_EQ(controller_.progress().maximum, 300);
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_NE(outcome, nullptr);
    // All 300 samples are counted as done, and the outcome names row 0 as its base.
    EXPECT_EQ(outcome->done, 300U);
    EXPECT_EQ(outcome->baseRow, 0);
    EXPECT_TRUE(std::is_sorted(values_.begin(), values_.end()));
}

TEST_F(ControllerTest, CancelTakesBackTheSeriesStillComputing) {
    // Steps of 1 from 20 to 200 give 181 rows, enough that they are still computing when Cancel
    // runs.
    const SweepPlan plan = MakeSweepPlan({MakeSweepAxis(4, u"20", u"200", u"1")});
    ASSERT_TRUE(controller_.AddSeries(plan, ResultLabel::Label14, 0));
    ASSERT_TRUE(controller_.Busy());
    controller_.Cancel();
    EXPECT_FALSE(controller_.Busy());
    EXPECT_FALSE(controller_.series().has_value());
    // Cancel removes every series row right away, leaving only the base row.
    EXPECT_EQ(model_.rowCount(), 1);
    // Waiting for the base row to be idle lets TearDown find no work in progress.
    ASSERT_TRUE(WaitUntilComputed(model_));
}

} // namespace

namespace {

// The best value is said as results are shown; the row added holds it in full, as it was run.
TEST_F(ControllerTest, ABestValueIsSaidAsResultsAreShownAndAddedInFull) {
    QStringList said;
    // The int argument of Said is ignored; only the text is collected.
    QObject::connect(&controller_, &StudyController::Said, &controller_,
                     [&said](const QString& text, int) { said << text; });
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);
    OptimizeRequest best;
    best.field = 4;
    best.label = ResultLabel::Label14;
    best.range = {20, 200};
    controller_.StartBestValue(best, 0);
    ASSERT_TRUE(finished.wait(30000));
    ASSERT_EQ(model_.rowCount(), 2);
    ASSERT_EQ(said.size(), 1);
    const QString full = model_.Text(1, 4);
    bool read = false;
    // The cell may use a comma as its decimal separator, so it is changed to a dot before parsing.
    const double value = QString(full).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&read);
    ASSERT_TRUE(read) << full.toStdString();
    const QString shown = ShownNumber(value);
    // The shown form must be shorter than the full text, so the message below cannot pass merely
    // by quoting the cell.
    EXPECT_LT(shown.size(), full.size()) << full.toStdString();
    EXPECT_TRUE(said.front().startsWith(
        QStringLiteral("Best value %1 = %2 (").arg(chart::FieldName(4), shown)))
        << said.front().toStdString();
    EXPECT_FALSE(said.front().contains(full)) << said.front().toStdString();
    ASSERT_TRUE(WaitUntilComputed(model_));
}

// A best value on an end of its range says that it may lie beyond; one inside says nothing.
TEST_F(ControllerTest, ABestValueOnTheRangesEndSaysSo) {
    QStringList said;
    QObject::connect(&controller_, &StudyController::Said, &controller_,
                     [&said](const QString& text, int) { said << text; });
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);
    struct Case {
        long double from, to;
        bool onEnd;
    };
    // The range 20..200 expects no note about its end, while 150..200 expects one, so the best of
    // the narrow range lies on one of its ends.
    for (const Case c : {Case{20, 200, false}, Case{150, 200, true}}) {
        // Cleared on each pass, so the size check counts only the message from this run.
        said.clear();
        OptimizeRequest best;
        best.field = 4;
        best.label = ResultLabel::Label14;
        best.range = {c.from, c.to};
        controller_.StartBestValue(best, 0);
        ASSERT_TRUE(finished.wait(30000));
        ASSERT_EQ(said.size(), 1);
        EXPECT_EQ(said.front().contains(QStringLiteral("end of the range")), c.onEnd)
            << said.front().toStdString();
    }
    ASSERT_TRUE(WaitUntilComputed(model_));
}

} // namespace

// The climb over the rocket's mass peaks inside the range: a target above the peak is said with
// the peak, not only with the ends; one below the range's smallest with its smallest.
TEST_F(ControllerTest, ATargetOutOfReachNamesTheExtremeInsideTheRange) {
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);
    const QString mass = chart::FieldName(4);
    struct Case {
        double target;
        QString said;
    } const cases[] = {
        {1e9, QStringLiteral("The largest it reaches in the range is at %1 = ").arg(mass)},
        {0.5, QStringLiteral("The smallest it reaches in the range is at %1 = ").arg(mass)},
    };
    for (const Case& c : cases) {
        failures_.clear();
        SolveRequest target;
        target.field = 4;
        target.target = {ResultLabel::Label14, c.target};
        target.range = {20, 200};
        controller_.StartTargetValue(target, 0);
        ASSERT_TRUE(finished.wait(30000));
        ASSERT_EQ(failures_.size(), 1);
        const QString& text = failures_.front();
        // Both failures name the start of the range, field 4 = 20.
        EXPECT_TRUE(text.contains(QStringLiteral(" between %1 = 20 (").arg(mass)))
            << text.toStdString();
        const qsizetype at = text.indexOf(c.said);
        ASSERT_GE(at, 0) << text.toStdString();
        // Only the above-the-peak case reads a number: the text after the phrase up to the first
        // space, with a comma turned into a dot, and it must lie strictly between 20 and 200.
        if (c.target > 1) {
            // The peak lies inside the range.
            const double peak = text.mid(at + c.said.size())
                                    .section(QLatin1Char(' '), 0, 0)
                                    .replace(QLatin1Char(','), QLatin1Char('.'))
                                    .toDouble();
            EXPECT_GT(peak, 20) << text.toStdString();
            EXPECT_LT(peak, 200) << text.toStdString();
        }
    }
}
