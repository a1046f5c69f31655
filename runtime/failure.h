// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What every front end makes of a failed run: the class and message of the exception that ended
// it, the error box's text, and a floating-point environment loaded afresh for the next run.
#pragma once

#include <exception>
#include <string>
#include <string_view>

struct FailureReport {
    std::string className;
    std::u16string message;
    const void* raiseAddress = nullptr; // where one of our exceptions was made, if known
};

// One of our exceptions by its class and message; another std::exception by its type and what();
// anything else as "Exception", "Unknown exception".
FailureReport DescribeFailure(const std::exception_ptr& failure);

// The message with a full stop appended unless it is empty or its last character is a full stop
// or below it (a line break, a space, '!', ')', ',', '-' ...).
std::u16string ErrorBoxText(std::u16string_view message);

// Loads the floating-point environment afresh, so nothing of the failed run reaches the next,
// and returns the error box's text for the failure.
std::u16string RecoverFromFailure(const std::exception_ptr& failure);
