// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/dialogs.h"
#include "studywin/u16.h"

#include "numtext/numtext.h"
#include "study/text.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <exception>

namespace {

QLineEdit* MakeEditor(QWidget* parent, const QString& text, const QString& name) {
    auto* editor = new QLineEdit(text, parent);
    editor->setAccessibleName(name);
    return editor;
}

QLabel* MakeProblemLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #b00020"));
    label->setAccessibleName(QDialog::tr("Problem"));
    label->hide();
    return label;
}

QDialogButtonBox* AddButtons(QDialog* dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

void ShowProblem(QLabel* label, const QString& text) {
    label->setText(text);
    label->show();
}

// "Edit5" for the field box's current entry.
QString FieldName(const QComboBox* box) {
    return box->currentData().toString();
}

QString ResultName(const QComboBox* box) {
    return box->currentData().toString();
}

} // namespace

QComboBox* MakeFieldBox(QWidget* parent, std::size_t selected) {
    auto* box = new QComboBox(parent);
    for (const FieldDescription& field : kFields) {
        QString caption = FromView(field.caption);
        if (!field.unit.empty())
            caption += QStringLiteral(" (") + FromView(field.unit) + QLatin1Char(')');
        box->addItem(caption, QString::fromLatin1(field.name.data(), qsizetype(field.name.size())));
    }
    box->setCurrentIndex(int(selected));
    return box;
}

QComboBox* MakeResultBox(QWidget* parent, ResultLabel selected) {
    auto* box = new QComboBox(parent);
    for (const ResultDescription& result : kResults) {
        QString caption = FromView(result.caption);
        if (caption.endsWith(QLatin1Char(':')))
            caption.chop(1);
        box->addItem(caption,
                     QString::fromLatin1(result.name.data(), qsizetype(result.name.size())));
    }
    box->setCurrentIndex(int(Index(selected)));
    return box;
}

SeriesDialog::SeriesDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Series"));
    setAccessibleName(tr("Series"));
    auto* layout = new QVBoxLayout(this);
    const auto addAxis = [this, layout](AxisEditors& axis, const QString& title, std::size_t field,
                                        const QString& from, const QString& to,
                                        const QString& step) {
        auto* group = new QGroupBox(title, this);
        auto* form = new QFormLayout(group);
        axis.field = MakeFieldBox(group, field);
        axis.field->setAccessibleName(title + QStringLiteral(": ") + tr("Field"));
        axis.from = MakeEditor(group, from, title + QStringLiteral(": ") + tr("From"));
        axis.to = MakeEditor(group, to, title + QStringLiteral(": ") + tr("To"));
        axis.step = MakeEditor(group, step, title + QStringLiteral(": ") + tr("Step"));
        form->addRow(tr("&Field:"), axis.field);
        form->addRow(tr("F&rom:"), axis.from);
        form->addRow(tr("&To:"), axis.to);
        form->addRow(tr("&Step:"), axis.step);
        layout->addWidget(group);
        return group;
    };
    addAxis(first_, tr("Varied field"), 4, QStringLiteral("20"), QStringLiteral("200"),
            QStringLiteral("20"));
    twoFields_ = new QCheckBox(tr("Vary a &second field"), this);
    twoFields_->setAccessibleName(tr("Vary a second field"));
    layout->addWidget(twoFields_);
    QGroupBox* secondGroup = addAxis(second_, tr("Second field"), 3, QStringLiteral("6"),
                                     QStringLiteral("10"), QStringLiteral("2"));
    secondGroup->setEnabled(false);
    connect(twoFields_, &QCheckBox::toggled, secondGroup, &QWidget::setEnabled);
    auto* resultForm = new QFormLayout;
    result_ = MakeResultBox(this, ResultLabel::Label14);
    result_->setAccessibleName(tr("Result in the chart"));
    resultForm->addRow(tr("Result in the &chart:"), result_);
    layout->addLayout(resultForm);
    problem_ = MakeProblemLabel(this);
    layout->addWidget(problem_);
    AddButtons(this, layout);
}

ResultLabel SeriesDialog::label() const {
    return kResults[std::size_t(result_->currentIndex())].label;
}

void SeriesDialog::accept() {
    const auto sweepText = [](const AxisEditors& axis) {
        return ToU16(FieldName(axis.field) + QLatin1Char('=') + axis.from->text() +
                     QLatin1Char(':') + axis.to->text() + QLatin1Char(':') + axis.step->text());
    };
    try {
        std::vector<SweepAxis> axes{ParseSweep(sweepText(first_))};
        if (twoFields_->isChecked())
            axes.push_back(ParseSweep(sweepText(second_)));
        plan_ = MakeSweepPlan(std::move(axes));
    } catch (const std::exception& error) {
        ShowProblem(problem_, QString::fromUtf8(error.what()));
        return;
    }
    QDialog::accept();
}

BestValueDialog::BestValueDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Best value"));
    setAccessibleName(tr("Best value"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    field_ = MakeFieldBox(this, 4);
    field_->setAccessibleName(tr("Field"));
    result_ = MakeResultBox(this, ResultLabel::Label14);
    result_->setAccessibleName(tr("Result"));
    goal_ = new QComboBox(this);
    goal_->addItem(tr("Largest"));
    goal_->addItem(tr("Smallest"));
    goal_->setAccessibleName(tr("Goal"));
    from_ = MakeEditor(this, QStringLiteral("10"), tr("From"));
    to_ = MakeEditor(this, QStringLiteral("300"), tr("To"));
    form->addRow(tr("&Field:"), field_);
    form->addRow(tr("&Result:"), result_);
    form->addRow(tr("&Goal:"), goal_);
    form->addRow(tr("F&rom:"), from_);
    form->addRow(tr("&To:"), to_);
    layout->addLayout(form);
    problem_ = MakeProblemLabel(this);
    layout->addWidget(problem_);
    AddButtons(this, layout);
}

void BestValueDialog::accept() {
    try {
        request_.field = std::size_t(field_->currentIndex());
        request_.label = kResults[std::size_t(result_->currentIndex())].label;
        request_.goal = goal_->currentIndex() == 0 ? Goal::Maximize : Goal::Minimize;
        request_.range = ParseRange(ToU16(from_->text() + QLatin1Char(':') + to_->text()));
    } catch (const std::exception& error) {
        ShowProblem(problem_, QString::fromUtf8(error.what()));
        return;
    }
    QDialog::accept();
}

TargetValueDialog::TargetValueDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Target value"));
    setAccessibleName(tr("Target value"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    result_ = MakeResultBox(this, ResultLabel::Label14);
    result_->setAccessibleName(tr("Result"));
    target_ = MakeEditor(this, QStringLiteral("150"), tr("Target"));
    field_ = MakeFieldBox(this, 4);
    field_->setAccessibleName(tr("Field"));
    from_ = MakeEditor(this, QStringLiteral("10"), tr("From"));
    to_ = MakeEditor(this, QStringLiteral("300"), tr("To"));
    form->addRow(tr("&Result:"), result_);
    form->addRow(tr("T&arget:"), target_);
    form->addRow(tr("&Field:"), field_);
    form->addRow(tr("F&rom:"), from_);
    form->addRow(tr("&To:"), to_);
    layout->addLayout(form);
    problem_ = MakeProblemLabel(this);
    layout->addWidget(problem_);
    AddButtons(this, layout);
}

void TargetValueDialog::accept() {
    try {
        request_.field = std::size_t(field_->currentIndex());
        request_.target =
            ParseTarget(ToU16(ResultName(result_) + QLatin1Char('=') + target_->text()));
        request_.range = ParseRange(ToU16(from_->text() + QLatin1Char(':') + to_->text()));
    } catch (const std::exception& error) {
        ShowProblem(problem_, QString::fromUtf8(error.what()));
        return;
    }
    QDialog::accept();
}
