// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application object: its title, the forms it owns, the message loop, and the one place that
// every exception from an event handler of ours reaches.
#pragma once

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class TForm;

using TObject = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// The start-up show values that are honoured; every other value shows the window normal.
inline constexpr int kShowMaximized = 3;
inline constexpr int kShowMinNoActive = 7;
inline constexpr int kShowDefault = 10;

enum class TShowState { Normal, Maximized, Minimized };
TShowState ShowStateForRequest(int showRequest);

// The title derived from an executable's path: the file name without directory ('/' or '\'),
// cut at its first dot, everything after the first character in lower case.
QString ApplicationTitleFromPath(const QString& executablePath);

class TApplication : public QObject {
    Q_OBJECT
  public:
    // The newest application object becomes the global Application until it is destroyed.
    explicit TApplication(const QString& executablePath);
    ~TApplication() override;
    TApplication(const TApplication&) = delete;
    TApplication& operator=(const TApplication&) = delete;

    const QString& Title() const { return title_; }

    // Makes a form owned by the application and stores it in `reference`; the first form made is
    // the main form. The reference is cleared when the application destroys the form.
    template <class TFormClass> void CreateForm(TFormClass*& reference) {
        auto form = std::make_unique<TFormClass>();
        reference = form.get();
        AddForm(std::move(form), [&reference] { reference = nullptr; });
    }
    TForm* MainForm() const { return mainForm_; }

    // Shows the main form as the show request asks, with the focus on its first control in tab
    // order, and runs the message loop until the main form is closed. Returns the exit code, 0.
    int Run(int showRequest = kShowDefault);

    // The top-level handler: reports one exception in the error box and returns. Never throws.
    void HandleException(const std::exception_ptr& exception) noexcept;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void AddForm(std::unique_ptr<TForm> form, std::function<void()> clearReference);

    QString title_;
    std::vector<std::pair<std::unique_ptr<TForm>, std::function<void()>>> forms_;
    TForm* mainForm_ = nullptr;
    TApplication* previous_ = nullptr;
};

extern TApplication* Application;

// Calls an event handler of ours. Nothing it raises leaves here: Qt's event dispatch is not
// made to be unwound, so every exception goes to the top-level handler instead.
void Dispatch(const std::function<void()>& handler) noexcept;

// The top-level handler of the current Application (or, with none, one captioned with the
// title of the running executable).
void HandleException(const std::exception_ptr& exception) noexcept;
