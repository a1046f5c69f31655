// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of a fit to the measured flight: one or two fields and the range each is searched
// in, read into the study module's request as the other study dialogs read theirs.
#pragma once

#include "study/fit.h"
#include "studywin/dialogs.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

// A fitted field and the ends of its range.
struct FitFieldEditors {
    QComboBox* field = nullptr;
    QLineEdit* from = nullptr;
    QLineEdit* to = nullptr;
};

class FitDialog : public QDialog {
    Q_OBJECT

  public:
    // baseRow: the table row (from 0) whose other fields the fit keeps; points: the measured
    // flight's.
    FitDialog(QWidget* parent, int baseRow, std::size_t points);
    // Only on a row, with a measurement, while no other study runs.
    static std::unique_ptr<FitDialog> Open(const StudyContext& context);
    StudyStart Start(const StudyContext& context) const;

    FitFieldEditors& first() { return first_; }
    FitFieldEditors& second() { return second_; }
    QCheckBox* twoFields() { return twoFields_; }

    // After Accepted: the fields and their ranges; the caller adds the base and the points.
    const FitRequest& request() const { return request_; }
    void accept() override;

  private:
    FitFieldEditors first_, second_;
    QCheckBox* twoFields_ = nullptr;
    QLabel* problem_ = nullptr;
    FitRequest request_;
};
