// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/fitpanel.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "numtext/numtext.h"
#include "studywin/shownnumber.h"
#include "studywin/studychart.h"

#include <QChartView>
#include <QDockWidget>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QMainWindow>
#include <QPen>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {

QString Caption(std::size_t field) {
    return chart::FieldTitle(field);
}

// Three significant digits of a residual: it is known no better.
QString Metres(double value) {
    // Zero and non-finite values have no logarithm, so they are shown with 0 places.
    if (value == 0 || !std::isfinite(value))
        return ShownNumber(value, 0);
    // The places give three significant digits: 0.0123 has floor(log10) = -2 and so 4 places,
    // while 456 has 2 and so 0 places.
    return ShownNumber(value, 2 - int(std::floor(std::log10(std::fabs(value)))));
}

} // namespace

// Copies the request's fields, ranges and base into the report, then runs Fit. Residuals are added
// only for a Found or OnEdge outcome whose model run succeeds; each is the measured height minus
// the model height at the point's time shifted by the fitted offset. baseRow is not set here.
FitReport RunFit(const FitRequest& request, const Execution& execution) {
    FitReport report;
    report.fields = request.fields;
    report.ranges = request.ranges;
    report.base = RowTexts(request.base);
    report.outcome = Fit(request, execution);
    const FitOutcome::Kind kind = report.outcome.kind;
    // Any other outcome leaves the residuals empty, so the chart is drawn empty.
    if (kind != FitOutcome::Kind::Found && kind != FitOutcome::Kind::OnEdge)
        return report;
    const RowTexts texts = FittedTexts(report);
    const FieldTexts fields = texts.Views();
    std::vector<double> times;
    times.reserve(request.points.size());
    for (const HeightSample& point : request.points)
        times.push_back(point.time + report.outcome.offset);
    const ModelHeights model = HeightsAt(fields, times);
    // A failed run also leaves the residuals empty.
    if (model.run.failed)
        return report;
    for (std::size_t i = 0; i < times.size(); ++i)
        report.residuals.push_back({times[i], request.points[i].height - model.heights[i]});
    return report;
}

// The base row's texts, with each fitted field replaced by its fitted text; the loop stops at the
// shorter of fields and outcome.texts.
RowTexts FittedTexts(const FitReport& report) {
    RowTexts texts = report.base;
    for (std::size_t j = 0; j < report.fields.size() && j < report.outcome.texts.size(); ++j)
        texts.Set(report.fields[j], report.outcome.texts[j]);
    return texts;
}

// A fitted field's caption, or the time offset.
QString ParameterCaption(const FitReport& report, std::size_t j) {
    // An index past the fitted fields names the time offset, as edgeField and otherField do in
    // Insensitive and Indistinct.
    return j < report.fields.size() ? Caption(report.fields[j]) : FitPanel::tr("the time offset");
}

QString FitFailureText(const FitReport& report) {
    const FitOutcome& outcome = report.outcome;
    switch (outcome.kind) {
    // Found and Stopped have no failure text and fall through to the empty return.
    case FitOutcome::Kind::Found:
    case FitOutcome::Kind::Stopped:
        break;
    case FitOutcome::Kind::OnEdge: {
        const std::size_t j = outcome.edgeField;
        // An edgeField past the fitted fields means the offset is the parameter at the end of its
        // window.
        if (j >= report.fields.size())
            return FitPanel::tr("The best time offset lies on the end of its window: check the "
                                "log's clock and units. No row was added.");
        return FitPanel::tr("The best %1 lies on the end of its range, %2 to %3: widen the range. "
                            "No row was added.")
            .arg(Caption(report.fields[j]), FullNumber(double(report.ranges[j].from)),
                 FullNumber(double(report.ranges[j].to)));
    }
    case FitOutcome::Kind::NotConverged:
        return FitPanel::tr("The fit does not converge. No row was added.");
    case FitOutcome::Kind::RunFailed: {
        QStringList at;
        // Each failed text is paired with the field at the same index, up to the shorter of the
        // two lists.
        for (std::size_t j = 0; j < outcome.failedTexts.size() && j < report.fields.size(); ++j)
            at << Caption(report.fields[j]) + QStringLiteral(" = ") +
                      FromView(outcome.failedTexts[j]);
        return FitPanel::tr("The run at %1 fails inside the range: %2")
            .arg(at.join(QStringLiteral(", ")), FromView(outcome.error));
    }
    case FitOutcome::Kind::Insensitive:
        return FitPanel::tr("The log does not depend on %1: the model's heights at its times do "
                            "not change with it. No row was added.")
            .arg(ParameterCaption(report, outcome.edgeField));
    case FitOutcome::Kind::TooFewPoints:
        return FitPanel::tr("The measured flight has too few points for this fit. No row was "
                            "added.");
    case FitOutcome::Kind::Indistinct:
        return FitPanel::tr("The log cannot tell %1 and %2 apart: fit one of them. No row was "
                            "added.")
            .arg(ParameterCaption(report, outcome.edgeField),
                 ParameterCaption(report, outcome.otherField));
    }
    return {};
}

// With Figures::Full every number is written by FullNumber; otherwise values are rounded to their
// intervals and residuals to three digits.
QString FitSummaryText(const FitReport& report, int addedRow, Figures figures) {
    const FitOutcome& outcome = report.outcome;
    const bool full = figures == Figures::Full;
    const auto number = [full](double value, int places) {
        return full ? FullNumber(value) : ShownNumber(value, places);
    };
    const auto metres = [full](double value) { return full ? FullNumber(value) : Metres(value); };
    QStringList lines;
    // Rows are shown numbered from 1, while baseRow and addedRow count from 0.
    lines << FitPanel::tr("Fit from row %1, added as row %2:")
                 .arg(report.baseRow + 1)
                 .arg(addedRow + 1);
    for (std::size_t j = 0; j < report.fields.size() && j < outcome.values.size(); ++j) {
        const double half = (outcome.high[j] - outcome.low[j]) / 2;
        // A half width that is zero, negative or non-finite gives no interval, so only the fitted
        // text is shown.
        if (!std::isfinite(half) || half <= 0) {
            lines << FitPanel::tr("%1 = %2 (its interval cannot be told from these points)")
                         .arg(Caption(report.fields[j]), FromView(outcome.texts[j]));
            continue;
        }
        // The interval to two digits of its half width, the value to as many places.
        const int places = IntervalPlaces(half);
        lines << FitPanel::tr("%1 = %2 (95% interval %3 to %4)")
                     .arg(Caption(report.fields[j]), number(outcome.values[j], places),
                          number(outcome.low[j], places), number(outcome.high[j], places));
    }
    // The offset line appears only when its interval has a width.
    if (outcome.offsetHigh > outcome.offsetLow) {
        const int places =
            std::max(3, IntervalPlaces((outcome.offsetHigh - outcome.offsetLow) / 2));
        lines << FitPanel::tr("Time offset = %1 s (95% interval %2 to %3 s)")
                     .arg(number(outcome.offset, places), number(outcome.offsetLow, places),
                          number(outcome.offsetHigh, places));
    }
    lines << FitPanel::tr("Residuals: RMS %1 m, largest %2 m")
                 .arg(metres(outcome.rms), metres(outcome.maxAbs));
    lines << FitPanel::tr("%1 points used").arg(outcome.used);
    // The outlier line appears only when some points were down-weighted.
    if (outcome.downWeighted > 0)
        lines << FitPanel::tr("%1 of them down-weighted as outliers").arg(outcome.downWeighted);
    return lines.join(QLatin1Char('\n'));
}

std::unique_ptr<QChart> MakeResidualChart(const FitReport& report, const chart::ChartStyle& style) {
    // Without residuals the chart is an empty one.
    if (report.residuals.empty())
        return MakeEmptyChart(QString());
    chart::XYTable table;
    table.xColumn = "Time";
    table.yColumn = FitPanel::tr("Residual in m").toStdString();
    table.xMin = report.residuals.front().x;
    // The x range runs from the first residual to the last, in the order of the measured points.
    table.xMax = report.residuals.back().x;
    // The y range starts at 0, so the zero line always lies within it.
    table.yMin = table.yMax = 0;
    for (const chart::Point& point : report.residuals) {
        table.yMin = std::min(table.yMin, point.y);
        table.yMax = std::max(table.yMax, point.y);
    }
    if (table.yMin == table.yMax) // a perfect fit still needs a height to draw in
        table.yMax = 1;
    // The only curve given is the zero line across the whole x range.
    table.curves.push_back({{}, {{table.xMin, 0}, {table.xMax, 0}}});
    std::unique_ptr<QChart> made = chart::MakeXYChart(table, style);
    // Each line series is restyled as a thin grey line without markers.
    for (QAbstractSeries* series : made->series())
        if (auto* line = qobject_cast<QLineSeries*>(series)) {
            line->setPointsVisible(false);
            line->setPen(QPen(QColor(0x90, 0x90, 0x90), 1.0));
        }
    // The measured points are added after the loop, so its restyling does not reach them.
    chart::AddMeasuredPoints(*made, report.residuals, FitPanel::tr("Measured − model"));
    made->legend()->setVisible(false);
    return made;
}

FitPanel::FitPanel(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("fitPanel"));
    setAccessibleName(tr("Fit to the measurement"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    auto* left = new QVBoxLayout;
    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("fitSummary"));
    summary_->setAccessibleDescription(tr("Fit"));
    summary_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    summary_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    summary_->setWordWrap(true);
    left->addWidget(summary_, 1);
    auto* close = new QToolButton(this);
    close->setText(tr("Close"));
    close->setAccessibleName(tr("Close the fit"));
    connect(close, &QToolButton::clicked, this, &FitPanel::Clear);
    left->addWidget(close, 0, Qt::AlignLeft);
    layout->addLayout(left, 0);
    // The view starts with an empty chart and owns it from here on.
    residualView_ = new QChartView(MakeEmptyChart(QString()).release(), this);
    residualView_->setObjectName(QStringLiteral("residualView"));
    residualView_->setAccessibleName(tr("Residuals"));
    residualView_->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(residualView_, 1);
    // The summary's width is fixed; the residual chart takes the rest of the panel.
    summary_->setFixedWidth(340);
    // Below this the residual chart's axes have no room for their labels.
    setMinimumHeight(170);
}

void FitPanel::ShowFit(const FitReport& report, int addedRow, const chart::ChartStyle& style) {
    report_ = report;
    summary_->setText(FitSummaryText(report, addedRow));
    // Every figure in full, the shortest text that reads back to it.
    summary_->setToolTip(FitSummaryText(report, addedRow, Figures::Full));
    // setChart releases the previous chart without deleting it, so it is deleted here after the
    // swap.
    QChart* old = residualView_->chart();
    residualView_->setChart(MakeResidualChart(report, style).release());
    delete old;
    // Showing the panel also shows and raises its dock tab, through event.
    show();
}

QDockWidget* FitPanel::Dock(QMainWindow* window, QDockWidget* beside) {
    auto* dock = new QDockWidget(tr("Fit"), window);
    dock->setObjectName(QStringLiteral("fitDock"));
    dock->setWidget(this);
    window->addDockWidget(Qt::BottomDockWidgetArea, dock);
    // The dock shares a tab with beside and stays hidden until a fit is shown.
    window->tabifyDockWidget(beside, dock);
    dock->hide();
    hide();
    // dock_ is set only after hide, so that hide reaches only the panel, and the dock is hidden
    // explicitly above.
    dock_ = dock;
    return dock;
}

bool FitPanel::event(QEvent* event) {
    // The tab follows the panel, which shows and hides itself.
    if (dock_ && event->type() == QEvent::ShowToParent) {
        dock_->show();
        dock_->raise();
    } else if (dock_ && event->type() == QEvent::HideToParent) {
        dock_->hide();
    }
    return QWidget::event(event);
}

void FitPanel::Show(const FitReport& report, int addedRow) {
    // A negative addedRow means no row was added, so the panel is cleared instead.
    if (addedRow < 0) {
        Clear();
        return;
    }
    chart::ChartStyle style;
    // The chart writes its numbers with the window's decimal separator.
    style.separator = DecimalSeparator();
    ShowFit(report, addedRow, style);
}

void FitPanel::Clear() {
    // Hiding the panel also hides its dock, through event.
    report_.reset();
    hide();
}
