// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The controls a form is built from: the static text label, the single-line edit field and the
// push button, each with the keyboard and sizing behaviour the calculator's window relies on.
#pragma once

#include "toolkit/application.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// Static text, one line, plain text. Auto-sized: whenever its caption or font changes it takes
// the width and height of its text and keeps its left edge, so a longer text grows to the right
// and is never cut. Opaque in its parent's colour unless autoFillBackground is turned off.
//
// To assistive technology a label is named by the text it shows, kept current. An accessibleName
// set on it (the layout gives a result label its caption's) is reported as its description, and
// a caption label whose buddy it is, as the label it is labelled by; so a screen reader hears
// the value, once, beside what it is.
class TLabel : public QLabel {
    Q_OBJECT
    // A copyable label offers "Kopieren" on a right click, which puts its text on the clipboard.
    // It still takes no focus and no keys.
    Q_PROPERTY(bool copyable READ Copyable WRITE setCopyable)
  public:
    explicit TLabel(QWidget* parent = nullptr);

    // Hides QLabel::setText so that uic's generated code and the handlers get the auto-size.
    void setText(const QString& text);
    void AdjustSize();

    bool Copyable() const { return copyable_; }
    void setCopyable(bool copyable) { copyable_ = copyable; }
    // Puts the text shown on the clipboard.
    void CopyText() const;

  protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    bool copyable_ = false;
};

// A single-line field that takes any text of any length. Entering it from the keyboard selects
// the whole text; a mouse click places the caret and selects nothing. Up and Down act as Left and
// Right, with Shift too: in one line there is no other line to go to.
class TEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit TEdit(QWidget* parent = nullptr);

  protected:
    void focusInEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

// A push button that is neither the default nor the cancel button of its window: Space and Enter
// press it only while it has the focus. The arrow keys move the focus along the tab order,
// Right/Down forward and Left/Up back, wrapping around.
class TButton : public QPushButton {
    Q_OBJECT
  public:
    explicit TButton(QWidget* parent = nullptr);

    // Called through Dispatch, so nothing it raises reaches Qt.
    TNotifyEvent OnClick;

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};
