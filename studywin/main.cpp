// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vektrano-study: the study window. Takes --help, --version and an optional table to open.

#include "platform/cli.h"
#include "platform/display.h"
#include "platform/separator.h"
#include "platform/startup.h"
#include "runtime/version.h"
#include "studywin/language.h"
#include "studywin/studywindow.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <cstring>
#include <memory>
#include <string>

namespace {

// The program name given to the cli helpers and VersionText for their output.
constexpr std::string_view kProgram = "vektrano-study";

constexpr const char* kUsage =
    "Usage: vektrano-study [FILE]\n"
    "Opens the study window: a table of launches of the Vektrano calculator with their results\n"
    "and charts. FILE is a tab-separated table as vektrano-batch reads or writes it.\n"
    "\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

} // namespace

// --help and --version return before OpenDisplay is called, so they print their text without
// opening a display.
int main(int argc, char* argv[]) {
    // Qt reads no option of ours: it is given the program path alone.
    QtStartup startup(argc, argv, "vektrano-study");
    const char* file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0)
            return cli::WriteInformation(kProgram, kUsage);
        if (std::strcmp(argv[i], "--version") == 0)
            return cli::WriteInformation(kProgram, VersionText(kProgram));
        // Any other dash-prefixed word, or a second file name, ends the program with a usage
        // error.
        if (argv[i][0] == '-' || file)
            return cli::UsageError(kProgram, "unexpected argument '" + std::string(argv[i]) + "'");
        file = argv[i];
    }
    // Declared before the window, so the window is destroyed first and the QApplication outlives
    // it.
    const std::unique_ptr<QApplication> application =
        OpenDisplay<QApplication>(startup.QtArgc(), startup.QtArgv());
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vektrano")));
    ReadDecimalSeparator();
    InstallStudyTranslations(QLocale::system());

    StudyWindow window;
    window.show();
    // The argument is decoded in the local 8-bit encoding, as the system hands it over.
    if (file)
        window.OpenFile(QString::fromLocal8Bit(file));
    return application->exec();
}
