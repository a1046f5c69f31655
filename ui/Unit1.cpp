// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Unit1.h"

#include "sim/start.h"

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* owner) : TForm(owner) {
    setupUi(ClientArea());
    FinishLoading();
    Button1->OnClick = [this](TObject* Sender) { Button1Click(Sender); };
}

// The Start action itself is Qt-free (sim/start.h); this adapter only hands it the fields' texts
// and writes each label the moment the action produces its text, so a failure leaves exactly the
// labels of the completed phases written.
void TForm1::Button1Click(TObject* /*Sender*/) {
    const std::array<const TEdit*, kFieldCount> fields{Edit1, Edit2, Edit3, Edit4, Edit5,
                                                       Edit6, Edit7, Edit8, Edit9, Edit10};
    const std::array<TLabel*, kResultCount> labels{Label11, Label8,  Label9, Label14,
                                                   Label20, Label22, Label24};
    std::array<std::u16string, kFieldCount> texts;
    FieldTexts views;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        texts[i] = fields[i]->text().toStdU16String();
        views[i] = texts[i];
    }
    RunStart(views, [&labels](ResultLabel label, double, std::u16string_view text) {
        labels[Index(label)]->setText(QString::fromUtf16(text.data(), qsizetype(text.size())));
    });
}
