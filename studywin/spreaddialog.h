// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of a spread study: per field a tolerance around the row's value, as an amount or a
// percentage, and its distribution; the number of samples and the seed. It reads them into the
// study module's spreads, checked as vektrano-batch checks its --spread.
#pragma once

#include "studywin/dialogs.h"
#include "studywin/launchtable.h"
#include "studywin/spreadrun.h"

#include <QDialog>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

class SpreadDialog : public QDialog {
    Q_OBJECT

  public:
    // baseRow: the table row (from 0) the samples start from, -1 for the defaults; base: its texts.
    SpreadDialog(QWidget* parent, int baseRow, const RowTexts& base);
    static std::unique_ptr<SpreadDialog> Open(const StudyContext& context);
    StudyStart Start(const StudyContext& context) const;

    // The positions in each field's box: study/spread's Distributions(), in its order.
    enum Distribution { Normal, Uniform, Triangular };
    // A distribution's name in the window's language, and what a tolerance means for it.
    static QString Title(SpreadKind kind);
    static QString Meaning(SpreadKind kind);

    QLineEdit* tolerance(std::size_t field) { return fields_[field].tolerance; }
    QCheckBox* percent(std::size_t field) { return fields_[field].percent; }
    QComboBox* distribution(std::size_t field) { return fields_[field].distribution; }
    QLineEdit* samples() { return samples_; }
    QLineEdit* seed() { return seed_; }
    // The reason the texts were refused, empty when none was.
    QString problem() const;

    // After Accepted.
    const SpreadRequest& request() const { return request_; }
    void accept() override;

  private:
    struct FieldEditors {
        QLineEdit* tolerance = nullptr;
        QCheckBox* percent = nullptr;
        QComboBox* distribution = nullptr;
    };
    // The spread of one field, or the reason it cannot be made.
    QString ReadSpread(std::size_t field, std::vector<Spread>& spreads) const;

    RowTexts base_;
    std::array<FieldEditors, kFieldCount> fields_;
    QLineEdit* samples_ = nullptr;
    QLineEdit* seed_ = nullptr;
    QLabel* problem_ = nullptr;
    SpreadRequest request_;
};
