// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Studies started from a row that flies at an angle: their runs fly as the row does, so that what
// they find and add is what vektrano-batch computes for the same texts; the fit, which models the
// vertical flight only, refuses such a row.

#include "studywin/dialogs.h"
#include "studywin/studycontroller.h"
#include "studywin/tablefile.h"
#include "studywin/u16.h"
#include "studywin_fixture.h"

#include "study/optimize.h"
#include "study/spread.h"
#include "study/sweep.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// vektrano-batch's standard output for the input table given (decimal comma).
QByteArray BatchOf(const QByteArray& table, const QStringList& more = {}) {
    QTemporaryDir dir;
    const QString input = dir.filePath(QStringLiteral("rows.tsv"));
    EXPECT_EQ(WriteWholeFile(input, table), QString());
    QProcess batch;
    batch.start(QStringLiteral(VEKTRANO_BATCH_PATH),
                QStringList{QStringLiteral("--separator"), QStringLiteral(",")} << more << input);
    EXPECT_TRUE(batch.waitForFinished(120000));
    EXPECT_EQ(batch.exitCode(), 0) << batch.readAllStandardError().toStdString();
    return batch.readAllStandardOutput();
}

QList<QByteArray> LinesOf(const QByteArray& bytes) {
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

// A row's labels, angled results and error as the batch tool writes them, tab-separated.
QByteArray ResultsOf(const LaunchTableModel& model, int row) {
    QStringList texts;
    for (std::size_t i = 0; i < kResultCount; ++i)
        texts << model.LabelText(row, i);
    for (std::size_t i = 0; i < kAngledResultCount; ++i)
        texts << model.AngledResultText(row, i);
    texts << model.ErrorText(row);
    return texts.join(QLatin1Char('\t')).toUtf8();
}

class AngledStudyTest : public StudyTest {
  protected:
    void SetUp() override {
        StudyTest::SetUp();
        TableReadResult read = ParseTable("Edit4\tAngle\n10\t45\n");
        ASSERT_EQ(read.error, QString());
        ASSERT_TRUE(read.angledColumns);
        model_.ReplaceAll(std::move(read.entries), read.angledColumns);
        ASSERT_TRUE(WaitUntilComputed(model_));
        QObject::connect(&controller_, &StudyController::Failed, &controller_,
                         [this](const QString& text) { failures_ << text; });
    }
    // The rows from `first` on, each through vektrano-batch as a table of the fields named
    // (Angle included), against the texts the window shows for them.
    void ExpectRowsAsBatch(int first, const std::vector<std::size_t>& fields) {
        ASSERT_TRUE(WaitUntilComputed(model_));
        QByteArray table;
        for (const std::size_t field : fields)
            table += QByteArray(FieldAt(field).name.data(), qsizetype(FieldAt(field).name.size())) +
                     (field == fields.back() ? "\n" : "\t");
        for (int row = first; row < model_.rowCount(); ++row)
            for (const std::size_t field : fields)
                table += model_.Text(row, field).toUtf8() + (field == fields.back() ? "\n" : "\t");
        const QList<QByteArray> expected = LinesOf(BatchOf(table));
        ASSERT_EQ(expected.size(), model_.rowCount() - first + 1) << table.toStdString();
        for (int row = first; row < model_.rowCount(); ++row)
            EXPECT_EQ(ResultsOf(model_, row).toStdString(), expected[row - first + 1].toStdString())
                << "row " << row;
    }
    LaunchTableModel model_;
    StudyController controller_{&model_};
    QStringList failures_;
};

constexpr std::size_t kAngle = kFieldCount; // in the tools' numbering

} // namespace

// A series from the 45° row: its rows keep the angle and fly as vektrano-batch flies their texts.
TEST_F(AngledStudyTest, ASeriesFromAnAngledRowFliesItsRowsAtTheAngle) {
    const SweepPlan plan = MakeSweepPlan({MakeSweepAxis(3, u"5", u"10", u"5")});
    ASSERT_TRUE(controller_.AddSeries(plan, ResultLabel::Label14, 0));
    ASSERT_EQ(model_.rowCount(), 3);
    for (const int row : {1, 2})
        EXPECT_EQ(model_.Text(row, kAngle), QStringLiteral("45")) << row;
    ExpectRowsAsBatch(1, {3, kAngle});
    // The 10 bar row of the series is the base row itself.
    EXPECT_EQ(ResultsOf(model_, 2), ResultsOf(model_, 0));
    EXPECT_NE(model_.AngledResultText(2, 0), QStringLiteral("0"));
}

// The best and the target value from the 45° row: found as the study core finds them on the row's
// own texts, angle included, and added with the angle.
TEST_F(AngledStudyTest, BestAndTargetValuesFromAnAngledRowSearchTheAngledFlight) {
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);
    OptimizeRequest best;
    best.field = 4;
    best.label = ResultLabel::Label22;
    best.range = {20, 200};
    controller_.StartBestValue(best, 0);
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(model_.rowCount(), 2);

    const RowTexts ten = model_.Texts(0);
    const AngledTexts angled = *model_.Angled(0);
    OptimizeRequest direct = best;
    direct.base = RunFields(ten, &angled);
    const OptimizeOutcome expected = Optimize(direct);
    ASSERT_EQ(expected.kind, OptimizeOutcome::Kind::Found);
    EXPECT_EQ(model_.Text(1, 4), FromView(expected.refined.fieldText));
    EXPECT_EQ(model_.Text(1, kAngle), QStringLiteral("45"));
    ExpectRowsAsBatch(1, {4, kAngle});
    // The vertical flight's best mass for the flight time is another.
    OptimizeRequest vertical = best;
    vertical.base = ten.Views();
    EXPECT_NE(Optimize(vertical).refined.fieldText, expected.refined.fieldText);

    SolveRequest target;
    target.field = 4;
    target.target = {ResultLabel::Label22, 9}; // vertically at least 11 s
    target.range = {20, 200};
    controller_.StartTargetValue(target, 0);
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(model_.rowCount(), 3) << failures_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(model_.Text(2, kAngle), QStringLiteral("45"));
    ASSERT_TRUE(WaitUntilComputed(model_));
    EXPECT_EQ(model_.LabelText(2, 5), QStringLiteral("9,00"));
    ExpectRowsAsBatch(2, {4, kAngle});
}

// A spread from the 45° row: its samples are vektrano-batch's rows of the same texts with the
// angle, byte for byte (the angled results among them), and its summary the batch tool's summary
// of those rows.
TEST_F(AngledStudyTest, ASpreadFromAnAngledRowIsTheBatchToolsSamplesAtTheAngle) {
    SpreadRequest request;
    request.plan = MakeSpreadPlan({Spread{6, SpreadKind::Normal, {0.33, 0.03, 0}}});
    request.samples = 30;
    request.seed = 99;
    std::shared_ptr<const SpreadOutcome> outcome;
    QObject::connect(
        &controller_, &StudyController::SpreadReady, &controller_,
        [&outcome](const std::shared_ptr<const SpreadOutcome>& ready) { outcome = ready; });
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);
    controller_.StartSpread(request, 0);
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_NE(outcome, nullptr) << failures_.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(outcome->done, 30U);

    QByteArray table = "Edit4\tEdit7\tAngle\n";
    for (std::uint64_t i = 0; i < request.samples; ++i)
        table += "10\t" +
                 FromView(SampleAt(request.plan, request.seed, i).set.front().second).toUtf8() +
                 "\t45\n";
    // --inputs writes Edit4, Edit7 and Angle in front; the samples have Edit7 alone.
    QByteArray expected;
    for (const QByteArray& line : LinesOf(BatchOf(table, {QStringLiteral("--inputs")}))) {
        QList<QByteArray> cells = line.split('\t');
        cells.removeAt(2);
        cells.removeAt(0);
        expected += cells.join('\t') + '\n';
    }
    ASSERT_TRUE(expected.startsWith("Edit7\tLabel11")) << expected.toStdString();
    EXPECT_TRUE(expected.contains("\tRange\t"));
    EXPECT_EQ(outcome->table, expected.toStdString());
    EXPECT_EQ(outcome->summary, BatchOf(expected, {QStringLiteral("--summarize")}).toStdString());
}

// The fit models the vertical flight: from a row with an angled text it refuses, says why, and
// starts nothing; from a row of the same table whose angled texts are empty it runs.
TEST_F(AngledStudyTest, AFitRefusesAnAngledRowAndSaysWhy) {
    table::MeasuredFlight measured;
    measured.points = {{0, 0, 1}, {1, 10, 2}, {2, 5, 3}};
    FitRequest request;
    request.fields = {6};
    request.ranges = {{0.2L, 0.8L}};
    controller_.StartFit(request, 0, measured);
    EXPECT_FALSE(controller_.Running());
    ASSERT_EQ(failures_.size(), 1);
    EXPECT_EQ(failures_.front(),
              QStringLiteral("Row 1 flies at an angle, in wind or with a parachute: a fit "
                             "computes the vertical flight only. Fit a row whose angled fields "
                             "are empty."));
    EXPECT_EQ(model_.rowCount(), 1);

    model_.InsertLaunches(1, {LaunchEntry{LaunchTableModel::DefaultTexts(), {}}},
                          QStringLiteral("add"));
    ASSERT_TRUE(WaitUntilComputed(model_));
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);
    controller_.StartFit(request, 1, measured);
    EXPECT_TRUE(controller_.Running());
    controller_.Cancel();
    ASSERT_TRUE(finished.wait(120000));
    EXPECT_FALSE(failures_.back().startsWith(QStringLiteral("Row 2"))); // a fit's own, if any
}

// In a table with the angled columns the best and target value dialogs offer the angled fields and
// results (a table without them the ten and the seven): the farthest angle and the steep shot to
// 50 m, found from a row whose angled texts are empty, are vektrano-batch's answers to the same
// studies, digit for digit.
TEST_F(AngledStudyTest, TheDialogsOfAnAngledTableSearchTheAngleAsTheBatchToolDoes) {
    EXPECT_EQ(BestValueDialog(nullptr, 0).field()->count(), int(kFieldCount));
    EXPECT_EQ(TargetValueDialog(nullptr, 0).resultBox()->count(), int(kResultCount));
    model_.InsertLaunches(1, {LaunchEntry{LaunchTableModel::DefaultTexts(), {}}},
                          QStringLiteral("add"));
    ASSERT_TRUE(WaitUntilComputed(model_));
    ASSERT_EQ(model_.Angled(1), nullptr);
    const StudyContext context{nullptr, 1, model_.Texts(1), false, nullptr, true};
    QSignalSpy finished(&controller_, &StudyController::StudyFinished);

    const std::unique_ptr<BestValueDialog> best = BestValueDialog::Open(context);
    ASSERT_EQ(best->field()->count(), int(kAllFieldCount));
    EXPECT_EQ(best->field()->itemData(int(kAngle)).toString(), QStringLiteral("Angle"));
    best->field()->setCurrentIndex(int(kAngle));
    best->resultBox()->setCurrentIndex(int(Index(ResultLabel::Range)));
    EXPECT_EQ(best->resultBox()->currentData().toString(), QStringLiteral("Range"));
    best->from()->setText(QStringLiteral("10"));
    best->to()->setText(QStringLiteral("80"));
    best->accept();
    ASSERT_EQ(best->result(), QDialog::Accepted);
    best->Start(context)(controller_);
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(model_.rowCount(), 3) << failures_.join(QLatin1Char('\n')).toStdString();

    const std::unique_ptr<TargetValueDialog> target = TargetValueDialog::Open(context);
    target->field()->setCurrentIndex(int(kAngle));
    target->resultBox()->setCurrentIndex(int(Index(ResultLabel::Range)));
    target->target()->setText(QStringLiteral("50"));
    target->from()->setText(QStringLiteral("10"));
    target->to()->setText(QStringLiteral("89"));
    target->accept();
    ASSERT_EQ(target->result(), QDialog::Accepted);
    target->Start(context)(controller_);
    ASSERT_TRUE(finished.wait(60000));
    ASSERT_EQ(model_.rowCount(), 4) << failures_.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(WaitUntilComputed(model_));

    const auto batchRow = [](const QStringList& study) {
        QProcess batch;
        batch.start(QStringLiteral(VEKTRANO_BATCH_PATH),
                    QStringList{QStringLiteral("--separator"), QStringLiteral(",")} << study);
        EXPECT_TRUE(batch.waitForFinished(120000));
        EXPECT_EQ(batch.exitCode(), 0);
        const QList<QByteArray> lines = LinesOf(batch.readAllStandardOutput());
        EXPECT_EQ(lines.size(), 2);
        return lines.value(1).split('\t');
    };
    const QList<QByteArray> farthest =
        batchRow({QStringLiteral("--maximize"), QStringLiteral("Range"), QStringLiteral("--over"),
                  QStringLiteral("Angle=10:80")});
    const QList<QByteArray> steep =
        batchRow({QStringLiteral("--solve"), QStringLiteral("Angle"), QStringLiteral("--target"),
                  QStringLiteral("Range=50"), QStringLiteral("--range"), QStringLiteral("10:89")});
    // Angle, the labels, the angled results, the error.
    for (const auto& [row, expected] : {std::pair{2, farthest}, std::pair{3, steep}}) {
        EXPECT_EQ(model_.Text(row, kAngle).toUtf8(), expected.value(0)) << row;
        EXPECT_EQ(ResultsOf(model_, row), expected.mid(1).join('\t')) << row;
    }
    EXPECT_EQ(model_.AngledResultText(3, 0), QStringLiteral("50,00"));

    // Recalled in a table without the columns, the angle is no choice: the box keeps its own.
    DialogMemory memory;
    Remember(*best, memory);
    BestValueDialog vertical(nullptr, 0);
    Recall(vertical, memory);
    EXPECT_EQ(vertical.field()->currentIndex(), 4);
    EXPECT_EQ(vertical.resultBox()->currentIndex(), int(Index(ResultLabel::Label14)));
    EXPECT_EQ(vertical.from()->text(), QStringLiteral("10"));
}
