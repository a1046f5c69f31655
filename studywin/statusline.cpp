// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/statusline.h"

#include "studywin/studycontroller.h"

#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>

namespace {

// Between the message and the first permanent widget.
constexpr int kGap = 16;

} // namespace

// Every message the bar shows or clears reaches Show through messageChanged; a cleared message
// arrives as empty text. The ignored horizontal policy and the one-pixel minimum let the label
// shrink to whatever the bar leaves it, and Elide then fits the text.
StatusLine::StatusLine(QStatusBar* bar) : QLabel(bar) {
    setObjectName(QStringLiteral("statusMessage"));
    setTextFormat(Qt::PlainText);
    // The right margin of kGap leaves 16 pixels between the elided text and the next permanent
    // widget.
    setContentsMargins(2, 0, kGap, 0);
    // However long the message, it asks for no room: the bar's width decides.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumWidth(1);
    // The bar draws its message left of its first permanent widget, which is this label at the
    // bar's left end: so it draws none of it, and this label shows it instead.
    bar->addPermanentWidget(this, 1);
    connect(bar, &QStatusBar::messageChanged, this, &StatusLine::Show);
}

// The full text is kept so that each resize can elide it again from the whole.
void StatusLine::Show(const QString& text) {
    full_ = text;
    setAccessibleName(text);
    Elide();
}

void StatusLine::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    Elide();
}

// contentsRect excludes the margins, so the elided text stops short of the gap. The tooltip is set
// only when something was cut off, and it is cleared otherwise.
void StatusLine::Elide() {
    const QString shown = fontMetrics().elidedText(full_, Qt::ElideRight, contentsRect().width());
    setText(shown);
    setToolTip(shown == full_ ? QString() : full_);
}

// The widgets are created without a parent; addPermanentWidget places them in the bar. From left
// to right they run: opening progress, its Cancel, study progress, its Cancel, then the rows. Only
// the rows label starts visible.
StudyStatus::StudyStatus(QStatusBar* bar) : QObject(bar) {
    rows_ = new QLabel;
    rows_->setAccessibleDescription(tr("Rows"));
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("studyProgress"));
    progress_->setAccessibleName(tr("Study progress"));
    progress_->setMaximumWidth(260);
    progress_->hide();
    cancel_ = new QPushButton(tr("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancelStudy"));
    cancel_->setAccessibleName(tr("Cancel the study"));
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, &StudyStatus::CancelStudy);
    openProgress_ = new QProgressBar;
    openProgress_->setObjectName(QStringLiteral("openProgress"));
    openProgress_->setAccessibleName(tr("Opening progress"));
    openProgress_->setMaximumWidth(260);
    // The range is in thousandths, matching RiseOpening's permille.
    openProgress_->setRange(0, 1000);
    openProgress_->hide();
    openCancel_ = new QPushButton(tr("Cancel"));
    openCancel_->setObjectName(QStringLiteral("cancelOpen"));
    openCancel_->setAccessibleName(tr("Cancel opening"));
    openCancel_->hide();
    connect(openCancel_, &QPushButton::clicked, this, &StudyStatus::CancelOpening);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{openProgress_, openCancel_, progress_, cancel_, rows_})
        bar->addPermanentWidget(widget);
}

// Three rows, one computing and the activity "searching…" give "Rows: 3, computing: 1,
// searching…". The bar's range, value and format are only updated while the controller is busy.
// Cancel stays visible but disabled once cancelling has begun.
void StudyStatus::ShowStudy(int rows, int computing, const StudyController& controller) {
    QString text = tr("Rows: %1").arg(rows);
    if (computing > 0)
        text += QStringLiteral(", ") + tr("computing: %1").arg(computing);
    const StudyController::Progress shown = controller.progress();
    if (!shown.activity.isEmpty())
        text += QStringLiteral(", ") + shown.activity;
    rows_->setText(text);
    const bool busy = controller.Busy();
    if (busy) {
        progress_->setRange(0, shown.maximum);
        progress_->setValue(shown.value);
        progress_->setFormat(shown.format);
    }
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    cancel_->setEnabled(!controller.Cancelling());
}

// Showing resets the value to 0, so RiseOpening's comparison starts over for each opening.
void StudyStatus::ShowOpening(bool shown) {
    if (shown)
        openProgress_->setValue(0);
    openProgress_->setVisible(shown);
    openCancel_->setVisible(shown);
}

// Accepts only a rise. With the bar at 250, permille 250 or 200 returns false and changes nothing;
// 300 sets the bar and returns true.
bool StudyStatus::RiseOpening(int permille) {
    if (permille <= openProgress_->value())
        return false;
    openProgress_->setValue(permille);
    return true;
}
