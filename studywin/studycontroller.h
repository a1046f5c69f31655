// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's studies without widgets: series, best and target values, spreads and fits
// of a table's rows, one search at a time through a StudyRunner, with their progress. What a study
// finds goes into the table; what it has to say comes out as signals in the window's words.
#pragma once

#include "study/optimize.h"
#include "study/solve.h"
#include "study/sweep.h"
#include "studywin/fitpanel.h"
#include "studywin/launchtable.h"
#include "studywin/spreadrun.h"
#include "studywin/studychart.h"
#include "studywin/studyrunner.h"
#include "table/measured.h"

#include <QObject>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// A count shown as progress: it only rises, whatever order its reports arrive in.
class RisingCount {
  public:
    void Reset(std::uint64_t total) {
        total_ = total;
        value_ = 0;
    }
    // Keeps the larger of what it has and done, at most the total.
    void Offer(std::uint64_t done) { value_ = std::max(value_, std::min(done, total_)); }
    std::uint64_t value() const { return value_; }
    std::uint64_t total() const { return total_; }

  private:
    std::uint64_t total_ = 0;
    std::uint64_t value_ = 0;
};

class StudyController : public QObject {
    Q_OBJECT

  public:
    // The most rows one series adds to the table.
    static constexpr std::uint64_t kMaxSeriesRows = 100'000;

    explicit StudyController(LaunchTableModel* model, QObject* parent = nullptr);
    // Stops and joins the study still running.
    ~StudyController() override;
    StudyController(const StudyController&) = delete;
    StudyController& operator=(const StudyController&) = delete;

    // Each study starts from the texts of baseRow (the default texts when it is -1).
    // A series adds its rows at once; false, and nothing added, when it is too large.
    bool AddSeries(const SweepPlan& plan, ResultLabel label, int baseRow);
    void StartBestValue(OptimizeRequest request, int baseRow);
    void StartTargetValue(SolveRequest request, int baseRow);
    void StartSpread(const SpreadRequest& request, int baseRow);
    // request: its fields and ranges; the measurement gives the points.
    void StartFit(FitRequest request, int baseRow, const table::MeasuredFlight& measured);
    // The same against the measurement held; nothing without one.
    void StartFit(FitRequest request, int baseRow);

    // The measured flight a fit compares with, drawn over the height chart: read from path (false
    // when it cannot be, Failed saying why), taken as read by the measurement dialog, cleared.
    bool LoadMeasurement(const QString& path);
    void TakeMeasurement(const QString& path, table::MeasuredFlight flight);
    void ClearMeasurement();
    const std::optional<table::MeasuredFlight>& measurement() const { return measured_; }
    QString measurementPath() const { return measuredPath_; }

    // Stops the running search, or takes back the series still computing.
    void Cancel();
    // Ends the running study at once, as the window closes.
    void Shutdown();
    // A new table: no series shown or computing.
    void Forget();

    bool Running() const { return runner_->Running(); }
    bool Cancelling() const { return runner_->Cancelling(); }
    // A study running or a series still computing.
    bool Busy() const { return Running() || seriesRunning_; }
    StudyRunner* runner() { return runner_; }
    const std::optional<SeriesPlan>& series() const { return series_; }
    // A found row on the series' axis joins its curve.
    void JoinSeries(std::size_t field, int row);

    // What the status bar's progress shows while Busy().
    struct Progress {
        int maximum = 0; // 0: a search that does not know how far it is
        int value = 0;
        QString format;
        QString activity; // "searching…", "drawing samples…", empty for a series
    };
    Progress progress() const;

  Q_SIGNALS:
    // Whenever progress() or Busy() may have changed.
    void ProgressChanged();
    // A study added rows from row on; the window makes it current.
    void RowsAdded(int row);
    // A series was added: its chart is the one to show.
    void SeriesAdded();
    // A study could not be run or found nothing: the text says why.
    void Failed(const QString& text);
    // A passing message for the status bar.
    void Said(const QString& text, int milliseconds);
    void SpreadReady(const std::shared_ptr<const SpreadOutcome>& outcome);
    // A fit ended: addedRow is its row, or -1 when it found none (Failed says why).
    void FitReady(const FitReport& report, int addedRow);
    // A best or target search, a spread or a fit ended (found, done or not).
    void StudyFinished();
    // A measurement was taken or cleared.
    void MeasurementChanged();

  private:
    // Runs a search off the owner's thread on baseRow's texts, copied as the row may change
    // meanwhile, then hands its outcome to done on the owner's thread.
    template <class Outcome>
    void
    RunSearch(int baseRow, std::function<Outcome(const FieldTexts&, const Execution&)> search,
              std::function<void(StudyController&, const Outcome&, const RowTexts& base)> done);
    RowTexts BaseTexts(int baseRow) const;
    void AddFoundRow(const Evaluation& found, const QString& mark, const RowTexts& base);
    void StudyEnded(bool cancelled);
    void SeriesComputing(int computing);

    LaunchTableModel* model_;
    StudyRunner* runner_;
    std::optional<SeriesPlan> series_;
    bool seriesRunning_ = false; // its rows still computing
    RisingCount seriesDone_;
    bool spreading_ = false; // the running study is a spread
    RisingCount spreadDone_;
    QString cancelledText_; // said once the cancelled study has returned
    std::optional<table::MeasuredFlight> measured_;
    QString measuredPath_;
};
