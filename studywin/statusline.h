// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The status bar's passing message, drawn by a label of its own left of the bar's permanent
// widgets: a long message is elided a gap before them, never run into them, and its tooltip and
// accessible name have it whole. The bar keeps the message (currentMessage(), its timeout).
// Right of it, the bar's permanent widgets: an opening's progress, a study's, and the rows.
#pragma once

#include <QLabel>

class QProgressBar;
class QPushButton;
class QStatusBar;
class StudyController;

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

// An opening's progress and its Cancel, a study's progress and its Cancel, and the count of rows
// with what is computing, in this order at the bar's right end.
class StudyStatus : public QObject {
    Q_OBJECT

  public:
    explicit StudyStatus(QStatusBar* bar);

    // "Rows: 3, computing: 1, searching…"; the study's progress and Cancel while it is busy.
    void ShowStudy(int rows, int computing, const StudyController& controller);
    // An opening's progress from 0, or none.
    void ShowOpening(bool shown);
    // The opening's progress in thousandths; false, and nothing shown, unless it rises.
    bool RiseOpening(int permille);

  Q_SIGNALS:
    void CancelStudy();
    void CancelOpening();

  private:
    QLabel* rows_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QPushButton* cancel_ = nullptr;
    QProgressBar* openProgress_ = nullptr;
    QPushButton* openCancel_ = nullptr;
};
