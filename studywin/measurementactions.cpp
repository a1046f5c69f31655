// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's measured flight: loading and clearing it, and fitting the current row to it
// with the fit's outcome in a panel under the chart.

#include "studywin/studywindow.h"
#include "studywin/u16.h"

#include "numtext/numtext.h"
#include "studywin/fitdialog.h"
#include "studywin/measuredfile.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTableView>

#include <algorithm>

void StudyWindow::MakeMeasurementParts() {
    const auto make = [this](const char* name, const QString& text, const QKeySequence& key,
                             auto slot) {
        auto* action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QAction* load = make("actionLoadMeasurement", tr("Load measurement…"),
                         QKeySequence(tr("Ctrl+L")), &StudyWindow::AskLoadMeasurement);
    QAction* clear = make("actionClearMeasurement", tr("Clear measurement"),
                          QKeySequence(tr("Ctrl+Shift+L")), &StudyWindow::ClearMeasurement);
    QAction* fit = make("actionFit", tr("Fit…"), QKeySequence(tr("Ctrl+F")), &StudyWindow::AskFit);
    if (auto* study = menuBar()->findChild<QMenu*>(QStringLiteral("menuStudy"))) {
        study->addSeparator();
        study->addActions({load, clear, fit});
    }

    fitPanel_ = new FitPanel;
    fitPanel_->hide();
    if (auto* splitter = qobject_cast<QSplitter*>(centralWidget())) {
        splitter->addWidget(fitPanel_);
        splitter->setStretchFactor(splitter->indexOf(fitPanel_), 0);
    }
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &StudyWindow::UpdateFitAction);
    UpdateFitAction();
}

void StudyWindow::UpdateFitAction() {
    action(QStringLiteral("actionFit"))->setEnabled(measured_ && CurrentRow() >= 0);
    action(QStringLiteral("actionClearMeasurement"))->setEnabled(measured_.has_value());
}

bool StudyWindow::LoadMeasurement(const QString& path) {
    MeasuredReadResult read = ReadMeasuredFile(path);
    if (!read.flight) {
        ShowError(tr("Cannot load the measurement %1: %2")
                      .arg(QDir::toNativeSeparators(path), read.error));
        return false;
    }
    measured_ = std::move(read.flight);
    measuredPath_ = path;
    fitPanel_->Clear();
    UpdateFitAction();
    SetChartMode(ChartMode::Height);
    statusBar()->showMessage(
        tr("Measurement %1: %2").arg(QFileInfo(path).fileName(), MeasuredDescription(*measured_)));
    return true;
}

void StudyWindow::ClearMeasurement() {
    if (!measured_)
        return;
    measured_.reset();
    fitPanel_->Clear();
    UpdateFitAction();
    ScheduleChart();
    statusBar()->showMessage(tr("Measurement cleared"), 4000);
}

void StudyWindow::AskLoadMeasurement() {
    const QString from = measuredPath_.isEmpty() ? filePath_ : measuredPath_;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Load measurement"), QFileInfo(from).path(),
                                     tr("Measured flights (*.csv *.tsv *.txt);;All files (*)"));
    if (!path.isEmpty())
        LoadMeasurement(path);
}

void StudyWindow::AskFit() {
    if (studyRunning_ || !measured_ || CurrentRow() < 0)
        return;
    FitDialog dialog(this, CurrentRow(), measured_->points.size());
    if (dialog.exec() == QDialog::Accepted)
        StartFit(dialog.request());
}

void StudyWindow::StartFit(FitRequest request) {
    const int baseRow = CurrentRow();
    if (!measured_ || baseRow < 0)
        return;
    request.points.clear();
    for (const table::MeasuredPoint& point : measured_->points)
        request.points.push_back({point.time, point.height});
    RunSearch<FitReport>(
        [request, baseRow](const FieldTexts& base, const Execution& execution) mutable {
            request.base = base;
            FitReport report = RunFit(request, execution);
            report.baseRow = baseRow;
            return report;
        },
        [](StudyWindow& window, const FitReport& report) { window.ShowFit(report); });
}

void StudyWindow::ShowFit(const FitReport& report) {
    if (report.outcome.kind == FitOutcome::Kind::Stopped)
        return;
    if (report.outcome.kind != FitOutcome::Kind::Found) {
        fitPanel_->Clear();
        ShowError(FitFailureText(report));
        return;
    }
    // The other fields are those the fit ran with, whichever row is current by now.
    const std::array<std::u16string, kFieldCount> texts = FittedTexts(report);
    LaunchEntry entry;
    for (std::size_t f = 0; f < kFieldCount; ++f)
        entry.texts[f] = FromView(texts[f]);
    entry.mark = tr("Fit");
    const int at = model_->rowCount();
    model_->InsertLaunches(at, {entry}, entry.mark);
    if (series_ && report.fields.size() == 1 && series_->xField == report.fields.front())
        series_->rowIds.push_back(model_->RowId(at));
    SelectRow(at);
    ScheduleChart();
    chart::ChartStyle style;
    style.separator = DecimalSeparator();
    const bool shown = fitPanel_->isVisible();
    fitPanel_->ShowFit(report, at, style);
    auto* splitter = qobject_cast<QSplitter*>(centralWidget());
    if (shown || !splitter)
        return;
    // The panel's room comes from the table first, down to a few rows, then from the chart.
    constexpr int kPanelHeight = 210, kTableLeft = 120;
    QList<int> sizes = splitter->sizes();
    const int panel = splitter->indexOf(fitPanel_);
    int needed = kPanelHeight - sizes[panel];
    for (const int from : {0, 1}) {
        const int taken = std::clamp(sizes[from] - (from == 0 ? kTableLeft : 0), 0, needed);
        sizes[from] -= taken;
        sizes[panel] += taken;
        needed -= taken;
    }
    splitter->setSizes(sizes);
}
