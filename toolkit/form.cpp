// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/form.h"

#include "toolkit/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QChildEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The layout's fonts name Windows families; this one has nearly their widths.
constexpr auto kFallbackFamily = "Liberation Sans";
constexpr int kPointsPerInch = 72;

QFont WithFallback(QFont font) {
    QStringList families = font.families();
    if (families.isEmpty())
        families << font.family();
    if (!families.contains(QLatin1String(kFallbackFamily)))
        families << QLatin1String(kFallbackFamily);
    font.setFamilies(families);
    return font;
}

// A layout font is stored in points at the design density; the form works in pixel heights.
QFont PixelFont(const QFont& layoutFont, int designPpi) {
    QFont font = layoutFont;
    if (layoutFont.pixelSize() <= 0 && layoutFont.pointSizeF() > 0)
        font.setPixelSize(
            static_cast<int>(std::lround(layoutFont.pointSizeF() * designPpi / kPointsPerInch)));
    return WithFallback(font);
}

QFont ScaledFont(QFont font, int numerator, int denominator) {
    font.setPixelSize(MulDiv(font.pixelSize(), numerator, denominator));
    return font;
}

// A scroll area reports itself as a client area ("filler" to AT-SPI), under which a screen reader
// may not announce the title; a form is the window the user sees, named by its title.
QAccessibleInterface* FormAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TForm"))
        if (auto* form = qobject_cast<TForm*>(object))
            return new QAccessibleWidget(form, QAccessible::Window);
    return nullptr;
}

} // namespace

int MulDiv(int a, int b, int c) {
    const long long product = static_cast<long long>(a) * b;
    const long long half = std::llabs(static_cast<long long>(c)) / 2;
    const bool negative = (product < 0) != (c < 0);
    const long long magnitude =
        (std::llabs(product) + half) / std::llabs(static_cast<long long>(c));
    return static_cast<int>(negative ? -magnitude : magnitude);
}

TForm::TForm(QWidget* parent) : QScrollArea(parent), client_(new QWidget) {
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(&FormAccessibleFactory);
        return true;
    }();
    setFrameShape(QFrame::NoFrame);
    horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(QPalette::Window);
    viewport()->setBackgroundRole(QPalette::Window);
    viewport()->setAutoFillBackground(true);
    // The controls stay at the top left whatever the window's size; nothing is stretched.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setWidget(client_);
    client_->setAutoFillBackground(false);
    client_->installEventFilter(this);
}

int TForm::DesignProperty(const char* name, int fallback) const {
    bool ok = false;
    const int value = client_->property(name).toInt(&ok);
    return ok ? value : fallback;
}

void TForm::FinishLoading() {
    // Only now: Qt 6.4's setTabOrder, which setupUi calls, leaves the focus chain as it is while
    // the window itself takes no focus.
    setFocusPolicy(Qt::NoFocus);
    setWindowTitle(client_->windowTitle());

    const int designPpi = DesignProperty("PixelsPerInch", 96);
    client_->setFont(PixelFont(client_->font(), designPpi));
    const auto children = client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->testAttribute(Qt::WA_SetFont))
            child->setFont(PixelFont(child->font(), designPpi));
        if (auto* label = qobject_cast<TLabel*>(child))
            label->AdjustSize();
        Watch(child);
    }

    designed_ = QRect(DesignProperty("Left", 0), DesignProperty("Top", 0), client_->width(),
                      client_->height());
    AdaptToDensity(static_cast<int>(std::lround(screen()->logicalDotsPerInchY())));
    UpdateExtent();
    move(designed_.topLeft());
    resize(designed_.size());
}

void TForm::AdaptToDensity(int pixelsPerInch) {
    const int designPpi = DesignProperty("PixelsPerInch", 96);
    if (densityAdapted_ || pixelsPerInch <= 0 || designPpi <= 0 || pixelsPerInch == designPpi)
        return;
    densityAdapted_ = true;

    const QFont font = ScaledFont(client_->font(), pixelsPerInch, designPpi);
    client_->setFont(font);
    const int designTextHeight = DesignProperty("TextHeight", 0);
    const int textHeight = QFontMetrics(font).height();
    if (designTextHeight <= 0 || textHeight == designTextHeight)
        return;

    const auto children = client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* child : children) {
        if (child->testAttribute(Qt::WA_SetFont))
            child->setFont(ScaledFont(child->font(), textHeight, designTextHeight));
        const QRect g = child->geometry();
        const int left = MulDiv(g.left(), textHeight, designTextHeight);
        const int top = MulDiv(g.top(), textHeight, designTextHeight);
        const int right = MulDiv(g.left() + g.width(), textHeight, designTextHeight);
        const int bottom = MulDiv(g.top() + g.height(), textHeight, designTextHeight);
        int height = bottom - top;
        // A field's height follows its font: the line height and four pixels of border each side.
        if (qobject_cast<TEdit*>(child))
            height = QFontMetrics(child->font()).height() + 8;
        child->setGeometry(left, top, right - left, height);
        if (auto* label = qobject_cast<TLabel*>(child))
            label->AdjustSize();
    }
    UpdateExtent();
}

QSize TForm::ContentExtent() const {
    int right = 0;
    int bottom = 0;
    const auto children = client_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (const QWidget* child : children) {
        if (child->isHidden())
            continue;
        right = std::max(right, child->x() + child->width());
        bottom = std::max(bottom, child->y() + child->height());
    }
    return {right, bottom};
}

void TForm::UpdateExtent() {
    const QSize extent = ContentExtent();
    if (client_->size() != extent)
        client_->resize(extent);
}

void TForm::Watch(QObject* child) {
    if (child->isWidgetType())
        child->installEventFilter(this);
}

bool TForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == client_) {
        if (event->type() == QEvent::ChildAdded)
            Watch(static_cast<QChildEvent*>(event)->child());
    } else if (watched->parent() == client_) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ShowToParent:
        case QEvent::HideToParent:
            UpdateExtent();
            break;
        default:
            break;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

void TForm::SelectFirst() {
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && w->isEnabled() && !w->isHidden() &&
            isAncestorOf(w)) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

bool TForm::focusNextPrevChild(bool next) {
    // Past QScrollArea's own, which only brings a field's caret into view.
    if (!QWidget::focusNextPrevChild(next)) // NOLINT(bugprone-parent-virtual-call)
        return false;
    if (const QWidget* focus = focusWidget(); focus && client_->isAncestorOf(focus)) {
        const QRect r(focus->mapTo(client_, QPoint()), focus->size());
        ensureVisible(r.center().x(), r.center().y(), r.width() / 2 + 1, r.height() / 2 + 1);
    }
    return true;
}

void TForm::showEvent(QShowEvent* event) {
    QScrollArea::showEvent(event);
    ApplyFrameMargins();
}

void TForm::moveEvent(QMoveEvent* event) {
    QScrollArea::moveEvent(event);
    ApplyFrameMargins();
}

void TForm::resizeEvent(QResizeEvent* event) {
    QScrollArea::resizeEvent(event);
    ApplyFrameMargins();
}

// The designed size includes the frame, which is known only once the window system has made
// the window (and, with a window manager, perhaps only after it has decorated it).
void TForm::ApplyFrameMargins() {
    if (outerSizeApplied_ || !isVisible() || windowState() != Qt::WindowNoState ||
        designed_.isEmpty())
        return;
    const QWindow* window = windowHandle();
    if (!window)
        return;
    const QMargins margins = window->frameMargins();
    if (margins.isNull())
        return;
    outerSizeApplied_ = true;
    resize(designed_.width() - margins.left() - margins.right(),
           designed_.height() - margins.top() - margins.bottom());
    move(designed_.topLeft());
}

void TForm::keyPressEvent(QKeyEvent* event) {
    // Keys the controls leave alone do nothing here; the form does not scroll from the keyboard.
    QWidget::keyPressEvent(event); // NOLINT(bugprone-parent-virtual-call)
}
