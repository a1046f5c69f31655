// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/display.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};

std::vector<HeldMessage>& Held() {
    static std::vector<HeldMessage> held;
    return held;
}

QtMessageHandler previousHandler = nullptr;

// Prints what was held back, as Qt would have printed it.
void ReplayHeld() {
    for (const HeldMessage& m : Held())
        qt_message_output(m.type,
                          QMessageLogContext(m.file.constData(), m.line, m.function.constData(),
                                             m.category.constData()),
                          m.text);
    Held().clear();
}

// What could not be opened, as the user can check it.
QByteArray MissingDisplay() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (!platform.isEmpty() && !platform.startsWith("xcb"))
        return "the Qt platform \"" + platform + "\" could not be opened";
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        return "DISPLAY is not set";
    return "cannot connect to DISPLAY \"" + display + '"';
}

void HoldWhileStarting(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s: no display to open the window on (%s)\n",
                     program_invocation_short_name, MissingDisplay().constData());
        std::fflush(stderr);
        // Not exit(): the half-made application object must not be torn down.
        std::_Exit(1);
    }
    if (type == QtFatalMsg) {
        // Any other fatal message goes out as Qt would print it, after what was held.
        qInstallMessageHandler(previousHandler);
        ReplayHeld();
        qt_message_output(type, context, text);
        return;
    }
    Held().push_back({type, context.file, context.line, context.function, context.category, text});
}

} // namespace

namespace platform_detail {

void BeginOpeningDisplay() {
    previousHandler = qInstallMessageHandler(HoldWhileStarting);
}

void EndOpeningDisplay() {
    qInstallMessageHandler(previousHandler);
    ReplayHeld();
}

} // namespace platform_detail
