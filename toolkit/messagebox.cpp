#include "toolkit/messagebox.h"

#include "runtime/failure.h"
#include "runtime/fpenv.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QShowEvent>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <utility>

namespace {

MessageBoxFunction& CurrentBoxFunction() {
    static MessageBoxFunction function;
    return function;
}

// Centres itself on the screen of the window that was active when the box was asked for.
class TErrorBox : public QMessageBox {
  public:
    TErrorBox(Icon icon, const QString& caption, const QString& text, QScreen* screen)
        : QMessageBox(icon, caption, text, QMessageBox::Ok), screen_(screen) {}

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event);
        if (screen_ && !event->spontaneous())
            move(screen_->availableGeometry().center() - rect().center());
    }

  private:
    QPointer<QScreen> screen_;
};

QString ExecutableName() {
    if (QCoreApplication::instance())
        return QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    return QString::fromLocal8Bit(program_invocation_short_name);
}

} // namespace

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
    return std::exchange(CurrentBoxFunction(), std::move(function));
}

void ShowMessageBox(const QString& text, const QString& caption, unsigned flags) {
    const MessageBoxFunction& function = CurrentBoxFunction();
    if (function)
        function(text, caption, flags);
    else
        ShowSystemMessageBox(text, caption, flags);
}

void ShowSystemMessageBox(const QString& text, const QString& caption, unsigned flags) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        std::fprintf(stderr, "%s: %s\n", caption.toLocal8Bit().constData(),
                     text.toLocal8Bit().constData());
        return;
    }
    QPointer<QWidget> previous = QApplication::activeWindow();
    QScreen* screen = previous ? previous->screen() : QGuiApplication::primaryScreen();
    const auto icon = (flags & 0xF0) == kBoxIconError ? QMessageBox::Critical : QMessageBox::NoIcon;

    TErrorBox box(icon, caption, text, screen);
    // A field's text goes into messages; it must show exactly as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    if (previous && previous->isVisible())
        previous->activateWindow();
}

QString ErrorBoxText(const QString& message) {
    return QString::fromStdU16String(ErrorBoxText(message.toStdU16String()));
}

QString StartupFailureText(const QString& className, const QString& moduleName,
                           unsigned long long offset, const QString& message) {
    const QString address = QString::number(offset, 16).toUpper().rightJustified(8, u'0');
    const QString fullStop =
        !message.isEmpty() && !message.endsWith(u'.') ? QStringLiteral(".") : QString();
    // One multi-argument substitution: a '%1' inside the message stays as it is.
    return QStringLiteral("Exception %1 in module %2 at %3.\n%4%5")
        .arg(className, moduleName, address, message, fullStop);
}

ModuleAddress LocateAddress(const void* address) {
    Dl_info info{};
    if (address && dladdr(address, &info) != 0 && info.dli_fbase) {
        const QString name = QFileInfo(QString::fromLocal8Bit(info.dli_fname)).fileName();
        if (!name.isEmpty())
            return {name,
                    static_cast<unsigned long long>(static_cast<const char*>(address) -
                                                    static_cast<const char*>(info.dli_fbase))};
    }
    return {ExecutableName(), 0};
}

ExceptionReport DescribeException(const std::exception_ptr& exception) {
    const FailureReport failure = DescribeFailure(exception);
    return {QString::fromStdString(failure.className), QString::fromStdU16String(failure.message),
            failure.raiseAddress};
}

int ReportStartupFailure(const std::exception_ptr& exception) noexcept {
    try {
        SetFloatingPointEnvironment();
        const ExceptionReport report = DescribeException(exception);
        const ModuleAddress where = LocateAddress(report.raiseAddress);
        ShowMessageBox(
            StartupFailureText(report.className, where.moduleName, where.offset, report.message),
            QStringLiteral("Application Error"), kBoxOk | kBoxIconError | kBoxTaskModal);
    } catch (...) {
        std::fputs("Application Error\n", stderr);
    }
    return 1;
}
