// The program itself, started as a user starts it.
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

TEST(ProgramTest, QtOptionsOnTheCommandLineChangeNothing) {
    const QString program = QCoreApplication::applicationDirPath() + "/../app/vektrano";
    if (!QFileInfo::exists(program))
        GTEST_SKIP() << "no program at " << program.toStdString();
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    process.setProcessEnvironment(environment);
    // Had Qt read its options, -platform would end the program at once: there is no such
    // platform plugin. Ignored, the program shows its window and waits for the user.
    process.start(program, {"-platform", "no-such-platform", "-style", "no-such-style", "-reverse",
                            "-geometry", "10x10+0+0", "-stylesheet", "/nonexistent.qss"});
    ASSERT_TRUE(process.waitForStarted());
    const bool ended = process.waitForFinished(2000);
    EXPECT_FALSE(ended) << "exit code " << process.exitCode() << ": "
                        << process.readAllStandardError().toStdString();
    process.kill();
    process.waitForFinished();
}

} // namespace
