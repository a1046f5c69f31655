// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What the study window's Help menu says: About, and the help on the studies, one page of them.
#pragma once

#include <QCoreApplication>
#include <QPointer>
#include <QString>

class QDialog;
class QWidget;

class StudyHelp {
    Q_DECLARE_TR_FUNCTIONS(StudyHelp)

  public:
    static QString AboutText();
    static QString HelpText();
    // Help's page on the measured flight and the fit.
    static QString MeasurementHelpText();
    static void About(QWidget* parent);
    // The help's window, made once into help and shown.
    static void Show(QWidget* parent, QPointer<QDialog>& help);
};
