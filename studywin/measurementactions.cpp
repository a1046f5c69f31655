// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's measured flight: loading and clearing it, and fitting the current row to it
// with the fit's outcome in a panel under the chart.

#include "studywin/studywindow.h"
#include "studywin/u16.h"

#include "numtext/numtext.h"
#include "studywin/fitdialog.h"
#include "studywin/measureddialog.h"
#include "studywin/measuredfile.h"
#include "studywin/spreadpanel.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

// Builds the fit panel and its dock, both hidden, and ties the Fit action to the table's current
// row. It needs spreadPanel_ and table_ to exist already, since it tabs the new dock beside the
// spread's panel and connects to the table's selection model.
void StudyWindow::MakeFitPanel() {
    // A tab beside the spread's panel, so the two never take the table's and the chart's room
    // twice; it is there while the panel shows a fit.
    fitPanel_ = new FitPanel;
    fitDock_ = new QDockWidget(tr("Fit"), this);
    fitDock_->setObjectName(QStringLiteral("fitDock"));
    fitDock_->setWidget(fitPanel_);
    addDockWidget(Qt::BottomDockWidgetArea, fitDock_);
    tabifyDockWidget(spreadPanel_, fitDock_);
    // Dock and panel both start hidden; only when the panel shows itself does eventFilter bring
    // the dock up.
    fitDock_->hide();
    fitPanel_->hide();
    // Lets eventFilter see the panel's ShowToParent and HideToParent events, which drive the dock.
    fitPanel_->installEventFilter(this);
    // Fit needs a current row, so the actions are checked again each time the current index moves.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StudyWindow::UpdateFitAction);
    // Sets the starting state: with no measurement yet, both Fit and Clear measurement are
    // disabled.
    UpdateFitAction();
}

QString StudyWindow::MeasurementHelpText() {
    return tr("<h3>Measured flight</h3>"
              "<p>Study \u25b8 Load measurement reads a flight's times and heights, as an "
              "altimeter exports them or typed by hand: two columns separated by tabs, semicolons "
              "or commas, with a header naming time and height and their units (s or ms, m or ft) "
              "or without one (s and m). The launch, the last point before the height first rises, "
              "is put at the model's launch. The points are drawn over the height chart.</p>"
              "<h3>Fit</h3>"
              "<p>Searches one or two fields, each in its range From to To, for the values whose "
              "heights at the measured times come nearest the measured heights (least squares), "
              "the other fields kept as in the current row. The row found is added, marked with a "
              "star; the panel under the chart shows each value with its 95% interval, how far "
              "the points lie from the model, and those differences over time. A value on the end "
              "of its range is no fit: widen the range.</p>");
}

void StudyWindow::UpdateFitAction() {
    // Fit needs both a measured flight and a current row; clearing needs only the flight.
    action(QStringLiteral("actionFit"))->setEnabled(measured_ && CurrentRow() >= 0);
    action(QStringLiteral("actionClearMeasurement"))->setEnabled(measured_.has_value());
}

bool StudyWindow::LoadMeasurement(const QString& path) {
    // Read with the default options, so nothing is chosen in a dialog; a failed read leaves flight
    // empty and puts its reason in error.
    MeasuredReadResult read = ReadMeasuredFile(path);
    if (!read.flight) {
        ShowError(tr("Cannot load the measurement %1: %2")
                      .arg(QDir::toNativeSeparators(path), read.error));
        return false;
    }
    TakeMeasurement(path, std::move(*read.flight));
    return true;
}

// Used by LoadMeasurement and AskLoadMeasurement alike. It replaces any earlier flight and
// remembers the path, which the next open dialog starts from.
void StudyWindow::TakeMeasurement(const QString& path, table::MeasuredFlight flight) {
    measured_ = std::move(flight);
    measuredPath_ = path;
    // A fit on show was made against the earlier flight, so it is dropped.
    fitPanel_->Clear();
    UpdateFitAction();
    // The help text says the measured points are drawn over the height chart, so that chart is
    // brought up.
    SetChartMode(ChartMode::Height);
    statusBar()->showMessage(
        tr("Measurement %1: %2").arg(QFileInfo(path).fileName(), MeasuredDescription(*measured_)));
}

// Does nothing without a flight. measuredPath_ is kept, so the next Load measurement still opens
// in that folder.
void StudyWindow::ClearMeasurement() {
    if (!measured_)
        return;
    measured_.reset();
    fitPanel_->Clear();
    UpdateFitAction();
    // Redraws the chart without the measured points.
    ScheduleChart();
    // The message goes after 4000 ms.
    statusBar()->showMessage(tr("Measurement cleared"), 4000);
}

void StudyWindow::AskLoadMeasurement() {
    // Starts in the folder of the last measurement, or else in the document's folder.
    const QString from = measuredPath_.isEmpty() ? document_->path() : measuredPath_;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load measurement"), QFileInfo(from).path(),
                                     tr("Measured flights (*.csv *.tsv *.txt);;All files (*)"));
    if (path.isEmpty())
        return;
    // The file is opened here so that an unreadable file is reported before the dialog comes up.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowError(tr("Cannot load the measurement %1: %2")
                      .arg(QDir::toNativeSeparators(path), file.errorString()));
        return;
    }
    // A log is a few megabytes at most; the dialog reads it again on each choice.
    MeasuredDialog dialog(this, QFileInfo(path).fileName(), file.readAll());
    // An accepted dialog that holds no flight takes nothing.
    if (dialog.exec() == QDialog::Accepted && dialog.flight())
        TakeMeasurement(path, *dialog.flight());
}

// Does nothing while a study runs, without a flight, or without a current row.
void StudyWindow::AskFit() {
    if (StudyRunning() || !measured_ || CurrentRow() < 0)
        return;
    const int row = CurrentRow();
    FitDialog dialog(this, row, measured_->points.size());
    if (RunDialog(dialog))
        AfterDialog([this, request = dialog.request(), row] {
            if (measured_)
                controller_->StartFit(request, row, *measured_);
        });
}

// Unlike AskFit, this takes the current row at the moment of the call, and does nothing without a
// flight.
void StudyWindow::StartFit(FitRequest request) {
    if (measured_)
        controller_->StartFit(std::move(request), CurrentRow(), *measured_);
}

void StudyWindow::ShowFit(const FitReport& report, int addedRow) {
    // A negative addedRow means no row was added: the panel is cleared rather than shown.
    if (addedRow < 0) {
        fitPanel_->Clear();
        return;
    }
    chart::ChartStyle style;
    // The fit panel's numbers use the window's decimal separator.
    style.separator = DecimalSeparator();
    fitPanel_->ShowFit(report, addedRow, style);
}

bool StudyWindow::eventFilter(QObject* watched, QEvent* event) {
    // The fit's tab follows its panel, which shows and hides itself.
    if (watched == fitPanel_ && fitDock_) {
        // raise brings the fit's tab in front of the spread's tab it shares the area with. Every
        // event still goes on to QMainWindow.
        if (event->type() == QEvent::ShowToParent) {
            fitDock_->show();
            fitDock_->raise();
        } else if (event->type() == QEvent::HideToParent) {
            fitDock_->hide();
        }
    }
    return QMainWindow::eventFilter(watched, event);
}
