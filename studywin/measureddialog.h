// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog of "Load measurement": the file's first lines beside what the reader made of them,
// with the choices of vektrano-batch --fit's log options (columns, units, rate), read again on
// each change, and its points on a chart (the flight apart from the pad and the ground); OK
// takes the flight as read.
#pragma once

#include "table/measured.h"

#include <QByteArray>
#include <QDialog>

#include <optional>

class QChartView;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

class MeasuredDialog : public QDialog {
    Q_OBJECT

  public:
    // bytes: the file's; name: its name, for the title.
    MeasuredDialog(QWidget* parent, const QString& name, QByteArray bytes);
    // The dialog on the file at path, and the flight it was accepted with; nothing when it was
    // cancelled or the file cannot be read (error then says why).
    static std::optional<table::MeasuredFlight> Ask(QWidget* parent, const QString& path,
                                                    QString& error);

    QLineEdit* timeColumn() { return timeColumn_; }
    QLineEdit* heightColumn() { return heightColumn_; }
    QComboBox* timeUnit() { return timeUnit_; }
    QComboBox* heightUnit() { return heightUnit_; }
    QLineEdit* rate() { return rate_; }
    QLabel* verdict() { return verdict_; }
    QDialogButtonBox* buttons() { return buttons_; }
    QChartView* chartView() { return chartView_; }

    // The flight as the choices read it; nothing while they do not.
    const std::optional<table::MeasuredFlight>& flight() const { return flight_; }

  private:
    void Reread();

    QByteArray bytes_;
    QPlainTextEdit* preview_ = nullptr;
    QLineEdit *timeColumn_ = nullptr, *heightColumn_ = nullptr, *rate_ = nullptr;
    QComboBox *timeUnit_ = nullptr, *heightUnit_ = nullptr;
    QLabel* verdict_ = nullptr;
    QDialogButtonBox* buttons_ = nullptr;
    QChartView* chartView_ = nullptr;
    std::optional<table::MeasuredFlight> flight_;
};
