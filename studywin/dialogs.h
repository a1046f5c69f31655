// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The small dialogs of the study actions: a series over one or two fields, the range of a best
// value search and the target of a solve. Each reads its texts into the study module's requests,
// and a text the study module cannot read keeps the dialog open with the reason shown.
#pragma once

#include "sim/start.h"
#include "study/optimize.h"
#include "study/solve.h"
#include "study/sweep.h"
#include "study/text.h"
#include "studywin/launchtable.h"

#include <QDialog>
#include <QList>
#include <QVariant>

#include <functional>
#include <memory>

class QCheckBox;
class QDialogButtonBox;
class QFormLayout;
class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;
class StudyController;
namespace table {
struct MeasuredFlight;
}

// What a study dialog opens on. Each study dialog has
//   static std::unique_ptr<Dialog> Open(const StudyContext&);  // null: the study cannot run now
//   StudyStart Start(const StudyContext&) const;                // after Accepted
// so that the window runs it from its action alone (StudyWindow::AskStudy<Dialog>).
struct StudyContext {
    QWidget* parent = nullptr;
    int row = -1;         // the current row, -1 without one
    RowTexts base;        // its texts; the default ones without it
    bool running = false; // a search, a spread or a fit is running
    const table::MeasuredFlight* measured = nullptr;
};
// What an accepted study dialog asks of the controller, run once the dialog is gone.
using StudyStart = std::function<void(StudyController&)>;

// What a dialog's editors held when it was last accepted, so that the next dialog of its kind in
// the session opens with its field, its range and its other choices: texts, choices and checks,
// in the order the dialog makes its editors.
struct DialogMemory {
    QList<QVariant> values;
};
void Remember(const QDialog& dialog, DialogMemory& memory);
// Fills the dialog's editors from memory, if it is of a dialog made the same way.
void Recall(QDialog& dialog, const DialogMemory& memory);

// A combo box of the ten fields, captions shown, Edit1 .. Edit10 behind.
QComboBox* MakeFieldBox(QWidget* parent, std::size_t selected);
// A combo box of the seven results.
QComboBox* MakeResultBox(QWidget* parent, ResultLabel selected);

// "Starting from row 4: ...", the first line of each study dialog.
QLabel* MakeBaseLabel(QWidget* parent, int baseRow);

// The red line under a study dialog's fields saying why its texts were refused, hidden until then.
QLabel* MakeProblemLabel(QWidget* parent);
void ShowProblem(QLabel* label, const QString& text);
// OK and Cancel at the foot of a study dialog.
QDialogButtonBox* AddButtons(QDialog* dialog, QVBoxLayout* layout);

// The window's words for a study input it cannot read.
QString StudyProblemText(const StudyUsageError& error);

// FROM and TO of a search, as a best value and a target value take them.
struct RangeEditors {
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
    // Adds both to the form; the range a search then runs over, or a StudyUsageError.
    void AddTo(QFormLayout* form, QWidget* parent);
    SearchRange Range() const;
};

// FROM, TO, STEP of one field.
struct AxisEditors {
    QComboBox* field = nullptr;
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
    QLineEdit* step = nullptr;
};

class SeriesDialog : public QDialog {
    Q_OBJECT

  public:
    // baseRow: the table row (from 0) whose other fields the study keeps; -1 for the defaults.
    explicit SeriesDialog(QWidget* parent = nullptr, int baseRow = -1);
    static std::unique_ptr<SeriesDialog> Open(const StudyContext& context);
    StudyStart Start(const StudyContext& context) const;

    AxisEditors& first() { return first_; }
    AxisEditors& second() { return second_; }
    QCheckBox* twoFields() { return twoFields_; }
    QComboBox* resultBox() { return result_; }

    // After Accepted: the plan of the rows to add, and the result to chart.
    const SweepPlan& plan() const { return plan_; }
    ResultLabel label() const;

    void accept() override;

  private:
    AxisEditors first_, second_;
    QCheckBox* twoFields_ = nullptr;
    QComboBox* result_ = nullptr;
    QLabel* problem_ = nullptr;
    SweepPlan plan_;
};

// The field, result, goal and range of a best value search.
class BestValueDialog : public QDialog {
    Q_OBJECT

  public:
    // baseRow: the table row (from 0) whose other fields the study keeps; -1 for the defaults.
    explicit BestValueDialog(QWidget* parent = nullptr, int baseRow = -1);
    static std::unique_ptr<BestValueDialog> Open(const StudyContext& context);
    StudyStart Start(const StudyContext& context) const;
    QComboBox* field() { return field_; }
    QComboBox* resultBox() { return result_; }
    QComboBox* goal() { return goal_; }
    QLineEdit* from() { return range_.from; }
    QLineEdit* to() { return range_.to; }

    // After Accepted, with base filled in by the caller.
    const OptimizeRequest& request() const { return request_; }
    void accept() override;

  private:
    QComboBox *field_ = nullptr, *result_ = nullptr, *goal_ = nullptr;
    RangeEditors range_;
    QLabel* problem_ = nullptr;
    OptimizeRequest request_;
};

// The field searched, its range, the result and the value it should reach.
class TargetValueDialog : public QDialog {
    Q_OBJECT

  public:
    // baseRow: the table row (from 0) whose other fields the study keeps; -1 for the defaults.
    explicit TargetValueDialog(QWidget* parent = nullptr, int baseRow = -1);
    static std::unique_ptr<TargetValueDialog> Open(const StudyContext& context);
    StudyStart Start(const StudyContext& context) const;
    QComboBox* field() { return field_; }
    QComboBox* resultBox() { return result_; }
    QLineEdit* target() { return target_; }
    QLineEdit* from() { return range_.from; }
    QLineEdit* to() { return range_.to; }

    const SolveRequest& request() const { return request_; }
    void accept() override;

  private:
    QComboBox *field_ = nullptr, *result_ = nullptr;
    QLineEdit* target_ = nullptr;
    RangeEditors range_;
    QLabel* problem_ = nullptr;
    SolveRequest request_;
};
