// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator's window: its layout, the Start action end to end, the keyboard, sizing and
// scrolling, and every failure as the user sees it, on the real widgets.
#include "gui_fixture.h"

#include "runtime/fpenv.h"
#include "sim/fields.h"
#include "toolkit/application.h"

#include <QAccessible>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QFontMetrics>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>

#include <array>
#include <functional>
#include <optional>
#include <ostream>

namespace {

// --- Layout ---------------------------------------------------------------------------------

struct ControlRow {
    const char* name;
    const char* kind; // TLabel, TEdit or TButton
    int left, top, width, height;
    const char* text;
};

const ControlRow kControls[] = {
    {"Label1", "TLabel", 8, 24, 144, 13, "Druckkammer Volumen in Liter"},
    {"Edit1", "TEdit", 216, 16, 121, 21, "2"},
    {"Label2", "TLabel", 8, 48, 101, 13, "Startrohr Länge in cm"},
    {"Edit2", "TEdit", 216, 40, 121, 21, "50"},
    {"Label3", "TLabel", 8, 72, 128, 13, "Startrohrdurchmesser in cm"},
    {"Edit3", "TEdit", 216, 64, 121, 21, "5"},
    {"Label4", "TLabel", 8, 96, 139, 13, "Druck in Druckkammer in Bar"},
    {"Edit4", "TEdit", 216, 88, 121, 21, "10"},
    {"Label5", "TLabel", 8, 120, 116, 13, "Rakete Masse in Gramm"},
    {"Edit5", "TEdit", 216, 112, 121, 21, "50"},
    {"Label13", "TLabel", 360, 24, 47, 13, "Luftdichte"},
    {"Edit6", "TEdit", 472, 16, 121, 21, "1,18"},
    {"Label18", "TLabel", 600, 24, 28, 13, "kg/m³"},
    {"Label15", "TLabel", 360, 48, 41, 13, "Cw Wert"},
    {"Edit7", "TEdit", 472, 40, 121, 21, "0,33"},
    {"Label16", "TLabel", 360, 72, 101, 13, "Raketendurchmesser"},
    {"Edit8", "TEdit", 472, 64, 121, 21, "4,4"},
    {"Label17", "TLabel", 600, 72, 14, 13, "cm"},
    {"Label26", "TLabel", 360, 96, 95, 13, "Adiabatenkonstante"},
    {"Edit9", "TEdit", 472, 88, 121, 21, "1,4"},
    {"Label28", "TLabel", 360, 120, 51, 13, "Gravitation"},
    {"Edit10", "TEdit", 472, 112, 121, 21, "9,80665"},
    {"Label29", "TLabel", 600, 120, 21, 13, "m/s²"},
    {"Button1", "TButton", 360, 144, 73, 25, "Start"},
    {"Label10", "TLabel", 8, 168, 112, 13, "Volumen Startrohr in m³:"},
    {"Label11", "TLabel", 168, 168, 6, 13, "0"},
    {"Label6", "TLabel", 8, 192, 134, 13, "Energie der Rakete in Joule:"},
    {"Label8", "TLabel", 168, 192, 6, 13, "0"},
    {"Label7", "TLabel", 8, 216, 133, 13, "Startgeschwindigkeit in m/s:"},
    {"Label9", "TLabel", 168, 216, 6, 13, "0"},
    {"Label12", "TLabel", 8, 248, 73, 13, "Steighöhe in m:"},
    {"Label14", "TLabel", 168, 248, 6, 13, "0"},
    {"Label19", "TLabel", 8, 272, 62, 13, "Steigzeit in s:"},
    {"Label20", "TLabel", 168, 272, 6, 13, "0"},
    {"Label21", "TLabel", 8, 296, 58, 13, "Flugzeit in s:"},
    {"Label22", "TLabel", 168, 296, 6, 13, "0"},
    {"Label23", "TLabel", 8, 320, 146, 13, "Auftrittsgeschwindigkeit in m/s:"},
    {"Label24", "TLabel", 168, 320, 6, 13, "0"},
    {"Label25", "TLabel", 536, 336, 105, 15, "Trevandel 09.06.2008"},
};

using LayoutTest = FormTest;

TEST_F(LayoutTest, HoldsExactlyTheDesignedControls) {
    // Counts only direct children of the client area, so widgets nested inside a control do not
    // count, but any stray top-level child of the client area fails the size check.
    const auto children = form->ClientArea()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    EXPECT_EQ(children.size(), std::size(kControls));
    for (const ControlRow& control : kControls) {
        SCOPED_TRACE(control.name);
        // Looks each widget up by object name below the client area; a missing name stops this row
        // with ASSERT_NE, while the other rows still run.
        auto* widget = form->ClientArea()->findChild<QWidget*>(QString::fromLatin1(control.name));
        ASSERT_NE(widget, nullptr);
        // The meta-object class name must equal the table's kind, so a subclass or renamed widget
        // class fails here even if it looks right.
        EXPECT_STREQ(widget->metaObject()->className(), control.kind);
        EXPECT_EQ(widget->pos(), QPoint(control.left, control.top));
        const QString text = QString::fromUtf8(control.text);
        // Labels are checked against their font metrics and not against the table's width and
        // height, because they size themselves to their text.
        if (auto* label = qobject_cast<TLabel*>(widget)) {
            EXPECT_EQ(label->text(), text);
            // Plain text keeps a caption from being read as markup.
            EXPECT_EQ(label->textFormat(), Qt::PlainText);
            // Auto-sized to its text in its own font: never cut, never wrapped.
            const QFontMetrics metrics(label->font());
            // For "Cw Wert" this is the advance of those seven characters in the label's font, so
            // the size changes with the font that is actually resolved, not with the designed 41 x
            // 13.
            EXPECT_EQ(label->size(), QSize(metrics.horizontalAdvance(text), metrics.height()));
            EXPECT_FALSE(label->wordWrap());
            // Labels never take focus; the tab-order and keyboard tests depend on that.
            EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
        } else {
            // Edits and the button keep the designed pixel size from the table, 121 x 21 and 73 x
            // 25.
            EXPECT_EQ(widget->size(), QSize(control.width, control.height));
            if (auto* edit = qobject_cast<TEdit*>(widget)) {
                EXPECT_EQ(edit->text(), text);
            }
            if (auto* button = qobject_cast<TButton*>(widget)) {
                EXPECT_EQ(button->text(), text);
            }
        }
    }
}

// The field and label lists that the batch tool and the study window use are the window's.
TEST_F(LayoutTest, AgreesWithTheSharedListsOfFieldsAndResults) {
    // Each shared field description names an edit; its default text must be the text the window
    // starts with, compared as UTF-16 so the comma decimals match exactly.
    for (const FieldDescription& field : kFields) {
        SCOPED_TRACE(std::string(field.name));
        // The whole form is searched recursively here, unlike the client-area searches elsewhere,
        // so only the name and the text have to agree.
        auto* edit = form->findChild<TEdit*>(
            QString::fromLatin1(field.name.data(), qsizetype(field.name.size())));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text().toStdU16String(), field.defaultText);
    }
    // Every shared result name must be a label that starts with the shared start text.
    for (const ResultDescription& result : kResults) {
        SCOPED_TRACE(std::string(result.name));
        auto* label = form->findChild<TLabel*>(
            QString::fromLatin1(result.name.data(), qsizetype(result.name.size())));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text().toStdU16String(), kResultStartText);
    }
}

TEST_F(LayoutTest, CaptionsEndBeforeTheColumnsBesideThem) {
    // With the fallback font the longest captions must still stay clear of the value column.
    for (const ControlRow& control : kControls) {
        auto* label = form->ClientArea()->findChild<TLabel*>(QString::fromLatin1(control.name));
        // Skips the edits, the button and every label outside the left column.
        if (!label || label->x() != 8)
            continue;
        SCOPED_TRACE(control.name);
        // Captions above y = 160 sit beside the edits at x = 216; the ones below sit beside the
        // result values at x = 168. For Label1 at x = 8 the width must stay under 208 pixels.
        EXPECT_LT(label->x() + label->width(), label->y() < 160 ? 216 : 168);
    }
    // The right-column captions must end before their edits at x = 472.
    for (const char* name : {"Label13", "Label15", "Label16", "Label26", "Label28"}) {
        auto* label = form->ClientArea()->findChild<TLabel*>(QString::fromLatin1(name));
        // These names exist in the table, so no null check is made before dereferencing.
        EXPECT_LT(label->x() + label->width(), 472) << name;
    }
}

TEST_F(LayoutTest, TabOrderIsStartThenTheTenFields) {
    QStringList order;
    // Walks the focus chain from Start and records every widget that accepts Tab focus, until it
    // comes back to Start.
    for (QWidget* w = form->Button1;;) {
        order << w->objectName();
        // Labels have no focus policy, so this skips them and any other widget in the chain that
        // cannot be reached by Tab.
        do
            w = w->nextInFocusChain();
        while (!(w->focusPolicy() & Qt::TabFocus));
        // The walk ends once it is back at Start, so the list holds each reachable widget once.
        if (w == form->Button1)
            break;
    }
    EXPECT_EQ(order, QStringList({"Button1", "Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6",
                                  "Edit7", "Edit8", "Edit9", "Edit10"}));
}

// The layout writes the caption out, so that Qt Designer shows it. It is the calculator's given
// text, not the suite's version (CMakeLists.txt), which --version and the package say.
TEST_F(LayoutTest, CaptionIsTheCalculatorsOwnNotTheSuitesVersion) {
    // The title is a fixed string in the layout.
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vektrano v1.02"));
    // The suite's version macro is pasted into the literal, so this compares against the version
    // that the build defines.
    EXPECT_NE(form->windowTitle(), QStringLiteral("Vektrano v" VEKTRANO_VERSION));
}

TEST_F(LayoutTest, WindowAndCreditFonts) {
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Vektrano v1.02"));
    const QFont windowFont = form->ClientArea()->font();
    // Pixel size, not point size, so the font does not follow the screen's density until
    // AdaptToDensity scales it.
    EXPECT_EQ(windowFont.pixelSize(), 11);
    // The first family is the Windows face; the fallback family must also appear in the list.
    EXPECT_EQ(windowFont.families().value(0), QStringLiteral("MS Sans Serif"));
    EXPECT_TRUE(windowFont.families().contains(QStringLiteral("Liberation Sans")));
    // The edits and captions inherit the client area's font unchanged.
    EXPECT_EQ(form->Edit1->font(), windowFont);
    EXPECT_EQ(form->Label1->font(), windowFont);
    // Where the Windows family is missing, the fallback is what is drawn.
    if (!QFontInfo(windowFont).family().contains(QStringLiteral("MS Sans Serif"))) {
        EXPECT_EQ(QFontInfo(windowFont).family(), QStringLiteral("Liberation Sans"));
    }

    const TLabel* credit = form->Label25;
    // The credit label has its own first family, with the same fallback and pixel size as the
    // window.
    EXPECT_EQ(credit->font().families().value(0), QStringLiteral("@Arial Unicode MS"));
    EXPECT_TRUE(credit->font().families().contains(QStringLiteral("Liberation Sans")));
    EXPECT_EQ(credit->font().pixelSize(), 11);
    EXPECT_FALSE(credit->autoFillBackground()); // transparent: the window's colour shows through
    // Grey text at (128, 128, 128).
    EXPECT_EQ(credit->palette().color(QPalette::WindowText), QColor(128, 128, 128));
    EXPECT_TRUE(form->Label1->autoFillBackground()); // the other labels are opaque
    // Opaque captions paint the window's own background colour, so they look the same as the
    // transparent credit on an unchanged palette.
    EXPECT_EQ(form->Label1->palette().color(QPalette::Window),
              form->palette().color(QPalette::Window));
}

TEST_F(LayoutTest, ControlsCarryTheirCaptionsAsAccessibleNames) {
    // An edit is named by its caption, with the unit label from its right side added where there
    // is one. A result value label is named by the caption on its left.
    const std::pair<const char*, const char*> names[] = {
        {"Edit1", "Druckkammer Volumen in Liter"},
        {"Edit2", "Startrohr Länge in cm"},
        {"Edit3", "Startrohrdurchmesser in cm"},
        {"Edit4", "Druck in Druckkammer in Bar"},
        {"Edit5", "Rakete Masse in Gramm"},
        {"Edit6", "Luftdichte kg/m³"},
        {"Edit7", "Cw Wert"},
        {"Edit8", "Raketendurchmesser cm"},
        {"Edit9", "Adiabatenkonstante"},
        {"Edit10", "Gravitation m/s²"},
        {"Label11", "Volumen Startrohr in m³:"},
        {"Label8", "Energie der Rakete in Joule:"},
        {"Label9", "Startgeschwindigkeit in m/s:"},
        {"Label14", "Steighöhe in m:"},
        {"Label20", "Steigzeit in s:"},
        {"Label22", "Flugzeit in s:"},
        {"Label24", "Auftrittsgeschwindigkeit in m/s:"},
    };
    for (const auto& [name, accessible] : names) {
        // Each name must resolve below the client area before its accessible name is compared.
        auto* widget = form->ClientArea()->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_EQ(widget->accessibleName(), QString::fromUtf8(accessible)) << name;
    }
}

TEST_F(LayoutTest, DenserScreenScalesTheLayoutButNotTheWindow) {
    // The outer designed bounds are saved so the test can show below that the density change
    // leaves them alone.
    const QSize outer = form->DesignedBounds().size();
    // 120 dots per inch against the 96 of the design.
    form->AdaptToDensity(120);
    const QFont font = form->ClientArea()->font();
    EXPECT_EQ(font.pixelSize(), 14); // 11 * 120 / 96, rounded
    // The scaled layout uses the height of the new font's text, divided by 13, as its unit. 13 is
    // the designed label height.
    const int textHeight = QFontMetrics(font).height();
    // Both coordinates are scaled by the same ratio, textHeight / 13.
    EXPECT_EQ(form->Edit10->pos(),
              QPoint(MulDiv(472, textHeight, 13), MulDiv(112, textHeight, 13)));
    // The width is the difference of the scaled right and left edges rather than the scaled 121,
    // so a right edge falls where a neighbour scaled from the same designed position would start.
    EXPECT_EQ(form->Edit10->width(),
              MulDiv(472 + 121, textHeight, 13) - MulDiv(472, textHeight, 13));
    // Edit height is the text height plus 8 and is not scaled from the designed 21.
    EXPECT_EQ(form->Edit10->height(), textHeight + 8);
    // The credit's own font is scaled by the same textHeight / 13 ratio, not by 120 / 96.
    EXPECT_EQ(form->Label25->font().pixelSize(), MulDiv(11, textHeight, 13));
    const QFontMetrics labelMetrics(form->Label1->font());
    // Labels still size themselves to their text in the scaled font.
    EXPECT_EQ(form->Label1->width(), labelMetrics.horizontalAdvance(form->Label1->text()));
    EXPECT_EQ(form->DesignedBounds().size(), outer);

    const QPoint before = form->Edit10->pos();
    // A second call must change nothing: the first adaptation is the only one that applies.
    form->AdaptToDensity(144); // once only
    EXPECT_EQ(form->Edit10->pos(), before);
}

// --- Start-up and shut-down --------------------------------------------------------------------

// Runs a fresh application's start-up the way the program does and inspects the window once the
// loop runs; closing the main window must end the loop with exit code 0.
int RunFreshApplication(int showRequest, const std::function<void()>& inspect) {
    // The application is given an executable path, as at program start.
    TApplication application(QStringLiteral("/usr/bin/vektrano"));
    // Creates the form and stores it in the global Form1, which becomes the main form.
    application.CreateForm(Form1);
    EXPECT_EQ(application.MainForm(), Form1);
    // A zero timer fires only once Run has entered the event loop, so the inspection sees the
    // window as the program shows it.
    QTimer::singleShot(0, [&] {
        inspect();
        // Closing the main window is what must end Run.
        Form1->close();
    });
    // Run takes the show request, which sets the initial window state; the loop returns after the
    // close.
    const int exitCode = application.Run(showRequest);
    // The form still exists when Run returns; the fresh-start test shows that it is gone once this
    // function's application is destroyed.
    EXPECT_NE(Form1, nullptr);
    return exitCode;
}

TEST(StartupTest, FreshStartShowsTheDefaultWindow) {
    // The decimal separator is set to a comma for this scope, so the defaults parse and the
    // results print with commas.
    SeparatorScope comma(u',');
    // The flag proves that the inspection ran at all, since the lambda's assertions only return
    // from the lambda.
    bool inspected = false;
    const int exitCode = RunFreshApplication(kShowDefault, [&] {
        inspected = true;
        // The window must become active before focus and geometry mean anything.
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        EXPECT_EQ(Form1->windowTitle(), QStringLiteral("Vektrano v1.02"));
        // The frame is placed at its designed position and outer size on the screen.
        EXPECT_EQ(Form1->frameGeometry(), QRect(192, 107, 652, 382));
        // Start has the initial focus, which is why Enter below presses it.
        EXPECT_EQ(QApplication::focusWidget(), Form1->Button1);
        const QStringList fields{"2",    "50",   "5",   "10",  "50",
                                 "1,18", "0,33", "4,4", "1,4", "9,80665"};
        // Edit1 to Edit10 are found by built names and compared with the designed defaults in
        // order.
        for (int i = 0; i < 10; ++i) {
            auto* edit =
                Form1->ClientArea()->findChild<TEdit*>(QStringLiteral("Edit%1").arg(i + 1));
            EXPECT_EQ(edit->text(), fields[i]);
        }
        // Each of the seven result values starts as "0".
        for (TLabel* label : {Form1->Label11, Form1->Label8, Form1->Label9, Form1->Label14,
                              Form1->Label20, Form1->Label22, Form1->Label24})
            EXPECT_EQ(label->text(), QStringLiteral("0"));
        // Nothing needs scrolling at the designed size.
        EXPECT_FALSE(Form1->horizontalScrollBar()->isVisible());
        // At the designed size the whole client area fits, so neither scroll bar shows.
        EXPECT_FALSE(Form1->verticalScrollBar()->isVisible());
        // Enter right after start-up runs the defaults.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The default run gives 39,00 in the last result label.
        EXPECT_EQ(Form1->Label24->text(), QStringLiteral("39,00"));
    });
    // Guards against the lambda never having run, which would make every check above vacuous.
    EXPECT_TRUE(inspected);
    EXPECT_EQ(exitCode, 0);
    // The form was deleted when the application went out of scope, and the global was reset to
    // null.
    EXPECT_EQ(Form1, nullptr); // the application destroyed its form
}

TEST(StartupTest, ShowRequestDecidesTheWindowState) {
    // Maps each show request to the window state it must produce.
    struct Case {
        int request;
        Qt::WindowState state;
    };
    // Only the maximised and minimised requests change the state. The default request, 1 and 0 all
    // leave the window in its normal state.
    const Case cases[] = {{kShowMaximized, Qt::WindowMaximized},
                          {kShowMinNoActive, Qt::WindowMinimized},
                          {kShowDefault, Qt::WindowNoState},
                          {1, Qt::WindowNoState},
                          {0, Qt::WindowNoState}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request);
        // Captured inside the running loop, since after Run the window is closed.
        Qt::WindowStates seen;
        // Each case runs a complete fresh application and must still end with exit code 0.
        EXPECT_EQ(RunFreshApplication(c.request, [&] { seen = Form1->windowState(); }), 0);
        EXPECT_EQ(seen, c.state);
    }
}

TEST(StartupTest, ClosingTheMainWindowEndsTheLoopWithOtherWindowsOpen) {
    // A second visible top-level window must not keep the loop alive.
    QWidget other;
    other.show();
    EXPECT_EQ(RunFreshApplication(kShowDefault, [] {}), 0);
    // Ending the loop neither closes nor hides the other window.
    EXPECT_TRUE(other.isVisible());
}

// --- The Start action ------------------------------------------------------------------------

using StartTest = FormTest;

TEST_F(StartTest, DefaultTextsGiveTheKnownResults) {
    // ClickStart and the recorder come from the fixture; the recorder collects message boxes
    // instead of showing them.
    ClickStart();
    EXPECT_EQ(ResultTexts(), kDefaultResults);
    // A successful run shows no box.
    EXPECT_TRUE(recorder.boxes.empty());
    // Every field keeps its text; a run writes none.
    EXPECT_EQ(form->Edit9->text(), QStringLiteral("1,4"));
}

TEST_F(StartTest, ResultLabelsGrowToTheRightFromTheirLeftEdge) {
    // After a run every result label is wider than its 6-pixel "0".
    ClickStart();
    for (TLabel* label : Results()) {
        SCOPED_TRACE(label->objectName().toStdString());
        EXPECT_EQ(label->x(), 168);
        // Each label stays at x = 168 and is exactly as wide as its new text.
        EXPECT_EQ(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));
        EXPECT_GT(label->width(), 6);
    }
    // A much longer text, and back to a short one: the label follows both ways.
    form->Edit4->setText(QStringLiteral("1E200"));
    ClickStart();
    EXPECT_EQ(form->Label8->x(), 168);
    EXPECT_EQ(form->Label8->width(),
              QFontMetrics(form->Label8->font()).horizontalAdvance(form->Label8->text()));
    form->Edit4->setText(QStringLiteral("10"));
    // Back at 10 bar the results are the defaults again.
    ClickStart();
    EXPECT_EQ(ResultTexts(), kDefaultResults);
    // The label has shrunk back to the width of the default energy text.
    EXPECT_EQ(form->Label8->width(),
              QFontMetrics(form->Label8->font()).horizontalAdvance("458,59"));
}

// One parameter set: the field number, the text put into that field, and the seven result texts
// expected.
struct RunCase {
    // Used as the test name suffix by the generator given to INSTANTIATE_TEST_SUITE_P.
    const char* name;
    int field;
    const char* text;
    QStringList results;
};

// GoogleTest uses this to print a failing parameter as the edit and its text instead of raw bytes.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << "Edit" << c.field << " \"" << c.text << '"';
}

// The fixture's form plus one RunCase per instantiation.
class StartCaseTest : public FormTest, public ::testing::WithParamInterface<RunCase> {};

TEST_P(StartCaseTest, ChangedFieldGivesItsResults) {
    // Field(n) gives Edit<n>; only that field differs from the defaults.
    Field(GetParam().field)->setText(QString::fromUtf8(GetParam().text));
    ClickStart();
    // Every one of these inputs must run to the end without a box.
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(ResultTexts(), GetParam().results);
}

// The seven texts follow ResultTexts' order: tube volume, energy, speed, height, ascent time,
// flight time, impact speed.
INSTANTIATE_TEST_SUITE_P(
    Launch, StartCaseTest,
    ::testing::Values(
        // Whole exponents take the squaring path of power.
        RunCase{"KappaTwo",
                9,
                "2",
                {"0,00098175", "332,28", "114,43", "186,54", "5,101", "12,44", "38,40"}},
        // No tube: no energy, no speed, yet the flight still runs (one ascent step).
        RunCase{"NoTube", 2, "0", {"0,00000000", "0,00", "0,00", "2,00", "0,002", "0,64", "6,23"}},
        RunCase{"NoDrag",
                7,
                "0",
                {"0,00098175", "458,59", "134,71", "927,20", "13,738", "27,49", "134,85"}},
        RunCase{"NoDiameter",
                8,
                "0",
                {"0,00098175", "458,59", "134,71", "927,20", "13,738", "27,49", "134,85"}},
        RunCase{"BlanksAroundNumber", 6, "  1,18  ", kDefaultResults}),
    [](const auto& info) { return std::string(info.param.name); });

// κ = 0 flies so high that only the launch labels are pinned down; the flight labels only need
// to be numbers.
TEST_F(StartTest, KappaZeroFliesToo) {
    form->Edit9->setText(QStringLiteral("0"));
    // κ = 0 is accepted: no box, a tube volume of 0,00098175 and a speed of 197,67.
    ClickStart();
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(ResultTexts().mid(0, 3), QStringList({"0,00098175", "981,75", "197,67"}));
    // A flight label must have changed from "0"; its value is not checked.
    EXPECT_NE(form->Label22->text(), QStringLiteral("0"));
}

TEST_F(StartTest, PointSeparatorRejectsTheCommaDefaultsAtTheAdiabaticConstant) {
    // With a point as separator, every comma default fails to parse.
    SeparatorScope point(u'.');
    ClickStart();
    // The adiabatic constant is read before the later comma fields, so it is the one named, and
    // exactly one box is shown.
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("'1,4' is not a valid floating point value."));
    // The run stopped before any label was written.
    EXPECT_EQ(ResultTexts(), kFreshResults);

    // The same numbers written with the point give the same results, with the point.
    const std::pair<TEdit*, const char*> texts[] = {{form->Edit6, "1.18"},
                                                    {form->Edit7, "0.33"},
                                                    {form->Edit8, "4.4"},
                                                    {form->Edit9, "1.4"},
                                                    {form->Edit10, "9.80665"}};
    for (const auto& [edit, text] : texts)
        edit->setText(QString::fromLatin1(text));
    ClickStart();
    // Still the single box from before: the rewritten run shows none.
    EXPECT_EQ(recorder.boxes.size(), 1u);
    // Same numbers as the comma defaults, now printed with points.
    EXPECT_EQ(ResultTexts(),
              QStringList({"0.00098175", "458.59", "134.71", "211.39", "5.301", "13.28", "39.00"}));
}

// --- Keyboard ---------------------------------------------------------------------------------

using KeyboardTest = FormTest;

TEST_F(KeyboardTest, TabWalksTheTabOrderAndWraps) {
    QStringList seen;
    // Eleven Tabs from Start visit the ten fields and wrap back to Start.
    for (int i = 0; i < 11; ++i) {
        Key(Qt::Key_Tab);
        seen << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(seen, QStringList({"Edit1", "Edit2", "Edit3", "Edit4", "Edit5", "Edit6", "Edit7",
                                 "Edit8", "Edit9", "Edit10", "Button1"}));
    // Shift+Tab from Start goes back to the last field.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit10);
    // Backtab with Shift steps back once more, to Edit9.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit9);
}

TEST_F(KeyboardTest, ShiftTabFromStartGoesToTheLastField) {
    // The fixture starts with focus on Start, so one Shift+Tab reaches Edit10.
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit10);
}

TEST_F(KeyboardTest, ArrowsOnStartMoveAlongTheTabOrder) {
    struct Case {
        Qt::Key key;
        const char* reached;
    };
    // Right and Down behave like Tab on Start, and Left and Up like Shift+Tab.
    for (const Case& c : {Case{Qt::Key_Right, "Edit1"}, Case{Qt::Key_Down, "Edit1"},
                          Case{Qt::Key_Left, "Edit10"}, Case{Qt::Key_Up, "Edit10"}}) {
        // Focus is put back on Start before each key, so each case starts from the same place.
        form->Button1->setFocus(Qt::TabFocusReason);
        Key(c.key);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(c.reached))
            << QKeySequence(c.key).toString().toStdString();
    }
    // Arrow keys only move focus; none of them runs the calculation.
    EXPECT_EQ(ResultTexts(), kFreshResults);
}

TEST_F(KeyboardTest, ArrowsInAFieldMoveTheCaret) {
    form->Edit10->setFocus(Qt::MouseFocusReason);
    // The caret is placed after "9,8"; Left then takes it to 2.
    form->Edit10->setCursorPosition(3);
    Key(Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), form->Edit10);
    EXPECT_EQ(form->Edit10->cursorPosition(), 2);
    Key(Qt::Key_Right);
    Key(Qt::Key_Right);
    // Two Rights take the caret from 2 to 4.
    EXPECT_EQ(form->Edit10->cursorPosition(), 4);
    Key(Qt::Key_Down);
    Key(Qt::Key_Up);
    // Up and Down inside a field neither leave it nor run anything.
    EXPECT_EQ(QApplication::focusWidget(), form->Edit10);
}

TEST_F(KeyboardTest, EnterAndSpacePressStartOnlyWhileItHasTheFocus) {
    // Each key gets a freshly set-up form with focus on Start, so the earlier key's results do not
    // carry over.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
        SCOPED_TRACE(QKeySequence(key).toString().toStdString());
        // Dropping the form before SetUp makes the fixture build a new one.
        form.reset();
        SetUp();
        Key(key);
        EXPECT_EQ(ResultTexts(), kDefaultResults);
    }
    form.reset();
    SetUp();
    // Escape on Start does nothing.
    Key(Qt::Key_Escape);
    EXPECT_EQ(ResultTexts(), kFreshResults);
    // Inside the first and the last field, Return, Enter and Escape run nothing.
    for (TEdit* edit : {form->Edit1, form->Edit10}) {
        edit->setFocus(Qt::TabFocusReason);
        Key(Qt::Key_Return);
        Key(Qt::Key_Enter);
        Key(Qt::Key_Escape);
        EXPECT_EQ(ResultTexts(), kFreshResults);
    }
}

TEST_F(KeyboardTest, TabbingIntoAFieldSelectsItsText) {
    // Tab from Start into Edit1 selects its whole text.
    Key(Qt::Key_Tab);
    EXPECT_EQ(form->Edit1->selectedText(), QStringLiteral("2"));
    Key(Qt::Key_Tab);
    EXPECT_EQ(form->Edit2->selectedText(), QStringLiteral("50"));
    // Leaving a field clears its selection.
    EXPECT_FALSE(form->Edit1->hasSelectedText());
    // Shift+Tab from Start also selects the whole text of the field it reaches.
    form->Button1->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(form->Edit10->selectedText(), QStringLiteral("9,80665"));
    // Typing replaces the selected text.
    QTest::keyClicks(form->Edit10, QStringLiteral("1,5"));
    EXPECT_EQ(form->Edit10->text(), QStringLiteral("1,5"));
}

TEST_F(KeyboardTest, ClickIntoAFieldPlacesTheCaret) {
    // The existing trailing comment gives the field's default text.
    TEdit* edit = form->Edit10; // "9,80665"
    // A click 4 pixels from the right edge lands after the last character.
    Click(edit, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    // A mouse click does not select the text, unlike Tab.
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), edit->text().size());
    // Focus is moved away so the second click enters the field again.
    form->Button1->setFocus(Qt::TabFocusReason);
    // A click 2 pixels from the left edge puts the caret before the first character.
    Click(edit, QPoint(2, edit->height() / 2));
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(edit->cursorPosition(), 0);
}

TEST_F(KeyboardTest, FieldTakesAnyTextOfAnyLength) {
    // The field keeps 100000 characters, so no length limit cuts the text.
    const QString longText(100000, u'7');
    form->Edit2->setFocus(Qt::TabFocusReason);
    form->Edit2->setText(longText);
    EXPECT_EQ(form->Edit2->text(), longText);
    form->Edit3->setFocus(Qt::TabFocusReason);
    // Markup and entity text stay literal in a field.
    QTest::keyClicks(form->Edit3, QStringLiteral("x<b>&amp;"));
    EXPECT_EQ(form->Edit3->text(), QStringLiteral("x<b>&amp;"));
}

// --- Sizing and scrolling -------------------------------------------------------------------

using SizingTest = FormTest;

// Geometry of each direct child of the client area, in the client area's own coordinates. These do
// not change when the client area is scrolled.
QList<QRect> Geometries(const QWidget* client) {
    QList<QRect> rects;
    for (const QWidget* w : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        rects << w->geometry();
    return rects;
}

TEST_F(SizingTest, SmallerWindowScrollsAllControlsTogether) {
    // Designed geometries, recorded before any resize.
    const QList<QRect> designed = Geometries(form->ClientArea());
    // At the start the client area is exactly as large as the controls' extent.
    EXPECT_EQ(form->ContentExtent(), form->ClientArea()->size());
    // 300 x 200 is smaller than the layout in both directions.
    form->resize(300, 200);
    // A top-level window's new size arrives from the platform as an event.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->verticalScrollBar()->isVisible(); }));
    // Once the vertical bar has appeared, the horizontal bar must be showing as well.
    EXPECT_TRUE(form->horizontalScrollBar()->isVisible());

    // Positions are taken in the form's coordinates, where scrolling shows up.
    const QPoint editBefore = form->Edit10->mapTo(form.get(), QPoint());
    const QPoint labelBefore = form->Label1->mapTo(form.get(), QPoint());
    // Scrolling by (100, 50) moves every control by the same amount.
    form->horizontalScrollBar()->setValue(100);
    form->verticalScrollBar()->setValue(50);
    EXPECT_EQ(form->Edit10->mapTo(form.get(), QPoint()), editBefore - QPoint(100, 50));
    EXPECT_EQ(form->Label1->mapTo(form.get(), QPoint()), labelBefore - QPoint(100, 50));
    // Inside the client area nothing moved: the whole client area was shifted, not each control.
    EXPECT_EQ(Geometries(form->ClientArea()), designed);

    // Scrolled to the end, the credit label is entirely inside the window.
    form->horizontalScrollBar()->setValue(form->horizontalScrollBar()->maximum());
    form->verticalScrollBar()->setValue(form->verticalScrollBar()->maximum());
    // The credit label, which sits at the bottom right, is mapped into the viewport.
    const QRect credit(form->Label25->mapTo(form->viewport(), QPoint()), form->Label25->size());
    EXPECT_TRUE(form->viewport()->rect().contains(credit));

    // Tabbing to a field out of sight scrolls it into view.
    form->horizontalScrollBar()->setValue(0);
    form->verticalScrollBar()->setValue(0);
    // Tab from Edit9 must reach Edit10 and bring it into view.
    form->Edit9->setFocus(Qt::TabFocusReason);
    Key(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), form->Edit10);
    const QRect edit(form->Edit10->mapTo(form->viewport(), QPoint()), form->Edit10->size());
    EXPECT_TRUE(form->viewport()->rect().contains(edit));
}

TEST_F(SizingTest, LargerOrMaximisedWindowMovesNothing) {
    // A larger window must leave the controls and the client area's origin where they are.
    const QList<QRect> designed = Geometries(form->ClientArea());
    const QPoint origin = form->ClientArea()->mapTo(form.get(), QPoint());
    form->resize(1000, 700);
    // Waits for the platform's resize before checking the scroll bars.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->width() == 1000; }));
    EXPECT_FALSE(form->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(form->verticalScrollBar()->isVisible());
    EXPECT_EQ(Geometries(form->ClientArea()), designed);
    // The client area stays anchored at the same origin and is not centred in the larger view.
    EXPECT_EQ(form->ClientArea()->mapTo(form.get(), QPoint()), origin);
    // A maximised window keeps the same origin.
    form->showMaximized();
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->isMaximized(); }));
    EXPECT_EQ(Geometries(form->ClientArea()), designed);
    EXPECT_EQ(form->ClientArea()->mapTo(form.get(), QPoint()), origin);
}

TEST_F(SizingTest, ExtentFollowsAGrowingLabel) {
    EXPECT_FALSE(form->horizontalScrollBar()->isVisible());
    // 200 eights make Label11, at x = 168, far wider than the designed window.
    form->Label11->setText(QString(200, u'8'));
    // The extent's width is the growing label's right edge.
    EXPECT_EQ(form->ContentExtent().width(), 168 + form->Label11->width());
    // The client area is resized to the new extent.
    EXPECT_EQ(form->ClientArea()->width(), form->ContentExtent().width());
    // The wider client area then needs the horizontal scroll bar.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form->horizontalScrollBar()->isVisible(); }));
}

// --- Failures -------------------------------------------------------------------------------

// Labels a failing run writes before it ends: nullptr keeps the label's earlier text.
using Written = std::array<const char*, 7>;
// No label written: every label keeps what it showed.
constexpr Written kNone{};
// Only tube volume, energy and speed are written; the four flight labels are left as they were.
constexpr Written kLaunch{"0,00098175", "458,59", "134,71"};

// A field, the text that makes the run fail, the box's message and the labels written before the
// failure.
struct FailureCase {
    const char* name;
    int field;
    const char* text;
    const char* message;
    // Indexed in ResultTexts' order; a null entry means that label keeps its earlier text.
    Written written;
};

// GoogleTest prints a failing parameter as its edit and text.
void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << "Edit" << c.field << " \"" << c.text << '"';
}

// Failures that stop before any label use kNone. Bad drag inputs and the overflowing ascent are
// met after the launch labels. The descent overflow also writes height and ascent time, and the
// gravity cases show speeds that change with gravity.
constexpr FailureCase kFailures[] = {
    {"NoNumber", 4, "abc", "'abc' is not a valid floating point value.", kNone},
    {"Markup", 4, "<b>x</b>", "'<b>x</b>' is not a valid floating point value.", kNone},
    {"Empty", 1, "", "'' is not a valid floating point value.", kNone},
    {"ZeroMass", 5, "0", "Floating point division by zero.", kNone},
    {"NegativeMass", 5, "-50", "Invalid floating point operation.", kNone},
    {"KappaOne", 9, "1", "Floating point division by zero.", kNone},
    {"NoChamber", 1, "0", "Invalid floating point operation.", kNone},
    {"NegativeChamber", 1, "-2", "Invalid floating point operation.", kNone},
    {"NoPressure", 4, "0", "Invalid floating point operation.", kNone},
    {"NoTubeDiameter", 3, "0", "Invalid floating point operation.", kNone},
    {"DensityNoNumber", 6, "abc", "'abc' is not a valid floating point value.", kLaunch},
    {"DiameterNoNumber", 8, "4.4", "'4.4' is not a valid floating point value.", kLaunch},
    {"AscentOverflow", 7, "-0,33", "Floating point overflow.", kLaunch},
    {"DescentOverflow",
     7,
     "1000",
     "Floating point overflow.",
     {"0,00098175", "458,59", "134,71", "1,81", "0,002"}},
    // Without gravity, or with it reversed, the ascent never ends by itself.
    {"NoGravity",
     10,
     "0",
     "Flight simulation exceeds 10000000 steps.",
     {"0,00098175", "458,59", "135,44"}},
    {"NegativeGravity",
     10,
     "-1",
     "Flight simulation exceeds 10000000 steps.",
     {"0,00098175", "458,59", "135,51"}},
};

// Each failure case runs from a fresh window, after an earlier run, and with its field corrected
// afterwards.
class FailureTest : public FormTest, public ::testing::WithParamInterface<FailureCase> {
  protected:
    // What the labels must show after the failing run, given what they showed before it.
    QStringList Expected(const QStringList& before) const {
        // Starts from the earlier texts and replaces only the labels the case lists.
        QStringList expected = before;
        // Seven slots, matching the seven result labels.
        for (int i = 0; i < 7; ++i)
            if (const char* text = GetParam().written[i])
                expected[i] = QString::fromLatin1(text);
        return expected;
    }
    // Every failure must give exactly one box with the case's message.
    void ExpectOneErrorBox() const {
        ASSERT_EQ(recorder.boxes.size(), 1u);
        EXPECT_EQ(recorder.boxes[0].text, QString::fromUtf8(GetParam().message));
        // The box caption is the application's title, not the window's.
        EXPECT_EQ(recorder.boxes[0].caption, Application->Title());
        // The flags passed with the box must equal 0x10 for every failure.
        EXPECT_EQ(recorder.boxes[0].flags, 0x10u);
    }
};

TEST_P(FailureTest, AfterFreshStart) {
    const FailureCase& c = GetParam();
    // Only the case's field changes; all the others keep their defaults.
    Field(c.field)->setText(QString::fromUtf8(c.text));
    ClickStart();
    ExpectOneErrorBox();
    EXPECT_EQ(ResultTexts(), Expected(kFreshResults));
    // A failure leaves the bad text in its field.
    EXPECT_EQ(Field(c.field)->text(), QString::fromUtf8(c.text));
    EXPECT_TRUE(form->isVisible());
    // The window stays visible and active after the box.
    EXPECT_EQ(QApplication::activeWindow(), form.get());
}

TEST_P(FailureTest, AfterAnEarlierRunKeepsTheLabelsItDidNotReach) {
    const FailureCase& c = GetParam();
    // An earlier run with κ = 2 gives results that differ from both the "0" start texts and the
    // defaults.
    form->Edit9->setText(QStringLiteral("2"));
    ClickStart();
    const QStringList earlier = ResultTexts();
    // 332,28 is the κ = 2 energy, which confirms that the earlier run completed.
    ASSERT_EQ(earlier.value(1), QStringLiteral("332,28"));
    // κ is set back to 1,4 so that only the case's field is wrong.
    form->Edit9->setText(QStringLiteral("1,4"));

    Field(c.field)->setText(QString::fromUtf8(c.text));
    ClickStart();
    ExpectOneErrorBox();
    // Labels the failing run did not reach still show the κ = 2 results.
    EXPECT_EQ(ResultTexts(), Expected(earlier));
}

TEST_P(FailureTest, CorrectedFieldGivesAFreshProcessesResults) {
    const FailureCase& c = GetParam();
    // The field's default text, restored after the failing run.
    const QString original = Field(c.field)->text();
    Field(c.field)->setText(QString::fromUtf8(c.text));
    ClickStart();
    ExpectOneErrorBox();
    // No fault flag and no changed setting survives into the next run.
    EXPECT_EQ(CurrentX87ControlWord(), kX87ControlWord);
    EXPECT_EQ(CurrentMxcsr(), kMxcsr);

    // With the default text restored, the next run gives the defaults and no new box.
    Field(c.field)->setText(original);
    ClickStart();
    // Still only the failing run's box.
    EXPECT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(ResultTexts(), kDefaultResults);
}

INSTANTIATE_TEST_SUITE_P(Run, FailureTest, ::testing::ValuesIn(kFailures),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FormTest, OverflowingTextFailsAtTheReadOfItsField) {
    // Each of the ten fields gets its own freshly set-up form and an emptied recorder.
    for (int field = 1; field <= 10; ++field) {
        SCOPED_TRACE(field);
        form.reset();
        recorder.boxes.clear();
        SetUp();
        // 1E309 is beyond the largest double, so reading it overflows.
        Field(field)->setText(QStringLiteral("1E309"));
        ClickStart();
        ASSERT_EQ(recorder.boxes.size(), 1u);
        // Every field reports overflow, not a parse error.
        EXPECT_EQ(recorder.boxes[0].text, QStringLiteral("Floating point overflow."));
        // Edit6 to Edit8 are read after the launch labels are written.
        const bool launchWritten = field >= 6 && field <= 8;
        // For Edit6 to Edit8 the first three labels show the defaults and the rest the start
        // texts.
        EXPECT_EQ(ResultTexts(),
                  launchWritten ? kDefaultResults.mid(0, 3) + kFreshResults.mid(3) : kFreshResults);
    }
}

TEST_F(FormTest, ErrorBoxIsCaptionedWithTheApplicationTitle) {
    // The application constructed here supplies the title: from the path ending in CALC.EXE the
    // caption is "Calc".
    TApplication calc(QStringLiteral("C:\\Programme\\CALC.EXE"));
    form->Edit4->setText(QStringLiteral("abc"));
    ClickStart();
    ASSERT_EQ(recorder.boxes.size(), 1u);
    EXPECT_EQ(recorder.boxes[0].caption, QStringLiteral("Calc"));
    // The caption is the application's title, not the window's.
    EXPECT_NE(recorder.boxes[0].caption, form->windowTitle());
}

// --- The real message box ---------------------------------------------------------------------

// Inspects the first modal box once it is open and closes every modal box from a timer, so the
// real QMessageBox runs its own loop under test and a failure cannot leave it open.
class ModalCloser : public QObject {
  public:
    // The timer is polled every 10 ms and keeps running inside the box's own event loop.
    explicit ModalCloser(std::function<void(QMessageBox*)> inspect) : inspect_(std::move(inspect)) {
        timer_.callOnTimeout(this, [this] { Poll(); });
        timer_.start(10);
    }
    // Counts each poll that found a modal box; since every found box is closed, 1 means exactly
    // one box was shown.
    int opened = 0;

  private:
    void Poll() {
        // Only a modal message box counts; any other modal widget is left alone.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        ++opened;
        if (inspect_) {
            // std::exchange clears the callback first, so only the first box is inspected, even if
            // the inspection itself leads to another box.
            auto inspect = std::exchange(inspect_, nullptr);
            inspect(box);
        }
        // OK is clicked when present, so the box ends as a user would end it; a box without OK is
        // rejected.
        box->button(QMessageBox::Ok) ? box->button(QMessageBox::Ok)->click() : box->reject();
    }
    // Empty once the first box has been inspected.
    std::function<void(QMessageBox*)> inspect_;
    // A member timer, so polling stops when the closer is destroyed.
    QTimer timer_;
};

TEST_F(FormTest, RealErrorBoxIsModalWithOneOkButtonAndPlainText) {
    // The real box, until the recorder is back.
    std::optional<MessageBoxOverride> realBox(std::in_place, MessageBoxFunction());
    // Markup in the bad text must appear literally in the box.
    form->Edit4->setText(QStringLiteral("<b>abc</b>"));
    bool inspected = false;
    // The inspection runs from the timer inside the box's modal loop, before OK is pressed.
    ModalCloser closer([&](QMessageBox* box) {
        inspected = true;
        EXPECT_EQ(box->icon(), QMessageBox::Critical);
        // Exactly one button, and it is OK.
        EXPECT_EQ(box->buttons().size(), 1);
        EXPECT_NE(box->button(QMessageBox::Ok), nullptr);
        EXPECT_EQ(box->text(), QStringLiteral("'<b>abc</b>' is not a valid floating point value."));
        // Plain text keeps the user's markup from being rendered.
        EXPECT_EQ(box->textFormat(), Qt::PlainText);
        EXPECT_EQ(box->windowTitle(), Application->Title());
        // An application-modal box without a parent widget, shown on the form's screen.
        EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
        EXPECT_EQ(box->parentWidget(), nullptr);
        EXPECT_EQ(box->screen(), form->screen());
        // The box names its face, as the window does, not the machine's default sans-serif.
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->font().families().value(0), QStringLiteral("Liberation Sans"));
        EXPECT_EQ(QFontInfo(label->font()).family(), QStringLiteral("Liberation Sans"));
        // The window takes no click and no key while the box is open.
        form->Edit4->setText(QStringLiteral("10"));
        ClickStart();
        // Return and Space are sent to the form's window while the box is open.
        QTest::keyClick(form->windowHandle(), Qt::Key_Return);
        QTest::keyClick(form->windowHandle(), Qt::Key_Space);
        // Nothing ran, because the modal box blocks input to the window.
        EXPECT_EQ(ResultTexts(), kFreshResults);
        EXPECT_EQ(QApplication::activeModalWidget(), box);
    });
    // The first run fails; the closer presses OK and ClickStart returns after that.
    ClickStart();
    // The recorder is back for the run below.
    realBox.reset();
    EXPECT_TRUE(inspected);
    EXPECT_EQ(closer.opened, 1);
    // The real box was used, so the recorder saw nothing.
    EXPECT_TRUE(recorder.boxes.empty());
    EXPECT_EQ(ResultTexts(), kFreshResults);
    // After OK the window is active again and Start works.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::activeWindow(), form.get());
    // Edit4 was set to 10 during the inspection, so this run gives the defaults.
    ClickStart();
    EXPECT_EQ(ResultTexts(), kDefaultResults);
}

// A text far larger than the screen: the box keeps all of it, but stays within the screen's
// available area with OK in view, and scrolls the text instead.
TEST_F(FormTest, RealErrorBoxNeverGrowsBeyondTheScreen) {
    // The real box, until the recorder is back.
    std::optional<MessageBoxOverride> realBox(std::in_place, MessageBoxFunction());
    // About 100000 characters of ten-letter words, wrappable at each space.
    QString words;
    while (words.size() < 100000)
        words += QStringLiteral("abcdefghi ");
    words.truncate(100000);
    // A single 100000-digit word, with no place where it could wrap.
    const QString digits(100000, u'7'); // one word: wrapped anywhere
    // Each text gets its own closer and its own single box.
    for (const QString& text : {words, digits}) {
        SCOPED_TRACE(text.left(12).toStdString());
        form->Edit4->setText(text);
        const QString message = "'" + text + "' is not a valid floating point value.";
        bool inspected = false;
        ModalCloser closer([&](QMessageBox* box) {
            inspected = true;
            EXPECT_EQ(box->text(), message);
            const QRect available = box->screen()->availableGeometry();
            // The whole frame, title bar included, lies within the screen's available area.
            EXPECT_TRUE(available.contains(box->frameGeometry()))
                << box->frameGeometry().width() << "x" << box->frameGeometry().height();
            QAbstractButton* ok = box->button(QMessageBox::Ok);
            ASSERT_NE(ok, nullptr);
            EXPECT_TRUE(ok->isVisible());
            // OK is visible and lies wholly inside the box.
            EXPECT_TRUE(box->rect().contains(QRect(ok->mapTo(box, QPoint()), ok->size())));
            // The text scrolls where it does not fit, wrapped to the box's width.
            const auto views = box->findChildren<QAbstractScrollArea*>();
            ASSERT_EQ(views.size(), 1);
            const QAbstractScrollArea* view = views[0];
            EXPECT_TRUE(view->isVisible());
            EXPECT_TRUE(box->rect().contains(QRect(view->mapTo(box, QPoint()), view->size())));
            // It scrolls vertically and never horizontally, so even the digit word is wrapped to
            // the width.
            EXPECT_TRUE(view->verticalScrollBar()->isVisible());
            EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
            EXPECT_FALSE(view->horizontalScrollBar()->isVisible());
            // Ctrl+C copies the whole text.
            QGuiApplication::clipboard()->clear();
            // Ctrl+C is sent to the OK button, which has the focus.
            QTest::keyClick(ok, Qt::Key_C, Qt::ControlModifier);
            EXPECT_EQ(QGuiApplication::clipboard()->text(), message);
        });
        ClickStart();
        EXPECT_TRUE(inspected);
        // One box per text.
        EXPECT_EQ(closer.opened, 1);
    }
    // The recorder is back while the closer for the short message is set up.
    realBox.reset();
    // An ordinary message is shown as before: the whole text at once, nothing to scroll.
    form->Edit4->setText(QStringLiteral("abc"));
    bool inspected = false;
    // A short message still uses the plain label and no scroll view.
    ModalCloser closer([&](QMessageBox* box) {
        inspected = true;
        auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
        EXPECT_TRUE(box->rect().contains(label->geometry()));
        EXPECT_TRUE(box->findChildren<QAbstractScrollArea*>().isEmpty());
    });
    // The real box again, only for this one run.
    realBox.emplace(MessageBoxFunction());
    ClickStart();
    realBox.reset();
    EXPECT_TRUE(inspected);
}

// --- What assistive technology and the clipboard get ---------------------------------------

struct ResultRow {
    // Object name of the value label.
    const char* value;
    // Object name of the caption on its left.
    const char* caption;
};
// Seven pairs in ResultTexts' order.
const ResultRow kResultRows[] = {
    {"Label11", "Label10"}, {"Label8", "Label6"},   {"Label9", "Label7"},  {"Label14", "Label12"},
    {"Label20", "Label19"}, {"Label22", "Label21"}, {"Label24", "Label23"}};

using ResultAccessTest = FormTest;

TEST_F(ResultAccessTest, ScreenReadersHearEachValueBesideItsCaption) {
    // The default run must have produced the defaults before the accessible texts are compared.
    ClickStart();
    ASSERT_EQ(ResultTexts(), kDefaultResults);
    for (const ResultRow& row : kResultRows) {
        SCOPED_TRACE(row.value);
        auto* value = form->ClientArea()->findChild<TLabel*>(QString::fromLatin1(row.value));
        auto* caption = form->ClientArea()->findChild<TLabel*>(QString::fromLatin1(row.caption));
        ASSERT_TRUE(value && caption);
        QAccessibleInterface* valueInterface = QAccessible::queryAccessibleInterface(value);
        ASSERT_NE(valueInterface, nullptr);
        // The value label's accessible name is its current text.
        EXPECT_EQ(valueInterface->text(QAccessible::Name), value->text());
        // The caption is given as the description and as the one Label relation.
        EXPECT_EQ(valueInterface->text(QAccessible::Description), caption->text());
        const auto labels = valueInterface->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels[0].first->object(), caption);
        // The caption is heard once: as itself.
        EXPECT_EQ(QAccessible::queryAccessibleInterface(caption)->text(QAccessible::Name),
                  caption->text());
    }
    // A new run's values, at once.
    form->Edit9->setText(QStringLiteral("2"));
    // After κ = 2 the accessible name follows the new energy text.
    ClickStart();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Label8)->text(QAccessible::Name),
              QStringLiteral("332,28"));
    // The fields are still named by their captions.
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form->Edit6)->text(QAccessible::Name),
              QStringLiteral("Luftdichte kg/m³"));
}

// Whether target is interface or lies under it in the accessibility tree.
bool FindAccessible(QAccessibleInterface* interface, const QObject* target) {
    // A null interface is not the target.
    if (interface == nullptr)
        return false;
    if (interface->object() == target)
        return true;
    // Depth-first search through the children; it stops at the first match.
    for (int i = 0; i < interface->childCount(); ++i)
        if (FindAccessible(interface->child(i), target))
            return true;
    return false;
}

TEST_F(ResultAccessTest, TheWindowIsAWindowNamedByItsTitle) {
    // The accessible interface of the form itself.
    QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form.get());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    // Named by the window title, which must not be empty.
    EXPECT_EQ(window->text(QAccessible::Name), form->windowTitle());
    EXPECT_FALSE(form->windowTitle().isEmpty());
    // The controls are still reached from it.
    bool foundStart = false;
    // Start must be reachable under the window, at any depth.
    for (int i = 0; i < window->childCount() && !foundStart; ++i)
        foundStart = FindAccessible(window->child(i), form->Button1);
    EXPECT_TRUE(foundStart);
}

// Right-clicks a control, and from the menu that opens clicks the action named (or closes it).
QStringList RightClickMenu(QWidget* widget, const QString& choose) {
    // Texts of the menu's actions in menu order, recorded once for the first menu.
    QStringList offered;
    bool opened = false;
    QTimer poll;
    // Polls every 10 ms, since the menu may open in its own event loop.
    poll.callOnTimeout([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Only the first visible menu is answered.
        if (!menu || !menu->isVisible() || opened)
            return;
        opened = true;
        QAction* target = nullptr;
        for (QAction* action : menu->actions()) {
            offered << action->text();
            if (action->text() == choose)
                target = action;
        }
        // Clicks the chosen action at the centre of its geometry, or closes the menu when none
        // matches, including an empty choice.
        if (target)
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(target).center());
        else
            menu->close();
    });
    poll.start(10);
    // The right click is sent to the window at the widget's centre, mapped into window
    // coordinates, as a user's click would arrive.
    QTest::mouseClick(widget->window()->windowHandle(), Qt::RightButton, {},
                      widget->mapTo(widget->window(), widget->rect().center()));
    // Gives a menu time to open before the waiting loop starts.
    QTest::qWait(50);
    // Until an awaited menu has been answered and no menu is open: a busy machine takes longer.
    QElapsedTimer waited;
    waited.start();
    // Waits while any popup is still open, or, when an action is awaited, until the menu was
    // answered, for at most 30 seconds.
    while ((QApplication::activePopupWidget() || (!choose.isEmpty() && !opened)) &&
           waited.elapsed() < 30000)
        QTest::qWait(10);
    // Empty when no menu opened; the poll timer stops here when it is destroyed.
    return offered;
}

TEST_F(ResultAccessTest, ARightClickOnAResultCopiesItsValue) {
    ClickStart();
    for (const ResultRow& row : kResultRows) {
        SCOPED_TRACE(row.value);
        auto* value = form->ClientArea()->findChild<TLabel*>(QString::fromLatin1(row.value));
        // A known earlier text, so the copy must replace it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // Each result label offers exactly one action, Kopieren.
        EXPECT_EQ(RightClickMenu(value, QStringLiteral("Kopieren")),
                  QStringList{QStringLiteral("Kopieren")});
        // The copied text is the label's current value.
        EXPECT_EQ(QGuiApplication::clipboard()->text(), value->text());
        // Nothing else changes: the focus stays on Start, the label takes none.
        EXPECT_EQ(QApplication::focusWidget(), form->Button1);
        EXPECT_EQ(value->focusPolicy(), Qt::NoFocus);
    }
    // Captions and the credit offer nothing.
    for (TLabel* label : {form->Label6, form->Label1, form->Label25})
        EXPECT_TRUE(RightClickMenu(label, {}).isEmpty()) << label->objectName().toStdString();
    // The right clicks have not changed any result.
    EXPECT_EQ(ResultTexts(), kDefaultResults);
}

// The density rule as written, seen through the program's own start-up: under QT_FONT_DPI=120 with
// QT_ENABLE_HIGHDPI_SCALING=0. Qt reads those once, when its application starts, so the suite
// runs this test again in a process of its own with them set.
// Under the sanitizers without optimisation a fresh window takes far longer than optimised.
constexpr int kChildWait = 300000;

TEST(UnscaledDensityTest, At120DotsPerInchTheLayoutGrowsAndTheWindowDoesNot) {
    // In the ordinary run the density is not 120, so the test starts itself again in a child
    // process with the variables set.
    if (QGuiApplication::primaryScreen()->logicalDotsPerInchY() != 120) {
        // In the child the variable must have taken effect; otherwise it would start yet another
        // child.
        ASSERT_TRUE(qEnvironmentVariableIsEmpty("VEKTRANO_DENSITY_CHILD"))
            << "QT_FONT_DPI=120 did not reach the screen";
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("120"));
        environment.insert(QStringLiteral("QT_ENABLE_HIGHDPI_SCALING"), QStringLiteral("0"));
        // Marks the child, so a child at the wrong density fails instead of recursing.
        environment.insert(QStringLiteral("VEKTRANO_DENSITY_CHILD"), QStringLiteral("1"));
        child.setProcessEnvironment(environment);
        // Merged output, so a failure shows all of the child's text in one place.
        child.setProcessChannelMode(QProcess::MergedChannels);
        // The same test binary, filtered to this one test.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=UnscaledDensityTest.*")});
        ASSERT_TRUE(child.waitForFinished(kChildWait));
        const QByteArray output = child.readAll();
        EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
        // The child must report exactly this one test as passed.
        EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
        return;
    }
    SeparatorScope comma(u',');
    bool inspected = false;
    const int exitCode = RunFreshApplication(kShowDefault, [&] {
        inspected = true;
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
        // 11 pixels at 120 dpi become 14.
        EXPECT_EQ(Form1->ClientArea()->font().pixelSize(), 14);
        // 472 * 16 / 13 is about 580.9 and 112 * 16 / 13 about 137.8, so these are the scaled
        // positions for a 16-pixel text height.
        EXPECT_EQ(Form1->Edit10->pos(), QPoint(581, 138));
        // The window keeps its designed outer size, so the larger layout no longer fits.
        EXPECT_EQ(Form1->frameGeometry(), QRect(192, 107, 652, 382));
        // Both scroll bars must appear because the layout grew and the window did not.
        EXPECT_TRUE(QTest::qWaitFor([] { return Form1->verticalScrollBar()->isVisible(); }));
        EXPECT_TRUE(Form1->horizontalScrollBar()->isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        // The calculation is unchanged by the density.
        EXPECT_EQ(Form1->Label24->text(), QStringLiteral("39,00"));
    });
    EXPECT_TRUE(inspected);
    EXPECT_EQ(exitCode, 0);
}

} // namespace
