// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/measureddialog.h"

#include "studywin/measuredfile.h"

#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QVBoxLayout>

namespace {

// The first lines of the file, as they are.
constexpr int kPreviewLines = 24;
// The most dots the chart draws of a log (every n-th beyond).
constexpr std::size_t kPreviewPoints = 2000;

// Numbers each of the first kPreviewLines lines, right-justified in three places, and drops
// carriage returns, so "a\r\nb\n" gives "  1  a" and "  2  b". A final newline adds no empty line,
// and no bytes give an empty text.
QString Preview(const QByteArray& bytes) {
    QStringList lines;
    qsizetype from = 0;
    while (lines.size() < kPreviewLines && from < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', from);
        if (end < 0)
            end = bytes.size();
        QByteArray line = bytes.mid(from, end - from);
        line.replace('\r', "");
        lines << QString::number(lines.size() + 1).rightJustified(3) + QStringLiteral("  ") +
                     QString::fromUtf8(line);
        from = end + 1;
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Lays out the preview beside the choices and the verdict, with the chart below and the buttons
// under it. It then connects every field to Reread and runs it once, so the verdict, chart and OK
// button match the empty choices before the dialog shows.
MeasuredDialog::MeasuredDialog(QWidget* parent, const QString& name, QByteArray bytes)
    : QDialog(parent), bytes_(std::move(bytes)) {
    setWindowTitle(tr("Load measurement %1").arg(name));
    setAccessibleName(tr("Load measurement"));
    auto* layout = new QVBoxLayout(this);
    auto* sides = new QHBoxLayout;
    // Preview reads bytes_, because the parameter has already been moved into it.
    preview_ = new QPlainTextEdit(Preview(bytes_), this);
    preview_->setReadOnly(true);
    preview_->setLineWrapMode(QPlainTextEdit::NoWrap);
    preview_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    preview_->setAccessibleName(tr("The file's first lines"));
    preview_->setMinimumWidth(360);
    sides->addWidget(preview_, 3);
    auto* form = new QFormLayout;
    timeColumn_ = new QLineEdit(this);
    timeColumn_->setPlaceholderText(tr("by its name"));
    timeColumn_->setAccessibleName(tr("Time column"));
    heightColumn_ = new QLineEdit(this);
    heightColumn_->setPlaceholderText(tr("by its name"));
    heightColumn_->setAccessibleName(tr("Height column"));
    timeUnit_ = new QComboBox(this);
    // Reread maps these by index: 0 leaves the unit to the file, and 1 and 2 are the listed units,
    // so their order is binding.
    timeUnit_->addItems({tr("as the file says"), QStringLiteral("s"), QStringLiteral("ms")});
    timeUnit_->setAccessibleName(tr("Time unit"));
    heightUnit_ = new QComboBox(this);
    heightUnit_->addItems({tr("as the file says"), QStringLiteral("m"), QStringLiteral("ft")});
    heightUnit_->setAccessibleName(tr("Height unit"));
    rate_ = new QLineEdit(this);
    rate_->setPlaceholderText(tr("the file's times"));
    rate_->setAccessibleName(tr("Rate in Hz"));
    form->addRow(tr("&Time column (name or number):"), timeColumn_);
    form->addRow(tr("&Height column (name or number):"), heightColumn_);
    form->addRow(tr("Time &unit:"), timeUnit_);
    form->addRow(tr("Height u&nit:"), heightUnit_);
    form->addRow(tr("&Rate in Hz (no time column):"), rate_);
    verdict_ = new QLabel(this);
    verdict_->setWordWrap(true);
    verdict_->setTextFormat(Qt::PlainText);
    verdict_->setAccessibleDescription(tr("What was read"));
    verdict_->setMinimumWidth(320);
    auto* right = new QVBoxLayout;
    right->addLayout(form);
    right->addWidget(verdict_, 1);
    sides->addLayout(right, 2);
    layout->addLayout(sides);
    chartView_ = new QChartView(new QChart, this);
    chartView_->setMinimumHeight(220);
    chartView_->setAccessibleName(tr("The log's points"));
    chartView_->chart()->legend()->setVisible(true);
    layout->addWidget(chartView_, 1);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons_);
    // Every edit rereads the whole file with all current choices.
    for (QLineEdit* edit : {timeColumn_, heightColumn_, rate_})
        connect(edit, &QLineEdit::textChanged, this, &MeasuredDialog::Reread);
    for (QComboBox* box : {timeUnit_, heightUnit_})
        connect(box, &QComboBox::currentIndexChanged, this, &MeasuredDialog::Reread);
    Reread();
}

// Reads the whole file once, then runs the dialog modally. Anything but acceptance returns nothing
// with error left as it was; acceptance returns the flight the last Reread left.
std::optional<table::MeasuredFlight> MeasuredDialog::Ask(QWidget* parent, const QString& path,
                                                         QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = tr("Cannot load the measurement %1: %2")
                    .arg(QDir::toNativeSeparators(path), file.errorString());
        return std::nullopt;
    }
    // A log is a few megabytes at most; the dialog reads it again on each choice.
    MeasuredDialog dialog(parent, QFileInfo(path).fileName(), file.readAll());
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.flight();
}

// Turns the fields into MeasuredOptions and rejects a bad rate, or a rate given together with a
// time column. Otherwise it parses bytes_ with those options, then shows the outcome as the
// verdict text, the chart and whether OK can be pressed.
void MeasuredDialog::Reread() {
    // The choices as the reader takes them, not as the tools' options: the window says what is
    // wrong in its own words.
    table::MeasuredOptions options;
    QString problem;
    // An empty field leaves the column unchosen, for the reader to find.
    for (const auto& [editor, column] : {std::pair{timeColumn_, &options.timeColumn},
                                         std::pair{heightColumn_, &options.heightColumn}})
        if (const QString text = editor->text().trimmed(); !text.isEmpty())
            *column = table::ParseColumnChoice(text.toStdString());
    if (const QString text = rate_->text().trimmed(); !text.isEmpty()) {
        const std::optional<double> rate = table::ReadMeasuredNumber(text.toStdString());
        // Zero, a negative rate or text that reads as no number leaves options.rate unset and is
        // reported.
        if (rate && *rate > 0)
            options.rate = rate;
        else
            problem =
                tr("Rate: \u201c%1\u201d is not a number of points a second above 0.").arg(text);
    }
    // Checked only when the rate itself was fine, so a bad rate's message wins.
    if (problem.isEmpty() && options.rate && options.timeColumn)
        problem = tr("A rate is for a file without a time column: give the one or the other.");
    if (timeUnit_->currentIndex() > 0)
        options.timeUnit = timeUnit_->currentIndex() == 1 ? table::TimeUnit::Seconds
                                                          : table::TimeUnit::Milliseconds;
    if (heightUnit_->currentIndex() > 0)
        options.heightUnit =
            heightUnit_->currentIndex() == 1 ? table::HeightUnit::Metres : table::HeightUnit::Feet;
    // Cleared first, so a refused choice leaves no earlier flight behind and OK disabled.
    flight_.reset();
    if (problem.isEmpty()) {
        MeasuredReadResult read = ParseMeasured(bytes_, options);
        flight_ = std::move(read.flight);
        problem = read.error;
    }
    verdict_->setText(flight_ ? MeasuredDescription(*flight_) : problem);
    verdict_->setToolTip(flight_ ? MeasuredDescription(*flight_, Figures::Full) : QString());
    QChart* chart = chartView_->chart();
    // removeAllSeries deletes the old series; the axes need the loop below.
    chart->removeAllSeries();
    // removeAxis hands the axis back to us: it is deleted here, or every redraw leaks one.
    for (QAbstractAxis* axis : chart->axes()) {
        chart->removeAxis(axis);
        delete axis;
    }
    if (flight_) {
        // The flight and the rest, on the model's clock.
        auto* flown = new QScatterSeries;
        auto* rest = new QScatterSeries;
        flown->setName(tr("Flight (fitted)"));
        rest->setName(tr("Pad and ground (drawn only)"));
        for (QScatterSeries* series : {flown, rest})
            series->setMarkerSize(4);
        const std::vector<table::MeasuredPoint>& points = flight_->points;
        // every is 1 below kPreviewPoints points; 5000 points give every = 5000 / 2000 + 1 = 3, so
        // about 1667 dots are drawn.
        const std::size_t every = points.size() / kPreviewPoints + 1;
        QList<QPointF> inside, outside;
        for (std::size_t i = 0; i < points.size(); i += every) {
            // Points from launch up to but not including landing are the flight, and the rest go
            // to the second series; all are shifted by the flight's offset.
            const QPointF at(points[i].time + flight_->offset, points[i].height);
            (i >= flight_->launch && i < flight_->landing ? inside : outside).append(at);
        }
        flown->replace(inside);
        rest->replace(outside);
        chart->addSeries(rest);
        chart->addSeries(flown);
        // The axes are made after both series are added, so they span both.
        chart->createDefaultAxes();
    }
    verdict_->setStyleSheet(flight_ ? QString() : QStringLiteral("color: #b00020"));
    // OK is enabled exactly while a flight was read.
    buttons_->button(QDialogButtonBox::Ok)->setEnabled(flight_.has_value());
}
