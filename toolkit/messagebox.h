// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application's message box, shown through one function that tests can replace.
#pragma once

#include <QString>

#include <functional>
#include <utility>

// Box flags, with the values of the classic message-box API so a recorder can compare them.
inline constexpr unsigned kBoxOk = 0x0000;
inline constexpr unsigned kBoxIconError = 0x0010;
inline constexpr unsigned kBoxTaskModal = 0x2000;

using MessageBoxFunction =
    std::function<void(const QString& text, const QString& caption, unsigned flags)>;

// Replaces the function that shows every box; returns the one it replaced. An empty function
// restores the real box.
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);
// Shows a box through the current function and returns when it is dismissed.
void ShowMessageBox(const QString& text, const QString& caption, unsigned flags);
// The real box: a QMessageBox with one OK button, modal for the whole application, the text as
// plain text, on the screen of the active window, which is active again afterwards.
void ShowSystemMessageBox(const QString& text, const QString& caption, unsigned flags);

// Replaces the function that shows every box for its lifetime, then restores the one it replaced.
// An empty function stands for the real box.
class MessageBoxOverride {
  public:
    explicit MessageBoxOverride(MessageBoxFunction function)
        : previous_(SetMessageBoxFunction(std::move(function))) {}
    ~MessageBoxOverride() { SetMessageBoxFunction(std::move(previous_)); }
    MessageBoxOverride(const MessageBoxOverride&) = delete;
    MessageBoxOverride& operator=(const MessageBoxOverride&) = delete;

  private:
    MessageBoxFunction previous_;
};
