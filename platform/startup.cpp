// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/startup.h"

#include "runtime/fpenv.h"

QtStartup::QtStartup(int argc, char** argv, const char* fallbackName)
    : fallbackName_(fallbackName) {
    // First, so every computation that follows runs in that environment.
    SetFloatingPointEnvironment();
    // An empty or null argv gives the fallback name, kept alive in fallbackName_; qtArgv_[1] stays
    // null to end the list.
    qtArgv_[0] = argc > 0 && argv && argv[0] ? argv[0] : fallbackName_.data();
}
