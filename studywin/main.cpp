// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vektrano-study: the study window. Takes --help, --version and an optional table to open.

#include "runtime/fpenv.h"
#include "runtime/version.h"
#include "studywin/language.h"
#include "studywin/studywindow.h"
#include "toolkit/separator.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

constexpr const char* kUsage =
    "Usage: vektrano-study [FILE]\n"
    "Opens the study window: a table of launches of the Vektrano calculator with their results\n"
    "and charts. FILE is a tab-separated table as vektrano-batch reads it.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

} // namespace

int main(int argc, char* argv[]) {
    SetFloatingPointEnvironment();
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0) {
            std::fputs(kUsage, stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (std::strcmp(argv[i], "--version") == 0) {
            std::fputs(VersionText("vektrano-study").c_str(), stdout);
            return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
        }
        if (argv[i][0] == '-' || file) {
            std::fprintf(stderr, "vektrano-study: unexpected argument '%s'\n%s", argv[i], kUsage);
            return 2;
        }
        file = argv[i];
    }
    // Qt reads no option of ours: the arguments are the program's.
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vektrano")));
    ReadDecimalSeparator();
    InstallStudyTranslations(QLocale::system());

    StudyWindow window;
    window.show();
    if (file)
        window.OpenFile(QString::fromLocal8Bit(file));
    return application.exec();
}
