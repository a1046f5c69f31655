// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Draws the README's window pictures in the process, on whichever platform Qt is given
// (scripts/pictures gives the offscreen one with a 1366x768 screen at 96 dpi): the calculator
// after Start, and the study window with a table opened and every row selected. Rendering in
// the process needs no X server, window manager or input injection, so a picture depends on the
// build and the fonts alone and is never a race with a window appearing.
//
// usage: window-pictures calculator OUT.png
//        window-pictures study TABLE OUT.png [CHART-DIGIT]   (5: the paths, as Ctrl+5)
#include "platform/display.h"
#include "platform/separator.h"
#include "platform/startup.h"
#include "studywin/language.h"
#include "studywin/launchtable.h"
#include "studywin/studywindow.h"
#include "toolkit/application.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QPixmap>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr int kMaxWaitMs = 60000;

// Lets the event loop finish what a key started (layouts, repaints, queued results).
void Settle() {
    for (int i = 0; i < 20; ++i)
        QTest::qWait(10);
}

bool Save(QWidget& window, const char* path) {
    if (window.grab().save(QString::fromLocal8Bit(path), "PNG"))
        return true;
    std::fprintf(stderr, "window-pictures: cannot write %s\n", path);
    return false;
}

int Calculator(int argc, char** argv, const char* out) {
    QtStartup startup(argc, argv, "vektrano");
    const std::unique_ptr<QApplication> qt =
        OpenDisplay<QApplication>(startup.QtArgc(), startup.QtArgv());
    ReadDecimalSeparator();
    TApplication application(QCoreApplication::applicationFilePath());
    application.CreateForm(Form1);
    int status = 1;
    // After Run() has shown the form and put the focus on its first control, as at start-up.
    QTimer::singleShot(0, [&] {
        if (!QTest::qWaitForWindowExposed(Form1)) {
            std::fputs("window-pictures: the calculator was never shown\n", stderr);
            QCoreApplication::exit(1);
            return;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        Settle();
        status = Save(*Form1, out) ? 0 : 1;
        QCoreApplication::exit(status);
    });
    application.Run();
    return status;
}

// chart: the digit of the chart mode's Ctrl key (5: the paths), or null for the default.
int Study(int argc, char** argv, const char* table, const char* out, const char* chart) {
    QtStartup startup(argc, argv, "vektrano-study");
    const std::unique_ptr<QApplication> qt =
        OpenDisplay<QApplication>(startup.QtArgc(), startup.QtArgv());
    ReadDecimalSeparator();
    InstallStudyTranslations(QLocale::system());
    StudyWindow window;
    window.show();
    if (!window.OpenFile(QString::fromLocal8Bit(table)))
        return 1;
    window.activateWindow();
    if (!QTest::qWaitForWindowActive(&window)) {
        std::fputs("window-pictures: the study window never became active\n", stderr);
        return 1;
    }
    QElapsedTimer timer;
    timer.start();
    const auto computed = [&] {
        while (window.model()->ComputingCount() > 0 && timer.elapsed() < kMaxWaitMs)
            QTest::qWait(5);
        Settle();
        return window.model()->ComputingCount() == 0;
    };
    if (!computed()) {
        std::fprintf(stderr, "window-pictures: the table's runs did not end\n");
        return 1;
    }
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &window, Qt::Key_A,
                    Qt::ControlModifier);
    computed();
    if (chart != nullptr) {
        QTest::keyClick(&window, chart[0], Qt::ControlModifier);
        computed();
    }
    window.model()->undoStack()->setClean(); // no question on closing
    return Save(window, out) ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "calculator") == 0)
        return Calculator(1, argv, argv[2]);
    if ((argc == 4 ||
         (argc == 5 && std::strlen(argv[4]) == 1 && argv[4][0] >= '1' && argv[4][0] <= '5')) &&
        std::strcmp(argv[1], "study") == 0)
        return Study(1, argv, argv[2], argv[3], argc == 5 ? argv[4] : nullptr);
    std::fputs("usage: window-pictures calculator OUT.png\n"
               "       window-pictures study TABLE OUT.png [CHART-DIGIT]\n",
               stderr);
    return 2;
}
