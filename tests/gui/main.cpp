// The window suites' entry: one QApplication (on the offscreen platform unless told otherwise) and
// one application object for all tests.
#include "runtime/fpenv.h"
#include "toolkit/application.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    SetFloatingPointEnvironment();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, argv);
    TApplication application(QCoreApplication::applicationFilePath());
    return RUN_ALL_TESTS();
}
