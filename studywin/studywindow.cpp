// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/studywindow.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "chart/render.h"
#include "numtext/numtext.h"
#include "platform/fonts.h"
#include "runtime/fpenv.h"
#include "sim/start.h"
#include "studywin/dialogs.h"
#include "studywin/document.h"
#include "studywin/spreaddialog.h"
#include "studywin/spreadpanel.h"
#include "studywin/tablefile.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QChartView>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextBrowser>
#include <QThreadPool>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// The most flights drawn at once; past a few dozen they are a band, coloured by the varied value,
// and more would only slow the chart down.
constexpr int kMaxChartRows = 100;
// The most rows one series adds to the table.
constexpr std::uint64_t kMaxSeriesRows = 100'000;
// Resolution of the curves kept per row: about the chart's width in pixels.
constexpr std::size_t kCurveColumns = 1200;

RowTexts ToRowTexts(const LaunchTexts& texts) {
    RowTexts out;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        out[i] = ToU16(texts[i]);
    return out;
}

chart::ChartStyle Style() {
    chart::ChartStyle style;
    style.separator = DecimalSeparator();
    return style;
}

} // namespace

StudyWindow::StudyWindow(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("StudyWindow"));
    // The window's program draws in the face it names: its dialogs, menus and message boxes are
    // windows of their own, which inherit the application's font, not this one's.
    QApplication::setFont(SansFont(QApplication::font()));
    model_ = new LaunchTableModel(this);

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("launchTable"));
    table_->setAccessibleName(tr("Launches"));
    table_->setModel(model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->horizontalHeader()->setDefaultSectionSize(92);
    table_->horizontalHeader()->setMinimumSectionSize(40);
    table_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->setWordWrap(false);

    // Made with its chart: a view made without one makes a chart of its own, which setChart()
    // would let go of without deleting it.
    chartView_ = new QChartView(MakeEmptyChart(QString()).release());
    chartView_->setObjectName(QStringLiteral("chartView"));
    chartView_->setAccessibleName(tr("Chart"));
    chartView_->setRenderHint(QPainter::Antialiasing);

    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(table_);
    splitter->addWidget(chartView_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 360});
    setCentralWidget(splitter);

    rowsLabel_ = new QLabel;
    rowsLabel_->setAccessibleName(tr("Rows"));
    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("studyProgress"));
    progress_->setAccessibleName(tr("Study progress"));
    progress_->setMaximumWidth(260);
    progress_->hide();
    cancel_ = new QPushButton(tr("Cancel"));
    cancel_->setObjectName(QStringLiteral("cancelStudy"));
    cancel_->setAccessibleName(tr("Cancel the study"));
    cancel_->hide();
    connect(cancel_, &QPushButton::clicked, this, &StudyWindow::CancelStudy);
    runner_ = new StudyRunner(this);
    connect(runner_, &StudyRunner::Started, this, &StudyWindow::UpdateStatus);
    connect(runner_, &StudyRunner::Finished, this, &StudyWindow::StudyEnded);
    statusBar()->addPermanentWidget(progress_);
    statusBar()->addPermanentWidget(cancel_);
    statusBar()->addPermanentWidget(rowsLabel_);

    chartTimer_ = new QTimer(this);
    chartTimer_->setSingleShot(true);
    chartTimer_->setInterval(0);
    connect(chartTimer_, &QTimer::timeout, this, &StudyWindow::RedrawChart);

    MakeActions();
    spreadPanel_ = new SpreadPanel(this);
    addDockWidget(Qt::BottomDockWidgetArea, spreadPanel_);
    spreadPanel_->hide();
    connect(spreadPanel_, &QDockWidget::visibilityChanged, this, &StudyWindow::ScheduleChart);
    MakeMeasurementParts();

    connect(model_, &LaunchTableModel::ComputingCountChanged, this, &StudyWindow::UpdateStatus);
    // The columns fit what the rows show once they show it.
    connect(model_, &LaunchTableModel::ComputingCountChanged, this, [this](int computing) {
        if (computing == 0) {
            seriesRunning_ = false;
            UpdateStatus();
            FitColumns();
        }
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &StudyWindow::FitColumns);
    const auto charted = [this](int row) {
        return chartMode_ == ChartMode::Series || table_->currentIndex().row() == row ||
               table_->selectionModel()->isRowSelected(row, {}) ||
               std::ranges::any_of(table_->selectionModel()->selectedIndexes(),
                                   [row](const QModelIndex& index) { return index.row() == row; });
    };
    connect(model_, &LaunchTableModel::RowComputed, this, [this, charted](int row) {
        CompareStored(row);
        if (row == CurrentRow())
            ShowRowError();
        if (charted(row))
            ScheduleChart();
    });
    // An edited row shows its old flight faded from the moment it is recomputed.
    connect(model_, &QAbstractItemModel::dataChanged, this,
            [this, charted](const QModelIndex& first, const QModelIndex& last) {
                if (first.row() == last.row() && model_->IsComputing(first.row()) &&
                    charted(first.row()))
                    ScheduleChart();
            });
    connect(model_, &QAbstractItemModel::rowsInserted, this, &StudyWindow::UpdateStatus);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &StudyWindow::UpdateStatus);
    connect(model_, &QAbstractItemModel::modelReset, this, &StudyWindow::UpdateStatus);
    connect(model_, &QAbstractItemModel::rowsMoved, this, &StudyWindow::ScheduleChart);
    connect(model_, &QAbstractItemModel::rowsRemoved, this, &StudyWindow::ScheduleChart);
    connect(model_->undoStack(), &QUndoStack::cleanChanged, this, &StudyWindow::UpdateTitle);
    connect(table_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &StudyWindow::ScheduleChart);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        ScheduleChart();
        ShowRowError();
    });

    model_->ReplaceAll({LaunchEntry{LaunchTableModel::DefaultTexts(), {}}});
    FitColumns();
    UpdateTitle();
    UpdateStatus();
    resize(InitialWindowSize(screen()->availableGeometry().size()));
    table_->setFocus();
    SelectRow(0);
}

QSize InitialWindowSize(const QSize& available) {
    // 1280 × 700 shows the table and the chart on a 1366 × 768 screen, panels and task bar
    // included; a larger screen gives the table's columns and the chart most of its room.
    constexpr int kShare = 85; // per cent
    const auto side = [](int room, int small) {
        return std::max(std::min(small, room), room * kShare / 100);
    };
    return {side(available.width(), 1280), side(available.height(), 700)};
}

StudyWindow::~StudyWindow() {
    // ~QWidget hides the panel after this window has stopped being a StudyWindow: its signal
    // must not reach ScheduleChart then.
    disconnect(spreadPanel_, nullptr, this, nullptr);
    runner_->Shutdown();
    // The curve runs hold no pointer to the window beyond their queued deliveries, which Qt
    // drops with it; wait for them so no run outlives the process's objects.
    QThreadPool::globalInstance()->waitForDone();
}

void StudyWindow::SetFileWriter(FileWriter write) {
    spreadPanel_->SetFileWriter(write);
    writeFile_ = std::move(write);
}

QAction* StudyWindow::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
}

void StudyWindow::MakeActions() {

    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* newAction =
        MakeAction("actionNew", tr("&New"), QKeySequence::New, &StudyWindow::NewTable);
    QAction* open =
        MakeAction("actionOpen", tr("&Open…"), QKeySequence::Open, &StudyWindow::AskOpen);
    QAction* save =
        MakeAction("actionSave", tr("&Save"), QKeySequence::Save, [this] { AskSave(); });
    QAction* saveAs = MakeAction("actionSaveAs", tr("Save &as…"), QKeySequence(tr("Ctrl+Shift+S")),
                                 [this] { AskSaveAs(); });
    QAction* exportResults = MakeAction("actionExport", tr("&Export results…"),
                                        QKeySequence(tr("Ctrl+E")), &StudyWindow::AskExport);
    QAction* saveChart = MakeAction("actionSaveChart", tr("Save &chart…"),
                                    QKeySequence(tr("Ctrl+Shift+E")), &StudyWindow::AskSaveChart);
    QAction* quit =
        MakeAction("actionQuit", tr("&Quit"), QKeySequence(tr("Ctrl+Q")), &QWidget::close);
    file->addActions({newAction, open, save, saveAs});
    file->addSeparator();
    file->addActions({exportResults, saveChart});
    file->addSeparator();
    file->addAction(quit);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* undo = model_->undoStack()->createUndoAction(this, tr("&Undo"));
    undo->setObjectName(QStringLiteral("actionUndo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = model_->undoStack()->createRedoAction(this, tr("&Redo"));
    redo->setObjectName(QStringLiteral("actionRedo"));
    redo->setShortcuts({QKeySequence(tr("Ctrl+Y")), QKeySequence(tr("Ctrl+Shift+Z"))});
    QAction* add = MakeAction("actionAddRow", tr("&Add row"), QKeySequence(tr("Ctrl+Ins")),
                              &StudyWindow::AddRow);
    QAction* duplicate = MakeAction("actionDuplicate", tr("&Duplicate rows"),
                                    QKeySequence(tr("Ctrl+D")), &StudyWindow::DuplicateRows);
    QAction* remove = MakeAction("actionDelete", tr("De&lete rows"), QKeySequence(tr("Ctrl+Del")),
                                 &StudyWindow::DeleteRows);
    QAction* up = MakeAction("actionMoveUp", tr("Move row &up"), QKeySequence(tr("Alt+Up")),
                             [this] { MoveRow(-1); });
    QAction* down = MakeAction("actionMoveDown", tr("Move row do&wn"), QKeySequence(tr("Alt+Down")),
                               [this] { MoveRow(1); });
    edit->addActions({undo, redo});
    edit->addSeparator();
    edit->addActions({add, duplicate, remove, up, down});

    QMenu* study = menuBar()->addMenu(tr("&Study"));
    study->setObjectName(QStringLiteral("menuStudy"));
    QAction* series = MakeAction("actionSeries", tr("&Series…"), QKeySequence(tr("Ctrl+R")),
                                 &StudyWindow::AskSeries);
    QAction* best = MakeAction("actionBestValue", tr("&Best value…"), QKeySequence(tr("Ctrl+B")),
                               &StudyWindow::AskBestValue);
    QAction* target = MakeAction("actionTargetValue", tr("&Target value…"),
                                 QKeySequence(tr("Ctrl+T")), &StudyWindow::AskTargetValue);
    QAction* spread = MakeAction("actionSpread", tr("Sp&read…"), QKeySequence(tr("Ctrl+U")),
                                 &StudyWindow::AskSpread);
    study->addActions({series, best, target, spread});

    QMenu* chartMenu = menuBar()->addMenu(tr("&Chart"));
    auto* modes = new QActionGroup(this);
    QAction* height =
        MakeAction("actionHeight", tr("&Height over time"), QKeySequence(tr("Ctrl+1")),
                   [this] { SetChartMode(ChartMode::Height); });
    QAction* speed = MakeAction("actionSpeed", tr("S&peed over time"), QKeySequence(tr("Ctrl+2")),
                                [this] { SetChartMode(ChartMode::Speed); });
    QAction* seriesChart =
        MakeAction("actionSeriesChart", tr("&Series result"), QKeySequence(tr("Ctrl+3")),
                   [this] { SetChartMode(ChartMode::Series); });
    for (QAction* mode : {height, speed, seriesChart}) {
        mode->setCheckable(true);
        modes->addAction(mode);
    }
    height->setChecked(true);
    QAction* closed = MakeAction("actionClosedForm", tr("&Closed form beside the steps"),
                                 QKeySequence(tr("Ctrl+4")), &StudyWindow::ScheduleChart);
    closed->setCheckable(true);
    chartMenu->addActions({height, speed, seriesChart});
    chartMenu->addSeparator();
    chartMenu->addAction(closed);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(MakeAction("actionHelp", tr("&Help on the studies"), QKeySequence::HelpContents,
                               &StudyWindow::ShowHelp));
    help->addAction(MakeAction("actionAbout", tr("&About Vektrano Studie"),
                               QKeySequence(tr("Ctrl+F1")), &StudyWindow::About));

    // The tool bar's buttons say the menus' words short, so all of them fit 1280 pixels.
    const std::pair<QAction*, QString> shortTexts[] = {
        {open, tr("Open")},
        {save, tr("Save")},
        {undo, tr("Undo")},
        {redo, tr("Redo")},
        {add, tr("Add")},
        {duplicate, tr("Duplicate")},
        {remove, tr("Delete")},
        {series, tr("Series")},
        {best, tr("Best value")},
        {target, tr("Target value")},
        {spread, tr("Spread")},
        {height, tr("Height")},
        {speed, tr("Speed")},
        {seriesChart, tr("Result")},
        {closed, tr("Closed form")},
    };
    for (const auto& [shortened, text] : shortTexts) {
        shortened->setIconText(text);
        shortened->setToolTip(shortened->text().remove(QLatin1Char('&')).remove(QChar(0x2026)));
    }
    QToolBar* tools = addToolBar(tr("Tools"));
    tools->setObjectName(QStringLiteral("toolBar"));
    tools->setAccessibleName(tr("Tools"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (auto* more = tools->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button")))
        more->setAccessibleName(tr("More tools"));
    tools->addActions({open, save});
    tools->addSeparator();
    tools->addActions({undo, redo});
    tools->addSeparator();
    tools->addActions({add, duplicate, remove});
    tools->addSeparator();
    tools->addActions({series, best, target, spread});
    tools->addSeparator();
    tools->addActions({height, speed, seriesChart, closed});
}

void StudyWindow::FitColumns() {
    QHeaderView* header = table_->horizontalHeader();
    // The current column's caption is drawn bold: wide enough for that.
    QFont font = header->font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int padding = 2 * margin + 6;
    const auto linesAt = [&metrics](const QString& text, int width) {
        const QRect box = metrics.boundingRect(QRect(0, 0, width, 100000),
                                               Qt::AlignCenter | Qt::TextWordWrap, text);
        return (box.height() + metrics.lineSpacing() / 2) / metrics.lineSpacing();
    };
    // QTableView hides the hint its base class gives.
    const QAbstractItemView* cells = table_;
    int lines = 1;
    for (int column = 0; column < LaunchTableModel::kErrorColumn; ++column) {
        const QString caption =
            model_->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        // The narrowest caption of at most three lines, unless the cells are wider anyway.
        int low = 0;
        for (const QString& word : caption.split(QLatin1Char(' ')))
            low = std::max(low, metrics.horizontalAdvance(word));
        int high = std::max(low, metrics.horizontalAdvance(caption));
        while (low < high) {
            const int mid = (low + high) / 2;
            if (linesAt(caption, mid) <= 3)
                high = mid;
            else
                low = mid + 1;
        }
        const int width = std::max(low + padding, cells->sizeHintForColumn(column) + 4);
        header->resizeSection(column, width);
        lines = std::max(lines, linesAt(caption, width - padding));
    }
    header->setFixedHeight(lines * metrics.lineSpacing() + 2 * margin + 4);
}

void StudyWindow::UpdateTitle() {
    const QString name = filePath_.isEmpty() ? tr("Untitled") : QFileInfo(filePath_).fileName();
    setWindowTitle(QStringLiteral("%1[*] – Vektrano Studie").arg(name));
    setWindowModified(!model_->undoStack()->isClean());
}

void StudyWindow::UpdateStatus() {
    const int computing = model_->ComputingCount();
    QString text = tr("Rows: %1").arg(model_->rowCount());
    if (computing > 0)
        text += QStringLiteral(", ") + tr("computing: %1").arg(computing);
    if (StudyRunning())
        text +=
            QStringLiteral(", ") + (spreadSamples_ > 0 ? tr("drawing samples…") : tr("searching…"));
    rowsLabel_->setText(text);
    if (StudyRunning() && spreadSamples_ > 0) {
        progress_->setRange(0, int(spreadSamples_));
        progress_->setValue(int(spreadDone_));
        progress_->setFormat(tr("Spread: %v of %m samples"));
    } else if (StudyRunning()) {
        progress_->setRange(0, 0); // a search does not know how far it is
        progress_->setFormat(QString());
    } else if (seriesRunning_) {
        progress_->setRange(0, seriesRows_);
        progress_->setValue(seriesRows_ - std::min(seriesRows_, computing));
        progress_->setFormat(tr("Series: %v of %m rows"));
    }
    const bool busy = StudyRunning() || seriesRunning_;
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    cancel_->setEnabled(!runner_->Cancelling());
}

void StudyWindow::StudyEnded(bool cancelled) {
    UpdateStatus();
    if (cancelled)
        statusBar()->showMessage(cancelledText_, 4000);
    Q_EMIT StudyFinished();
}

void StudyWindow::CancelStudy() {
    if (runner_->Running()) {
        // Said once the study has returned: until then it still holds its cores.
        if (!runner_->Cancelling())
            cancelledText_ = spreadSamples_ > 0 ? tr("Spread cancelled") : tr("Search cancelled");
        runner_->Cancel();
        cancel_->setEnabled(false);
        return;
    }
    if (!seriesRunning_ || !series_)
        return;
    // The rows of the series go again, as one step to undo.
    std::vector<int> rows;
    for (const quint64 id : series_->rowIds)
        if (const int row = model_->RowOfId(id); row >= 0)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    seriesRunning_ = false;
    series_.reset();
    model_->undoStack()->beginMacro(tr("Cancel series"));
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        model_->RemoveLaunches(*row, 1);
    model_->undoStack()->endMacro();
    statusBar()->showMessage(tr("Series cancelled"), 4000);
    SelectRow(std::min(CurrentRow(), model_->rowCount() - 1));
    UpdateStatus();
}

int StudyWindow::CurrentRow() const {
    const QModelIndex current = table_->currentIndex();
    return current.isValid() ? current.row() : -1;
}

std::vector<int> StudyWindow::SelectedRows() const {
    std::set<int> rows;
    for (const QModelIndex& index : table_->selectionModel()->selectedIndexes())
        rows.insert(index.row());
    if (rows.empty() && CurrentRow() >= 0)
        rows.insert(CurrentRow());
    return {rows.begin(), rows.end()};
}

void StudyWindow::SelectRow(int row) {
    if (row < 0 || row >= model_->rowCount())
        return;
    const int column = std::max(table_->currentIndex().column(), 0);
    table_->setCurrentIndex(model_->index(row, column));
    table_->selectionModel()->select(model_->index(row, column),
                                     QItemSelectionModel::ClearAndSelect);
}

void StudyWindow::ScheduleChart() {
    chartTimer_->start();
}

void StudyWindow::RequestCurves(int row) {
    const quint64 id = model_->RowId(row), generation = model_->Generation(row);
    const auto found = curves_.constFind(id);
    if (found != curves_.constEnd() && found->generation == generation)
        return; // there or on its way
    std::shared_ptr<const RowCurves> previous;
    if (found != curves_.constEnd())
        previous = found->curves ? found->curves : found->previous;
    curves_.insert(id, CachedCurves{generation, nullptr, std::move(previous)});
    QPointer<StudyWindow> self(this);
    RowTexts texts = ToRowTexts(model_->Texts(row));
    const long long number = row + 1;
    QThreadPool::globalInstance()->start([self, id, generation, number, texts = std::move(texts)] {
        auto curves =
            std::make_shared<const RowCurves>(ComputeCurves(texts, number, kCurveColumns));
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, id, generation, curves] {
                if (!self)
                    return;
                auto entry = self->curves_.find(id);
                if (entry == self->curves_.end() || entry->generation != generation)
                    return;
                entry->curves = curves;
                self->ScheduleChart();
            },
            Qt::QueuedConnection);
    });
}

FlightPlan StudyWindow::MakeFlightPlan(std::vector<std::shared_ptr<const RowCurves>>& keep) {
    FlightPlan plan;
    plan.quantity =
        chartMode_ == ChartMode::Height ? FlightQuantity::Height : FlightQuantity::Speed;
    plan.closedForm = action(QStringLiteral("actionClosedForm"))->isChecked();
    plan.limit = kMaxChartRows;
    if (spreadPanel_->isVisible() && spreadPanel_->outcome())
        plan.band = &spreadPanel_->outcome()->bands;
    if (measured_ && plan.quantity == FlightQuantity::Height)
        for (const table::MeasuredPoint& point : measured_->points)
            plan.measured.push_back({point.time + measured_->offset, point.height});
    std::vector<int> rows;
    for (const int row : SelectedRows()) {
        if (!model_->IsComputing(row) && !model_->ErrorText(row).isEmpty())
            ++plan.failedRows;
        else
            rows.push_back(row);
    }
    if (int(rows.size()) > kMaxChartRows) {
        plan.beyondLimit = int(rows.size()) - kMaxChartRows;
        rows.resize(std::size_t(kMaxChartRows));
    }
    std::vector<int> drawn;
    for (const int row : rows) {
        FlightCurve curve;
        curve.row = row;
        if (model_->IsComputing(row)) {
            // Its curves are asked for once its results are in: the two runs would share the
            // cores the window needs.
            const auto found = curves_.constFind(model_->RowId(row));
            std::shared_ptr<const RowCurves> old;
            if (found != curves_.constEnd())
                old = found->curves ? found->curves : found->previous;
            if (!old || old->failed) {
                ++plan.computingRows;
                continue;
            }
            curve.curves = old.get();
            curve.computing = true;
            keep.push_back(old);
            plan.curves.push_back(curve);
            drawn.push_back(row);
            continue;
        }
        RequestCurves(row);
        const CachedCurves& cached = curves_[model_->RowId(row)];
        if (cached.curves && !cached.curves->failed) {
            curve.curves = cached.curves.get();
            keep.push_back(cached.curves);
        } else if (cached.curves) {
            ++plan.failedRows; // its curves ended in the error its results are still coming with
            continue;
        } else if (cached.previous && !cached.previous->failed) {
            curve.curves = cached.previous.get();
            curve.computing = true;
            keep.push_back(cached.previous);
        } else {
            ++plan.computingRows;
            continue;
        }
        plan.curves.push_back(curve);
        drawn.push_back(row);
    }
    if (plan.curves.size() <= kColourMapAbove)
        return plan;
    // Coloured by the field that takes the most values among the rows drawn, else by row.
    std::size_t varied = kFieldCount;
    std::size_t mostValues = 1;
    std::vector<std::vector<double>> values(kFieldCount);
    for (std::size_t f = 0; f < kFieldCount; ++f) {
        for (const int row : drawn) {
            double value = std::numeric_limits<double>::quiet_NaN();
            try {
                value = ReadField(ToU16(model_->Texts(row)[f]));
            } catch (...) {
            }
            values[f].push_back(value);
        }
        std::vector<double> distinct = values[f];
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        const bool allNumbers =
            std::none_of(distinct.begin(), distinct.end(), [](double v) { return std::isnan(v); });
        if (allNumbers && distinct.size() > mostValues) {
            mostValues = distinct.size();
            varied = f;
        }
    }
    for (std::size_t i = 0; i < plan.curves.size(); ++i)
        plan.curves[i].colourValue =
            varied < kFieldCount ? values[varied][i] : double(plan.curves[i].row + 1);
    plan.colourTitle = varied < kFieldCount ? chart::FieldTitle(varied) : tr("Row");
    return plan;
}

void StudyWindow::RedrawChart() {
    std::unique_ptr<QChart> made;
    if (chartMode_ == ChartMode::Series) {
        made = series_ ? MakeSeriesChart(*model_, *series_, Style())
                       : MakeEmptyChart(tr("Add a series (Study ▸ Series) to chart a result "
                                           "over a field."));
    } else {
        std::vector<std::shared_ptr<const RowCurves>> keep;
        const FlightPlan plan = MakeFlightPlan(keep);
        if (plan.curves.empty() && plan.computingRows > 0 && plan.failedRows == 0)
            return; // keep the old chart until the curves are there
        made = MakeFlightChart(plan, Style());
    }
    QChart* old = chartView_->chart();
    chartView_->setChart(made.release());
    delete old;
    Q_EMIT ChartRedrawn();
}

void StudyWindow::SetChartMode(ChartMode mode) {
    chartMode_ = mode;
    const char* names[] = {"actionHeight", "actionSpeed", "actionSeriesChart"};
    action(QString::fromLatin1(names[int(mode)]))->setChecked(true);
    ScheduleChart();
}

void StudyWindow::ShowRowError() {
    const int row = CurrentRow();
    const QString error =
        row >= 0 && !model_->IsComputing(row) ? model_->ErrorText(row) : QString();
    if (!error.isEmpty()) {
        rowErrorShown_ = tr("Row %1: %2").arg(row + 1).arg(error);
        statusBar()->showMessage(rowErrorShown_);
    } else if (!rowErrorShown_.isEmpty() && statusBar()->currentMessage() == rowErrorShown_) {
        statusBar()->clearMessage();
    }
}

void StudyWindow::ShowError(const QString& text) {
    QMessageBox::critical(this, tr("Vektrano Studie"), text);
}

bool StudyWindow::MayDiscard() {
    if (model_->undoStack()->isClean())
        return true;
    const QMessageBox::StandardButton answer = QMessageBox::warning(
        this, tr("Vektrano Studie"), tr("The table has unsaved changes. Save them?"),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return AskSave();
    return answer == QMessageBox::Discard;
}

void StudyWindow::closeEvent(QCloseEvent* event) {
    if (!MayDiscard()) {
        event->ignore();
        return;
    }
    // Closing (Quit too) ends the study with the window, not when it would have ended.
    runner_->Shutdown();
    spreadSamples_ = 0;
    UpdateStatus();
    event->accept();
}

void StudyWindow::NewTable() {
    if (!MayDiscard())
        return;
    filePath_.clear();
    series_.reset();
    seriesRunning_ = false;
    curves_.clear();
    model_->ReplaceAll({LaunchEntry{LaunchTableModel::DefaultTexts(), {}}});
    UpdateTitle();
    SelectRow(0);
}

bool StudyWindow::OpenFile(const QString& path) {
    TableReadResult read = ReadTableFile(path);
    if (!read.error.isEmpty()) {
        ShowError(tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), read.error));
        return false;
    }
    // A table written under another locale would fail in every row without saying why.
    const QChar current(DecimalSeparator());
    const QChar other(current == QLatin1Char(',') ? u'.' : u',');
    if (TextsOfOtherSeparator(read.entries, other.unicode(), false) > 0) {
        QMessageBox ask(QMessageBox::Question, tr("Vektrano Studie"),
                        tr("The numbers in %1 are written with \u201c%2\u201d as the decimal "
                           "separator; this window reads \u201c%3\u201d, as the language setting "
                           "has it.")
                            .arg(QFileInfo(path).fileName(), other, current),
                        QMessageBox::NoButton, this);
        ask.setObjectName(QStringLiteral("otherSeparatorBox"));
        ask.setInformativeText(tr("Read them with \u201c%1\u201d? They are then shown and saved "
                                  "with \u201c%2\u201d.")
                                   .arg(other, current));
        QPushButton* convert =
            ask.addButton(tr("Read with \u201c%1\u201d").arg(other), QMessageBox::AcceptRole);
        ask.addButton(tr("Open as it is"), QMessageBox::RejectRole);
        ask.setDefaultButton(convert);
        ask.exec();
        if (ask.clickedButton() == convert) {
            TextsOfOtherSeparator(read.entries, other.unicode(), true);
            for (StoredResults& stored : read.stored)
                for (std::optional<QString>& text : stored)
                    if (text)
                        text->replace(other, current);
        }
    }
    filePath_ = path;
    series_.reset();
    seriesRunning_ = false;
    curves_.clear();
    stored_.clear();
    storedDiffering_ = 0;
    model_->ReplaceAll(read.entries);
    for (std::size_t i = 0; i < read.stored.size(); ++i)
        stored_.insert(model_->RowId(int(i)),
                       StoredRow{model_->Generation(int(i)), read.stored[i]});
    UpdateTitle();
    SelectRow(0);
    statusBar()->showMessage(tr("Opened %1").arg(QFileInfo(path).fileName()), 4000);
    return true;
}

void StudyWindow::CompareStored(int row) {
    const auto found = stored_.find(model_->RowId(row));
    if (found == stored_.end())
        return;
    // A row edited since it was opened has no stored results to compare with.
    if (found->generation == model_->Generation(row)) {
        std::array<QString, kResultCount> labels;
        for (std::size_t i = 0; i < kResultCount; ++i)
            labels[i] = model_->LabelText(row, i);
        if (!SameResults(found->results, labels))
            ++storedDiffering_;
    }
    stored_.erase(found);
    if (stored_.isEmpty() && storedDiffering_ > 0)
        statusBar()->showMessage(
            storedDiffering_ == 1
                ? tr("1 row: the results in the file differ from the recomputed ones")
                : tr("%1 rows: the results in the file differ from the recomputed ones")
                      .arg(storedDiffering_));
}

bool StudyWindow::SaveFile(const QString& path) {
    const QString error = SaveTable(*model_, path, writeFile_);
    if (!error.isEmpty()) {
        ShowError(tr("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    filePath_ = path;
    model_->undoStack()->setClean();
    UpdateTitle();
    statusBar()->showMessage(tr("Saved %1").arg(QFileInfo(path).fileName()), 4000);
    return true;
}

bool StudyWindow::ExportResults(const QString& path) {
    if (model_->ComputingCount() > 0) {
        ShowError(tr("Some rows are still being computed; export the results when they are "
                     "done."));
        return false;
    }
    const QString error = ExportResultsTable(*model_, path, writeFile_);
    if (!error.isEmpty()) {
        ShowError(tr("Cannot export to %1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    statusBar()->showMessage(tr("Exported %1").arg(QFileInfo(path).fileName()), 4000);
    return true;
}

bool StudyWindow::SaveChart(const QString& path) {
    RedrawChart();
    // The picture is drawn from a copy of the scene: the one on screen stays where it is.
    QString error;
    QChart* shown = chartView_->chart();
    const QSize size(1200, 700);
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    chartView_->setChart(MakeEmptyChart(QString()).release());
    const bool written = svg ? chart::WriteSvg({shown}, size, path, error)
                             : chart::WritePng({shown}, size, path, error);
    QChart* placeholder = chartView_->chart();
    chartView_->setChart(shown);
    delete placeholder;
    if (!written) {
        ShowError(tr("Cannot save the chart to %1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    statusBar()->showMessage(tr("Saved the chart to %1").arg(QFileInfo(path).fileName()), 4000);
    return true;
}

void StudyWindow::AskOpen() {
    if (!MayDiscard())
        return;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open table"), QFileInfo(filePath_).path(),
                                     tr("Tab-separated tables (*.tsv *.txt);;All files (*)"));
    if (!path.isEmpty())
        OpenFile(path);
}

bool StudyWindow::AskSave() {
    if (filePath_.isEmpty())
        return AskSaveAs();
    return SaveFile(filePath_);
}

bool StudyWindow::AskSaveAs() {
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save table"), filePath_.isEmpty() ? tr("launches.tsv") : filePath_,
        tr("Tab-separated tables (*.tsv);;All files (*)"));
    if (path.isEmpty())
        return false;
    return SaveFile(path);
}

void StudyWindow::AskExport() {
    const QString path =
        QFileDialog::getSaveFileName(this, tr("Export results"), tr("results.tsv"),
                                     tr("Tab-separated tables (*.tsv);;All files (*)"));
    if (!path.isEmpty())
        ExportResults(path);
}

void StudyWindow::AskSaveChart() {
    QString filter;
    QString path =
        QFileDialog::getSaveFileName(this, tr("Save chart"), tr("chart.png"),
                                     tr("PNG picture (*.png);;SVG drawing (*.svg)"), &filter);
    if (path.isEmpty())
        return;
    if (QFileInfo(path).suffix().isEmpty())
        path += filter.contains(QStringLiteral("svg")) ? QStringLiteral(".svg")
                                                       : QStringLiteral(".png");
    SaveChart(path);
}

void StudyWindow::AddRow() {
    const int at = CurrentRow() + 1;
    model_->InsertLaunches(at, {LaunchEntry{LaunchTableModel::DefaultTexts(), {}}}, tr("Add row"));
    SelectRow(at);
}

void StudyWindow::DuplicateRows() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    std::vector<LaunchEntry> entries;
    entries.reserve(rows.size());
    for (const int row : rows)
        entries.push_back({model_->Texts(row), {}});
    const int at = rows.back() + 1;
    model_->InsertLaunches(at, entries, tr("Duplicate rows"));
    SelectRow(at);
}

void StudyWindow::DeleteRows() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    model_->undoStack()->beginMacro(tr("Delete rows"));
    // From the bottom, so the rows above keep their numbers.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row)
        model_->RemoveLaunches(*row, 1);
    model_->undoStack()->endMacro();
    SelectRow(std::min(rows.front(), model_->rowCount() - 1));
}

void StudyWindow::MoveRow(int by) {
    const int row = CurrentRow();
    const int to = row + by;
    if (row < 0 || to < 0 || to >= model_->rowCount())
        return;
    const int column = table_->currentIndex().column();
    model_->MoveLaunch(row, to);
    table_->setCurrentIndex(model_->index(to, column));
}

FieldTexts StudyWindow::BaseTexts(std::array<std::u16string, kFieldCount>& storage) const {
    const int row = CurrentRow();
    const LaunchTexts texts = row >= 0 ? model_->Texts(row) : LaunchTableModel::DefaultTexts();
    FieldTexts fields;
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        storage[i] = ToU16(texts[i]);
        fields[i] = storage[i];
    }
    return fields;
}

void StudyWindow::AddSeries(const SweepPlan& plan, ResultLabel label) {
    if (plan.rowCount > kMaxSeriesRows) {
        ShowError(tr("A series of %1 rows is more than the table takes (at most %2); "
                     "vektrano-batch runs sweeps of any size.")
                      .arg(plan.rowCount)
                      .arg(kMaxSeriesRows));
        return;
    }
    std::array<std::u16string, kFieldCount> storage;
    const FieldTexts base = BaseTexts(storage);
    std::vector<LaunchEntry> entries;
    entries.reserve(std::size_t(plan.rowCount));
    for (std::uint64_t i = 0; i < plan.rowCount; ++i) {
        const SweepRow row = RowAt(plan, i);
        const FieldTexts fields = row.Apply(base);
        LaunchEntry entry;
        for (std::size_t f = 0; f < kFieldCount; ++f)
            entry.texts[f] = FromView(fields[f]);
        entries.push_back(std::move(entry));
    }
    const int at = model_->rowCount();
    seriesRows_ = int(entries.size());
    seriesRunning_ = true;
    model_->InsertLaunches(at, entries, tr("Add series"));
    SeriesPlan shown;
    for (int row = at; row < model_->rowCount(); ++row)
        shown.rowIds.push_back(model_->RowId(row));
    shown.xField = plan.axes.front().field;
    if (plan.axes.size() > 1)
        shown.curveField = plan.axes[1].field;
    shown.label = label;
    for (std::size_t f = 0; f < kFieldCount; ++f)
        shown.base[f] = FromView(base[f]);
    series_ = shown;
    SelectRow(at);
    SetChartMode(ChartMode::Series);
}

void StudyWindow::AddFoundRow(const Evaluation& found, const QString& mark) {
    std::array<std::u16string, kFieldCount> storage;
    const FieldTexts base = BaseTexts(storage);
    LaunchEntry entry;
    for (std::size_t f = 0; f < kFieldCount; ++f)
        entry.texts[f] = FromView(base[f]);
    entry.texts[found.field] = FromView(found.fieldText);
    entry.mark = mark;
    const int at = model_->rowCount();
    model_->InsertLaunches(at, {entry}, mark);
    // The chart joins it to a curve only if it started from the series' base.
    if (series_ && series_->xField == found.field)
        series_->rowIds.push_back(model_->RowId(at));
    SelectRow(at);
    ScheduleChart();
}

namespace {

QString FieldCaption(std::size_t field) {
    return chart::FieldName(field);
}

QString ResultCaption(ResultLabel label) {
    return chart::ResultName(label);
}

// "Rakete Masse in Gramm = 83,6 (Steighöhe in m 226,85)"
QString Point(std::size_t field, ResultLabel label, const Evaluation& at) {
    return StudyWindow::tr("%1 = %2 (%3 %4)")
        .arg(FieldCaption(field), FromView(at.fieldText), ResultCaption(label),
             FromView(at.run.texts[Index(label)]));
}

QString RunFailedText(std::size_t field, ResultLabel label, const Evaluation& at) {
    const QString where =
        StudyWindow::tr("The run at %1 = %2 does not give %3.")
            .arg(FieldCaption(field), FromView(at.fieldText), ResultCaption(label));
    return at.run.failed ? where + QLatin1Char(' ') + FromView(at.run.error) : where;
}

} // namespace

template <class Outcome>
void StudyWindow::RunSearch(std::function<Outcome(const FieldTexts&, const Execution&)> search,
                            std::function<void(StudyWindow&, const Outcome&)> done) {
    if (StudyRunning())
        return;
    // The search reads the current row's texts; they are copied, as the row may change meanwhile.
    std::array<std::u16string, kFieldCount> storage;
    BaseTexts(storage);
    QPointer<StudyWindow> self(this);
    const unsigned jobs = unsigned(std::max(QThread::idealThreadCount(), 1));
    runner_->Start([self, search, done, storage, jobs](std::stop_token stop) {
        SetFloatingPointEnvironment();
        FieldTexts base;
        for (std::size_t i = 0; i < kFieldCount; ++i)
            base[i] = storage[i];
        // The outcome's evaluations own their texts: it outlives the views of base.
        const Outcome outcome = search(base, Execution{jobs, std::move(stop)});
        return StudyRunner::Delivery([self, done, outcome] {
            if (!self)
                return;
            self->UpdateStatus();
            done(*self, outcome);
        });
    });
}

// The fit (measurementactions.cpp) runs as the searches do.
template void StudyWindow::RunSearch<FitReport>(
    std::function<FitReport(const FieldTexts&, const Execution&)> search,
    std::function<void(StudyWindow&, const FitReport&)> done);

void StudyWindow::StartBestValue(OptimizeRequest request) {
    RunSearch<OptimizeOutcome>(
        [request](const FieldTexts& base, const Execution& execution) mutable {
            request.base = base;
            return Optimize(request, execution);
        },
        [request](StudyWindow& window, const OptimizeOutcome& outcome) {
            if (outcome.kind == OptimizeOutcome::Kind::Found) {
                window.AddFoundRow(outcome.refined, tr("Best value"));
                window.statusBar()->showMessage(
                    tr("Best value %1; best of the grid %2")
                        .arg(Point(request.field, request.label, outcome.refined),
                             Point(request.field, request.label, outcome.gridBest)),
                    10000);
            } else if (outcome.kind == OptimizeOutcome::Kind::NoAnswer) {
                window.ShowError(
                    tr("No run of the %1 values of %2 gives %3.")
                        .arg(outcome.gridRuns)
                        .arg(FieldCaption(request.field), ResultCaption(request.label)));
            }
        });
}

void StudyWindow::StartTargetValue(SolveRequest request) {
    RunSearch<SolveOutcome>(
        [request](const FieldTexts& base, const Execution& execution) mutable {
            request.base = base;
            return Solve(request, execution);
        },
        [request](StudyWindow& window, const SolveOutcome& outcome) {
            const ResultLabel label = request.target.label;
            switch (outcome.kind) {
            case SolveOutcome::Kind::Found:
                window.AddFoundRow(outcome.best, tr("Target value"));
                break;
            case SolveOutcome::Kind::NoCrossing:
                window.ShowError(tr("%1 does not reach %2 between %3 and %4.")
                                     .arg(ResultCaption(label),
                                          FromView(ShortestText(request.target.value)),
                                          Point(request.field, label, outcome.ends[0]),
                                          Point(request.field, label, outcome.ends[1])));
                break;
            case SolveOutcome::Kind::RunFailed:
                window.ShowError(RunFailedText(request.field, label, outcome.failed));
                break;
            case SolveOutcome::Kind::Stopped:
                break;
            }
        });
}

void StudyWindow::StartSpread(const SpreadRequest& request) {
    if (StudyRunning())
        return;
    spreadSamples_ = request.samples;
    spreadDone_ = 0;
    const int baseRow = CurrentRow();
    QPointer<StudyWindow> self(this);
    // The window is looked at only on its own thread, where the progress is delivered.
    const auto progress = [self](std::uint64_t done) {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, done] {
                if (!self || self->spreadSamples_ == 0)
                    return;
                self->spreadDone_ = done;
                self->UpdateStatus();
            },
            Qt::QueuedConnection);
    };
    using Outcome = std::shared_ptr<const SpreadOutcome>;
    RunSearch<Outcome>(
        [request, baseRow, progress](const FieldTexts& base, const Execution& execution) {
            auto outcome =
                std::make_shared<SpreadOutcome>(RunSpread(request, base, execution, progress));
            outcome->baseRow = baseRow;
            return Outcome(std::move(outcome));
        },
        [](StudyWindow& window, const Outcome& outcome) {
            window.spreadSamples_ = 0;
            window.UpdateStatus();
            if (outcome->stopped)
                return;
            window.spreadPanel_->Show(outcome);
            window.spreadPanel_->show();
            window.ScheduleChart();
            window.statusBar()->showMessage(
                tr("Spread: %1 samples, %2 of them failed").arg(outcome->done).arg(outcome->failed),
                10000);
        });
}

void StudyWindow::AskSpread() {
    if (StudyRunning())
        return;
    const int row = CurrentRow();
    SpreadDialog dialog(this, row,
                        row >= 0 ? model_->Texts(row) : LaunchTableModel::DefaultTexts());
    if (dialog.exec() == QDialog::Accepted)
        StartSpread(dialog.request());
}

void StudyWindow::AskSeries() {
    SeriesDialog dialog(this, CurrentRow());
    if (dialog.exec() == QDialog::Accepted)
        AddSeries(dialog.plan(), dialog.label());
}

void StudyWindow::AskBestValue() {
    if (StudyRunning())
        return;
    BestValueDialog dialog(this, CurrentRow());
    if (dialog.exec() == QDialog::Accepted)
        StartBestValue(dialog.request());
}

void StudyWindow::AskTargetValue() {
    if (StudyRunning())
        return;
    TargetValueDialog dialog(this, CurrentRow());
    if (dialog.exec() == QDialog::Accepted)
        StartTargetValue(dialog.request());
}

QString StudyWindow::AboutText() {
    return tr("<p><b>Vektrano Studie %1</b></p>"
              "<p>Vektrano Studie compares launches of the Vektrano calculator side by side, runs "
              "series, best and target values, and charts their flights. Its tables are the ones "
              "vektrano-batch reads.</p>"
              "<p>Free software under the GNU General Public License, version 3 or any later "
              "version (GPL-3.0-or-later). It comes with no warranty.</p>")
        .arg(QStringLiteral(VEKTRANO_VERSION));
}

QString StudyWindow::HelpText() {
    return tr("<h3>The table</h3>"
              "<p>Each row is one launch: type its ten fields and the results follow. A row that "
              "fails is marked red; its error shows in the tooltip of every cell and in the "
              "status bar. The chart shows the flights of the selected rows.</p>"
              "<h3>Series</h3>"
              "<p>Adds a row for every value of one field from From to To by Step, or for every "
              "pair of values of two fields. The other fields keep the values of the current row. "
              "The chart then shows the chosen result over the varied field.</p>"
              "<h3>Best value</h3>"
              "<p>Searches the range From to To of one field for the value that makes a result "
              "largest or smallest, the other fields kept as in the current row, and adds the "
              "row it finds, marked with a star.</p>"
              "<h3>Target value</h3>"
              "<p>Searches the range From to To of one field for the value at which a result "
              "reaches the target, the other fields kept as in the current row, and adds that "
              "row, marked with a star.</p>"
              "<p>A search runs in the background: the bar below the table shows it, and Cancel "
              "stops it.</p>") +
           tr("<h3>Spread</h3>"
              "<p>Draws samples of the current row with chosen fields spread around their values "
              "by a tolerance, as an amount or a percentage, normal (the tolerance as two "
              "standard deviations), uniform or triangular, and runs each. The panel below shows "
              "the summary of every result over the samples, failed samples counted, and the "
              "histogram of one result; the flight chart shows the median and the P5–P95 band of "
              "the samples' flights. Export samples writes them as vektrano-batch --spread "
              "--inputs does.</p>") +
           MeasurementHelpText();
}

void StudyWindow::About() {
    QMessageBox::about(this, tr("About Vektrano Studie"), AboutText());
}

void StudyWindow::ShowHelp() {
    if (!help_) {
        help_ = new QDialog(this);
        help_->setObjectName(QStringLiteral("helpDialog"));
        help_->setWindowTitle(tr("Help on the studies"));
        auto* layout = new QVBoxLayout(help_);
        auto* text = new QTextBrowser(help_);
        text->setAccessibleName(tr("Help"));
        text->setHtml(HelpText());
        layout->addWidget(text);
        help_->resize(560, 520);
    }
    help_->show();
    help_->raise();
    help_->activateWindow();
}
