// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/application.h"

#include "platform/separator.h"
#include "toolkit/failurereport.h"
#include "toolkit/form.h"

#include <QCoreApplication>
#include <QEvent>

#include <algorithm>

// Runs the application around Qt's loop. The constructor derives the title from the executable's
// path and makes the object the global Application, keeping the previous one to restore on
// destruction. AddForm stores each form with a callback that clears the caller's reference; the
// first form becomes the main form and is watched by eventFilter. Run shows that form and enters
// QCoreApplication::exec; the filter rereads the decimal separator on a locale change and ends the
// loop when the main form closes. Dispatch runs a handler, and anything it throws goes to
// HandleException, which reports it under the Application's title.
TApplication* Application = nullptr;

TShowState ShowStateForRequest(int showRequest) {
    switch (showRequest) {
    case kShowMaximized:
        return TShowState::Maximized;
    case kShowMinNoActive:
        return TShowState::Minimized;
    default:
        return TShowState::Normal;
    }
}

QString ApplicationTitleFromPath(const QString& executablePath) {
    // lastIndexOf gives -1 without a separator, so mid(0) keeps the whole path:
    // "C:\Tools\CALC.EXE" becomes "CALC.EXE", then "CALC", then "Calc".
    const qsizetype slash =
        std::max(executablePath.lastIndexOf(u'/'), executablePath.lastIndexOf(u'\\'));
    QString name = executablePath.mid(slash + 1);
    // The first dot cuts, so "calc.tar.gz" becomes "calc".
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    // The first character stays as it is, even when it takes two UTF-16 units.
    const qsizetype first = !name.isEmpty() && name.front().isHighSurrogate() ? 2 : 1;
    if (name.size() > first)
        name = name.left(first) + name.mid(first).toLower();
    return name;
}

TApplication::TApplication(const QString& executablePath)
    : title_(ApplicationTitleFromPath(executablePath)), previous_(Application) {
    Application = this;
    if (QCoreApplication* core = QCoreApplication::instance())
        core->installEventFilter(this);
}

TApplication::~TApplication() {
    // Forms go newest first; each reference is cleared before its form is destroyed by pop_back.
    while (!forms_.empty()) {
        forms_.back().second();
        forms_.pop_back();
    }
    mainForm_ = nullptr;
    // Restores the previous object only if no newer application has taken the global since.
    if (Application == this)
        Application = previous_;
}

void TApplication::AddForm(std::unique_ptr<TForm> form, std::function<void()> clearReference) {
    if (!mainForm_) {
        mainForm_ = form.get();
        mainForm_->installEventFilter(this);
    }
    forms_.emplace_back(std::move(form), std::move(clearReference));
}

int TApplication::Run(int showRequest) {
    // With no form the loop never runs and 0 is returned.
    if (!mainForm_)
        return 0;
    switch (ShowStateForRequest(showRequest)) {
    case TShowState::Maximized:
        mainForm_->showMaximized();
        break;
    case TShowState::Minimized:
        mainForm_->showMinimized();
        break;
    case TShowState::Normal:
        mainForm_->show();
        mainForm_->activateWindow();
        break;
    }
    mainForm_->SelectFirst();
    return QCoreApplication::exec();
}

void TApplication::HandleException(const std::exception_ptr& exception) noexcept {
    ReportFailure(exception, title_);
}

bool TApplication::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::LocaleChange &&
        (watched == QCoreApplication::instance() || watched == mainForm_)) {
        ReadDecimalSeparator();
    } else if (event->type() == QEvent::Close && watched == mainForm_) {
        // Closing the main form ends the application, whatever other windows are open.
        QCoreApplication::exit(0);
    }
    // The event is always passed on; the filter only observes.
    return QObject::eventFilter(watched, event);
}

void HandleException(const std::exception_ptr& exception) noexcept {
    if (Application) {
        Application->HandleException(exception);
        return;
    }
    QString title;
    // A failure while getting the title is swallowed, leaving it empty, so this function keeps its
    // noexcept.
    try {
        if (QCoreApplication::instance())
            title = ApplicationTitleFromPath(QCoreApplication::applicationFilePath());
    } catch (...) {
    }
    ReportFailure(exception, title);
}

void Dispatch(const std::function<void()>& handler) noexcept {
    std::exception_ptr failure;
    try {
        handler();
    } catch (...) {
        failure = std::current_exception();
    }
    // The handler is called after the catch block has ended, not inside it.
    if (failure)
        HandleException(failure);
}
