// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/studywindow.h"

#include "chart/render.h"
#include "numtext/numtext.h"
#include "platform/fonts.h"
#include "studywin/filedialogs.h"
#include "studywin/measureddialog.h"
#include "studywin/spreadpanel.h"
#include "studywin/statusline.h"

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

// Both the screen and the saved pictures start from this style, so each uses the table's decimal
// separator; SaveChart then overrides the columns and the text scale.
chart::ChartStyle Style() {
    chart::ChartStyle style;
    style.separator = DecimalSeparator();
    return style;
}

} // namespace

// Builds the parts in an order the later steps rely on. The controller is made before the chart's
// accessible name, because that name reads its series. MakeActions runs before any chart is drawn,
// because MakeChart and SetChartMode dereference the actions they look up. Every connection is
// made before the table gets its first row, so that first reset already reaches FitColumns and
// UpdateStatus.
StudyWindow::StudyWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("StudyWindow"));
    // The window's program draws in the face it names: its dialogs, menus and message boxes are
    // windows of their own, which inherit the application's font, not this one's.
    QApplication::setFont(SansFont(QApplication::font()));
    model_ = new LaunchTableModel(this);
    document_ = new Document(model_, this);
    flights_ = new FlightView(model_, this);
    connect(flights_, &FlightView::CurvesArrived, this, &StudyWindow::ScheduleChart);

    table_ = new LaunchView(model_);
    connect(table_, &LaunchView::Failed, this, &StudyWindow::ShowError);
    connect(table_, &LaunchView::Said, this, &StudyWindow::Say);

    // Made with its chart: a view made without one makes a chart of its own, which setChart()
    // would let go of without deleting it.
    chartView_ = new QChartView(MakeEmptyChart(QString()).release());
    chartView_->setObjectName(QStringLiteral("chartView"));
    chartView_->setRenderHint(QPainter::Antialiasing);

    // Whatever panels are open, the table keeps five rows in view and the chart room to be read.
    // (The table's height follows its caption row: FitColumns.)
    constexpr int kChartHeightKept = 250;
    chartView_->setMinimumHeight(kChartHeightKept);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(table_);
    splitter->addWidget(chartView_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    // Both panes stretch alike, so resizing the window keeps the starting 300 to 360 share between
    // table and chart.
    splitter->setSizes({300, 360});
    setCentralWidget(splitter);

    controller_ = new StudyController(model_, this);
    // Named from the start: its first chart is drawn only once the flights are computed.
    chartView_->setAccessibleName(tr("Chart: %1").arg(flights_->Title(controller_->series())));
    connect(controller_, &StudyController::ProgressChanged, this, &StudyWindow::UpdateStatus);
    connect(controller_, &StudyController::StudyFinished, this, &StudyWindow::StudyFinished);
    connect(controller_, &StudyController::Failed, this, &StudyWindow::ShowError);
    connect(controller_, &StudyController::Said, this, &StudyWindow::Say);
    // A study's new rows become current at the first one added, and the chart follows that
    // selection.
    connect(controller_, &StudyController::RowsAdded, this, [this](int row) {
        table_->SelectRow(row);
        ScheduleChart();
    });
    connect(controller_, &StudyController::SeriesAdded, this,
            [this] { SetChartMode(ChartMode::Series); });
    connect(controller_, &StudyController::SpreadReady, this,
            [this](const std::shared_ptr<const SpreadOutcome>& outcome) {
                spreadPanel_->Show(outcome);
                spreadPanel_->show();
                ScheduleChart();
            });
    // A fit shown against the previous measurement is dropped on every change. A new measurement
    // switches to the height chart, which is the chart it is drawn over; clearing one only
    // redraws.
    connect(controller_, &StudyController::MeasurementChanged, this, [this] {
        fitPanel_->Clear();
        UpdateFitAction();
        if (controller_->measurement())
            SetChartMode(ChartMode::Height);
        else
            ScheduleChart();
    });
    statusLine_ = new StatusLine(statusBar());
    status_ = new StudyStatus(statusBar());
    connect(status_, &StudyStatus::CancelStudy, this, &StudyWindow::CancelStudy);
    // openStop_ is the flag ReadServingEvents polls; it is null until the first open, hence the
    // check.
    connect(status_, &StudyStatus::CancelOpening, this, [this] {
        if (openStop_)
            openStop_->store(true);
    });

    // A zero-interval single-shot timer that start() restarts: the many ScheduleChart calls made
    // within one pass of the event loop end in one RedrawChart.
    chartTimer_ = new QTimer(this);
    chartTimer_->setSingleShot(true);
    chartTimer_->setInterval(0);
    connect(chartTimer_, &QTimer::timeout, this, &StudyWindow::RedrawChart);

    MakeActions();
    spreadPanel_ = new SpreadPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, spreadPanel_);
    spreadPanel_->hide();
    connect(spreadPanel_, &QDockWidget::visibilityChanged, this, &StudyWindow::ScheduleChart);
    // Made without a parent; Dock places it beside the spread panel.
    fitPanel_ = new FitPanel;
    fitPanel_->Dock(this, spreadPanel_);
    connect(controller_, &StudyController::FitReady, fitPanel_, &FitPanel::Show);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StudyWindow::UpdateFitAction);
    UpdateFitAction();

    connect(model_, &LaunchTableModel::ComputingCountChanged, this, &StudyWindow::UpdateStatus);
    // The columns fit what the rows show once they show it.
    connect(model_, &LaunchTableModel::ComputingCountChanged, this, [this](int computing) {
        if (computing == 0)
            table_->FitColumns();
    });
    connect(model_, &QAbstractItemModel::modelReset, table_, &LaunchView::FitColumns);
    // A row change matters to the chart in series mode, or when the table counts that row as
    // chosen.
    const auto charted = [this](int row) {
        return flights_->mode() == ChartMode::Series || table_->IsChosen(row);
    };
    connect(model_, &LaunchTableModel::RowComputed, this, [this, charted](int row) {
        if (row == table_->CurrentRow())
            ShowRowError();
        if (charted(row))
            ScheduleChart();
    });
    // An edited row shows its old flight faded from the moment it is recomputed.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this, charted](const QModelIndex& first, const QModelIndex& last) {
                // Only single-row changes of a row now recomputing redraw here; other edits reach
                // the chart through RowComputed once the row is done.
                if (first.row() == last.row() && model_->IsComputing(first.row()) &&
                    charted(first.row()))
                    ScheduleChart();
            });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &StudyWindow::UpdateStatus);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &StudyWindow::UpdateStatus);
    connect(model_, &QAbstractItemModel::modelReset, this, &StudyWindow::UpdateStatus);
    connect(model_, &QAbstractItemModel::rowsMoved, this, &StudyWindow::ScheduleChart);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &StudyWindow::ScheduleChart);
    connect(document_, &Document::TitleChanged, this, &StudyWindow::UpdateTitle);
    connect(document_, &Document::Said, this, &StudyWindow::Say);
    // A replaced table invalidates the series, the cached flights and both panels' contents, so
    // all are dropped before row 0 is selected.
    connect(document_, &Document::Replaced, this, [this] {
        controller_->Forget();
        flights_->Forget();
        // What the panels show is of rows that are gone.
        fitPanel_->Clear();
        spreadPanel_->Clear();
        table_->SelectRow(0);
    });
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StudyWindow::ScheduleChart);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        ScheduleChart();
        ShowRowError();
    });

    // The window starts with one row of the default texts, the same texts a study uses when its
    // base row is -1.
    model_->ReplaceAll({LaunchEntry{LaunchTableModel::DefaultTexts(), {}}});
    table_->FitColumns();
    UpdateTitle();
    UpdateStatus();
    resize(InitialWindowSize(screen()->availableGeometry().size()));
    table_->setFocus();
    table_->SelectRow(0);
}

// side(room, small) takes the larger of 85% of the room and the smaller of room and the floor
// size. On 1366 × 768 this gives max(1280, 1161) = 1280 and max(700, 652) = 700. On 1920 × 1080 it
// gives 1632 × 918. On 1024 × 600 it gives max(1024, 870) = 1024 and max(600, 510) = 600, which is
// the whole screen.
QSize InitialWindowSize(const QSize& available) {
    // 1280 × 700 shows the table and the chart on a 1366 × 768 screen, panels and task bar
    // included; a larger screen gives the table's columns and the chart most of its room.
    constexpr int kShare = 85; // per cent
    const auto side = [](int room, int small) {
        return std::max(std::min(small, room), room * kShare / 100);
    };
    return {side(available.width(), 1280), side(available.height(), 700)};
}

StudyWindow::~StudyWindow() {
    // ~QWidget hides the panel after this window has stopped being a StudyWindow: its signal
    // must not reach ScheduleChart then.
    disconnect(spreadPanel_, nullptr, this, nullptr);
    // Stops and joins the running study while the model and panels still exist, before the
    // children are destroyed.
    controller_->Shutdown();
}

void StudyWindow::SetFileWriter(FileWriter write) {
    // The panel gets a copy first, since the document takes the original by move.
    spreadPanel_->SetFileWriter(write);
    document_->SetFileWriter(std::move(write));
}

QAction* StudyWindow::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void StudyWindow::UpdateTitle() {
    setWindowTitle(document_->Title());
    setWindowModified(document_->modified());
}

void StudyWindow::UpdateStatus() {
    status_->ShowStudy(model_->rowCount(), model_->ComputingCount(), *controller_);
}

// A search keeps running after Cancel until it returns, while a series is taken back at once. When
// the series' rows go, the current row is clamped to the new last row. Example: current row 12,
// five rows left after the cancel, so row 4 is selected.
void StudyWindow::CancelStudy() {
    const bool series = !controller_->Running();
    controller_->Cancel();
    if (series)
        table_->SelectRow(std::min(table_->CurrentRow(), model_->rowCount() - 1));
}

void StudyWindow::ScheduleChart() {
    chartTimer_->start();
}

// Gathers what is drawn besides the flights. The spread band appears only while its panel is
// visible and holds an outcome. The measured points are shifted by the measurement's offset. The
// series is passed by pointer, so a missing series is an empty optional and never null.
std::unique_ptr<QChart> StudyWindow::MakeChart(const chart::ChartStyle& style) {
    FlightView::Extras extras;
    extras.closedForm = action(QStringLiteral("actionClosedForm"))->isChecked();
    if (spreadPanel_->isVisible() && spreadPanel_->outcome()) {
        extras.band = &spreadPanel_->outcome()->bands;
        extras.bandRow = spreadPanel_->outcome()->baseRow;
    }
    if (const std::optional<table::MeasuredFlight>& measured = controller_->measurement())
        for (const table::MeasuredPoint& point : measured->points)
            extras.measured.push_back({point.time + measured->offset, point.height});
    extras.series = &controller_->series();
    return flights_->MakeChart(table_->SelectedRows(), extras, style);
}

// The view releases the chart it is given a replacement for without deleting it, so the old one is
// deleted after the swap. The accessible texts are renewed because title and content may have
// changed.
void StudyWindow::RedrawChart() {
    std::unique_ptr<QChart> made = MakeChart(Style());
    if (!made)
        return; // keep the old chart until the curves are there
    QChart* old = chartView_->chart();
    chartView_->setChart(made.release());
    delete old;
    chartView_->setAccessibleName(tr("Chart: %1").arg(flights_->Title(controller_->series())));
    chartView_->setAccessibleDescription(DescribeChart(*chartView_->chart()));
    Q_EMIT ChartRedrawn();
}

void StudyWindow::SetChartMode(ChartMode mode) {
    flights_->SetMode(mode);
    // Indexed by the mode's value, so this array must list its actions in the same order as
    // FlightView::Mode.
    const char* names[] = {"actionHeight", "actionSpeed", "actionSeriesChart", "actionPath"};
    action(QString::fromLatin1(names[int(mode)]))->setChecked(true);
    ScheduleChart();
}

// Shows the current row's error, one-based, only once the row has finished computing. A message is
// cleared only if the status bar still shows the error this method put there, so other passing
// messages are not wiped.
void StudyWindow::ShowRowError() {
    const int row = table_->CurrentRow();
    const QString error =
        row >= 0 && !model_->IsComputing(row) ? model_->ErrorShown(row) : QString();
    if (!error.isEmpty()) {
        rowErrorShown_ = tr("Row %1: %2").arg(row + 1).arg(error);
        statusBar()->showMessage(rowErrorShown_);
    } else if (!rowErrorShown_.isEmpty() && statusBar()->currentMessage() == rowErrorShown_) {
        statusBar()->clearMessage();
    }
}

void StudyWindow::Say(const QString& text, int milliseconds) {
    statusBar()->showMessage(text, milliseconds);
}

void StudyWindow::ShowError(const QString& text) {
    QMessageBox::critical(this, tr("Vektrano Studie"), text);
}

bool StudyWindow::MayDiscard() {
    // Document decides whether to ask: the first callback asks about unsaved changes, the second
    // saves through AskSave, which may fall back to Save As.
    return document_->MayDiscard([this] { return FileDialogs::AskUnsaved(this); },
                                 [this] { return AskSave(); });
}

void StudyWindow::closeEvent(QCloseEvent* event) {
    // The read serves events, so this can run in the middle of OpenFile; closing then only asks
    // the read to stop.
    if (opening_) {
        // The read stops within a few thousand lines; the window closes when asked again.
        openStop_->store(true);
        event->ignore();
        return;
    }
    if (!MayDiscard()) {
        event->ignore();
        return;
    }
    // Closing (Quit too) ends the study with the window, not when it would have ended.
    controller_->Shutdown();
    event->accept();
}

void StudyWindow::NewTable() {
    // New waits for any read in progress and for the answer about unsaved changes.
    if (!opening_ && MayDiscard())
        document_->New();
}

// Records each widget's and action's enabled state, disables them all, and reads while serving
// events so the window paints and Cancel works. Afterwards it restores each recorded state, so
// controls that were disabled before stay disabled. QPointer skips any control destroyed
// meanwhile. Each open gets a fresh stop flag.
Document::Opening StudyWindow::ReadShowingProgress(const QString& path) {
    opening_ = true;
    openStop_ = std::make_shared<std::atomic<bool>>(false);
    // Edits and studies would go to the table that the read replaces.
    std::vector<std::pair<QPointer<QWidget>, bool>> widgets;
    for (QWidget* widget : std::initializer_list<QWidget*>{centralWidget(), menuBar()})
        widgets.emplace_back(widget, widget->isEnabled());
    for (QToolBar* bar : findChildren<QToolBar*>())
        widgets.emplace_back(bar, bar->isEnabled());
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        widgets.emplace_back(dock, dock->isEnabled());
    std::vector<std::pair<QPointer<QAction>, bool>> actions;
    for (QAction* action : findChildren<QAction*>())
        actions.emplace_back(action, action->isEnabled());
    // Disabling takes the focus away: it goes back where it was (the table, as a rule).
    const QPointer<QWidget> focused = focusWidget();
    for (const auto& [widget, enabled] : widgets)
        widget->setEnabled(false);
    for (const auto& [action, enabled] : actions)
        action->setEnabled(false);
    status_->ShowOpening(true);
    statusBar()->showMessage(tr("Opening %1 …").arg(QFileInfo(path).fileName()));

    Document::Opening opening = Document::ReadServingEvents(
        path, *openStop_, [this](int permille) { ShowOpenProgress(permille); });

    for (const auto& [widget, enabled] : widgets)
        if (widget)
            widget->setEnabled(enabled);
    for (const auto& [action, enabled] : actions)
        if (action)
            action->setEnabled(enabled);
    // Focus goes back only if that widget still exists and was enabled again.
    if (focused && focused->isEnabled())
        focused->setFocus(Qt::OtherFocusReason);
    status_->ShowOpening(false);
    statusBar()->clearMessage();
    opening_ = false;
    return opening;
}

void StudyWindow::ShowOpenProgress(int permille) {
    // OpenProgressed is emitted only when the status accepts the value, and only while a read is
    // open.
    if (opening_ && status_->RiseOpening(permille))
        Q_EMIT OpenProgressed(permille);
}

bool StudyWindow::OpenFile(const QString& path) {
    if (opening_)
        return false;
    // A cancelled read is reported before any error and ends quietly in the status bar; an error
    // ends in a box; only then is the table adopted.
    Document::Opening opening = ReadShowingProgress(path);
    if (opening.read.cancelled) {
        statusBar()->showMessage(tr("Opening %1 cancelled").arg(QFileInfo(path).fileName()), 4000);
        return false;
    }
    if (!opening.error.isEmpty()) {
        ShowError(opening.error);
        return false;
    }
    // Conversion is asked about only when the file uses the other decimal separator; declining
    // adopts it unconverted.
    const bool convert = opening.otherSeparator && FileDialogs::AskConvert(this, opening);
    document_->Adopt(std::move(opening), convert);
    return true;
}

bool StudyWindow::SaveFile(const QString& path) {
    const QString error = document_->Save(path);
    if (!error.isEmpty())
        ShowError(error);
    return error.isEmpty();
}

bool StudyWindow::ExportResults(const QString& path) {
    const QString error = document_->Export(path);
    if (!error.isEmpty())
        ShowError(error);
    return error.isEmpty();
}

// Writes 1200 × 700: SVG when the name ends in .svg in any case, PNG otherwise. The style's
// columns follow the picture's width.
bool StudyWindow::SaveChart(const QString& path) {
    QString error;
    const QSize size(1200, 700);
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    const auto write = [&](QChart* chart) {
        return svg ? chart::WriteSvg({chart}, size, path, error)
                   : chart::WritePng({chart}, size, path, error);
    };
    chart::ChartStyle style = Style();
    style.columns = size.width();
    style.textScale = kPictureTextScale;
    bool written = false;
    // When a chart can be made, it is titled and written fresh, leaving the screen untouched.
    if (std::unique_ptr<QChart> made = MakeChart(style)) {
        TitlePicture(*made, flights_->Title(controller_->series()));
        written = write(made.get());
    } else {
        // The flights are still computing: the chart on screen, drawn from its scene in place
        // of a placeholder, so that it stays where it is.
        QChart* shown = chartView_->chart();
        // The shown chart is lent out of the view while it is written, then put back; only the
        // placeholder is deleted.
        chartView_->setChart(MakeEmptyChart(QString()).release());
        written = write(shown);
        QChart* placeholder = chartView_->chart();
        chartView_->setChart(shown);
        delete placeholder;
    }
    if (!written) {
        ShowError(tr("Cannot save the chart to %1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    statusBar()->showMessage(tr("Saved the chart to %1").arg(QFileInfo(path).fileName()), 4000);
    return true;
}

void StudyWindow::AskOpen() {
    // The open dialog is reached only with no read in progress and after unsaved changes are
    // settled.
    if (opening_ || !MayDiscard())
        return;
    if (const QString path = FileDialogs::OpenPath(this, document_->path()); !path.isEmpty())
        OpenFile(path);
}

bool StudyWindow::AskSave() {
    // A table never saved has no path, so Save becomes Save As.
    if (document_->path().isEmpty())
        return AskSaveAs();
    return SaveFile(document_->path());
}

bool StudyWindow::AskSaveAs() {
    const QString path = FileDialogs::SavePath(this, document_->path());
    // An empty path means the dialog was cancelled, so nothing is written and false is returned.
    return !path.isEmpty() && SaveFile(path);
}

void StudyWindow::AskExport() {
    if (const QString path = FileDialogs::ExportPath(this); !path.isEmpty())
        ExportResults(path);
}

void StudyWindow::AskSaveChart() {
    if (const QString path = FileDialogs::ChartPath(this); !path.isEmpty())
        SaveChart(path);
}

void StudyWindow::AskLoadMeasurement() {
    const QString last = controller_->measurementPath();
    // The dialog starts at the last measurement's path, or at the table's path before any
    // measurement.
    const QString path =
        FileDialogs::MeasurementPath(this, last.isEmpty() ? document_->path() : last);
    if (path.isEmpty())
        return;
    QString error;
    // An empty result with no error text is taken as a dismissed dialog and shows no box.
    if (std::optional<table::MeasuredFlight> flight = MeasuredDialog::Ask(this, path, error))
        controller_->TakeMeasurement(path, std::move(*flight));
    else if (!error.isEmpty())
        ShowError(error);
}

// Fit needs both a measurement and a current row; clearing needs only the measurement.
void StudyWindow::UpdateFitAction() {
    const bool measured = controller_->measurement().has_value();
    action(QStringLiteral("actionFit"))->setEnabled(measured && table_->CurrentRow() >= 0);
    action(QStringLiteral("actionClearMeasurement"))->setEnabled(measured);
}
