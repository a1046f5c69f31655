// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The window toolkit on its own: the application title, the show request, the top-level handler
// and its error box text, the start-up failure box, the decimal separator, and the controls.
#include "gui_fixture.h"

#include "platform/separator.h"
#include "platform/translations.h"
#include "runtime/exceptions.h"
#include "runtime/extended.h"
#include "runtime/fpenv.h"
#include "tests/support/x87_control_word.h"
#include "toolkit/application.h"
#include "toolkit/controls.h"
#include "toolkit/failurereport.h"
#include "toolkit/messagebox.h"

#include <QAccessible>
#include <QClipboard>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QLocale>
#include <QMenu>
#include <QRegularExpression>
#include <QTimer>
#include <QTranslator>

#include <cfenv>
#include <memory>
#include <stdexcept>

namespace {

// Each case is a path and the expected title: the file name after the last slash or backslash, cut
// at its first dot, with every character after the first lowered; "CALC.EXE" gives "Calc", while
// "cALC.EXE" gives "calc" since the first character is kept. A name starting with a dot, or no
// name at all, gives an empty title.
TEST(ApplicationTitleTest, FileNameUpToTheFirstDotWithTheRestInLowerCase) {
    const std::pair<const char*, const char*> cases[] = {
        {"CALC.EXE", "Calc"},
        {"rocket.sim.exe", "rocket"},
        {"C:\\Programme\\CALC.EXE", "Calc"},
        {"/usr/bin/vektrano", "vektrano"},
        {"/opt/VEKTRANO", "Vektrano"},
        {"/opt/v1.0/bin/Rocket", "Rocket"},        // a dot in a directory does not count
        {"C:\\a.b/c.d\\ROCKET.SIM.EXE", "Rocket"}, // the last separator of either kind
        {"cALC.EXE", "calc"},                      // the first character stays as it is
        {"/usr/bin/ÄPFEL", "Äpfel"},
        {"/usr/bin/.hidden", ""},
        {"/usr/bin/", ""},
        {"", ""},
    };
    for (const auto& [path, title] : cases)
        EXPECT_EQ(ApplicationTitleFromPath(QString::fromUtf8(path)), QString::fromUtf8(title))
            << path;
    // A path longer than 255 characters still gives the whole name, not a cut one.
    const QString deep = QStringLiteral("/d").repeated(200) + QStringLiteral("/VEKTRANO.EXE");
    // The path is 200 times "/d", 400 characters, plus the file name, so it is well past 255
    // characters and the title must still come out whole.
    EXPECT_EQ(ApplicationTitleFromPath(deep), QStringLiteral("Vektrano"));
}

// main made an application object from the test executable's path. A second one made in the inner
// scope is what Application points at while it lives, titled from its own path; once it is
// destroyed the outer one is current again with its title unchanged.
TEST(ApplicationTitleTest, TakenOnceFromTheExecutable) {
    ASSERT_NE(Application, nullptr);
    EXPECT_EQ(Application->Title(), QStringLiteral("gui_tests"));
    {
        TApplication calc(QStringLiteral("CALC.EXE"));
        EXPECT_EQ(Application, &calc);
        EXPECT_EQ(Application->Title(), QStringLiteral("Calc"));
    }
    EXPECT_EQ(Application->Title(), QStringLiteral("gui_tests"));
}

// Of the requests listed, only 3 and 7 change the state; all others, -1, 10 and 11 included, give
// Normal.
TEST(ShowRequestTest, OnlyMaximisedAndMinimisedChangeTheState) {
    const std::pair<int, TShowState> cases[] = {
        {0, TShowState::Normal},    {1, TShowState::Normal},    {2, TShowState::Normal},
        {3, TShowState::Maximized}, {4, TShowState::Normal},    {5, TShowState::Normal},
        {6, TShowState::Normal},    {7, TShowState::Minimized}, {8, TShowState::Normal},
        {10, TShowState::Normal},   {11, TShowState::Normal},   {-1, TShowState::Normal},
    };
    for (const auto& [request, state] : cases)
        EXPECT_EQ(ShowStateForRequest(request), state) << request;
}

// The cases follow one rule: a full stop is added when the last character's code is above the full
// stop's, as with '?', ':', '/', a digit or 'ä', and not when it is the full stop or below it, as
// with '!', ')', ',', '-', a quote, a space or a line feed. An empty message stays empty.
TEST(ErrorBoxTextTest, FullStopUnlessTheLastCharacterIsAFullStopOrBelowIt) {
    const std::pair<const char*, const char*> cases[] = {
        {"Floating point overflow", "Floating point overflow."},
        {"Done.", "Done."},
        {"Wow!", "Wow!"},
        {"(see above)", "(see above)"},
        {"a, b,", "a, b,"},
        {"line\n", "line\n"},
        {"trailing ", "trailing "},
        {"'quoted'", "'quoted'"},
        {"dash-", "dash-"},
        {"Why?", "Why?."},
        {"Note:", "Note:."},
        {"slash/", "slash/."},
        {"digit 7", "digit 7."},
        {"Größe ä", "Größe ä."},
        {"", ""},
    };
    for (const auto& [message, text] : cases)
        EXPECT_EQ(ErrorBoxText(QString::fromUtf8(message)), QString::fromUtf8(text)) << message;
}

// The text is the class, module and offset on one line, then the message. Unlike the error box
// rule, only a full stop prevents the added one, so "Wow!" becomes "Wow!.". The offset is
// upper-case hexadecimal padded to eight digits but never cut, so 0x123456789A keeps all ten.
TEST(StartupFailureTextTest, NamesClassModuleOffsetAndMessage) {
    struct Case {
        const char* className;
        const char* module;
        unsigned long long offset;
        const char* message;
        const char* text;
    };
    const Case cases[] = {
        {"EOverflow", "vektrano", 0x1A2B, "Floating point overflow",
         "Exception EOverflow in module vektrano at 00001A2B.\nFloating point overflow."},
        {"Exception", "libfoo.so.1", 0, "Done.",
         "Exception Exception in module libfoo.so.1 at 00000000.\nDone."},
        // Only a full stop suppresses the added one here.
        {"Exception", "vektrano", 0xdeadbeef, "Wow!",
         "Exception Exception in module vektrano at DEADBEEF.\nWow!."},
        {"Exception", "vektrano", 0x123456789AULL, "",
         "Exception Exception in module vektrano at 123456789A.\n"},
        // A message is taken as it is, placeholders included.
        {"EConvertError", "vektrano", 16, "'%1 %2' is not a valid floating point value",
         "Exception EConvertError in module vektrano at 00000010.\n"
         "'%1 %2' is not a valid floating point value."},
    };
    for (const Case& c : cases)
        EXPECT_EQ(StartupFailureText(QString::fromLatin1(c.className),
                                     QString::fromLatin1(c.module), c.offset,
                                     QString::fromUtf8(c.message)),
                  QString::fromUtf8(c.text))
            << c.message;
}

// The volatile zero stops the compiler from folding the division away, so it really runs and
// faults at run time; noinline keeps it a function of its own in this executable, whose address
// LocateAddress is asked about below.
[[gnu::noinline]] void DivideByZero() {
    volatile long double zero = 0.0L;
    (void)(Ext(1.0L) / Ext(zero));
}

// ReportStartupFailure turns the current exception into one box captioned "Application Error" and
// returns 1 as the exit code. Exceptions thrown without a fault address show offset 00000000, and
// a thrown int becomes class "Exception" with "Unknown exception.".
TEST(StartupFailureTest, ReportsTheClassTheModuleAndTheOffsetThenExitCodeOne) {
    BoxRecorder recorder;
    // Only the executable's file name, without its directory, is what the box names as the module.
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    struct Case {
        std::function<void()> raise;
        QString startsWith;
        QString endsWith;
    };
    // The division by zero is the only fault here; its offset varies, so only the text before and
    // after the offset is fixed.
    const Case cases[] = {
        {[] { throw EConvertError("'x' is not a valid floating point value"); },
         "Exception EConvertError in module " + executable + " at 00000000.\n",
         "'x' is not a valid floating point value."},
        // A fault knows where it was raised: inside this executable, which links the model.
        {DivideByZero, "Exception EZeroDivide in module " + executable + " at ",
         ".\nFloating point division by zero."},
        {[] { throw std::runtime_error("no display."); },
         "Exception std::runtime_error in module " + executable + " at 00000000.\n", "no display."},
        {[] { throw 42; }, "Exception Exception in module " + executable + " at 00000000.\n",
         "Unknown exception."},
    };
    for (const Case& c : cases) {
        // Cleared for each case so the size check counts only the boxes this case caused.
        recorder.boxes.clear();
        int exitCode = 0;
        try {
            c.raise();
        } catch (...) {
            // std::current_exception() only has an exception inside a handler, so the report is
            // made within the catch block.
            exitCode = ReportStartupFailure(std::current_exception());
        }
        EXPECT_EQ(exitCode, 1);
        ASSERT_EQ(recorder.boxes.size(), 1u);
        const RecordedBox& box = recorder.boxes[0];
        EXPECT_TRUE(box.text.startsWith(c.startsWith)) << box.text.toStdString();
        EXPECT_TRUE(box.text.endsWith(c.endsWith)) << box.text.toStdString();
        EXPECT_EQ(box.caption, QStringLiteral("Application Error"));
        EXPECT_EQ(box.flags, 0x2010u);
    }
    // The fault's offset is a real one: eight hex digits, not zero.
    recorder.boxes.clear();
    try {
        DivideByZero();
    } catch (...) {
        ReportStartupFailure(std::current_exception());
    }
    ASSERT_EQ(recorder.boxes.size(), 1u);
    // At least eight upper-case hex digits between " at " and the full stop; read as hexadecimal
    // they must not be zero, so the fault carries its real address.
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral(" at ([0-9A-F]{8,})\\.\n")).match(recorder.boxes[0].text);
    ASSERT_TRUE(match.hasMatch()) << recorder.boxes[0].text.toStdString();
    EXPECT_NE(match.captured(1).toULongLong(nullptr, 16), 0u);
}

// LocateAddress gives the file name of the module holding an address and the offset into it: this
// executable for its own function, Qt's core library for qVersion, whose file name may carry a
// version suffix. A null address gives the executable with offset zero, as the boxes above show
// for exceptions without an address.
TEST(LocateAddressTest, NamesTheModuleThatHoldsTheAddress) {
    const QString executable = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const ModuleAddress own = LocateAddress(reinterpret_cast<const void*>(&DivideByZero));
    EXPECT_EQ(own.moduleName, executable);
    EXPECT_NE(own.offset, 0u);
    const ModuleAddress qt = LocateAddress(reinterpret_cast<const void*>(&qVersion));
    EXPECT_TRUE(qt.moduleName.startsWith(QStringLiteral("libQt6Core.so")))
        << qt.moduleName.toStdString();
    const ModuleAddress none = LocateAddress(nullptr);
    EXPECT_EQ(none.moduleName, executable);
    EXPECT_EQ(none.offset, 0u);
}

// --- The top-level handler -------------------------------------------------------------------

TEST(TopLevelHandlerTest, EveryExceptionReachesTheBoxWithItsOwnMessage) {
    // Dispatch runs a callable and turns any exception leaving it into one box: the message under
    // the full stop rule, the application's title as caption, and flags other than those of the
    // startup box.
    BoxRecorder recorder;
    struct Case {
        std::function<void()> raise;
        const char* text;
    };
    const Case cases[] = {
        {[] { throw EConvertError("'abc' is not a valid floating point value"); },
         "'abc' is not a valid floating point value."},
        {[] { throw EOverflow(); }, "Floating point overflow."},
        {[] { throw Exception("Ends with an exclamation mark!"); },
         "Ends with an exclamation mark!"},
        {[] { throw std::runtime_error("not one of ours"); }, "not one of ours."},
        {[] { throw std::bad_alloc(); }, "std::bad_alloc."},
        {[] { throw 42; }, "Unknown exception."},
    };
    for (const Case& c : cases) {
        recorder.boxes.clear();
        // Catching is Dispatch's job: an exception escaping it would end the test rather than give
        // a box.
        Dispatch(c.raise);
        ASSERT_EQ(recorder.boxes.size(), 1u) << c.text;
        EXPECT_EQ(recorder.boxes[0].text, QString::fromUtf8(c.text));
        EXPECT_EQ(recorder.boxes[0].caption, Application->Title());
        EXPECT_EQ(recorder.boxes[0].flags, 0x10u);
    }
    recorder.boxes.clear();
    // A callable that returns normally shows no box.
    Dispatch([] {});
    EXPECT_TRUE(recorder.boxes.empty());
}

// The dispatched code leaves the control word changed, the rounding mode changed and the inexact
// flag raised before it throws. The probe, called in place of the box, samples the state, so the
// checks show that the control word and MXCSR are back at kX87ControlWord and kMxcsr and every
// flag is clear before the box, and the control word stays restored afterwards.
TEST(TopLevelHandlerTest, RestoresTheFloatingPointEnvironmentBeforeTheBox) {
    unsigned controlWordAtBox = 0;
    unsigned mxcsrAtBox = 0;
    int flagsAtBox = -1;
    {
        // The override is confined to the block so the probe stops replacing the box before the
        // checks run.
        const MessageBoxOverride probe([&](const QString&, const QString&, unsigned) {
            controlWordAtBox = CurrentX87ControlWord();
            mxcsrAtBox = CurrentMxcsr();
            flagsAtBox = std::fetestexcept(FE_ALL_EXCEPT);
        });
        Dispatch([] {
            // A run that left the units changed and a flag raised.
            LoadX87ControlWord(0x0F7F); // truncating
            std::fesetround(FE_TOWARDZERO);
            std::feraiseexcept(FE_INEXACT);
            throw EOverflow();
        });
    }
    EXPECT_EQ(controlWordAtBox, kX87ControlWord);
    EXPECT_EQ(mxcsrAtBox, kMxcsr);
    EXPECT_EQ(flagsAtBox, 0);
    EXPECT_EQ(CurrentX87ControlWord(), kX87ControlWord);
}

// The window grabs the mouse inside the dispatched code and throws; a grab still held would send
// the box's clicks to the window, so the grabber seen by the probe must be null.
TEST(TopLevelHandlerTest, ReleasesAMouseGrabBeforeTheBox) {
    QWidget window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // It starts as the window, so a box that is never shown leaves a non-null value and fails the
    // check.
    QWidget* grabberAtBox = &window;
    {
        const MessageBoxOverride probe([&](const QString&, const QString&, unsigned) {
            grabberAtBox = QWidget::mouseGrabber();
        });
        Dispatch([&] {
            window.grabMouse();
            ASSERT_EQ(QWidget::mouseGrabber(), &window);
            throw EZeroDivide();
        });
    }
    EXPECT_EQ(grabberAtBox, nullptr);
}

// Each click reaches OnClick with the button as sender, and its exception becomes a box instead of
// leaving click(), so two clicks give two boxes.
TEST(TopLevelHandlerTest, ButtonClickGoesThroughTheDispatch) {
    BoxRecorder recorder;
    TButton button;
    int calls = 0;
    TObject* sender = nullptr;
    button.OnClick = [&](TObject* s) {
        ++calls;
        sender = s;
        throw EInvalidOp();
    };
    button.click();
    button.click();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(sender, &button);
    ASSERT_EQ(recorder.boxes.size(), 2u);
    EXPECT_EQ(recorder.boxes[1].text, QStringLiteral("Invalid floating point operation."));
}

// --- Decimal separator -------------------------------------------------------------------------

TEST(SeparatorTest, OneCharacterOrThePoint) {
    // Exactly one UTF-16 unit is taken as the separator; an empty text, two characters or a
    // surrogate pair falls back to the point. A single unit is refused too when it is a digit,
    // 'e', a space, a line feed or 0xFFFF. A one-unit separator outside ASCII is kept as it is.
    const std::pair<QString, char16_t> cases[] = {
        {QStringLiteral(","), u','},
        {QStringLiteral("."), u'.'},
        {QString(QChar(0x066B)), 0x066B},
        {QString(), u'.'},
        {QStringLiteral(",,"), u'.'},
        {QString::fromUtf16(u"\U0001D7CE"), u'.'},
        // One unit, but one the number grammar reads otherwise or no character.
        {QStringLiteral("5"), u'.'},
        {QStringLiteral("e"), u'.'},
        {QStringLiteral(" "), u'.'},
        {QString(QChar(u'\n')), u'.'},
        {QString(QChar(0xFFFF)), u'.'},
    };
    for (const auto& [text, separator] : cases)
        EXPECT_EQ(SeparatorFromLocaleText(text), separator) << text.toStdString();
    // Real locales: the German decimal point gives the comma, the English one the point.
    EXPECT_EQ(SeparatorFromLocaleText(QLocale(QLocale::German).decimalPoint()), u',');
    EXPECT_EQ(SeparatorFromLocaleText(QLocale(QLocale::English).decimalPoint()), u'.');
}

TEST(SeparatorTest, ReadAgainWhenTheLocaleChanges) {
    // The scope sets 'x', which no locale gives, so the check after the change event shows the
    // separator was read again from the system locale.
    SeparatorScope scope(u'x');
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    EXPECT_EQ(DecimalSeparator(), SeparatorFromLocaleText(QLocale::system().decimalPoint()));
    EXPECT_NE(DecimalSeparator(), u'x');
}

// --- Controls --------------------------------------------------------------------------------

TEST(LabelTest, SizesItselfToItsTextAndShowsItPlain) {
    // The label resizes itself to its text: the font's horizontal advance of the text as width and
    // the font's line height as height, at the position it was moved to. Markup is measured and
    // shown as plain characters since the format is PlainText.
    QWidget parent;
    TLabel label(&parent);
    label.move(168, 40);
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("123456789,10000000"),
                                QStringLiteral("<b>bold</b> &amp;"), QStringLiteral("x")}) {
        label.setText(text);
        const QFontMetrics metrics(label.font());
        EXPECT_EQ(label.geometry(),
                  QRect(168, 40, metrics.horizontalAdvance(text), metrics.height()));
        EXPECT_EQ(label.text(), text);
    }
    EXPECT_EQ(label.textFormat(), Qt::PlainText);
    // A new font resizes the label too, its position unchanged.
    QFont bigger = label.font();
    bigger.setPixelSize(30);
    label.setFont(bigger);
    EXPECT_EQ(label.height(), QFontMetrics(bigger).height());
    EXPECT_EQ(label.x(), 168);
}

// The value label's accessible name follows its text on every change, the empty text included. Its
// description falls back to the accessible name it was given, the caption's text, until a
// description is set. setBuddy makes the caption its one Label relation.
TEST(LabelTest, NamedByItsTextToAssistiveTechnology) {
    QWidget parent;
    TLabel caption(&parent);
    caption.setText(QStringLiteral("Steighöhe in m:"));
    TLabel value(&parent);
    value.setAccessibleName(caption.text());
    value.setText(QStringLiteral("0"));
    caption.setBuddy(&value);

    QAccessibleInterface* valueInterface = QAccessible::queryAccessibleInterface(&value);
    ASSERT_NE(valueInterface, nullptr);
    EXPECT_EQ(valueInterface->role(), QAccessible::StaticText);
    for (const QString& text : {QStringLiteral("0"), QStringLiteral("211,39"), QString()}) {
        value.setText(text);
        EXPECT_EQ(valueInterface->text(QAccessible::Name), text); // kept current
    }
    value.setText(QStringLiteral("211,39"));
    // What the value is: the name the layout gave it, and the caption it is labelled by.
    EXPECT_EQ(valueInterface->text(QAccessible::Description), caption.text());
    const auto labels = valueInterface->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels[0].first->object(), &caption);
    // A set description wins over the name.
    value.setAccessibleDescription(QStringLiteral("climb height"));
    EXPECT_EQ(valueInterface->text(QAccessible::Description), QStringLiteral("climb height"));

    // A caption is its text, with nothing to add.
    QAccessibleInterface* captionInterface = QAccessible::queryAccessibleInterface(&caption);
    EXPECT_EQ(captionInterface->text(QAccessible::Name), caption.text());
    EXPECT_EQ(captionInterface->text(QAccessible::Description), QString());
}

// Records the actions of every popup menu that opens, then clicks the one named (if any) with
// the mouse or closes the menu, so a menu's own loop runs under test and never stays open.
class PopupCloser : public QObject {
  public:
    // A popup menu runs its own event loop while the test's code waits, so the menu is handled
    // from a 10 ms timer, which still fires inside that loop.
    explicit PopupCloser(QString click = {}) : click_(std::move(click)) {
        timer_.callOnTimeout(this, [this] { Poll(); });
        timer_.start(10);
    }
    QList<QStringList> menus;

  private:
    // A poll finding no visible popup menu does nothing, so the timer can run for the closer's
    // whole life.
    void Poll() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        QStringList texts;
        QAction* target = nullptr;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            if (action->text() == click_)
                target = action;
        }
        menus << texts;
        // The action whose text equals click_ exactly is clicked at the centre of its geometry;
        // with no such action the menu is closed without a choice.
        if (target)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
        else
            menu->close();
    }
    QString click_;
    QTimer timer_;
};

TEST(LabelTest, CopyableLabelOffersKopierenOnARightClick) {
    QWidget window;
    window.resize(200, 60);
    TLabel value(&window);
    value.move(20, 20);
    value.setText(QStringLiteral("458,59"));
    value.setCopyable(true);
    TLabel caption(&window);
    caption.move(20, 40);
    caption.setText(QStringLiteral("Energie:"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The clipboard gets a known text first, so a copy shows as a change and its absence as none.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    const auto rightClick = [&](TLabel& label) {
        // Sent to the window's handle at the label's centre, so the window routes it as a user's
        // click; the wait gives the menu and the closer's timer time to run.
        QTest::mouseClick(window.windowHandle(), Qt::RightButton, {},
                          label.mapTo(&window, label.rect().center()));
        QTest::qWait(50);
    };
    {
        PopupCloser closer(QStringLiteral("Kopieren"));
        rightClick(value);
        EXPECT_EQ(closer.menus, QList<QStringList>({{QStringLiteral("Kopieren")}}));
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("458,59"));
    }
    {
        // Closed without a choice, the menu copies nothing; a label that is not copyable offers
        // no menu at all.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        PopupCloser closer;
        rightClick(value);
        rightClick(caption);
        // Two right clicks, one menu: the copyable value opened one, the plain caption none.
        EXPECT_EQ(closer.menus.size(), 1);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    }
    // Still a label: no focus, no keys.
    EXPECT_EQ(value.focusPolicy(), Qt::NoFocus);
    EXPECT_FALSE(value.hasFocus());
}

// Up and Down are Left and Right in a field, with and without Shift, from every kind of state.
TEST(EditTest, UpAndDownActAsLeftAndRight) {
    struct State {
        int cursor;
        // With a selection the cursor is not set; a negative length selects backwards, so {5, 5,
        // -3} covers 2 to 5 with the cursor at 2.
        int selectionStart; // -1: no selection
        int selectionLength;
    };
    const State states[] = {{0, -1, 0}, {3, -1, 0}, {7, -1, 0}, {2, 2, 3}, {5, 5, -3}, {0, 0, 7}};
    const std::pair<Qt::Key, Qt::Key> keys[] = {{Qt::Key_Up, Qt::Key_Left},
                                                {Qt::Key_Down, Qt::Key_Right}};
    QWidget window;
    TEdit edit(&window);
    edit.setText(QStringLiteral("9,80665"));
    window.show();
    edit.setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    // Puts the field in a state, presses one key and reports cursor, selection start and selected
    // text; each vertical key is compared with its horizontal key from the same state, so no
    // positions are hard-coded.
    const auto outcome = [&](const State& state, Qt::Key key, Qt::KeyboardModifiers modifiers) {
        if (state.selectionStart >= 0)
            edit.setSelection(state.selectionStart, state.selectionLength);
        else
            edit.setCursorPosition(state.cursor);
        QTest::keyClick(&edit, key, modifiers);
        return QStringList{QString::number(edit.cursorPosition()),
                           QString::number(edit.selectionStart()), edit.selectedText()};
    };
    // Six states, two key pairs and three modifier sets make 36 comparisons.
    for (const State& state : states)
        for (const auto& [vertical, horizontal] : keys)
            for (Qt::KeyboardModifiers modifiers :
                 {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier),
                  Qt::KeyboardModifiers(Qt::KeypadModifier)}) {
                const QStringList expected = outcome(state, horizontal, modifiers);
                EXPECT_EQ(outcome(state, vertical, modifiers), expected)
                    << "from " << state.cursor << '/' << state.selectionStart << '+'
                    << state.selectionLength << ", key " << vertical << ", modifiers "
                    << modifiers.toInt();
            }
    // Spelled out: back and forward one character, and Shift selects what it passes.
    edit.setCursorPosition(3);
    // In "9,80665" from 3: Up goes to 2, two Downs to 4, and two Shift+Up select back over
    // positions 3 and 2, the "80".
    QTest::keyClick(&edit, Qt::Key_Up);
    EXPECT_EQ(edit.cursorPosition(), 2);
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Down);
    EXPECT_EQ(edit.cursorPosition(), 4);
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
    QTest::keyClick(&edit, Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(edit.selectedText(), QStringLiteral("80"));
    EXPECT_EQ(edit.text(), QStringLiteral("9,80665"));
}

// --- Qt's own texts ---------------------------------------------------------------------------

TEST(QtTranslationsTest, FieldContextMenuInTheUsersLanguage) {
    // A new field each time, so the menu is built under whatever translators are installed then;
    // separators are skipped and the shortcut after the tab is cut off.
    const auto menuTexts = [] {
        TEdit edit;
        edit.setText(QStringLiteral("abc"));
        const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
        QStringList texts;
        for (const QAction* action : menu->actions())
            if (!action->isSeparator())
                texts << action->text().section(u'\t', 0, 0);
        return texts;
    };
    // For the C locale nothing is installed and null is returned, leaving Qt's English texts.
    EXPECT_EQ(InstallQtTranslations(QLocale::c()), nullptr);
    EXPECT_EQ(menuTexts(),
              QStringList({"&Undo", "&Redo", "Cu&t", "&Copy", "&Paste", "Delete", "Select All"}));

    // For German the installed translator comes back to the caller, which removes and deletes it
    // itself.
    QTranslator* german = InstallQtTranslations(QLocale(QLocale::German, QLocale::Germany));
    ASSERT_NE(german, nullptr) << "no Qt translations (Debian: qt6-translations-l10n)";
    const QStringList texts = menuTexts();
    // The calculator's own texts are not Qt's and stay as they are.
    TForm1 form;
    // Read while the German translator is installed: the form's own texts must come out as set.
    const QString start = form.Button1->text();
    const QString caption = form.Label1->text();
    // Removed and deleted before the checks, so later tests get Qt's English texts whatever the
    // checks find; the last check shows the menu is English again.
    QCoreApplication::removeTranslator(german);
    delete german;
    EXPECT_EQ(texts, QStringList({"&Rückgängig", "Wieder&herstellen", "&Ausschneiden", "&Kopieren",
                                  "Einf&ügen", "Löschen", "Alles auswählen"}));
    EXPECT_EQ(start, QStringLiteral("Start"));
    EXPECT_EQ(caption, QStringLiteral("Druckkammer Volumen in Liter"));
    EXPECT_EQ(menuTexts().value(0), QStringLiteral("&Undo"));
}

} // namespace
