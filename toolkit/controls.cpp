// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "toolkit/controls.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>

#include <limits>

namespace {

// What assistive technology is told about a TLabel: its text as the name, and what the layout
// named it (a result label's caption) as the description.
class TLabelAccessible : public QAccessibleWidget {
  public:
    // Implements the form controls on Qt widgets. TLabel installs, once per process, an
    // accessibility factory that gives each TLabel a TLabelAccessible, which reports the shown
    // text as the name and an explicit description or a differing accessibleName as the
    // description. TLabel::setText and a font change resize the label to its text, and a text
    // change also raises NameChanged; a copyable label offers a copy menu. TEdit lifts the length
    // limit, selects all when focused from the keyboard and turns Up/Down into Left/Right. TButton
    // runs OnClick through Dispatch and handles Enter and the arrow keys itself.
    explicit TLabelAccessible(TLabel* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text kind) const override {
        const auto* label = static_cast<const TLabel*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return label->text();
        case QAccessible::Description:
            // An explicit description wins; otherwise an accessibleName is reported only if it
            // differs from the text, so the name is never heard twice.
            if (!label->accessibleDescription().isEmpty())
                return label->accessibleDescription();
            if (label->accessibleName() != label->text())
                return label->accessibleName();
            return {};
        default:
            return QAccessibleWidget::text(kind);
        }
    }
};

QAccessibleInterface* LabelAccessibleFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("TLabel"))
        if (auto* label = qobject_cast<TLabel*>(object))
            return new TLabelAccessible(label);
    // Any other object gets no interface here, leaving it to Qt's own.
    return nullptr;
}

} // namespace

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
    // A function-local static runs its initializer once, at the first TLabel made.
    [[maybe_unused]] static const bool factoryInstalled = [] {
        QAccessible::installFactory(&LabelAccessibleFactory);
        return true;
    }();
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setMargin(0);
    setIndent(0);
    setContentsMargins(0, 0, 0, 0);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setBackgroundRole(QPalette::Window);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::NoFocus);
}

void TLabel::setText(const QString& text) {
    // Compared before the set; afterwards the texts would always be equal.
    const bool changed = text != this->text();
    QLabel::setText(text);
    // Resized even when the text is unchanged.
    AdjustSize();
    if (changed) {
        // QLabel reports a new name only while no accessibleName is set; ours is the text.
        QAccessibleEvent event(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    }
}

void TLabel::CopyText() const {
    QGuiApplication::clipboard()->setText(text());
}

void TLabel::contextMenuEvent(QContextMenuEvent* event) {
    if (!copyable_) {
        QLabel::contextMenuEvent(event);
        return;
    }
    QMenu menu(this);
    connect(menu.addAction(QStringLiteral("Kopieren")), &QAction::triggered, this,
            &TLabel::CopyText);
    menu.exec(event->globalPos());
    event->accept();
}

void TLabel::AdjustSize() {
    const QFontMetrics metrics(font());
    // resize keeps the top-left corner, so the label grows to the right, one line high.
    resize(metrics.horizontalAdvance(text()), metrics.height());
}

void TLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        AdjustSize();
}

TEdit::TEdit(QWidget* parent) : QLineEdit(parent) {
    // No length limit (QLineEdit's default is 32767): a pasted text is never cut short.
    setMaxLength(std::numeric_limits<int>::max());
    setFocusPolicy(Qt::StrongFocus);
}

void TEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // A mouse click's reason is not listed, so it selects nothing.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
    case Qt::ShortcutFocusReason:
    case Qt::OtherFocusReason:
        selectAll();
        break;
    default:
        break;
    }
}

void TEdit::keyPressEvent(QKeyEvent* event) {
    // The keypad flag is dropped so the keypad's arrows count as plain ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    const bool vertical = event->key() == Qt::Key_Up || event->key() == Qt::Key_Down;
    // Only Up or Down with no modifier or Shift alone is remapped; Ctrl+Up and the rest go to
    // QLineEdit unchanged.
    if (!vertical || (modifiers != Qt::NoModifier && modifiers != Qt::ShiftModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The substitute keeps the modifiers, so Shift+Up still extends the selection leftwards, along
    // with the text, auto-repeat and count.
    QKeyEvent horizontal(event->type(), event->key() == Qt::Key_Up ? Qt::Key_Left : Qt::Key_Right,
                         event->modifiers(), event->text(), event->isAutoRepeat(),
                         static_cast<quint16>(event->count()));
    QLineEdit::keyPressEvent(&horizontal);
    // Whether QLineEdit used the substitute is passed back to the original event.
    event->setAccepted(horizontal.isAccepted());
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
    setAutoDefault(false);
    setDefault(false);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // With no OnClick set a click does nothing.
        if (OnClick)
            Dispatch([this] { OnClick(this); });
    });
}

void TButton::keyPressEvent(QKeyEvent* event) {
    // Any modifier other than the keypad's leaves the key to QPushButton.
    if (event->modifiers() & ~Qt::KeypadModifier) {
        QPushButton::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // click() emits clicked, which reaches OnClick through Dispatch.
        click();
        break;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        break;
    case Qt::Key_Left:
    case Qt::Key_Up:
        focusNextPrevChild(false);
        break;
    default:
        // Unhandled keys return here, so only the keys handled above are accepted.
        QPushButton::keyPressEvent(event);
        return;
    }
    event->accept();
}
