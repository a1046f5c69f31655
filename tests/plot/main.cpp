// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The plot suites' entry: one QApplication on the offscreen platform for the chart scenes.
#include "chart/language.h"
#include "platform/startup.h"

#include <QApplication>
#include <QLocale>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    QtStartup startup(argc, argv, "plot_tests");
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The suites run in the locale ctest gives them; GNU's language list would still make the
    // system's reasons and the tool's words German (a German desktop sets it).
    unsetenv("LANGUAGE");
    QApplication application(startup.QtArgc(), startup.QtArgv());
    // The suites read the charts' German texts, as vektrano-plot draws them under a German locale.
    chart::InstallChartTranslations(QLocale(QLocale::German, QLocale::Germany));
    return RUN_ALL_TESTS();
}
