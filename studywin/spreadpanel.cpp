// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/spreadpanel.h"
#include "studywin/u16.h"

#include "chart/charts.h"
#include "chart/histogram.h"
#include "chart/language.h"
#include "numtext/numtext.h"
#include "study/summary.h"
#include "studywin/dialogs.h"
#include "studywin/shownnumber.h"
#include "studywin/studychart.h"
#include "table/reader.h"

#include <QChartView>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// A histogram's bin is no narrower than about four pixels, as vektrano-plot draws it.
constexpr int kPixelsPerBin = 4;

// Builds the string from the view's pointer and explicit length, so the view need not end in a
// null character.
QString Utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

// Lays the dock out in a horizontal splitter. On the left are the description, the failure note,
// the summary table and the export button. On the right are the result picker and the histogram.
// Nothing is filled until Show: the export button starts disabled, and DrawHistogram returns at
// once while there is no outcome.
SpreadPanel::SpreadPanel(QWidget* parent) : QDockWidget(tr("Spread"), parent) {
    setObjectName(QStringLiteral("spreadDock"));
    setAccessibleName(tr("Spread"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                QDockWidget::DockWidgetFloatable);

    auto* left = new QWidget;
    auto* leftLayout = new QVBoxLayout(left);
    leftLayout->setContentsMargins(0, 0, 0, 0);
    description_ = new QLabel(left);
    description_->setWordWrap(true);
    description_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    description_->setAccessibleDescription(tr("Spread study"));
    failures_ = new QLabel(left);
    failures_->setObjectName(QStringLiteral("spreadFailures"));
    failures_->setWordWrap(true);
    failures_->setStyleSheet(QStringLiteral("color: #b00020"));
    failures_->setAccessibleDescription(tr("Failed samples"));
    failures_->hide();
    // The model belongs to the dock rather than to the view; Show clears it and refills it for
    // each outcome.
    summaryModel_ = new QStandardItemModel(this);
    summary_ = new QTableView(left);
    summary_->setObjectName(QStringLiteral("spreadSummary"));
    summary_->setAccessibleName(tr("Summary of the samples"));
    summary_->setModel(summaryModel_);
    summary_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    summary_->verticalHeader()->setDefaultSectionSize(22);
    summary_->horizontalHeader()->setDefaultSectionSize(72);
    export_ = new QPushButton(tr("E&xport samples…"), left);
    export_->setObjectName(QStringLiteral("exportSamples"));
    export_->setAccessibleName(tr("Export samples"));
    export_->setEnabled(false);
    connect(export_, &QPushButton::clicked, this, &SpreadPanel::AskExport);
    auto* foot = new QHBoxLayout;
    foot->addWidget(export_);
    foot->addStretch(1);
    leftLayout->addWidget(description_);
    leftLayout->addWidget(failures_);
    leftLayout->addWidget(summary_, 1);
    leftLayout->addLayout(foot);

    auto* right = new QWidget;
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    auto* pick = new QHBoxLayout;
    // DrawHistogram indexes kResults with this box's current index, so the box's entries must
    // follow kResults' order.
    result_ = MakeResultBox(right, ResultLabel::Label14);
    result_->setObjectName(QStringLiteral("spreadHistogramResult"));
    result_->setAccessibleName(tr("Result in the histogram"));
    auto* pickLabel = new QLabel(tr("&Histogram of:"), right);
    pickLabel->setBuddy(result_);
    pick->addWidget(pickLabel);
    pick->addWidget(result_, 1);
    // The view takes the chart from the released pointer. Replacing it later with setChart does
    // not delete the old chart, which is why Clear and DrawHistogram delete it themselves.
    histogram_ = new QChartView(MakeEmptyChart(QString()).release(), right);
    histogram_->setObjectName(QStringLiteral("spreadHistogram"));
    histogram_->setAccessibleName(tr("Histogram"));
    histogram_->setRenderHint(QPainter::Antialiasing);
    // Low enough that the panel leaves the table and the flight chart their room at 768 pixels.
    histogram_->setMinimumSize(320, 140);
    rightLayout->addLayout(pick);
    rightLayout->addWidget(histogram_, 1);
    // Connected only once histogram_ exists, since DrawHistogram draws into it.
    connect(result_, &QComboBox::currentIndexChanged, this, &SpreadPanel::DrawHistogram);

    auto* splitter = new QSplitter(Qt::Horizontal);
    splitter->addWidget(left);
    splitter->addWidget(right);
    // With factors 3 and 2, the left side gets three fifths of any width the splitter gains.
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
    setWidget(splitter);
}

namespace {

// Where the statistics start after the label and the two counts (kSummaryColumns).
constexpr qsizetype kFirstStatistic = 3;

} // namespace

// Keeps the outcome shared with its producer, then rebuilds every part of the panel from it: the
// description line, the failure note, the summary table, and, through DrawHistogram, the histogram
// for the result already picked.
void SpreadPanel::Show(std::shared_ptr<const SpreadOutcome> outcome) {
    outcome_ = std::move(outcome);
    const SpreadOutcome& shown = *outcome_;
    QStringList spreads;
    for (const std::u16string& text : SpreadTexts(shown.request))
        spreads << FromView(text);
    // A base row of -1 stands for the default values; other rows show counted from 1, so base row
    // 0 reads "Row 1".
    const QString from =
        shown.baseRow >= 0 ? tr("Row %1").arg(shown.baseRow + 1) : tr("The default values");
    description_->setText(tr("%1, %2 samples, seed %3, %4 failed: %5")
                              .arg(from)
                              .arg(shown.done)
                              .arg(shown.request.seed)
                              .arg(shown.failed)
                              .arg(spreads.join(QStringLiteral("  "))));

    // A summary of the samples that ran says so when it is not of all of them.
    failures_->setText(tr("%1 of %2 samples failed: the summary, the histogram and the band are "
                          "of the %3 that did not.")
                           .arg(shown.failed)
                           .arg(shown.done)
                           .arg(shown.done - shown.failed));
    // The text is set even when hidden. For example, 1000 done with 480 failed reads "480 of 1000
    // samples failed … of the 520 that did not".
    failures_->setVisible(shown.failed > 0);

    // The summary's texts as the batch tool writes them; each label's title beside it.
    summaryModel_->clear();
    // The summary is tab-separated text: its first line holds the column heads and each later line
    // holds one result label. A trailing newline leaves an empty last line, which the loop skips.
    const QList<QByteArray> lines = QByteArray::fromStdString(shown.summary).split('\n');
    if (!lines.isEmpty()) {
        QStringList heads;
        for (const QByteArray& head : lines.front().split('\t'))
            heads << QString::fromUtf8(head);
        summaryModel_->setHorizontalHeaderLabels(heads);
    }
    QStringList titles;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        if (lines[i].isEmpty())
            continue;
        QList<QStandardItem*> cells;
        const QList<QByteArray> texts = lines[i].split('\t');
        // Statistics on the row labelled "Label11" are shown with 8 places; every other row's
        // statistics are shown with 2.
        const int places = QString::fromUtf8(texts.front()) == QStringLiteral("Label11") ? 8 : 2;
        for (const QByteArray& text : texts) {
            const QString full = QString::fromUtf8(text);
            // The statistics as the labels show results; the counts and the label as they are.
            const bool statistic = cells.size() >= kFirstStatistic;
            auto* cell = new QStandardItem(statistic ? ShownText(full, places) : full);
            // The full text, which the export writes, in the tooltip.
            if (statistic && cell->text() != full)
                cell->setToolTip(full);
            // The label column is left-aligned and every number is right-aligned.
            cell->setTextAlignment(cells.isEmpty() ? Qt::AlignLeft | Qt::AlignVCenter
                                                   : Qt::AlignRight | Qt::AlignVCenter);
            cells << cell;
        }
        // A label found among kResults is shown under chart::ResultName; any other label keeps its
        // raw text as the row's title.
        QString title = QString::fromUtf8(texts.front());
        for (const ResultDescription& result : kResults)
            if (Utf8(result.name) == title)
                title = chart::ResultName(result.label);
        titles << title;
        summaryModel_->appendRow(cells);
    }
    summaryModel_->setVerticalHeaderLabels(titles);
    // Widths are fitted after every row exists, so the longest shown text decides each column.
    summary_->resizeColumnsToContents();
    export_->setEnabled(true);
    DrawHistogram();
}

// Resetting the outcome makes DrawHistogram and ExportSamples do nothing until the next Show. The
// chart is swapped for an empty one, and the old chart is deleted by hand.
void SpreadPanel::Clear() {
    outcome_.reset();
    description_->clear();
    failures_->hide();
    summaryModel_->clear();
    export_->setEnabled(false);
    QChart* old = histogram_->chart();
    histogram_->setChart(MakeEmptyChart(QString()).release());
    delete old;
    hide();
}

// Reads the picked result's column afresh from the samples' table on each call: on a new outcome,
// on a new pick in the box. The reader is advanced once before ReadColumnValues looks the column
// up by name.
void SpreadPanel::DrawHistogram() {
    if (!outcome_)
        return;
    const std::string column(kResults[std::size_t(result_->currentIndex())].name);
    std::unique_ptr<QChart> made;
    try {
        table::LineReader reader = table::LineReader::FromBytes(outcome_->table);
        reader.Next();
        const chart::ColumnValues values =
            chart::ReadColumnValues(reader, column, DecimalSeparator());
        // The width never counts below 320, the view's minimum width. For example, an 800-pixel
        // view gives 800 / 4 = 200 bins, while a narrower or not-yet-shown view counts as 320 and
        // gives 80 bins.
        const int width = std::max(histogram_->width(), 320);
        const chart::Histogram histogram =
            chart::MakeHistogram(values.values, std::size_t(std::max(width / kPixelsPerBin, 1)));
        chart::ChartStyle style;
        style.separator = DecimalSeparator();
        style.columns = width;
        made = chart::MakeHistogramChart(histogram, column, style);
    } catch (const table::FormatError&) {
        made = MakeEmptyChart(tr("Fewer than two samples give this result: no histogram."));
    }
    // The new chart goes in before the old one is deleted, so the view never holds a deleted
    // chart.
    QChart* old = histogram_->chart();
    histogram_->setChart(made.release());
    delete old;
}

// Writes the table bytes exactly as RunSpread built them, through the writer that SetFileWriter
// can replace. An empty error text means success. With no outcome, it returns false without
// showing a box.
bool SpreadPanel::ExportSamples(const QString& path) {
    if (!outcome_)
        return false;
    const QString error = writeFile_(path, QByteArray::fromStdString(outcome_->table));
    if (!error.isEmpty()) {
        QMessageBox::critical(
            this, tr("Vektrano Studie"),
            tr("Cannot export the samples to %1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

// A cancelled dialog gives an empty path, and nothing is written.
void SpreadPanel::AskExport() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export samples"), tr("samples.tsv"),
                                     tr("Tab-separated tables (*.tsv);;All files (*)"));
    if (!path.isEmpty())
        ExportSamples(path);
}
