// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's passing message, drawn by a label of its own left of the bar's permanent
// widgets: a long message is elided a gap before them, never run into them, and its tooltip and
// accessible name have it whole. The bar keeps the message (currentMessage(), its timeout).
#pragma once

#include <QLabel>

class QStatusBar;

class StatusLine : public QLabel {
    Q_OBJECT

  public:
    // Puts itself into bar, before the permanent widgets added after it.
    explicit StatusLine(QStatusBar* bar);
    QString fullText() const { return full_; }

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void Show(const QString& text);
    void Elide();

    QString full_;
};
