// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The outcome of a spread study beside the table: the summary of every result as vektrano-batch
// --summary writes it, the histogram of one result as vektrano-plot --hist draws it, and the
// samples to export as the batch tool writes them.
#pragma once

#include "studywin/document.h"
#include "studywin/spreadrun.h"

#include <QDockWidget>

#include <memory>
#include <utility>

class QChartView;
class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

class SpreadPanel : public QDockWidget {
    Q_OBJECT

  public:
    explicit SpreadPanel(QWidget* parent = nullptr);

    void Show(std::shared_ptr<const SpreadOutcome> outcome);
    // No outcome, the panel hidden.
    void Clear();
    // "480 of 1000 samples failed: …", hidden when none did.
    QLabel* failures() { return failures_; }
    const std::shared_ptr<const SpreadOutcome>& outcome() const { return outcome_; }

    QTableView* summary() { return summary_; }
    QComboBox* resultBox() { return result_; }
    QChartView* histogram() { return histogram_; }
    QPushButton* exportButton() { return export_; }

    // The samples' table to path; false with the reason shown in a box.
    bool ExportSamples(const QString& path);
    // How ExportSamples writes its file.
    void SetFileWriter(FileWriter write) { writeFile_ = std::move(write); }

  private:
    void DrawHistogram();
    void AskExport();

    std::shared_ptr<const SpreadOutcome> outcome_;
    QLabel* description_ = nullptr;
    QLabel* failures_ = nullptr;
    QTableView* summary_ = nullptr;
    QStandardItemModel* summaryModel_ = nullptr;
    QComboBox* result_ = nullptr;
    QChartView* histogram_ = nullptr;
    QPushButton* export_ = nullptr;
    FileWriter writeFile_ = WriteWholeFile;
};
