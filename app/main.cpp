// The program's entry: start-up in order, the message loop, and the last resort for a failure
// before the loop runs.
#include "app/display.h"
#include "runtime/fpenv.h"
#include "toolkit/application.h"
#include "toolkit/failurereport.h"
#include "toolkit/separator.h"
#include "toolkit/translations.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>

#include <exception>

int main(int argc, char** argv) {
    // Before any window or conversion: every computation of the process runs in this environment
    // (runtime/fpenv.h), and the top-level handler loads it again after each fault.
    SetFloatingPointEnvironment();

    // Qt reads options such as -style, -reverse or -platform from its arguments; the program
    // takes none, so Qt is given the program path alone.
    static char fallbackName[] = "vektrano";
    char* qtArgv[] = {argc > 0 && argv[0] ? argv[0] : fallbackName, nullptr};
    int qtArgc = 1;
    const std::unique_ptr<QApplication> qtApplication = OpenDisplay(qtArgc, qtArgv);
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
