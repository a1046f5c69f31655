// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A fit to the measured flight and what the window shows of it: the fitted values with their 95%
// intervals, how far the model stays from the points, and the residuals over time in a chart
// under the flight chart.
#pragma once

#include "chart/charts.h"
#include "sim/fields.h"
#include "sim/rowtexts.h"
#include "study/fit.h"
#include "studywin/shownnumber.h"

#include <QChart>
#include <QWidget>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QChartView;
class QDockWidget;
class QLabel;
class QMainWindow;

struct FitReport {
    std::vector<std::size_t> fields;
    std::vector<SearchRange> ranges;
    RowTexts base;    // the texts the fit started from
    int baseRow = -1; // their row, from 0
    FitOutcome outcome;
    // Measured minus model at the measured times, for the fitted values (Found and OnEdge).
    std::vector<chart::Point> residuals;
};

// Runs the fit on request.base (which need live only as long as the call), then the model at the
// values found for the residuals.
FitReport RunFit(const FitRequest& request, const Execution& execution);

// The base texts with the fitted fields' texts in their place.
RowTexts FittedTexts(const FitReport& report);

// A fit that gave no value, said plainly: on the end of a range, not converged, a failing run.
QString FitFailureText(const FitReport& report);

// The values with their intervals, the residuals' RMS and maximum and the points used, a line
// each: on screen each figure to the digits its interval supports (a residual to three), or in
// full, as the shortest text that reads back to it.
QString FitSummaryText(const FitReport& report, int addedRow, Figures figures = Figures::Shown);

// The residuals over time around the zero line.
std::unique_ptr<QChart> MakeResidualChart(const FitReport& report, const chart::ChartStyle& style);

class FitPanel : public QWidget {
    Q_OBJECT

  public:
    explicit FitPanel(QWidget* parent = nullptr);

    // Puts the panel into a tab of its own beside `beside`, in the window's bottom area, so that
    // the two never take the table's and the chart's room twice; the tab is there while the panel
    // is.
    QDockWidget* Dock(QMainWindow* window, QDockWidget* beside);

    void ShowFit(const FitReport& report, int addedRow, const chart::ChartStyle& style);
    // A fit that found no row (addedRow -1) shows nothing.
    void Show(const FitReport& report, int addedRow);
    void Clear();
    const std::optional<FitReport>& report() const { return report_; }
    QLabel* summary() { return summary_; }
    QChartView* residualView() { return residualView_; }

  protected:
    bool event(QEvent* event) override;

  private:
    QDockWidget* dock_ = nullptr;
    QLabel* summary_ = nullptr;
    QChartView* residualView_ = nullptr;
    std::optional<FitReport> report_;
};
