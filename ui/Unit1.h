// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator's window: the form TForm1 with its input fields, the Start button and the result
// labels, and Button1Click, the Start action that reads the fields, runs the model and writes.
#pragma once

#include "toolkit/form.h"
#include "ui_Unit1.h"

class TForm1 : public TForm, public Ui::TForm1 {
    Q_OBJECT
  public:
    explicit TForm1(QWidget* owner = nullptr);

    void Button1Click(TObject* Sender);
};

extern TForm1* Form1;
