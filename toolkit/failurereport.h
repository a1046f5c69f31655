// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reporting a failure in a box: the top-level handler's error box and, for a failure before the
// message loop runs, the start-up failure box. Both take the same path (toolkit/messagebox.h).
#pragma once

#include <QString>

#include <exception>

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

// The top-level handler's report: releases a mouse grab, loads the floating-point environment
// afresh, then shows the error box (flags 0x0010) with the given caption. Never throws.
void ReportFailure(const std::exception_ptr& failure, const QString& caption) noexcept;

// The last resort for a failure that escapes start-up before the message loop runs: the same
// report in the start-up failure box ("Application Error", flags 0x2010). Returns the exit code, 1.
int ReportStartupFailure(const std::exception_ptr& failure) noexcept;
