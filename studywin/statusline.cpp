// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/statusline.h"

#include <QStatusBar>

namespace {

// Between the message and the first permanent widget.
constexpr int kGap = 16;

} // namespace

StatusLine::StatusLine(QStatusBar* bar) : QLabel(bar) {
    setObjectName(QStringLiteral("statusMessage"));
    setTextFormat(Qt::PlainText);
    setContentsMargins(2, 0, kGap, 0);
    // However long the message, it asks for no room: the bar's width decides.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(1);
    // The bar draws its message left of its first permanent widget, which is this label at the
    // bar's left end: so it draws none of it, and this label shows it instead.
    bar->addPermanentWidget(this, 1);
    connect(bar, &QStatusBar::messageChanged, this, &StatusLine::Show);
}

void StatusLine::Show(const QString& text) {
    full_ = text;
    setAccessibleName(text);
    Elide();
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

void StatusLine::Elide() {
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width());
    setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
}
