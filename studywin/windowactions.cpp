// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's actions as one table: each action's name, menu text, shortcut, menu, tool
// bar text and slot. Menus and the tool bar are laid out from it in its order. A study dialog's
// slot is AskStudy of its class: a new dialog is its own files and one row here.

#include "studywin/studywindow.h"

#include "studywin/dialogs.h"
#include "studywin/fitdialog.h"
#include "studywin/spreaddialog.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

#include <array>

namespace {

enum class Menu { File, Edit, Study, Chart, Help };

// How an action behaves beyond calling its slot.
enum class Kind {
    Plain,
    Undo, // made by the undo stack; no slot
    Redo,
    ChartMode, // one of the checkable chart modes, exactly one checked
    Toggle,    // checkable on its own
    Table,     // acts on the table's cells: its keys work while the table has the focus
};

} // namespace

struct StudyWindow::ActionEntry {
    const char* name;
    const char* text; // translated in the window's context
    QKeySequence::StandardKey standardKey;
    const char* keys; // ";"-separated, translated, where there is no standard key
    Menu menu;
    bool separatorBefore; // in its menu
    const char* toolText; // the tool bar's shorter text; nullptr: not on the tool bar
    int toolGroup;        // tool bar groups are separated
    Kind kind;
    void (StudyWindow::*slot)();
};

template <class Dialog> void StudyWindow::AskStudy() {
    const StudyContext context = Context();
    const std::unique_ptr<Dialog> dialog = Dialog::Open(context);
    if (dialog && RunDialog(*dialog))
        AfterDialog([this, start = dialog->Start(context)] { start(*controller_); });
}

StudyContext StudyWindow::Context() {
    const int row = table_->CurrentRow();
    const std::optional<table::MeasuredFlight>& measured = controller_->measurement();
    return {this, row, row >= 0 ? model_->Texts(row) : LaunchTableModel::DefaultTexts(),
            controller_->Running(), measured ? &*measured : nullptr};
}

bool StudyWindow::RunDialog(QDialog& dialog) {
    DialogMemory& memory = dialogMemory_[QString::fromLatin1(dialog.metaObject()->className())];
    Recall(dialog, memory);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    Remember(dialog, memory);
    return true;
}

void StudyWindow::AfterDialog(std::function<void()> work) {
    // The work may hold the window's thread a while (the rows of a long series are made at
    // once). Without a compositor, X shows the closed dialog's pixels over the window until the
    // window paints that place again: it paints it now, and the work starts once the dialog is
    // gone and the event loop has turned.
    repaint();
    QTimer::singleShot(0, this, std::move(work));
}

void StudyWindow::MakeActions() {
    using K = QKeySequence;
    constexpr auto none = QKeySequence::UnknownKey;
    // clang-format off
    static const ActionEntry kActions[] = {
        {"actionNew", QT_TR_NOOP("&New"), K::New, nullptr, Menu::File, false, nullptr, 0, Kind::Plain, &StudyWindow::NewTable},
        {"actionOpen", QT_TR_NOOP("&Open…"), K::Open, nullptr, Menu::File, false, QT_TR_NOOP("Open"), 1, Kind::Plain, &StudyWindow::AskOpen},
        {"actionSave", QT_TR_NOOP("&Save"), K::Save, nullptr, Menu::File, false, QT_TR_NOOP("Save"), 1, Kind::Plain, &StudyWindow::Save},
        {"actionSaveAs", QT_TR_NOOP("Save &as…"), none, QT_TR_NOOP("Ctrl+Shift+S"), Menu::File, false, nullptr, 0, Kind::Plain, &StudyWindow::SaveAs},
        {"actionExport", QT_TR_NOOP("&Export results…"), none, QT_TR_NOOP("Ctrl+E"), Menu::File, true, nullptr, 0, Kind::Plain, &StudyWindow::AskExport},
        {"actionSaveChart", QT_TR_NOOP("Save &chart…"), none, QT_TR_NOOP("Ctrl+Shift+E"), Menu::File, false, nullptr, 0, Kind::Plain, &StudyWindow::AskSaveChart},
        {"actionQuit", QT_TR_NOOP("&Quit"), none, QT_TR_NOOP("Ctrl+Q"), Menu::File, true, nullptr, 0, Kind::Plain, &StudyWindow::Quit},
        {"actionUndo", QT_TR_NOOP("&Undo"), K::Undo, nullptr, Menu::Edit, false, QT_TR_NOOP("Undo"), 2, Kind::Undo, nullptr},
        {"actionRedo", QT_TR_NOOP("&Redo"), none, QT_TR_NOOP("Ctrl+Y;Ctrl+Shift+Z"), Menu::Edit, false, QT_TR_NOOP("Redo"), 2, Kind::Redo, nullptr},
        {"actionCopy", QT_TR_NOOP("&Copy rows"), none, QT_TR_NOOP("Ctrl+C"), Menu::Edit, true, nullptr, 0, Kind::Table, &StudyWindow::CopySelection},
        {"actionPaste", QT_TR_NOOP("&Paste"), none, QT_TR_NOOP("Ctrl+V;Shift+Ins"), Menu::Edit, false, nullptr, 0, Kind::Table, &StudyWindow::PasteClipboard},
        {"actionClearCells", QT_TR_NOOP("Cl&ear cells"), none, QT_TR_NOOP("Del"), Menu::Edit, false, nullptr, 0, Kind::Table, &StudyWindow::ClearSelection},
        {"actionAddRow", QT_TR_NOOP("&Add row"), none, QT_TR_NOOP("Ctrl+Ins"), Menu::Edit, true, QT_TR_NOOP("Add"), 3, Kind::Plain, &StudyWindow::AddRow},
        {"actionDuplicate", QT_TR_NOOP("&Duplicate rows"), none, QT_TR_NOOP("Ctrl+D"), Menu::Edit, false, QT_TR_NOOP("Duplicate"), 3, Kind::Plain, &StudyWindow::DuplicateRows},
        {"actionDelete", QT_TR_NOOP("De&lete rows"), none, QT_TR_NOOP("Ctrl+Del"), Menu::Edit, false, QT_TR_NOOP("Delete"), 3, Kind::Plain, &StudyWindow::DeleteRows},
        {"actionMoveUp", QT_TR_NOOP("Move row &up"), none, QT_TR_NOOP("Alt+Up"), Menu::Edit, false, nullptr, 0, Kind::Plain, &StudyWindow::MoveRowUp},
        {"actionMoveDown", QT_TR_NOOP("Move row do&wn"), none, QT_TR_NOOP("Alt+Down"), Menu::Edit, false, nullptr, 0, Kind::Plain, &StudyWindow::MoveRowDown},
        {"actionAngledColumns", QT_TR_NOOP("Add an&gled-flight columns"), none, QT_TR_NOOP("Ctrl+G"), Menu::Edit, true, nullptr, 0, Kind::Plain, &StudyWindow::AddAngledColumns},
        {"actionSeries", QT_TR_NOOP("&Series…"), none, QT_TR_NOOP("Ctrl+R"), Menu::Study, false, QT_TR_NOOP("Series"), 4, Kind::Plain, &StudyWindow::AskStudy<SeriesDialog>},
        {"actionBestValue", QT_TR_NOOP("&Best value…"), none, QT_TR_NOOP("Ctrl+B"), Menu::Study, false, QT_TR_NOOP("Best value"), 4, Kind::Plain, &StudyWindow::AskStudy<BestValueDialog>},
        {"actionTargetValue", QT_TR_NOOP("&Target value…"), none, QT_TR_NOOP("Ctrl+T"), Menu::Study, false, QT_TR_NOOP("Target value"), 4, Kind::Plain, &StudyWindow::AskStudy<TargetValueDialog>},
        {"actionSpread", QT_TR_NOOP("Sp&read…"), none, QT_TR_NOOP("Ctrl+U"), Menu::Study, false, QT_TR_NOOP("Spread"), 4, Kind::Plain, &StudyWindow::AskStudy<SpreadDialog>},
        {"actionLoadMeasurement", QT_TR_NOOP("&Load measurement…"), none, QT_TR_NOOP("Ctrl+L"), Menu::Study, true, nullptr, 0, Kind::Plain, &StudyWindow::AskLoadMeasurement},
        {"actionClearMeasurement", QT_TR_NOOP("&Clear measurement"), none, QT_TR_NOOP("Ctrl+Shift+L"), Menu::Study, false, nullptr, 0, Kind::Plain, &StudyWindow::ClearMeasurement},
        {"actionFit", QT_TR_NOOP("&Fit…"), none, QT_TR_NOOP("Ctrl+F"), Menu::Study, false, QT_TR_NOOP("Fit"), 4, Kind::Plain, &StudyWindow::AskStudy<FitDialog>},
        {"actionHeight", QT_TR_NOOP("&Height over time"), none, QT_TR_NOOP("Ctrl+1"), Menu::Chart, false, QT_TR_NOOP("Height"), 6, Kind::ChartMode, &StudyWindow::ShowHeights},
        {"actionSpeed", QT_TR_NOOP("S&peed over time"), none, QT_TR_NOOP("Ctrl+2"), Menu::Chart, false, QT_TR_NOOP("Speed"), 6, Kind::ChartMode, &StudyWindow::ShowSpeeds},
        {"actionPath", QT_TR_NOOP("&Path: height over distance"), none, QT_TR_NOOP("Ctrl+5"), Menu::Chart, false, QT_TR_NOOP("Path"), 6, Kind::ChartMode, &StudyWindow::ShowPath},
        {"actionSeriesChart", QT_TR_NOOP("&Series result"), none, QT_TR_NOOP("Ctrl+3"), Menu::Chart, false, QT_TR_NOOP("Result"), 6, Kind::ChartMode, &StudyWindow::ShowSeries},
        {"actionClosedForm", QT_TR_NOOP("&Closed form beside the steps"), none, QT_TR_NOOP("Ctrl+4"), Menu::Chart, true, QT_TR_NOOP("Closed form"), 6, Kind::Toggle, &StudyWindow::ScheduleChart},
        {"actionHelp", QT_TR_NOOP("&Help on the studies"), K::HelpContents, nullptr, Menu::Help, false, nullptr, 0, Kind::Plain, &StudyWindow::ShowHelp},
        {"actionAbout", QT_TR_NOOP("&About Vektrano Studie"), none, QT_TR_NOOP("Ctrl+F1"), Menu::Help, false, nullptr, 0, Kind::Plain, &StudyWindow::About},
    };
    // clang-format on
    const std::array<QMenu*, 5> menus{
        menuBar()->addMenu(tr("&File")), menuBar()->addMenu(tr("&Edit")),
        menuBar()->addMenu(tr("&Study")), menuBar()->addMenu(tr("&Chart")),
        menuBar()->addMenu(tr("&Help"))};
    menus[std::size_t(Menu::Study)]->setObjectName(QStringLiteral("menuStudy"));

    QToolBar* tools = addToolBar(tr("Tools"));
    tools->setObjectName(QStringLiteral("toolBar"));
    tools->setAccessibleName(tr("Tools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (auto* more = tools->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More tools"));
    auto* modes = new QActionGroup(this);
    int lastGroup = 0;
    for (const ActionEntry& entry : kActions) {
        const QString text = tr(entry.text);
        QAction* action = nullptr;
        if (entry.kind == Kind::Undo)
            action = model_->undoStack()->createUndoAction(this, text);
        else if (entry.kind == Kind::Redo)
            action = model_->undoStack()->createRedoAction(this, text);
        else
            action = new QAction(text, this);
        action->setObjectName(QString::fromLatin1(entry.name));
        QList<QKeySequence> keys;
        if (entry.standardKey != QKeySequence::UnknownKey)
            keys = QKeySequence::keyBindings(entry.standardKey);
        else
            for (const QString& key : tr(entry.keys).split(QLatin1Char(';')))
                keys << QKeySequence(key);
        action->setShortcuts(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        if (entry.slot)
            connect(action, &QAction::triggered, this, entry.slot);
        if (entry.kind == Kind::ChartMode) {
            action->setCheckable(true);
            modes->addAction(action);
            action->setChecked(entry.slot == &StudyWindow::ShowHeights);
        } else if (entry.kind == Kind::Toggle) {
            action->setCheckable(true);
        } else if (entry.kind == Kind::Table) {
            // The other views' own keys (a summary's Ctrl+C) stay theirs.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            table_->addAction(action);
        }
        QMenu* menu = menus[std::size_t(entry.menu)];
        if (entry.separatorBefore)
            menu->addSeparator();
        menu->addAction(action);
        if (entry.toolText) {
            // The tool bar's buttons say the menus' words short, so all of them fit 1280 pixels.
            action->setIconText(tr(entry.toolText));
            action->setToolTip(QString(text).remove(QLatin1Char('&')).remove(QChar(0x2026)));
            if (lastGroup != 0 && entry.toolGroup != lastGroup)
                tools->addSeparator();
            lastGroup = entry.toolGroup;
            tools->addAction(action);
        }
    }
}
