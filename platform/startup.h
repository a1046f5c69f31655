// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The start of a window program, before its QApplication: the floating-point environment first,
// then Qt's arguments, which are the program path alone.
#pragma once

#include <string>

// Qt reads options such as -style, -reverse or -platform from its arguments; a window program
// takes none of them, so Qt is given the program path alone: argv[0], or `fallbackName` where
// there is none. Made first thing in main(): it loads the floating-point environment
// (runtime/fpenv.h) that every computation of the process runs in. Qt keeps references to
// QtArgc() and QtArgv(), so this object must outlive the QApplication made from them.
class QtStartup {
  public:
    QtStartup(int argc, char** argv, const char* fallbackName);
    QtStartup(const QtStartup&) = delete;
    QtStartup& operator=(const QtStartup&) = delete;

    int& QtArgc() { return qtArgc_; }
    char** QtArgv() { return qtArgv_; }

  private:
    std::string fallbackName_;
    int qtArgc_ = 1;
    char* qtArgv_[2] = {nullptr, nullptr};
};
