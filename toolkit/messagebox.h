// The message boxes of the application: the error box of the top-level handler and the start-up
// failure box, both shown through one function that tests and the batch tool can replace.
#pragma once

#include <QString>

#include <exception>
#include <functional>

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

// The error box's text (runtime/failure.h), for a QString.
QString ErrorBoxText(const QString& message);

// The start-up failure box's text: "Exception <class> in module <module> at <offset>." and a
// line feed, then the message, with a full stop unless it is empty or already ends in one.
QString StartupFailureText(const QString& className, const QString& moduleName,
                           unsigned long long offset, const QString& message);

// Where an address lies: the file name of the module that holds it and the offset from the
// module's start; the executable's name and 0 for an address in no module (or none at all).
struct ModuleAddress {
    QString moduleName;
    unsigned long long offset = 0;
};
ModuleAddress LocateAddress(const void* address);

// What a report names of an exception (runtime/failure.h's DescribeFailure), as QStrings.
struct ExceptionReport {
    QString className;
    QString message;
    const void* raiseAddress = nullptr;
};
ExceptionReport DescribeException(const std::exception_ptr& exception);

// The last resort for an exception that escapes start-up before the message loop runs: shows the
// start-up failure box ("Application Error", flags 0x2010) and returns the exit code, 1.
int ReportStartupFailure(const std::exception_ptr& exception) noexcept;
