// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/dialogs.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "numtext/numtext.h"
#include "study/text.h"
#include "studywin/studycontroller.h"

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

// A line edit holding text, with name as its accessible name, since several editors in one dialog
// share a visible caption.
QLineEdit* MakeEditor(QWidget* parent, const QString& text, const QString& name) {
    auto* editor = new QLineEdit(text, parent);
    editor->setAccessibleName(name);
    return editor;
}

} // namespace

namespace {

// The editors a dialog remembers, in the order it made them.
QList<QWidget*> Editors(const QDialog& dialog) {
    // Line edits, combo boxes and check boxes, in the order findChildren yields them. The line
    // edit an editable combo box holds is left out, so that box counts once, by its index.
    QList<QWidget*> editors;
    for (QWidget* child : dialog.findChildren<QWidget*>()) {
        const bool edit =
            qobject_cast<QLineEdit*>(child) && !qobject_cast<QComboBox*>(child->parentWidget());
        if (edit || qobject_cast<QComboBox*>(child) || qobject_cast<QCheckBox*>(child))
            editors << child;
    }
    return editors;
}

} // namespace

void Remember(const QDialog& dialog, DialogMemory& memory) {
    // Cleared first, so memory holds exactly one value per editor: a text, an index or a check.
    memory.values.clear();
    for (QWidget* editor : Editors(dialog)) {
        if (auto* edit = qobject_cast<QLineEdit*>(editor))
            memory.values << QVariant(edit->text());
        else if (auto* box = qobject_cast<QComboBox*>(editor))
            memory.values << QVariant(box->currentIndex());
        else if (auto* check = qobject_cast<QCheckBox*>(editor))
            memory.values << QVariant(check->isChecked());
    }
}

void Recall(QDialog& dialog, const DialogMemory& memory) {
    const QList<QWidget*> editors = Editors(dialog);
    // A different count means another layout of editors, and then nothing is filled.
    if (editors.size() != memory.values.size())
        return;
    for (qsizetype i = 0; i < editors.size(); ++i) {
        // Each value is applied only where its type fits the editor's kind; an editor whose stored
        // value has another type keeps what it has.
        const QVariant& value = memory.values[i];
        if (auto* edit = qobject_cast<QLineEdit*>(editors[i]);
            edit && value.typeId() == QMetaType::QString)
            edit->setText(value.toString());
        else if (auto* box = qobject_cast<QComboBox*>(editors[i]);
                 box && value.typeId() == QMetaType::Int)
            box->setCurrentIndex(value.toInt());
        else if (auto* check = qobject_cast<QCheckBox*>(editors[i]);
                 check && value.typeId() == QMetaType::Bool)
            check->setChecked(value.toBool());
    }
}

// Hidden and empty until ShowProblem; it wraps, since a reason can be longer than the dialog is
// wide.
QLabel* MakeProblemLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setWordWrap(true);
    label->setStyleSheet(QStringLiteral("color: #b00020"));
    label->setAccessibleDescription(QDialog::tr("Problem"));
    label->hide();
    return label;
}

// accepted reaches the dialog's virtual accept(), so a study dialog's own accept runs and can keep
// the dialog open.
QDialogButtonBox* AddButtons(QDialog* dialog, QVBoxLayout* layout) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    layout->addWidget(buttons);
    return buttons;
}

// Each refusal replaces the previous reason in the same label.
void ShowProblem(QLabel* label, const QString& text) {
    label->setText(text);
    label->show();
}

// baseRow counts from 0 and the text from 1: baseRow 3 reads "Starting from row 4". Any negative
// baseRow gives the default values text.
QLabel* MakeBaseLabel(QWidget* parent, int baseRow) {
    auto* label = new QLabel(
        baseRow >= 0 ? QDialog::tr("Starting from row %1: the fields the study does not vary keep "
                                   "the values of that row.")
                           .arg(baseRow + 1)
                     : QDialog::tr("Starting from the default values: the fields the study does "
                                   "not vary keep them."),
        parent);
    label->setWordWrap(true);
    label->setAccessibleDescription(QDialog::tr("Starting row"));
    return label;
}

QString StudyProblemText(const StudyUsageError& error) {
    // Names the editor whose number was refused by its caption; NumberPart::Value, and any value
    // outside the four, is the target value.
    const auto part = [&error] {
        switch (error.part) {
        case NumberPart::From:
            return QDialog::tr("From");
        case NumberPart::To:
            return QDialog::tr("To");
        case NumberPart::Step:
            return QDialog::tr("Step");
        case NumberPart::Value:
            break;
        }
        return QDialog::tr("Target");
    };
    // Faults the window words itself; Other, and any value not listed, falls back to the
    // exception's own message read as UTF-8.
    switch (error.fault) {
    case StudyFault::NotANumber:
        return QDialog::tr("%1: \u201c%2\u201d is not a number.").arg(part(), FromView(error.text));
    case StudyFault::BeyondDouble:
        return QDialog::tr("%1: \u201c%2\u201d lies beyond the range of a double.")
            .arg(part(), FromView(error.text));
    case StudyFault::SameEnds:
        return QDialog::tr("From and To are the same value.");
    case StudyFault::ZeroStep:
        return QDialog::tr("The step is zero.");
    case StudyFault::StepAway:
        return QDialog::tr("The step leads away from To.");
    case StudyFault::TooManyValues:
        return QDialog::tr("More than %1 values.").arg(error.count);
    case StudyFault::FieldTwice:
        return QDialog::tr("%1 is varied twice.").arg(chart::FieldName(error.field));
    case StudyFault::TooManyRows:
        return QDialog::tr("The series makes more than %1 rows.").arg(error.count);
    case StudyFault::Other:
        break;
    }
    return QString::fromUtf8(error.what());
}

void RangeEditors::AddTo(QFormLayout* form, QWidget* parent) {
    // Defaults 10 and 300. The '&' in each caption lets Alt+R and Alt+T move to its editor.
    from = MakeEditor(parent, QStringLiteral("10"), QDialog::tr("From"));
    to = MakeEditor(parent, QStringLiteral("300"), QDialog::tr("To"));
    form->addRow(QDialog::tr("F&rom:"), from);
    form->addRow(QDialog::tr("&To:"), to);
}

SearchRange RangeEditors::Range() const {
    // MakeRange may throw StudyUsageError; the dialogs' accept methods catch it.
    return MakeRange(ToU16(from->text()), ToU16(to->text()));
}

QComboBox* MakeFieldBox(QWidget* parent, std::size_t selected) {
    auto* box = new QComboBox(parent);
    // One item per field in kFields order, so an index is a field index; the field's name rides
    // along as item data while its title is what shows.
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const std::string_view name = kFields[i].name;
        box->addItem(chart::FieldTitle(i),
                     QString::fromLatin1(name.data(), qsizetype(name.size())));
    }
    box->setCurrentIndex(int(selected));
    return box;
}

QComboBox* MakeResultBox(QWidget* parent, ResultLabel selected) {
    auto* box = new QComboBox(parent);
    // Items in kResults order, so currentIndex maps back through kResults[index], as label() and
    // the accept methods do; Index(selected) gives the position of selected.
    for (const ResultDescription& result : kResults) {
        box->addItem(chart::ResultName(result.label),
                     QString::fromLatin1(result.name.data(), qsizetype(result.name.size())));
    }
    box->setCurrentIndex(int(Index(selected)));
    return box;
}

// The editors are made in a fixed order, first axis, check box, second axis, result, which
// Remember and Recall depend on.
SeriesDialog::SeriesDialog(QWidget* parent, int baseRow) : QDialog(parent) {
    setWindowTitle(tr("Series"));
    setAccessibleName(tr("Series"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeBaseLabel(this, baseRow));
    // Builds one axis group and returns it. The accessible names carry the group title, so the
    // first and second axes' From, To and Step editors can be told apart.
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
    // The first axis opens on field 4 from 20 to 200 by 20, the second on field 3 from 6 to 10 by
    // 2.
    addAxis(first_, tr("Varied field"), 4, QStringLiteral("20"), QStringLiteral("200"),
            QStringLiteral("20"));
    twoFields_ = new QCheckBox(tr("Vary a &second field"), this);
    twoFields_->setAccessibleName(tr("Vary a second field"));
    layout->addWidget(twoFields_);
    QGroupBox* secondGroup = addAxis(second_, tr("Second field"), 3, QStringLiteral("6"),
                                     QStringLiteral("10"), QStringLiteral("2"));
    // The second axis stays disabled until the check box is ticked, and follows the box from then
    // on.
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

// Relies on result_ having been filled by MakeResultBox, whose items are in kResults order.
ResultLabel SeriesDialog::label() const {
    return kResults[std::size_t(result_->currentIndex())].label;
}

void SeriesDialog::accept() {
    // Reads one axis from its editors; MakeSweepAxis may throw StudyUsageError, so it is only
    // called inside the try.
    const auto axis = [](const AxisEditors& editors) {
        return MakeSweepAxis(std::size_t(editors.field->currentIndex()),
                             ToU16(editors.from->text()), ToU16(editors.to->text()),
                             ToU16(editors.step->text()));
    };
    try {
        std::vector<SweepAxis> axes{axis(first_)};
        // The second axis counts only while the check box is ticked, whatever its editors hold.
        if (twoFields_->isChecked())
            axes.push_back(axis(second_));
        plan_ = MakeSweepPlan(std::move(axes));
    } catch (const StudyUsageError& error) {
        ShowProblem(problem_, StudyProblemText(error));
        return;
    }
    QDialog::accept();
}

BestValueDialog::BestValueDialog(QWidget* parent, int baseRow) : QDialog(parent) {
    setWindowTitle(tr("Best value"));
    setAccessibleName(tr("Best value"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeBaseLabel(this, baseRow));
    auto* form = new QFormLayout;
    // Field 4 and Label14 are selected at first, as in the other study dialogs.
    field_ = MakeFieldBox(this, 4);
    field_->setAccessibleName(tr("Field"));
    result_ = MakeResultBox(this, ResultLabel::Label14);
    result_->setAccessibleName(tr("Result"));
    // Items Largest then Smallest, the order accept relies on: index 0 maps to Maximize, any other
    // to Minimize.
    goal_ = new QComboBox(this);
    goal_->addItem(tr("Largest"));
    goal_->addItem(tr("Smallest"));
    goal_->setAccessibleName(tr("Goal"));
    form->addRow(tr("&Field:"), field_);
    form->addRow(tr("&Result:"), result_);
    form->addRow(tr("&Goal:"), goal_);
    range_.AddTo(form, this);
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
        // Range may throw after field, label and goal are already written to request_; the dialog
        // then stays open with the reason.
        request_.range = range_.Range();
    } catch (const StudyUsageError& error) {
        ShowProblem(problem_, StudyProblemText(error));
        return;
    }
    QDialog::accept();
}

TargetValueDialog::TargetValueDialog(QWidget* parent, int baseRow) : QDialog(parent) {
    setWindowTitle(tr("Target value"));
    setAccessibleName(tr("Target value"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MakeBaseLabel(this, baseRow));
    auto* form = new QFormLayout;
    result_ = MakeResultBox(this, ResultLabel::Label14);
    result_->setAccessibleName(tr("Result"));
    target_ = MakeEditor(this, QStringLiteral("150"), tr("Target"));
    field_ = MakeFieldBox(this, 4);
    field_->setAccessibleName(tr("Field"));
    form->addRow(tr("&Result:"), result_);
    form->addRow(tr("T&arget:"), target_);
    form->addRow(tr("&Field:"), field_);
    range_.AddTo(form, this);
    layout->addLayout(form);
    problem_ = MakeProblemLabel(this);
    layout->addWidget(problem_);
    AddButtons(this, layout);
}

void TargetValueDialog::accept() {
    try {
        request_.field = std::size_t(field_->currentIndex());
        // The target pairs the chosen result with the number typed; NumberPart::Value makes a
        // refusal name the Target editor through StudyProblemText.
        request_.target = {kResults[std::size_t(result_->currentIndex())].label,
                           double(ParseStudyNumber(ToU16(target_->text()), NumberPart::Value))};
        request_.range = range_.Range();
    } catch (const StudyUsageError& error) {
        ShowProblem(problem_, StudyProblemText(error));
        return;
    }
    QDialog::accept();
}

// A series opens even while another study runs; only the best value and target value dialogs
// refuse then.
std::unique_ptr<SeriesDialog> SeriesDialog::Open(const StudyContext& context) {
    return std::make_unique<SeriesDialog>(context.parent, context.row);
}

StudyStart SeriesDialog::Start(const StudyContext& context) const {
    // Captures plan, label and row by value, so the start can run after the dialog is destroyed.
    return [plan = plan_, label = label(), row = context.row](StudyController& controller) {
        controller.AddSeries(plan, label, row);
    };
}

std::unique_ptr<BestValueDialog> BestValueDialog::Open(const StudyContext& context) {
    // Null while context.running is set, so no search dialog opens during another study.
    return context.running ? nullptr
                           : std::make_unique<BestValueDialog>(context.parent, context.row);
}

StudyStart BestValueDialog::Start(const StudyContext& context) const {
    // Captures request_ and the row by value, so the controller gets them once the dialog is gone.
    return [request = request_, row = context.row](StudyController& controller) {
        controller.StartBestValue(request, row);
    };
}

std::unique_ptr<TargetValueDialog> TargetValueDialog::Open(const StudyContext& context) {
    // Null while context.running is set, like the best value dialog.
    return context.running ? nullptr
                           : std::make_unique<TargetValueDialog>(context.parent, context.row);
}

StudyStart TargetValueDialog::Start(const StudyContext& context) const {
    return [request = request_, row = context.row](StudyController& controller) {
        controller.StartTargetValue(request, row);
    };
}
