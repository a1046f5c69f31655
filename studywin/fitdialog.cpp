// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/fitdialog.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "studywin/dialogs.h"
#include "studywin/studycontroller.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// The drag coefficient and the mass: what a measured flight tells apart best.
constexpr std::size_t kFirstField = 6, kSecondField = 4;

// Turns a default range end into editor text through ShortestText and FromView.
QString Number(double value) {
    return FromView(ShortestText(value));
}

} // namespace

// The dialog stacks, top to bottom: the base row, the explanation, the first field, the checkbox,
// the second field, the problem label and the buttons.
FitDialog::FitDialog(QWidget* parent, int baseRow, std::size_t points) : QDialog(parent) {
    setWindowTitle(tr("Fit"));
    setAccessibleName(tr("Fit"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeBaseLabel(this, baseRow));
    auto* what = new QLabel(tr("Searches each range for the value whose heights come nearest the "
                               "%1 measured points (least squares).")
                                .arg(points),
                            this);
    what->setWordWrap(true);
    layout->addWidget(what);
    // Builds one group box with a field chooser and two range ends; the group is returned so the
    // caller can enable or disable it.
    const auto addField = [this, layout](FitFieldEditors& editors, const QString& title,
                                         std::size_t field, double from, double to) {
        auto* group = new QGroupBox(title, this);
        auto* form = new QFormLayout(group);
        editors.field = MakeFieldBox(group, field);
        editors.field->setAccessibleName(title + QStringLiteral(": ") + tr("Field"));
        editors.from = new QLineEdit(Number(from), group);
        editors.from->setAccessibleName(title + QStringLiteral(": ") + tr("From"));
        editors.to = new QLineEdit(Number(to), group);
        editors.to->setAccessibleName(title + QStringLiteral(": ") + tr("To"));
        form->addRow(tr("&Field:"), editors.field);
        form->addRow(tr("F&rom:"), editors.from);
        form->addRow(tr("&To:"), editors.to);
        layout->addWidget(group);
        return group;
    };
    // The first range defaults to 0.2 to 0.8 and the second to 30 to 80, each on its own default
    // field.
    addField(first_, tr("Fitted field"), kFirstField, 0.2, 0.8);
    twoFields_ = new QCheckBox(tr("Fit a &second field"), this);
    twoFields_->setAccessibleName(tr("Fit a second field"));
    layout->addWidget(twoFields_);
    QGroupBox* secondGroup = addField(second_, tr("Second field"), kSecondField, 30, 80);
    // The second group stays disabled until the checkbox turns it on; toggled keeps the two in
    // step.
    secondGroup->setEnabled(false);
    connect(twoFields_, &QCheckBox::toggled, secondGroup, &QWidget::setEnabled);
    problem_ = MakeProblemLabel(this);
    layout->addWidget(problem_);
    AddButtons(this, layout);
}

std::unique_ptr<FitDialog> FitDialog::Open(const StudyContext& context) {
    // A null result means the dialog is not shown: a study is running, there is no measurement, or
    // no row is chosen.
    if (context.running || context.measured == nullptr || context.row < 0)
        return nullptr;
    return std::make_unique<FitDialog>(context.parent, context.row,
                                       context.measured->points.size());
}

StudyStart FitDialog::Start(const StudyContext& context) const {
    // request_ is copied into the start function, so it is the request accepted at Start that is
    // run, for the row current then.
    return [request = request_, row = context.row](StudyController& controller) {
        controller.StartFit(request, row);
    };
}

void FitDialog::accept() {
    FitRequest request;
    // Returns the problem text, or empty. A range that fails to parse is not pushed, and neither
    // is its field, so ranges and fields stay paired.
    const auto add = [&request](const FitFieldEditors& editors, const QString& title) {
        try {
            request.ranges.push_back(
                MakeRange(ToU16(editors.from->text()), ToU16(editors.to->text())));
        } catch (const StudyUsageError& error) {
            return title + QStringLiteral(": ") + StudyProblemText(error);
        }
        // The field is the chooser's index, used directly as the field number.
        request.fields.push_back(std::size_t(editors.field->currentIndex()));
        return QString();
    };
    QString problem = add(first_, tr("Fitted field"));
    // The second field is read only when the first was valid and the checkbox is set.
    if (problem.isEmpty() && twoFields_->isChecked()) {
        problem = add(second_, tr("Second field"));
        // Both fields were pushed at this point, so fields[1] exists.
        if (problem.isEmpty() && request.fields[0] == request.fields[1])
            problem = tr("%1 is fitted twice.").arg(chart::FieldName(request.fields[0]));
    }
    // On a problem the dialog stays open and request_ keeps its earlier value.
    if (!problem.isEmpty()) {
        ShowProblem(problem_, problem);
        return;
    }
    // request_ changes only when every field is valid.
    request_ = std::move(request);
    QDialog::accept();
}
