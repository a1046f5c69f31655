// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/studywindow.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "chart/render.h"
#include "numtext/numtext.h"
#include "platform/fonts.h"
#include "studywin/celleditor.h"
#include "studywin/clipboard.h"
#include "studywin/columnmenu.h"
#include "studywin/dialogs.h"
#include "studywin/document.h"
#include "studywin/spreaddialog.h"
#include "studywin/spreadpanel.h"
#include "studywin/statusline.h"
#include "studywin/tablefile.h"

#include <QAbstractAxis>
#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QDockWidget>
#include <QEventLoop>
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
#include <QTimer>
#include <QToolBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <set>
#include <thread>

namespace {

// The picture is seen smaller than the window shows it, often shrunk into a page.
constexpr double kPictureTextScale = 1.35;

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
    document_ = new Document(model_, this);
    flights_ = new FlightView(model_, this);
    connect(flights_, &FlightView::CurvesArrived, this, &StudyWindow::ScheduleChart);

    table_ = new QTableView;
    table_->setObjectName(QStringLiteral("launchTable"));
    table_->setAccessibleName(tr("Launches"));
    table_->setModel(model_);
    table_->setItemDelegate(new CellEditing(table_));
    table_->setSelectionBehavior(QAbstractItemView::SelectItems);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    table_->horizontalHeader()->setDefaultSectionSize(92);
    table_->horizontalHeader()->setMinimumSectionSize(40);
    table_->horizontalHeader()->setTextElideMode(Qt::ElideNone);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->horizontalHeader()->setStretchLastSection(true);
    ArrangeableColumns(table_->horizontalHeader());
    table_->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    table_->verticalHeader()->setDefaultSectionSize(22);
    table_->setWordWrap(false);

    // Made with its chart: a view made without one makes a chart of its own, which setChart()
    // would let go of without deleting it.
    chartView_ = new QChartView(MakeEmptyChart(QString()).release());
    chartView_->setObjectName(QStringLiteral("chartView"));
    chartView_->setRenderHint(QPainter::Antialiasing);

    // Whatever panels are open, the table keeps five rows in view and the chart room to be read.
    // (The table's height follows its caption row: FitColumns.)
    constexpr int kChartHeightKept = 250;
    chartView_->setMinimumHeight(kChartHeightKept);
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(table_);
    splitter->addWidget(chartView_);
    splitter->setStretchFactor(0, 1);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({300, 360});
    setCentralWidget(splitter);

    rowsLabel_ = new QLabel;
    rowsLabel_->setAccessibleDescription(tr("Rows"));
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
    openProgress_ = new QProgressBar;
    openProgress_->setObjectName(QStringLiteral("openProgress"));
    openProgress_->setAccessibleName(tr("Opening progress"));
    openProgress_->setMaximumWidth(260);
    openProgress_->setRange(0, 1000);
    openProgress_->hide();
    openCancel_ = new QPushButton(tr("Cancel"));
    openCancel_->setObjectName(QStringLiteral("cancelOpen"));
    openCancel_->setAccessibleName(tr("Cancel opening"));
    openCancel_->hide();
    connect(openCancel_, &QPushButton::clicked, this, [this] {
        if (openStop_)
            openStop_->store(true);
    });
    controller_ = new StudyController(model_, this);
    // Named from the start: its first chart is drawn only once the flights are computed.
    chartView_->setAccessibleName(tr("Chart: %1").arg(ChartTitle()));
    connect(controller_, &StudyController::ProgressChanged, this, &StudyWindow::UpdateStatus);
    connect(controller_, &StudyController::StudyFinished, this, &StudyWindow::StudyFinished);
    connect(controller_, &StudyController::Failed, this, &StudyWindow::ShowError);
    connect(controller_, &StudyController::Said, this,
            [this](const QString& text, int milliseconds) {
                statusBar()->showMessage(text, milliseconds);
            });
    connect(controller_, &StudyController::RowsAdded, this, [this](int row) {
        SelectRow(row);
        ScheduleChart();
    });
    connect(controller_, &StudyController::SeriesAdded, this,
            [this] { SetChartMode(ChartMode::Series); });
    connect(controller_, &StudyController::SpreadReady, this,
            [this](const std::shared_ptr<const SpreadOutcome>& outcome) {
                spreadPanel_->Show(outcome);
                spreadPanel_->show();
                ScheduleChart();
            });
    connect(controller_, &StudyController::FitReady, this, &StudyWindow::ShowFit);
    statusLine_ = new StatusLine(statusBar());
    statusBar()->addPermanentWidget(openProgress_);
    statusBar()->addPermanentWidget(openCancel_);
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
    MakeFitPanel();

    connect(model_, &LaunchTableModel::ComputingCountChanged, this, &StudyWindow::UpdateStatus);
    // The columns fit what the rows show once they show it.
    connect(model_, &LaunchTableModel::ComputingCountChanged, this, [this](int computing) {
        if (computing == 0)
            FitColumns();
    });
    connect(model_, &QAbstractItemModel::modelReset, this, &StudyWindow::FitColumns);
    const auto charted = [this](int row) {
        return flights_->mode() == ChartMode::Series || table_->currentIndex().row() == row ||
               table_->selectionModel()->isRowSelected(row, {}) ||
               std::ranges::any_of(table_->selectionModel()->selectedIndexes(),
                                   [row](const QModelIndex& index) { return index.row() == row; });
    };
    connect(model_, &LaunchTableModel::RowComputed, this, [this, charted](int row) {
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
    connect(document_, &Document::TitleChanged, this, &StudyWindow::UpdateTitle);
    connect(document_, &Document::Said, this, [this](const QString& text, int milliseconds) {
        statusBar()->showMessage(text, milliseconds);
    });
    connect(document_, &Document::Replaced, this, [this] {
        controller_->Forget();
        flights_->Forget();
        // What the panels show is of rows that are gone.
        fitPanel_->Clear();
        spreadPanel_->Clear();
        SelectRow(0);
    });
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
    controller_->Shutdown();
}

void StudyWindow::SetFileWriter(FileWriter write) {
    spreadPanel_->SetFileWriter(write);
    document_->SetFileWriter(std::move(write));
}

QAction* StudyWindow::action(const QString& objectName) const {
    return findChild<QAction*>(objectName);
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
    const int widestCell =
        table_->fontMetrics().horizontalAdvance(QStringLiteral("-0,00000000000000000")) + padding;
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
        // A cell wider than the widest number is elided (its tooltip has it whole).
        const int cellWidth = std::min(cells->sizeHintForColumn(column) + 4, widestCell);
        const int width = std::max(low + padding, cellWidth);
        header->resizeSection(column, width);
        lines = std::max(lines, linesAt(caption, width - padding));
    }
    header->setFixedHeight(lines * metrics.lineSpacing() + 2 * margin + 4);
    constexpr int kTableRowsKept = 5;
    const int scrollBar = table_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, table_);
    table_->setMinimumHeight(header->height() +
                             kTableRowsKept * table_->verticalHeader()->defaultSectionSize() +
                             scrollBar + 2 * table_->frameWidth());
}

void StudyWindow::UpdateTitle() {
    setWindowTitle(document_->Title());
    setWindowModified(document_->modified());
}

void StudyWindow::UpdateStatus() {
    const int computing = model_->ComputingCount();
    QString text = tr("Rows: %1").arg(model_->rowCount());
    if (computing > 0)
        text += QStringLiteral(", ") + tr("computing: %1").arg(computing);
    const StudyController::Progress shown = controller_->progress();
    if (!shown.activity.isEmpty())
        text += QStringLiteral(", ") + shown.activity;
    rowsLabel_->setText(text);
    const bool busy = controller_->Busy();
    if (busy) {
        progress_->setRange(0, shown.maximum);
        progress_->setValue(shown.value);
        progress_->setFormat(shown.format);
    }
    progress_->setVisible(busy);
    cancel_->setVisible(busy);
    cancel_->setEnabled(!controller_->Cancelling());
}

void StudyWindow::CancelStudy() {
    const bool series = !controller_->Running();
    controller_->Cancel();
    if (series)
        SelectRow(std::min(CurrentRow(), model_->rowCount() - 1));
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

QString StudyWindow::ChartTitle() const {
    switch (flights_->mode()) {
    case ChartMode::Height:
        return tr("Height over time");
    case ChartMode::Speed:
        return tr("Speed over time");
    case ChartMode::Path:
        return tr("Height over distance");
    case ChartMode::Series:
        break;
    }
    if (const std::optional<SeriesPlan>& series = controller_->series())
        return tr("%1 over %2")
            .arg(chart::ResultName(series->label), chart::FieldName(series->xField));
    return tr("Series result");
}

std::unique_ptr<QChart> StudyWindow::MakeChart(const chart::ChartStyle& style) {
    FlightView::Extras extras;
    extras.closedForm = action(QStringLiteral("actionClosedForm"))->isChecked();
    if (spreadPanel_->isVisible() && spreadPanel_->outcome()) {
        extras.band = &spreadPanel_->outcome()->bands;
        extras.bandRow = spreadPanel_->outcome()->baseRow;
    }
    if (measured_)
        for (const table::MeasuredPoint& point : measured_->points)
            extras.measured.push_back({point.time + measured_->offset, point.height});
    extras.series = &controller_->series();
    return flights_->MakeChart(SelectedRows(), extras, style);
}

void StudyWindow::RedrawChart() {
    std::unique_ptr<QChart> made = MakeChart(Style());
    if (!made)
        return; // keep the old chart until the curves are there
    QChart* old = chartView_->chart();
    chartView_->setChart(made.release());
    delete old;
    chartView_->setAccessibleName(tr("Chart: %1").arg(ChartTitle()));
    chartView_->setAccessibleDescription(DescribeChart(*chartView_->chart()));
    Q_EMIT ChartRedrawn();
}

void StudyWindow::SetChartMode(ChartMode mode) {
    flights_->SetMode(mode);
    const char* names[] = {"actionHeight", "actionSpeed", "actionSeriesChart", "actionPath"};
    action(QString::fromLatin1(names[int(mode)]))->setChecked(true);
    ScheduleChart();
}

void StudyWindow::ShowRowError() {
    const int row = CurrentRow();
    const QString error =
        row >= 0 && !model_->IsComputing(row) ? model_->ErrorShown(row) : QString();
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
    return document_->MayDiscard(
        [this] {
            const QMessageBox::StandardButton answer = QMessageBox::warning(
                this, tr("Vektrano Studie"), tr("The table has unsaved changes. Save them?"),
                QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
            return answer == QMessageBox::Save      ? Document::Unsaved::Save
                   : answer == QMessageBox::Discard ? Document::Unsaved::Discard
                                                    : Document::Unsaved::Cancel;
        },
        [this] { return AskSave(); });
}

void StudyWindow::closeEvent(QCloseEvent* event) {
    if (opening_) {
        // The read stops within a few thousand lines; the window closes when asked again.
        openStop_->store(true);
        event->ignore();
        return;
    }
    if (!MayDiscard()) {
        event->ignore();
        return;
    }
    // Closing (Quit too) ends the study with the window, not when it would have ended.
    controller_->Shutdown();
    event->accept();
}

void StudyWindow::NewTable() {
    if (!opening_ && MayDiscard())
        document_->New();
}

Document::Opening StudyWindow::ReadShowingProgress(const QString& path) {
    opening_ = true;
    openStop_ = std::make_shared<std::atomic<bool>>(false);
    // Edits and studies would go to the table that the read replaces.
    std::vector<std::pair<QPointer<QWidget>, bool>> widgets;
    for (QWidget* widget : std::initializer_list<QWidget*>{centralWidget(), menuBar()})
        widgets.emplace_back(widget, widget->isEnabled());
    for (QToolBar* bar : findChildren<QToolBar*>())
        widgets.emplace_back(bar, bar->isEnabled());
    for (QDockWidget* dock : findChildren<QDockWidget*>())
        widgets.emplace_back(dock, dock->isEnabled());
    std::vector<std::pair<QPointer<QAction>, bool>> actions;
    for (QAction* action : findChildren<QAction*>())
        actions.emplace_back(action, action->isEnabled());
    // Disabling takes the focus away: it goes back where it was (the table, as a rule).
    const QPointer<QWidget> focused = focusWidget();
    for (const auto& [widget, enabled] : widgets)
        widget->setEnabled(false);
    for (const auto& [action, enabled] : actions)
        action->setEnabled(false);
    openProgress_->setValue(0);
    openProgress_->show();
    openCancel_->show();
    statusBar()->showMessage(tr("Opening %1 …").arg(QFileInfo(path).fileName()));

    Document::Opening opening;
    QEventLoop loop;
    // Each report is queued to the loop, on this thread, which lives only while this window does.
    std::thread reader([this, &opening, &loop, &path, stop = openStop_] {
        const auto progress = [this, &loop, &stop](std::int64_t done, std::int64_t total) {
            const int permille = total > 0
                                     ? int(std::min<std::int64_t>(
                                           1000, done * 1000 / std::max<std::int64_t>(total, 1)))
                                     : 0;
            QMetaObject::invokeMethod(
                &loop, [this, permille] { ShowOpenProgress(permille); }, Qt::QueuedConnection);
            return !stop->load();
        };
        try {
            opening = Document::Read(path, progress);
        } catch (const std::exception& error) {
            opening.error =
                Document::tr("Cannot open %1: %2")
                    .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what()));
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    reader.join();

    for (const auto& [widget, enabled] : widgets)
        if (widget)
            widget->setEnabled(enabled);
    for (const auto& [action, enabled] : actions)
        if (action)
            action->setEnabled(enabled);
    if (focused && focused->isEnabled())
        focused->setFocus(Qt::OtherFocusReason);
    openProgress_->hide();
    openCancel_->hide();
    statusBar()->clearMessage();
    opening_ = false;
    return opening;
}

void StudyWindow::ShowOpenProgress(int permille) {
    if (!opening_ || permille <= openProgress_->value())
        return;
    openProgress_->setValue(permille);
    Q_EMIT OpenProgressed(permille);
}

bool StudyWindow::OpenFile(const QString& path) {
    if (opening_)
        return false;
    Document::Opening opening = ReadShowingProgress(path);
    if (opening.read.cancelled) {
        statusBar()->showMessage(tr("Opening %1 cancelled").arg(QFileInfo(path).fileName()), 4000);
        return false;
    }
    if (!opening.error.isEmpty()) {
        ShowError(opening.error);
        return false;
    }
    bool convert = false;
    if (opening.otherSeparator) {
        const QChar other = opening.other, current = opening.current;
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
        QPushButton* read =
            ask.addButton(tr("Read with \u201c%1\u201d").arg(other), QMessageBox::AcceptRole);
        ask.addButton(tr("Open as it is"), QMessageBox::RejectRole);
        ask.setDefaultButton(read);
        ask.exec();
        convert = ask.clickedButton() == read;
    }
    document_->Adopt(std::move(opening), convert);
    return true;
}

bool StudyWindow::SaveFile(const QString& path) {
    const QString error = document_->Save(path);
    if (!error.isEmpty())
        ShowError(error);
    return error.isEmpty();
}

bool StudyWindow::ExportResults(const QString& path) {
    const QString error = document_->Export(path);
    if (!error.isEmpty())
        ShowError(error);
    return error.isEmpty();
}

bool StudyWindow::SaveChart(const QString& path) {
    QString error;
    const QSize size(1200, 700);
    const bool svg = path.endsWith(QStringLiteral(".svg"), Qt::CaseInsensitive);
    const auto write = [&](QChart* chart) {
        return svg ? chart::WriteSvg({chart}, size, path, error)
                   : chart::WritePng({chart}, size, path, error);
    };
    chart::ChartStyle style = Style();
    style.columns = size.width();
    style.textScale = kPictureTextScale;
    bool written = false;
    if (std::unique_ptr<QChart> made = MakeChart(style)) {
        // A picture says what it shows, in text sized for the picture.
        made->setTitle(made->title().isEmpty()
                           ? ChartTitle()
                           : QStringLiteral("%1 (%2)").arg(ChartTitle(), made->title()));
        ScaleChartText(*made, kPictureTextScale);
        QFont title = made->titleFont();
        title.setBold(true);
        if (!made->axes().isEmpty() && made->axes().front()->titleFont().pointSizeF() > 0)
            title.setPointSizeF(made->axes().front()->titleFont().pointSizeF() * 1.2);
        made->setTitleFont(title);
        written = write(made.get());
    } else {
        // The flights are still computing: the chart on screen, drawn from its scene in place
        // of a placeholder, so that it stays where it is.
        QChart* shown = chartView_->chart();
        chartView_->setChart(MakeEmptyChart(QString()).release());
        written = write(shown);
        QChart* placeholder = chartView_->chart();
        chartView_->setChart(shown);
        delete placeholder;
    }
    if (!written) {
        ShowError(tr("Cannot save the chart to %1: %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    statusBar()->showMessage(tr("Saved the chart to %1").arg(QFileInfo(path).fileName()), 4000);
    return true;
}

void StudyWindow::AskOpen() {
    if (opening_ || !MayDiscard())
        return;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open table"), QFileInfo(document_->path()).path(),
                                     tr("Tab-separated tables (*.tsv *.txt);;All files (*)"));
    if (!path.isEmpty())
        OpenFile(path);
}

bool StudyWindow::AskSave() {
    if (document_->path().isEmpty())
        return AskSaveAs();
    return SaveFile(document_->path());
}

bool StudyWindow::AskSaveAs() {
    QString path = QFileDialog::getSaveFileName(this, tr("Save table"),
                                                document_->path().isEmpty() ? tr("launches.tsv")
                                                                            : document_->path(),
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

QModelIndexList StudyWindow::SelectedCells() const {
    QModelIndexList cells = table_->selectionModel()->selectedIndexes();
    if (cells.isEmpty() && table_->currentIndex().isValid())
        cells << table_->currentIndex();
    return cells;
}

std::vector<int> StudyWindow::ShownColumns() const {
    const QHeaderView* header = table_->horizontalHeader();
    std::vector<int> columns;
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int logical = header->logicalIndex(visual); !header->isSectionHidden(logical))
            columns.push_back(logical);
    return columns;
}

void StudyWindow::CopySelection() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    QString error;
    const QString text = CopyRows(*model_, rows, error);
    if (!error.isEmpty()) {
        ShowError(error);
        return;
    }
    QApplication::clipboard()->setText(text);
    statusBar()->showMessage(
        rows.size() == 1 ? tr("Copied 1 row") : tr("Copied %1 rows").arg(rows.size()), 4000);
}

void StudyWindow::PasteClipboard() {
    const std::vector<int> rows = SelectedRows();
    const PasteOutcome pasted = Paste(*model_, QApplication::clipboard()->text(), SelectedCells(),
                                      ShownColumns(), rows.empty() ? CurrentRow() : rows.back());
    switch (pasted.kind) {
    case PasteOutcome::Kind::Refused:
        ShowError(pasted.error);
        break;
    case PasteOutcome::Kind::Rows: {
        const int column = std::max(table_->currentIndex().column(), 0);
        table_->setCurrentIndex(model_->index(pasted.firstRow, column));
        table_->selectionModel()->select(
            QItemSelection(model_->index(pasted.firstRow, 0),
                           model_->index(pasted.firstRow + pasted.count - 1,
                                         LaunchTableModel::kColumnCount - 1)),
            QItemSelectionModel::ClearAndSelect);
        statusBar()->showMessage(
            pasted.count == 1 ? tr("Pasted 1 row") : tr("Pasted %1 rows").arg(pasted.count), 4000);
        break;
    }
    case PasteOutcome::Kind::Cells:
    case PasteOutcome::Kind::Nothing:
        break;
    }
}

void StudyWindow::ClearSelection() {
    ClearCells(*model_, SelectedCells());
}

void StudyWindow::AddRow() {
    const int at = CurrentRow() + 1;
    model_->InsertLaunches(at, {LaunchEntry{LaunchTableModel::DefaultTexts(), {}}}, tr("Add row"));
    SelectRow(at);
}

void StudyWindow::AddAngledColumns() {
    model_->AddAngledColumns();
}

void StudyWindow::DuplicateRows() {
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    std::vector<LaunchEntry> entries;
    entries.reserve(rows.size());
    for (const int row : rows) {
        entries.push_back(model_->Entry(row));
        entries.back().mark.clear();
    }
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

void StudyWindow::AddSeries(const SweepPlan& plan, ResultLabel label) {
    controller_->AddSeries(plan, label, CurrentRow());
}

void StudyWindow::StartBestValue(OptimizeRequest request) {
    controller_->StartBestValue(request, CurrentRow());
}

void StudyWindow::StartTargetValue(SolveRequest request) {
    controller_->StartTargetValue(request, CurrentRow());
}

void StudyWindow::StartSpread(const SpreadRequest& request) {
    controller_->StartSpread(request, CurrentRow());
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

void StudyWindow::AskSpread() {
    if (StudyRunning())
        return;
    const int row = CurrentRow();
    SpreadDialog dialog(this, row,
                        row >= 0 ? model_->Texts(row) : LaunchTableModel::DefaultTexts());
    if (RunDialog(dialog))
        AfterDialog(
            [this, request = dialog.request(), row] { controller_->StartSpread(request, row); });
}

void StudyWindow::AskSeries() {
    const int row = CurrentRow();
    SeriesDialog dialog(this, row);
    if (RunDialog(dialog))
        AfterDialog([this, plan = dialog.plan(), label = dialog.label(), row] {
            controller_->AddSeries(plan, label, row);
        });
}

void StudyWindow::AskBestValue() {
    if (StudyRunning())
        return;
    const int row = CurrentRow();
    BestValueDialog dialog(this, row);
    if (RunDialog(dialog))
        AfterDialog(
            [this, request = dialog.request(), row] { controller_->StartBestValue(request, row); });
}

void StudyWindow::AskTargetValue() {
    if (StudyRunning())
        return;
    const int row = CurrentRow();
    TargetValueDialog dialog(this, row);
    if (RunDialog(dialog))
        AfterDialog([this, request = dialog.request(), row] {
            controller_->StartTargetValue(request, row);
        });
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
