// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window "Vektrano Studie": the table of launches above, the chart of the selected rows
// (or of the last series) below, files, the study actions and undo in menus and a tool bar.
#pragma once

#include "study/optimize.h"
#include "study/solve.h"
#include "study/sweep.h"
#include "studywin/dialogs.h"
#include "studywin/document.h"
#include "studywin/fitpanel.h"
#include "studywin/flightview.h"
#include "studywin/launchtable.h"
#include "studywin/spreadrun.h"
#include "studywin/studychart.h"
#include "studywin/studycontroller.h"
#include "studywin/studyrunner.h"
#include "studywin/tablefile.h"
#include "table/measured.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QPointer>
#include <QSize>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QChartView;
class QDialog;
class QDockWidget;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;
class QTimer;
class SpreadPanel;
class StatusLine;

// The size the window opens at on a screen with `available` room free of panels.
QSize InitialWindowSize(const QSize& available);

class StudyWindow : public QMainWindow {
    Q_OBJECT

  public:
    explicit StudyWindow(QWidget* parent = nullptr);
    ~StudyWindow() override;

    LaunchTableModel* model() { return model_; }
    QTableView* table() { return table_; }
    QChartView* chartView() { return chartView_; }
    // The status bar's message as it shows it.
    StatusLine* statusLine() { return statusLine_; }
    QAction* action(const QString& objectName) const;
    // What Help ▸ About and Help ▸ Help on the studies say.
    static QString AboutText();
    static QString HelpText();
    // Help's page on the measured flight and the fit.
    static QString MeasurementHelpText();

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

    // The study actions with their requests already made (the dialogs make them).
    void AddSeries(const SweepPlan& plan, ResultLabel label);
    void StartBestValue(OptimizeRequest request);
    void StartTargetValue(SolveRequest request);
    // Draws the samples of the current row; their summary and histogram show in the spread panel,
    // their band on the flight chart.
    void StartSpread(const SpreadRequest& request);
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
    bool LoadMeasurement(const QString& path);
    void ClearMeasurement();
    const std::optional<table::MeasuredFlight>& measurement() const { return measured_; }
    // request: its fields and ranges; the current row and the measurement give the rest.
    void StartFit(FitRequest request);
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
    bool eventFilter(QObject* watched, QEvent* event) override;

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
    // What the chart shows: "Height over time", "Steighöhe in m over Rakete Masse in Gramm".
    QString ChartTitle() const;
    // Unsaved changes: asks to save them; false when the user cancels.
    bool MayDiscard();
    int CurrentRow() const;
    std::vector<int> SelectedRows() const;
    void SelectRow(int row);
    void ShowError(const QString& text);

    void NewTable();
    void AskOpen();
    bool AskSave();
    bool AskSaveAs();
    void AskExport();
    void AskSaveChart();
    void Save() { AskSave(); }
    void SaveAs() { AskSaveAs(); }
    void Quit() { close(); }
    void MoveRowUp() { MoveRow(-1); }
    void MoveRowDown() { MoveRow(1); }
    void ShowHeights() { SetChartMode(ChartMode::Height); }
    void ShowSpeeds() { SetChartMode(ChartMode::Speed); }
    void ShowSeries() { SetChartMode(ChartMode::Series); }
    void ShowPath() { SetChartMode(ChartMode::Path); }
    // The clipboard (clipboard.h): the selected rows copied as a table, a table or values pasted,
    // the selected cells cleared.
    void CopySelection();
    void PasteClipboard();
    void ClearSelection();
    QModelIndexList SelectedCells() const;
    // The logical columns in the order the view shows them, hidden ones left out.
    std::vector<int> ShownColumns() const;
    void AddRow();
    void AddAngledColumns();
    void DuplicateRows();
    void DeleteRows();
    void MoveRow(int by);
    // Runs a study dialog, its editors filled as it was last accepted in the session; true when
    // accepted.
    bool RunDialog(QDialog& dialog);
    // Runs work once the closed dialog is gone from the screen.
    void AfterDialog(std::function<void()> work);
    QHash<QString, DialogMemory> dialogMemory_; // by dialog class
    void AskSeries();
    void AskBestValue();
    void AskTargetValue();
    void AskSpread();
    void About();
    // Stops the running search, or takes back the series still computing.
    void CancelStudy();
    void ShowHelp();
    // Fits the columns to their contents and wrapped captions, the caption row to its lines.
    void FitColumns();
    // Document::Read on a thread of its own, the window's events served meanwhile; what could
    // change the table waits until the read is done.
    Document::Opening ReadShowingProgress(const QString& path);
    void ShowOpenProgress(int permille);

    LaunchTableModel* model_ = nullptr;
    QTableView* table_ = nullptr;
    QChartView* chartView_ = nullptr;
    QLabel* rowsLabel_ = nullptr;
    StatusLine* statusLine_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* openProgress_ = nullptr;
    QPushButton* openCancel_ = nullptr;
    std::shared_ptr<std::atomic<bool>> openStop_;
    bool opening_ = false;
    QTimer* chartTimer_ = nullptr;
    QPointer<QDialog> help_;
    Document* document_ = nullptr;
    FlightView* flights_ = nullptr;
    StudyController* controller_ = nullptr;
    SpreadPanel* spreadPanel_ = nullptr;

    // The current row's error in the status bar, as long as it is the current row.
    void ShowRowError();
    QString rowErrorShown_;

    // The fit's panel under the chart.
    void MakeFitPanel();
    void UpdateFitAction();
    void AskLoadMeasurement();
    void AskFit();
    void TakeMeasurement(const QString& path, table::MeasuredFlight flight);
    void ShowFit(const FitReport& report, int addedRow);
    std::optional<table::MeasuredFlight> measured_;
    QString measuredPath_;
    FitPanel* fitPanel_ = nullptr;
    QDockWidget* fitDock_ = nullptr;
};
