// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window suites' entry: one QApplication (on the offscreen platform unless told otherwise) and
// one application object for all tests.
#include "platform/startup.h"
#include "toolkit/application.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QtStartup startup(argc, argv, "gui_tests");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication qtApplication(startup.QtArgc(), startup.QtArgv());
    TApplication application(QCoreApplication::applicationFilePath());
    return RUN_ALL_TESTS();
}
