// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared helpers of the window suites: a recorder in place of the message box, a fresh form with
// the comma as decimal separator, and key and click helpers that go where a user's would.
#pragma once

#include "numtext/numtext.h"
#include "tests/support/separator.h"
#include "toolkit/messagebox.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

struct RecordedBox {
    QString text;
    QString caption;
    unsigned flags;
};

// Replaces the message box for its lifetime and records every box asked for.
class BoxRecorder {
  public:
    BoxRecorder()
        : override_([this](const QString& text, const QString& caption, unsigned flags) {
              boxes.push_back({text, caption, flags});
          }) {}

    std::vector<RecordedBox> boxes;

  private:
    MessageBoxOverride override_;
};

// A freshly made, shown and active TForm1, as after start-up; every box is recorded.
class FormTest : public ::testing::Test {
  protected:
    void SetUp() override {
        form = std::make_unique<TForm1>();
        form->show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
        form->SelectFirst();
        ASSERT_EQ(QApplication::focusWidget(), form->Button1);
    }
    void TearDown() override { form.reset(); }

    // The seven result labels in the order the run writes them.
    std::vector<TLabel*> Results() const {
        return {form->Label11, form->Label8,  form->Label9, form->Label14,
                form->Label20, form->Label22, form->Label24};
    }
    QStringList ResultTexts() const {
        QStringList texts;
        for (const TLabel* label : Results())
            texts << label->text();
        return texts;
    }
    // A key pressed and released where the keyboard focus is.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
    }
    // A click as the window system delivers it, so modality applies as it does to a user's.
    static void Click(QWidget* widget, QPoint at = QPoint(-1, -1)) {
        if (at == QPoint(-1, -1))
            at = widget->rect().center();
        QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                          widget->mapTo(widget->window(), at));
    }
    void ClickStart() const { Click(form->Button1); }
    TEdit* Field(int number) const {
        return form->ClientArea()->findChild<TEdit*>(QStringLiteral("Edit%1").arg(number));
    }

    SeparatorScope comma{u','};
    BoxRecorder recorder;
    std::unique_ptr<TForm1> form;
};

inline const QStringList kFreshResults{"0", "0", "0", "0", "0", "0", "0"};
inline const QStringList kDefaultResults{"0,00098175", "458,59", "134,71", "211,39",
                                         "5,301",      "13,28",  "39,00"};

// gtest prints QStrings as bytes otherwise.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QStringList& l, std::ostream* os) {
    *os << '[' << l.join(QStringLiteral("|")).toStdString() << ']';
}
