// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program's entry: start-up in order, the message loop, and the last resort for a failure
// before the loop runs.
#include "platform/display.h"
#include "platform/separator.h"
#include "platform/startup.h"
#include "platform/translations.h"
#include "toolkit/application.h"
#include "toolkit/failurereport.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <exception>
#include <memory>

int main(int argc, char** argv) {
    // Before any window or conversion; the top-level handler loads the environment again after
    // each fault.
    QtStartup startup(argc, argv, "vektrano");
    const std::unique_ptr<QApplication> qtApplication =
        OpenDisplay<QApplication>(startup.QtArgc(), startup.QtArgv());
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/vektrano-32.png")));
    // Qt's own texts, such as a field's context menu, in the user's language; ours stay German.
    InstallQtTranslations(QLocale::system());

    try {
        ReadDecimalSeparator();
        TApplication application(QCoreApplication::applicationFilePath());
        application.CreateForm(Form1);
        return application.Run();
    } catch (...) {
        return ReportStartupFailure(std::current_exception());
    }
}
