// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The program itself, started as a user starts it.
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kProgram = QStringLiteral(VEKTRANO_PROGRAM);

TEST(ProgramTest, QtOptionsOnTheCommandLineChangeNothing) {
    const QString program = kProgram;
    ASSERT_TRUE(QFileInfo::exists(program)) << "no program at " << program.toStdString();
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

// An X display number that no server here listens on.
QString AbsentDisplay() {
    for (int n = 99;; ++n)
        if (!QFileInfo::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) &&
            !QFileInfo::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
            return QStringLiteral(":%1").arg(n);
}

TEST(ProgramTest, WithoutADisplaySaysSoInOneLineAndExitsWithOne) {
    struct Case {
        const char* name;
        QString display; // empty: unset
        QString says;
    };
    const QString absent = AbsentDisplay();
    const Case cases[] = {
        {"DISPLAY unset", QString(), QStringLiteral("(DISPLAY is not set)")},
        {"DISPLAY without a server", absent,
         QStringLiteral("(cannot connect to DISPLAY \"%1\")").arg(absent)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The platform as a user's session leaves it to Qt: its default, X11.
        for (const char* name :
             {"QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "XDG_SESSION_TYPE", "DISPLAY", "XAUTHORITY"})
            environment.remove(QString::fromLatin1(name));
        if (!c.display.isEmpty())
            environment.insert(QStringLiteral("DISPLAY"), c.display);
        // No Wayland socket can be found through the runtime directory either.
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QDir::tempPath());
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(kProgram, {});
        ASSERT_TRUE(process.waitForStarted());
        if (!process.waitForFinished(10000)) {
            process.kill();
            process.waitForFinished();
            FAIL() << "the program did not end";
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit); // no abort
        EXPECT_EQ(process.exitCode(), 1);
        const QString error = QString::fromLocal8Bit(process.readAllStandardError());
        EXPECT_EQ(error,
                  QStringLiteral("vektrano: no display to open the window on ") + c.says + u'\n');
        EXPECT_TRUE(process.readAllStandardOutput().isEmpty());
    }
}

} // namespace
