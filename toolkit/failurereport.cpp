// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/failurereport.h"

#include "runtime/failure.h"
#include "runtime/fpenv.h"
#include "toolkit/messagebox.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

#include <cerrno>
#include <cstdio>
#include <dlfcn.h>

namespace {

// Reports an exception in a box. ReportFailure and ReportStartupFailure both go through Report,
// which releases any mouse grab, resets the floating-point environment, describes the exception
// and shows a box. The error box shows only the message; the start-up box adds the exception's
// class and where it was raised, found by LocateAddress through dladdr as a module file name and
// offset. If any step of the report throws, a single line goes to stderr instead, so neither entry
// point throws. ExecutableName uses the process's short invocation name when no QCoreApplication
// exists.
QString ExecutableName() {
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QString::fromLocal8Bit(program_invocation_short_name);
}

enum class FailureBox { Error, Startup };

void Report(const std::exception_ptr& failure, FailureBox kind, const QString& caption) noexcept {
    try {
        // Cancel mode: no press or drag may stay pending behind the modal box.
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        // A failed run must leave no flag and no setting to the box or to the next run.
        SetFloatingPointEnvironment();
        const FailureReport report = DescribeFailure(failure);
        const QString message = QString::fromStdU16String(report.message);
        if (kind == FailureBox::Error) {
            ShowMessageBox(ErrorBoxText(message), caption, kBoxOk | kBoxIconError);
        } else {
            const ModuleAddress where = LocateAddress(report.raiseAddress);
            ShowMessageBox(StartupFailureText(QString::fromStdString(report.className),
                                              where.moduleName, where.offset, message),
                           caption, kBoxOk | kBoxIconError | kBoxTaskModal);
        }
    } catch (...) {
        // The fallback line differs by kind, so stderr still tells which report failed.
        std::fputs(kind == FailureBox::Error ? "error while reporting an error\n"
                                             : "Application Error\n",
                   stderr);
    }
}

} // namespace

QString ErrorBoxText(const QString& message) {
    return QString::fromStdU16String(ErrorBoxText(message.toStdU16String()));
}

QString StartupFailureText(const QString& className, const QString& moduleName,
                           unsigned long long offset, const QString& message) {
    // Upper-case hex padded to eight digits: offset 0x1a2b gives "00001A2B"; a longer number is
    // not cut.
    const QString address = QString::number(offset, 16).toUpper().rightJustified(8, u'0');
    // "Bad input" gains a stop; "Done." and an empty message stay as they are.
    const QString fullStop =
        !message.isEmpty() && !message.endsWith(u'.') ? QStringLiteral(".") : QString();
    // One multi-argument substitution: a '%1' inside the message stays as it is.
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5")
        .arg(className, moduleName, address, message, fullStop);
}

ModuleAddress LocateAddress(const void* address) {
    Dl_info info{};
    // A null address, a failed lookup or a missing module base falls through to the executable's
    // name.
    if (address && dladdr(address, &info) != 0 && info.dli_fbase) {
        const QString name = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
        // A module whose file name comes out empty is treated as no module.
        if (!name.isEmpty())
            return {name,
                    static_cast<unsigned long long>(static_cast<const char*>(address) -
                                                    static_cast<const char*>(info.dli_fbase))};
    }
    return {ExecutableName(), 0};
}

void ReportFailure(const std::exception_ptr& failure, const QString& caption) noexcept {
    Report(failure, FailureBox::Error, caption);
}

int ReportStartupFailure(const std::exception_ptr& failure) noexcept {
    Report(failure, FailureBox::Startup, QStringLiteral("Application Error"));
    // Always 1, whatever the box did.
    return 1;
}
