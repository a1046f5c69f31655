// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window "Vektrano Studie": the table of launches above, the chart of the selected rows
// (or of the last series) below, files, the study actions and undo in menus and a tool bar. It
// lays out and wires: the table view, the document, the flight view, the study controller and the
// panels do the work.
#pragma once

#include "study/optimize.h"
#include "study/solve.h"
#include "study/sweep.h"
#include "studywin/dialogs.h"
#include "studywin/document.h"
#include "studywin/fitpanel.h"
#include "studywin/flightview.h"
#include "studywin/help.h"
#include "studywin/launchtable.h"
#include "studywin/launchview.h"
#include "studywin/spreadrun.h"
#include "studywin/studychart.h"
#include "studywin/studycontroller.h"
#include "studywin/studyrunner.h"
#include "studywin/tablefile.h"
#include "table/measured.h"

#include <QAction>
#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QChartView;
class QDialog;
class QTimer;
class SpreadPanel;
class StatusLine;
class StudyStatus;

// The size the window opens at on a screen with `available` room free of panels.
QSize InitialWindowSize(const QSize& available);

class StudyWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit StudyWindow(QWidget* parent = nullptr);
    ~StudyWindow() override;

    LaunchTableModel* model() { return model_; }
    LaunchView* table() { return table_; }
    QChartView* chartView() { return chartView_; }
    // The status bar's message as it shows it.
    StatusLine* statusLine() { return statusLine_; }
    QAction* action(const QString& objectName) const;
    // What Help ▸ About and Help ▸ Help on the studies say.
    static QString AboutText() { return StudyHelp::AboutText(); }
    static QString HelpText() { return StudyHelp::HelpText(); }
    static QString MeasurementHelpText() { return StudyHelp::MeasurementHelpText(); }

    // The file actions without their file dialogs; false with the reason shown in a box. Open
    // reads the file on a thread of its own: the window is painted and shows the read's progress
    // meanwhile, and its Cancel (or closing the window) stops it, which returns false too.
    bool OpenFile(const QString& path);
    bool Opening() const { return opening_; }
    bool SaveFile(const QString& path);
    bool ExportResults(const QString& path);
    bool SaveChart(const QString& path);
    QString filePath() const { return document_->path(); }
    Document* document() { return document_; }
    // How the table, the results and the samples are written (WriteWholeFile unless replaced).
    void SetFileWriter(FileWriter write);

    // The study actions with their requests already made (the dialogs make them), from the
    // current row.
    void AddSeries(const SweepPlan& plan, ResultLabel label) {
        controller_->AddSeries(plan, label, table_->CurrentRow());
    }
    void StartBestValue(OptimizeRequest request) {
        controller_->StartBestValue(request, table_->CurrentRow());
    }
    void StartTargetValue(SolveRequest request) {
        controller_->StartTargetValue(request, table_->CurrentRow());
    }
    // Draws the samples of the current row; their summary and histogram show in the spread panel,
    // their band on the flight chart.
    void StartSpread(const SpreadRequest& request) {
        controller_->StartSpread(request, table_->CurrentRow());
    }
    SpreadPanel* spreadPanel() { return spreadPanel_; }
    bool StudyRunning() const { return controller_->Running(); }
    // The one study at a time that the window runs, cancels and joins.
    StudyRunner* studies() { return controller_->runner(); }
    StudyController* controller() { return controller_; }

    using ChartMode = FlightView::Mode;
    void SetChartMode(ChartMode mode);
    ChartMode chartMode() const { return flights_->mode(); }
    const std::optional<SeriesPlan>& series() const { return controller_->series(); }

    // A measured flight over the height chart, and the fit of the current row to it.
    bool LoadMeasurement(const QString& path) { return controller_->LoadMeasurement(path); }
    void ClearMeasurement() { controller_->ClearMeasurement(); }
    const std::optional<table::MeasuredFlight>& measurement() const {
        return controller_->measurement();
    }
    // request: its fields and ranges; the current row and the measurement give the rest.
    void StartFit(FitRequest request) {
        controller_->StartFit(std::move(request), table_->CurrentRow());
    }
    FitPanel* fitPanel() { return fitPanel_; }

  Q_SIGNALS:
    // After the chart was drawn anew.
    void ChartRedrawn();
    // A best or target search or a spread study ended (found, done or not).
    void StudyFinished();
    // While a table is read: how far, in thousandths of the file; it only rises.
    void OpenProgressed(int permille);

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // One row of the actions' table (windowactions.cpp).
    struct ActionEntry;
    // The menus and the tool bar, from the actions' table.
    void MakeActions();
    void UpdateTitle();
    void UpdateStatus();
    void ScheduleChart();
    // The chart of the selected rows or the series in the current mode; null while their flights
    // are computing.
    std::unique_ptr<QChart> MakeChart(const chart::ChartStyle& style);
    void RedrawChart();
    // Unsaved changes: asks to save them; false when the user cancels.
    bool MayDiscard();
    void ShowError(const QString& text);
    // A passing message in the status bar; 0: until the next one.
    void Say(const QString& text, int milliseconds);
    // The current row's error in the status bar, as long as it is the current row.
    void ShowRowError();
    void UpdateFitAction();

    void NewTable();
    void AskOpen();
    bool AskSave();
    bool AskSaveAs();
    void AskExport();
    void AskSaveChart();
    void AskLoadMeasurement();
    void Save() { AskSave(); }
    void SaveAs() { AskSaveAs(); }
    void Quit() { close(); }
    void CopySelection() { table_->CopySelection(); }
    void PasteClipboard() { table_->PasteClipboard(); }
    void ClearSelection() { table_->ClearSelection(); }
    void AddRow() { table_->AddRow(); }
    void AddAngledColumns() { model_->AddAngledColumns(); }
    void DuplicateRows() { table_->DuplicateRows(); }
    void DeleteRows() { table_->DeleteRows(); }
    void MoveRowUp() { table_->MoveRow(-1); }
    void MoveRowDown() { table_->MoveRow(1); }
    void ShowHeights() { SetChartMode(ChartMode::Height); }
    void ShowSpeeds() { SetChartMode(ChartMode::Speed); }
    void ShowSeries() { SetChartMode(ChartMode::Series); }
    void ShowPath() { SetChartMode(ChartMode::Path); }
    void About() { StudyHelp::About(this); }
    void ShowHelp() { StudyHelp::Show(this, help_); }
    // Stops the running search, or takes back the series still computing.
    void CancelStudy();

    // A study dialog's action (windowactions.cpp): Dialog::Open on the current row, its editors
    // filled as it was last accepted in the session; once accepted and gone from the screen, its
    // Start on the controller.
    template <class Dialog> void AskStudy();
    StudyContext Context();
    bool RunDialog(QDialog& dialog);
    void AfterDialog(std::function<void()> work);
    QHash<QString, DialogMemory> dialogMemory_; // by dialog class

    // Document::ReadServingEvents, with what could change the table disabled until it is done.
    Document::Opening ReadShowingProgress(const QString& path);
    void ShowOpenProgress(int permille);

    LaunchTableModel* model_ = nullptr;
    LaunchView* table_ = nullptr;
    QChartView* chartView_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    StudyStatus* status_ = nullptr;
    std::shared_ptr<std::atomic<bool>> openStop_;
    bool opening_ = false;
    QTimer* chartTimer_ = nullptr;
    QPointer<QDialog> help_;
    Document* document_ = nullptr;
    FlightView* flights_ = nullptr;
    StudyController* controller_ = nullptr;
    SpreadPanel* spreadPanel_ = nullptr;
    FitPanel* fitPanel_ = nullptr;
    QString rowErrorShown_;
};
