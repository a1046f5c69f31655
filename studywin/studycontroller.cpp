// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/studycontroller.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "studywin/measuredfile.h"
#include "studywin/shownnumber.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QUndoStack>

#include <algorithm>
#include <utility>

namespace {

// Captions come from the chart library's names, so messages name fields and results as the charts
// and their keys do.
QString FieldCaption(std::size_t field) {
    return chart::FieldName(field);
}

QString ResultCaption(ResultLabel label) {
    return chart::ResultName(label);
}

// "Rakete Masse in Gramm = 83,62 (Steighöhe in m 226,85)": the value as results are shown; the
// row added holds it in full.
QString Point(std::size_t field, ResultLabel label, const Evaluation& at) {
    return StudyController::tr("%1 = %2 (%3 %4)")
        .arg(FieldCaption(field), ShownNumber(at.fieldValue), ResultCaption(label),
             FromView(at.run.texts[Index(label)]));
}

// Names the field by the text the run used (fieldText), not a rounded number. The run's own error
// is appended only when the run itself failed; otherwise the sentence just says that the result is
// missing.
QString RunFailedText(std::size_t field, ResultLabel label, const Evaluation& at) {
    const QString where =
        StudyController::tr("The run at %1 = %2 does not give %3.")
            .arg(FieldCaption(field), FromView(at.fieldText), ResultCaption(label));
    return at.run.failed ? where + QLatin1Char(' ') + FromView(at.run.error) : where;
}

} // namespace

// The runner is a child of the controller. Its Started and Finished signals drive the progress
// display and StudyEnded. The model's count of computing rows drives the series progress through
// SeriesComputing.
StudyController::StudyController(LaunchTableModel* model, QObject* parent)
    : QObject(parent), model_(model), runner_(new StudyRunner(this)) {
    connect(runner_, &StudyRunner::Started, this, &StudyController::ProgressChanged);
    connect(runner_, &StudyRunner::Finished, this, &StudyController::StudyEnded);
    connect(model_, &LaunchTableModel::ComputingCountChanged, this,
            &StudyController::SeriesComputing);
}

// Stops the runner before the members go, so no worker outlives model_ or the controller's state.
StudyController::~StudyController() {
    runner_->Shutdown();
}

// Any row outside the table, such as -1 for no current row, falls back to the model's default
// texts.
RowTexts StudyController::BaseTexts(int baseRow) const {
    return baseRow >= 0 && baseRow < model_->rowCount() ? model_->Texts(baseRow)
                                                        : LaunchTableModel::DefaultTexts();
}

// Ignored while no series is being tracked, including while AddSeries inserts its rows. The value
// offered is the total less the rows still computing, clamped at zero: with 10 series rows and 3
// computing, 7 are offered; with 12 computing, 0.
void StudyController::SeriesComputing(int computing) {
    if (!seriesRunning_)
        return;
    if (computing == 0)
        seriesRunning_ = false;
    // Other rows may be computing beside the series: the count only rises.
    seriesDone_.Offer(seriesDone_.total() -
                      std::min<std::uint64_t>(seriesDone_.total(), std::uint64_t(computing)));
    Q_EMIT ProgressChanged();
}

// The size check comes before anything is inserted, so a refused series leaves the table
// untouched. Each sweep row is the base row's texts with that row's field values applied.
bool StudyController::AddSeries(const SweepPlan& plan, ResultLabel label, int baseRow) {
    if (plan.rowCount > kMaxSeriesRows) {
        Q_EMIT Failed(tr("A series of %1 rows is more than the table takes (at most %2); "
                         "vektrano-batch runs sweeps of any size.")
                          .arg(plan.rowCount)
                          .arg(kMaxSeriesRows));
        return false;
    }
    const RowTexts storage = BaseTexts(baseRow);
    const FieldTexts base = storage.Views();
    std::vector<LaunchEntry> entries;
    entries.reserve(std::size_t(plan.rowCount));
    for (std::uint64_t i = 0; i < plan.rowCount; ++i) {
        const SweepRow row = RowAt(plan, i);
        entries.push_back(LaunchEntry{RowTexts(row.Apply(base)), {}});
    }
    // The new rows are expected from index at up to the end of the table. Their ids, not their
    // indices, are kept, so the chart can find them after other rows move or go.
    const int at = model_->rowCount();
    seriesDone_.Reset(entries.size());
    // The count of rows computing rises one by one while they are inserted: not yet progress.
    seriesRunning_ = false;
    model_->InsertLaunches(at, entries, tr("Add series"));
    SeriesPlan shown;
    for (int row = at; row < model_->rowCount(); ++row)
        shown.rowIds.push_back(model_->RowId(row));
    shown.xField = plan.axes.front().field;
    if (plan.axes.size() > 1)
        shown.curveField = plan.axes[1].field;
    shown.label = label;
    shown.base = storage;
    series_ = shown;
    // Set only after the insertion, and true only if something is computing by then. Later count
    // changes then report progress.
    seriesRunning_ = model_->ComputingCount() > 0;
    Q_EMIT ProgressChanged();
    Q_EMIT RowsAdded(at);
    Q_EMIT SeriesAdded();
    return true;
}

// Only rows that vary the series' x field are added. Rows found for another field stay out of the
// series.
void StudyController::JoinSeries(std::size_t field, int row) {
    // The chart joins a row to a curve only if it started from the series' base.
    if (series_ && series_->xField == field)
        series_->rowIds.push_back(model_->RowId(row));
}

// The new row is the base texts with the found field replaced by its full text, not the shortened
// number shown in messages. The mark is also the undo step's text.
void StudyController::AddFoundRow(const Evaluation& found, const QString& mark,
                                  const RowTexts& base) {
    LaunchEntry entry{base, mark};
    entry.texts.Set(found.field, found.fieldText);
    const int at = model_->rowCount();
    model_->InsertLaunches(at, {entry}, mark);
    JoinSeries(found.field, at);
    Q_EMIT RowsAdded(at);
}

// Only one study runs at a time; a start while another runs does nothing. The worker gets its own
// copy of the base texts, so later edits to the table cannot change a running search. The QPointer
// lets a delivery arriving after the controller is gone skip done.
template <class Outcome>
void StudyController::RunSearch(
    int baseRow, std::function<Outcome(const FieldTexts&, const Execution&)> search,
    std::function<void(StudyController&, const Outcome&, const RowTexts&)> done) {
    if (Running())
        return;
    QPointer<StudyController> self(this);
    // idealThreadCount can report less than 1 when it cannot tell, so at least one job is always
    // asked for.
    const unsigned jobs = unsigned(std::max(QThread::idealThreadCount(), 1));
    runner_->Start([self, search, done, storage = BaseTexts(baseRow), jobs](std::stop_token stop) {
        // Set on the worker thread itself, before any computing there.
        SetFloatingPointEnvironment();
        // The outcome's evaluations own their texts: it outlives the views of storage.
        const Outcome outcome = search(storage.Views(), Execution{jobs, std::move(stop)});
        // The delivery keeps storage alive together with the outcome, so done receives the texts
        // the search actually ran from.
        return StudyRunner::Delivery([self, done, outcome, storage] {
            if (self)
                done(*self, outcome, storage);
        });
    });
}

// The request is copied into the worker lambda, which fills in the base views there. The done
// lambda keeps its own copy for the messages.
void StudyController::StartBestValue(OptimizeRequest request, int baseRow) {
    RunSearch<OptimizeOutcome>(
        baseRow,
        [request](const FieldTexts& base, const Execution& execution) mutable {
            request.base = base;
            return Optimize(request, execution);
        },
        [request](StudyController& self, const OptimizeOutcome& outcome, const RowTexts& base) {
            // Only Found and NoAnswer produce a message; any other kind emits nothing.
            if (outcome.kind == OptimizeOutcome::Kind::Found) {
                self.AddFoundRow(outcome.refined, tr("Best value"), base);
                QString said = tr("Best value %1; best of the grid %2")
                                   .arg(Point(request.field, request.label, outcome.refined),
                                        Point(request.field, request.label, outcome.gridBest));
                // A best value on an end of the range may lie beyond it.
                const double value = outcome.refined.fieldValue;
                const double from = static_cast<double>(request.range.from);
                const double to = static_cast<double>(request.range.to);
                // Using min and max handles a range given high to low. For a range 10 to 50, a
                // refined value of 50 (or 10) adds the hint to widen it.
                if (value <= std::min(from, to) || value >= std::max(from, to))
                    said +=
                        QLatin1Char(' ') + tr("The best lies at the end of the range: widen it.");
                Q_EMIT self.Said(said, 10000);
            } else if (outcome.kind == OptimizeOutcome::Kind::NoAnswer) {
                Q_EMIT self.Failed(
                    tr("No run of the %1 values of %2 gives %3.")
                        .arg(outcome.gridRuns)
                        .arg(FieldCaption(request.field), ResultCaption(request.label)));
            }
        });
}

void StudyController::StartTargetValue(SolveRequest request, int baseRow) {
    RunSearch<SolveOutcome>(
        baseRow,
        [request](const FieldTexts& base, const Execution& execution) mutable {
            request.base = base;
            return Solve(request, execution);
        },
        [request](StudyController& self, const SolveOutcome& outcome, const RowTexts& base) {
            // Found adds a row; the other kinds either explain themselves or, when stopped, stay
            // silent.
            const ResultLabel label = request.target.label;
            switch (outcome.kind) {
            case SolveOutcome::Kind::Found:
                self.AddFoundRow(outcome.best, tr("Target value"), base);
                break;
            case SolveOutcome::Kind::NoCrossing: {
                QString text =
                    tr("%1 does not reach %2 between %3 and %4.")
                        .arg(ResultCaption(label), FromView(ShortestText(request.target.value)),
                             Point(request.field, label, outcome.ends[0]),
                             Point(request.field, label, outcome.ends[1]));
                // The ends need not be the extremes: a result may peak inside the range.
                if (const std::optional<double> nearest = outcome.nearest.run.Value(label))
                    text += QLatin1Char(' ') +
                            (*nearest < request.target.value
                                 ? tr("The largest it reaches in the range is at %1.")
                                 : tr("The smallest it reaches in the range is at %1."))
                                .arg(Point(request.field, label, outcome.nearest));
                Q_EMIT self.Failed(text);
                break;
            }
            case SolveOutcome::Kind::RunFailed:
                Q_EMIT self.Failed(RunFailedText(request.field, label, outcome.failed));
                break;
            case SolveOutcome::Kind::Stopped:
                break;
            }
        });
}

void StudyController::StartSpread(const SpreadRequest& request, int baseRow) {
    if (Running())
        return;
    // Set before the run so that progress() and the progress callback treat this study as a
    // spread. StudyEnded and Shutdown clear it.
    spreading_ = true;
    spreadDone_.Reset(request.samples);
    QPointer<StudyController> self(this);
    // The controller is looked at only on its own thread, where the progress is delivered; the
    // workers report in any order.
    const auto progress = [self](std::uint64_t done) {
        // The callback runs on worker threads. It posts to the application object's thread, and a
        // report that arrives after the controller is gone or the spread has ended is dropped.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done] {
                if (!self || !self->spreading_)
                    return;
                self->spreadDone_.Offer(done);
                Q_EMIT self->ProgressChanged();
            },
            Qt::QueuedConnection);
    };
    using Outcome = std::shared_ptr<const SpreadOutcome>;
    RunSearch<Outcome>(
        baseRow,
        [request, baseRow, progress](const FieldTexts& base, const Execution& execution) {
            auto outcome =
                std::make_shared<SpreadOutcome>(RunSpread(request, base, execution, progress));
            // The row the samples were drawn around is recorded, so the band can be tied to its
            // table row.
            outcome->baseRow = baseRow;
            return Outcome(std::move(outcome));
        },
        [](StudyController& self, const Outcome& outcome, const RowTexts&) {
            if (outcome->stopped)
                return;
            // The check needs done > 0; an outcome with no samples done and not stopped still
            // reaches SpreadReady.
            if (outcome->done > 0 && outcome->failed == outcome->done) {
                // Nothing to summarise: a band and a histogram of no sample would be blank.
                Q_EMIT self.Failed(tr("All %1 samples failed: the tolerances take the fields "
                                      "beyond what the model can compute. Narrow them.")
                                       .arg(outcome->done));
                return;
            }
            Q_EMIT self.SpreadReady(outcome);
            Q_EMIT self.Said(
                tr("Spread: %1 samples, %2 of them failed").arg(outcome->done).arg(outcome->failed),
                10000);
        });
}

// Without a loaded measurement, nothing starts.
void StudyController::StartFit(FitRequest request, int baseRow) {
    if (measured_)
        StartFit(std::move(request), baseRow, *measured_);
}

bool StudyController::LoadMeasurement(const QString& path) {
    // On failure, the path is shown with the platform's separators and the reader's error.
    MeasuredReadResult read = ReadMeasuredFile(path);
    if (!read.flight) {
        Q_EMIT Failed(tr("Cannot load the measurement %1: %2")
                          .arg(QDir::toNativeSeparators(path), read.error));
        return false;
    }
    TakeMeasurement(path, std::move(*read.flight));
    return true;
}

void StudyController::TakeMeasurement(const QString& path, table::MeasuredFlight flight) {
    measured_ = std::move(flight);
    measuredPath_ = path;
    Q_EMIT MeasurementChanged();
    // Names the file without its folder, followed by the reader's description of the flight.
    Q_EMIT Said(
        tr("Measurement %1: %2").arg(QFileInfo(path).fileName(), MeasuredDescription(*measured_)),
        0);
}

void StudyController::ClearMeasurement() {
    // Clearing when nothing is loaded emits nothing.
    if (!measured_)
        return;
    measured_.reset();
    Q_EMIT MeasurementChanged();
    Q_EMIT Said(tr("Measurement cleared"), 4000);
}

void StudyController::StartFit(FitRequest request, int baseRow,
                               const table::MeasuredFlight& measured) {
    // A fit needs a real row to start from; unlike the searches, it does not fall back to the
    // default texts.
    if (baseRow < 0)
        return;
    // The measured flight is put into the request before the request is copied into the worker
    // lambda.
    SetMeasuredFlight(request, measured);
    RunSearch<FitReport>(
        baseRow,
        [request, baseRow](const FieldTexts& base, const Execution& execution) mutable {
            request.base = base;
            FitReport report = RunFit(request, execution);
            report.baseRow = baseRow;
            return report;
        },
        [](StudyController& self, const FitReport& report, const RowTexts&) {
            if (report.outcome.kind == FitOutcome::Kind::Stopped)
                return;
            // A fit that did not find an answer still reports to FitReady, with -1 as its row, and
            // then says why it failed.
            if (report.outcome.kind != FitOutcome::Kind::Found) {
                Q_EMIT self.FitReady(report, -1);
                Q_EMIT self.Failed(FitFailureText(report));
                return;
            }
            // The other fields are those the fit ran with, whichever row is current by now.
            LaunchEntry entry{FittedTexts(report), tr("Fit")};
            const int at = self.model_->rowCount();
            self.model_->InsertLaunches(at, {entry}, entry.mark);
            // A fit of a single field can join the series if that field is its x field; a fit of
            // several fields never does.
            if (report.fields.size() == 1)
                self.JoinSeries(report.fields.front(), at);
            Q_EMIT self.RowsAdded(at);
            Q_EMIT self.FitReady(report, at);
        });
}

// Runs when the runner finishes, whether the study completed or was cancelled. The cancel text was
// chosen by Cancel while the kind of study was still known.
void StudyController::StudyEnded(bool cancelled) {
    spreading_ = false;
    Q_EMIT ProgressChanged();
    if (cancelled)
        Q_EMIT Said(cancelledText_, 4000);
    Q_EMIT StudyFinished();
}

// A running study is cancelled first; a series is only cancelled when no study runs.
void StudyController::Cancel() {
    if (runner_->Running()) {
        // Said once the study has returned: until then it still holds its cores.
        if (!runner_->Cancelling())
            cancelledText_ = spreading_ ? tr("Spread cancelled") : tr("Search cancelled");
        runner_->Cancel();
        Q_EMIT ProgressChanged();
        return;
    }
    // The ids are mapped back to rows, and rows that no longer exist (RowOfId gives a negative
    // row) are skipped.
    if (!seriesRunning_ || !series_)
        return;
    // The rows of the series go again, as one step to undo.
    std::vector<int> rows;
    for (const quint64 id : series_->rowIds)
        if (const int row = model_->RowOfId(id); row >= 0)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    // Cleared before removing, so count changes caused by the removal are ignored by
    // SeriesComputing.
    seriesRunning_ = false;
    series_.reset();
    model_->undoStack()->beginMacro(tr("Cancel series"));
    // Removing from the highest row down keeps the remaining indices valid: for rows 4 and 7,
    // removing 7 first leaves row 4 where it was.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        model_->RemoveLaunches(*row, 1);
    model_->undoStack()->endMacro();
    Q_EMIT Said(tr("Series cancelled"), 4000);
    Q_EMIT ProgressChanged();
}

// Unlike Cancel, this does not choose a cancel text.
void StudyController::Shutdown() {
    runner_->Shutdown();
    spreading_ = false;
    Q_EMIT ProgressChanged();
}

// Stops tracking the series without touching its rows.
void StudyController::Forget() {
    series_.reset();
    seriesRunning_ = false;
    Q_EMIT ProgressChanged();
}

// A spread shows samples done of samples asked for. A search shows only an activity, its maximum
// left as in a default Progress. A series shows rows done. With none of these running, a default
// Progress is returned. The format uses %v and %m as QProgressBar formats do.
StudyController::Progress StudyController::progress() const {
    Progress shown;
    if (Running() && spreading_) {
        shown.maximum = int(spreadDone_.total());
        shown.value = int(spreadDone_.value());
        shown.format = tr("Spread: %v of %m samples");
        shown.activity = tr("drawing samples…");
    } else if (Running()) {
        shown.activity = tr("searching…"); // a search does not know how far it is
    } else if (seriesRunning_) {
        shown.maximum = int(seriesDone_.total());
        shown.value = int(seriesDone_.value());
        shown.format = tr("Series: %v of %m rows");
    }
    return shown;
}
