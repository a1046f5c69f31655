// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/messagebox.h"

#include "platform/fonts.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QMoveEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTextDocument>
#include <QTextEdit>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <memory>

#include <cstdio>
#include <utility>

namespace {

MessageBoxFunction& CurrentBoxFunction() {
    static MessageBoxFunction function;
    return function;
}

// QMessageBox sized to its text, but never beyond the available area of the screen of the window
// that was active when the box was asked for, and centred there. A text too large for that area
// is shown wrapped (at a word, else anywhere) in a read-only view that scrolls; the box keeps
// the whole text, Ctrl+C copies it, and OK stays in view.
class TErrorBox : public QMessageBox {
  public:
    TErrorBox(Icon icon, const QString& caption, const QString& text, QScreen* screen)
        : QMessageBox(icon, caption, text, QMessageBox::Ok), screen_(screen) {}

  protected:
    void showEvent(QShowEvent* event) override {
        QMessageBox::showEvent(event); // sizes the box to its whole text
        if (event->spontaneous())
            return;
        FitToScreen();
        Centre();
    }

    bool event(QEvent* event) override {
        // Once the text scrolls, QMessageBox's own sizing would make the box as large as the
        // whole text again.
        if (view_ && event->type() == QEvent::LayoutRequest) {
            const bool handled = QDialog::event(event); // NOLINT(bugprone-parent-virtual-call)
            FitToScreen();
            return handled;
        }
        return QMessageBox::event(event);
    }

    void changeEvent(QEvent* event) override {
        QMessageBox::changeEvent(event);
        if (view_)
            FitToScreen();
    }

    void moveEvent(QMoveEvent* event) override {
        QMessageBox::moveEvent(event);
        // A window manager's frame is known only once it has decorated the box.
        if (isVisible() && FrameMargins() != fittedFrame_) {
            FitToScreen();
            Centre();
        }
    }

    void keyPressEvent(QKeyEvent* event) override {
        // Qt copies a box's text only on Windows.
        if (event->matches(QKeySequence::Copy)) {
            if (view_ && view_->textCursor().hasSelection())
                view_->copy();
            else
                QGuiApplication::clipboard()->setText(text());
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

  private:
    QScreen* TargetScreen() const { return screen_ ? screen_.data() : screen(); }

    // The frame around the box; before the window system has told it, room for a title bar.
    QMargins FrameMargins() const {
        if (const QWindow* window = windowHandle(); window && !window->frameMargins().isNull())
            return window->frameMargins();
        if (!isVisible() || !windowHandle() || !windowHandle()->isExposed()) {
            const int titleBar = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
            return {4, titleBar + 4, 4, 4};
        }
        return {};
    }

    void FitToScreen() {
        const QScreen* target = TargetScreen();
        if (!target)
            return;
        fittedFrame_ = FrameMargins();
        const QSize room = target->availableGeometry().size().shrunkBy(fittedFrame_);
        if (!view_) {
            if (width() <= room.width() && height() <= room.height() && !LabelClipsAWord())
                return;
            if (!ScrollText())
                return;
        }
        // Around the text the box needs what it needed around the label.
        const int boxWidth = std::min(boxSize_.width(), room.width());
        const int textWidth = std::max(1, boxWidth - (boxSize_.width() - labelSize_.width()));
        if (textWidth != probedWidth_) {
            // Laid out apart from the view, which lays out again only when its width changes.
            const std::unique_ptr<QTextDocument> probe(view_->document()->clone());
            probe->setTextWidth(textWidth - view_->verticalScrollBar()->sizeHint().width());
            probedWidth_ = textWidth;
            probedHeight_ = static_cast<int>(std::ceil(probe->size().height()));
        }
        const int boxHeight =
            boxSize_.height() - labelSize_.height() + probedHeight_ + 2 * view_->frameWidth();
        setFixedSize(boxWidth, std::min(boxHeight, room.height()));
    }

    // QLabel wraps at spaces only, and QMessageBox caps its width on a real screen: a word wider
    // than the label would be cut off at the box's edge.
    bool LabelClipsAWord() const {
        const auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label)
            return false;
        const QFontMetrics metrics(label->font());
        const int room = label->contentsRect().width();
        const QStringList words =
            label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        return std::any_of(words.begin(), words.end(), [&](const QString& word) {
            return metrics.horizontalAdvance(word) > room;
        });
    }

    // Puts a read-only view of the text in the label's place.
    bool ScrollText() {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !layout())
            return false;
        boxSize_ = size();
        labelSize_ = label->size();
        auto* view = new QTextEdit(this);
        view->setReadOnly(true);
        view->setFrameShape(QFrame::NoFrame);
        view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        view->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        view->setFocusPolicy(Qt::ClickFocus);
        QPalette palette = view->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        view->setPalette(palette);
        view->setFont(label->font());
        view->document()->setDocumentMargin(0);
        view->setPlainText(label->text());
        delete layout()->replaceWidget(label, view);
        label->hide();
        view->show();
        view_ = view;
        return true;
    }

    void Centre() {
        const QScreen* target = TargetScreen();
        if (!target)
            return;
        const QRect available = target->availableGeometry();
        const QSize outer = size().grownBy(FrameMargins());
        QPoint topLeft = available.center() - QPoint(outer.width() / 2, outer.height() / 2);
        topLeft.setX(std::max(available.left(),
                              std::min(topLeft.x(), available.right() + 1 - outer.width())));
        topLeft.setY(std::max(available.top(),
                              std::min(topLeft.y(), available.bottom() + 1 - outer.height())));
        move(topLeft);
    }

    QPointer<QScreen> screen_;
    QPointer<QTextEdit> view_;
    QSize boxSize_;   // as QMessageBox sized the box to the whole text
    QSize labelSize_; // and the label in it
    QMargins fittedFrame_;
    int probedWidth_ = -1;
    int probedHeight_ = 0;
};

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
    box.setFont(SansFont(box.font()));
    // A field's text goes into messages; it must show exactly as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();

    if (previous && previous->isVisible())
        previous->activateWindow();
}
