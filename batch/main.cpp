// vektrano-batch: the calculator without a window, for parameter studies. Reads a tab-separated
// table (a file, or standard input) and writes the results of each row as they are done.
#include "batch/runner.h"
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "toolkit/application.h"
#include "toolkit/separator.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QCommandLineParser>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// One write per line, flushed at once: a pipe sees whole rows as they are done.
void WriteLine(const std::string& line) {
    const std::string out = line + '\n';
    std::fwrite(out.data(), 1, out.size(), stdout);
    std::fflush(stdout);
}

int Fail(int code, const std::string& message) {
    std::fflush(stdout);
    std::cerr << "vektrano-batch: " << message << '\n';
    return code;
}

// Qt's own notes (the offscreen platform's, the runtime directory's) are not the tool's output.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << '\n';
}

} // namespace

int main(int argc, char** argv) {
    SetFloatingPointEnvironment();
    // No window is ever shown; the user sets nothing for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtMessages);

    // Qt's own options are not ours: Qt sees the program path only, the parser the rest.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication qtApplication(qtArgc, qtArgv);
    QCoreApplication::setApplicationName(QStringLiteral("vektrano-batch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VEKTRANO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs the Vektrano rocket calculator once per row of a tab-separated table.\n"
        "The header names input fields (Edit1 to Edit10); each output line holds\n"
        "the seven result texts and the error text."));
    // Not addHelpOption(): its --help-all would list Qt's options, which this tool never reads.
    const QCommandLineOption helpOption({QStringLiteral("h"), QStringLiteral("help")},
                                        QStringLiteral("Displays this help."));
    parser.addOption(helpOption);
    parser.addVersionOption();
    const QCommandLineOption separatorOption(
        QStringLiteral("separator"),
        QStringLiteral("Decimal separator <c>, one character (default: the locale's)."),
        QStringLiteral("c"));
    parser.addOption(separatorOption);
    parser.addPositionalArgument(QStringLiteral("file"),
                                 QStringLiteral("Input table; standard input if absent or '-'."),
                                 QStringLiteral("[file]"));
    parser.process(arguments);
    if (parser.isSet(helpOption)) {
        std::fputs(parser.helpText().toLocal8Bit().constData(), stdout);
        return 0;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.size() > 1)
        return Fail(batch::kExitMalformedInput, "one input file at most");

    ReadDecimalSeparator();
    if (parser.isSet(separatorOption)) {
        const QString separator = parser.value(separatorOption);
        // A digit, a sign, an exponent letter, a blank or the column tab would change how the
        // texts read, not just the separator.
        static const QString reserved = QStringLiteral("0123456789+-Ee \t");
        if (separator.size() != 1 || reserved.contains(separator.at(0)))
            return Fail(batch::kExitMalformedInput,
                        "--separator takes one character other than a digit, '+', '-', 'E', 'e', "
                        "a space or a tab");
        SetDecimalSeparator(separator.at(0).unicode());
    }

    std::ifstream file;
    std::istream* input = &std::cin;
    if (!positional.isEmpty() && positional.front() != QStringLiteral("-")) {
        file.open(positional.front().toLocal8Bit().toStdString(), std::ios::binary);
        if (!file)
            return Fail(batch::kExitUnreadable,
                        "cannot open '" + positional.front().toStdString() + "'");
        input = &file;
    }

    TApplication application(QCoreApplication::applicationFilePath());
    application.CreateForm(Form1);
    std::string diagnostic;
    const int code = batch::ProcessTable(*Form1, *input, WriteLine, diagnostic);
    return code == 0 ? 0 : Fail(code, diagnostic);
}
