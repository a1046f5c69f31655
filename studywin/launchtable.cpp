// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/launchtable.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "sim/start.h"
#include "study/executor.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QUndoCommand>

#include <algorithm>

namespace {

// Rows a task of a batch computes: enough to pair their flights, few enough that the rows come
// back in a steady stream.
constexpr std::size_t kRowsPerTask = 8;

class EditTextCommand : public QUndoCommand {
  public:
    EditTextCommand(LaunchTableModel* model, int row, int field, QString before, QString after)
        : model_(model), row_(row), field_(field), before_(std::move(before)),
          after_(std::move(after)) {
        setText(LaunchTableModel::tr("Edit %1 in row %2")
                    .arg(chart::FieldName(std::size_t(field)))
                    .arg(row + 1));
    }
    void redo() override { model_->ApplyText(row_, field_, after_); }
    void undo() override { model_->ApplyText(row_, field_, before_); }

  private:
    LaunchTableModel* model_;
    int row_, field_;
    QString before_, after_;
};

class InsertCommand : public QUndoCommand {
  public:
    InsertCommand(LaunchTableModel* model, int at, std::vector<LaunchEntry> entries,
                  const QString& what)
        : QUndoCommand(what), model_(model), at_(at), entries_(std::move(entries)) {}
    void redo() override { model_->DoInsert(at_, entries_); }
    // Keeps the rows' ids, so a redo brings back the same rows.
    void undo() override { entries_ = model_->DoRemove(at_, int(entries_.size())); }

  private:
    LaunchTableModel* model_;
    int at_;
    std::vector<LaunchEntry> entries_;
};

class RemoveCommand : public QUndoCommand {
  public:
    RemoveCommand(LaunchTableModel* model, int first, int count)
        : QUndoCommand(LaunchTableModel::tr("Delete rows")), model_(model), first_(first),
          count_(count) {}
    void redo() override { entries_ = model_->DoRemove(first_, count_); }
    void undo() override { model_->DoInsert(first_, entries_); }

  private:
    LaunchTableModel* model_;
    int first_, count_;
    std::vector<LaunchEntry> entries_;
};

class MoveCommand : public QUndoCommand {
  public:
    MoveCommand(LaunchTableModel* model, int from, int to)
        : QUndoCommand(LaunchTableModel::tr("Move row")), model_(model), from_(from), to_(to) {}
    void redo() override { model_->DoMove(from_, to_); }
    void undo() override { model_->DoMove(to_, from_); }

  private:
    LaunchTableModel* model_;
    int from_, to_;
};

// A red disc with a white bar: the row header's sign of a failed row.
QIcon ErrorIcon() {
    static const QIcon icon = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xc6, 0x28, 0x28));
        painter.drawEllipse(QRectF(2, 2, 28, 28));
        painter.setBrush(Qt::white);
        painter.drawRoundedRect(QRectF(14, 7, 4, 12), 2, 2);
        painter.drawEllipse(QRectF(13.5, 21, 5, 5));
        painter.end();
        return QIcon(pixmap);
    }();
    return icon;
}

} // namespace

LaunchTableModel::LaunchTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // Every core computes; a row at the step bound holds one thread for about half a second.
    SetJobs(unsigned(std::max(QThread::idealThreadCount(), 1)));
}

LaunchTableModel::~LaunchTableModel() {
    for (Row& row : rows_)
        Cancel(row);
    batches_.clear(); // each asked to stop and joined
    pool_.waitForDone();
}

void LaunchTableModel::SetJobs(unsigned jobs) {
    jobs_ = std::max(jobs, 1u);
    pool_.setMaxThreadCount(int(jobs_));
}

LaunchTexts LaunchTableModel::DefaultTexts() {
    LaunchTexts texts;
    const ::DefaultTexts defaults;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        texts[i] = FromView(defaults[i]);
    return texts;
}

int LaunchTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(rows_.size());
}

int LaunchTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : kColumnCount;
}

QString LaunchTableModel::LabelText(int row, std::size_t label) const {
    return rows_[std::size_t(row)].labels[label];
}

std::optional<double> LaunchTableModel::LabelValue(int row, std::size_t label) const {
    const Row& source = rows_[std::size_t(row)];
    if (source.computing || label >= source.written)
        return std::nullopt;
    return source.values[label];
}

QVariant LaunchTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        if (column < kFirstResultColumn)
            return row.texts[std::size_t(column)];
        if (row.computing)
            return column == kErrorColumn ? tr("Computing…") : QString();
        if (column < kErrorColumn) {
            // A result the failed run did not reach has no value; the label's "0" is no result.
            const std::size_t label = std::size_t(column - kFirstResultColumn);
            if (!row.error.isEmpty() && label >= row.written)
                return role == Qt::EditRole ? row.labels[label] : QStringLiteral("–");
            return row.labels[label];
        }
        return row.error;
    case Qt::ToolTipRole:
        // The error column is too narrow for most errors: every cell of the row says it.
        if (!row.computing && !row.error.isEmpty()) {
            const QString error = ErrorShown(index.row());
            return row.mark.isEmpty() ? error : row.mark + QStringLiteral(": ") + error;
        }
        if (!row.mark.isEmpty())
            return row.mark;
        return {};
    case Qt::TextAlignmentRole:
        if (column < kErrorColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (column == kErrorColumn && !row.computing && !row.error.isEmpty())
            return QBrush(QColor(0xb0, 0x00, 0x20));
        if (row.computing && column >= kFirstResultColumn)
            return QBrush(Qt::gray);
        return {};
    case Qt::BackgroundRole:
        if (!row.computing && !row.error.isEmpty())
            return QBrush(QColor(0xfd, 0xe8, 0xe8));
        if (!row.mark.isEmpty())
            return QBrush(QColor(0xff, 0xf3, 0xc4));
        if (column >= kFirstResultColumn)
            return QBrush(QColor(0xf4, 0xf6, 0xf8));
        return {};
    case Qt::FontRole:
        if (row.computing && column == kErrorColumn) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant LaunchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount())
            return {};
        const Row& row = rows_[std::size_t(section)];
        const bool failed = !row.computing && !row.error.isEmpty();
        switch (role) {
        case Qt::DisplayRole:
            return row.mark.isEmpty() ? QString::number(section + 1)
                                      : QStringLiteral("%1 ★").arg(section + 1);
        case Qt::DecorationRole:
            return failed ? QVariant(ErrorIcon()) : QVariant();
        case Qt::ToolTipRole:
            return failed ? QVariant(row.error) : QVariant();
        case Qt::AccessibleTextRole:
            return failed ? tr("Row %1, failed").arg(section + 1) : QString::number(section + 1);
        default:
            return {};
        }
    }
    if (section < 0 || section >= kColumnCount)
        return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (section < kFirstResultColumn)
            return chart::FieldTitle(std::size_t(section));
        if (section < kErrorColumn)
            return chart::ResultName(kResults[std::size_t(section - kFirstResultColumn)].label);
        return tr("Error");
    }
    if (role == Qt::ToolTipRole) {
        if (section < kFirstResultColumn)
            return QString::fromLatin1(kFields[std::size_t(section)].name.data(),
                                       qsizetype(kFields[std::size_t(section)].name.size()));
        if (section < kErrorColumn) {
            const std::string_view name = kResults[std::size_t(section - kFirstResultColumn)].name;
            return QString::fromLatin1(name.data(), qsizetype(name.size()));
        }
    }
    return {};
}

Qt::ItemFlags LaunchTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() < kFirstResultColumn)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool LaunchTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid) ||
        index.column() >= kFirstResultColumn)
        return false;
    const QString text = value.toString();
    const QString& before = rows_[std::size_t(index.row())].texts[std::size_t(index.column())];
    if (text == before)
        return true;
    undo_.push(new EditTextCommand(this, index.row(), index.column(), before, text));
    return true;
}

void LaunchTableModel::InsertLaunches(int at, const std::vector<LaunchEntry>& entries,
                                      const QString& what) {
    if (entries.empty())
        return;
    undo_.push(new InsertCommand(this, std::clamp(at, 0, rowCount()), entries, what));
}

void LaunchTableModel::RemoveLaunches(int first, int count) {
    if (first < 0 || count <= 0 || first + count > rowCount())
        return;
    undo_.push(new RemoveCommand(this, first, count));
}

void LaunchTableModel::MoveLaunch(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    undo_.push(new MoveCommand(this, from, to));
}

void LaunchTableModel::ReplaceAll(const std::vector<LaunchEntry>& entries) {
    beginResetModel();
    for (Row& row : rows_) {
        Cancel(row);
        SetComputing(row, false);
    }
    rows_.clear();
    rows_.reserve(entries.size());
    for (const LaunchEntry& entry : entries)
        rows_.push_back(MakeRow(entry));
    Reindex();
    endResetModel();
    ScheduleAll(0, rowCount());
    undo_.clear();
}

void LaunchTableModel::ApplyText(int row, int field, const QString& text) {
    Row& target = rows_[std::size_t(row)];
    target.texts[std::size_t(field)] = text;
    Schedule(target);
    Q_EMIT dataChanged(index(row, 0), index(row, kColumnCount - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void LaunchTableModel::DoInsert(int at, const std::vector<LaunchEntry>& entries) {
    beginInsertRows({}, at, at + int(entries.size()) - 1);
    std::vector<Row> made;
    made.reserve(entries.size());
    for (const LaunchEntry& entry : entries)
        made.push_back(MakeRow(entry));
    rows_.insert(rows_.begin() + at, std::make_move_iterator(made.begin()),
                 std::make_move_iterator(made.end()));
    Reindex();
    endInsertRows();
    ScheduleAll(at, int(entries.size()));
}

std::vector<LaunchEntry> LaunchTableModel::DoRemove(int first, int count) {
    std::vector<LaunchEntry> removed;
    removed.reserve(std::size_t(count));
    beginRemoveRows({}, first, first + count - 1);
    for (int i = first; i < first + count; ++i) {
        Row& row = rows_[std::size_t(i)];
        removed.push_back(Entry(i));
        removed.back().id = row.id; // undo brings the row back as itself
        Cancel(row);
        SetComputing(row, false);
    }
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    Reindex();
    endRemoveRows();
    return removed;
}

void LaunchTableModel::DoMove(int from, int to) {
    // beginMoveRows names the row before which it lands, counted before the move.
    beginMoveRows({}, from, from, {}, to > from ? to + 1 : to);
    Row moving = std::move(rows_[std::size_t(from)]);
    rows_.erase(rows_.begin() + from);
    rows_.insert(rows_.begin() + to, std::move(moving));
    Reindex();
    endMoveRows();
}

LaunchEntry LaunchTableModel::Entry(int row) const {
    const Row& source = rows_[std::size_t(row)];
    return {source.texts, source.mark};
}

LaunchTableModel::Row LaunchTableModel::MakeRow(const LaunchEntry& entry) {
    Row row;
    row.id = entry.id != 0 && !rowOfId_.contains(entry.id) ? entry.id : nextId_++;
    row.texts = entry.texts;
    row.mark = entry.mark;
    for (QString& label : row.labels)
        label = FromView(kResultStartText);
    return row;
}

void LaunchTableModel::Cancel(Row& row) {
    if (row.cancel)
        row.cancel->store(true, std::memory_order_relaxed);
    row.cancel.reset();
}

void LaunchTableModel::SetComputing(Row& row, bool computing) {
    if (row.computing == computing)
        return;
    row.computing = computing;
    computing_ += computing ? 1 : -1;
    Q_EMIT ComputingCountChanged(computing_);
}

void LaunchTableModel::Schedule(Row& row) {
    Cancel(row);
    ++row.generation;
    row.cancel = std::make_shared<std::atomic<bool>>(false);
    SetComputing(row, true);
    RowTexts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        texts[i] = ToU16(row.texts[i]);
    pool_.start([this, id = row.id, generation = row.generation, cancel = row.cancel,
                 texts = std::move(texts)] {
        if (cancel->load(std::memory_order_relaxed))
            return;
        RowOutcome outcome = ComputeRow(texts, cancel.get());
        if (!outcome.cancelled)
            Post({id, generation, std::move(outcome)});
    });
}

void LaunchTableModel::ScheduleAll(int first, int count) {
    if (count <= 1) {
        if (count == 1)
            Schedule(rows_[std::size_t(first)]);
        return;
    }
    batches_.remove_if([](const Batch& batch) { return batch.done.load(); });
    // What the batch's thread reads, made before it starts and never changed.
    struct Work {
        std::vector<RowTexts> texts;
        std::vector<quint64> ids, generations;
        std::vector<std::shared_ptr<std::atomic<bool>>> cancels;
    };
    auto work = std::make_shared<Work>();
    for (int i = first; i < first + count; ++i) {
        Row& row = rows_[std::size_t(i)];
        Cancel(row);
        ++row.generation;
        row.cancel = std::make_shared<std::atomic<bool>>(false);
        SetComputing(row, true);
        RowTexts texts;
        for (std::size_t f = 0; f < kFieldCount; ++f)
            texts[f] = ToU16(row.texts[f]);
        work->texts.push_back(std::move(texts));
        work->ids.push_back(row.id);
        work->generations.push_back(row.generation);
        work->cancels.push_back(row.cancel);
    }
    Batch& batch = batches_.emplace_back();
    batch.thread = std::jthread([this, work, jobs = jobs_, &batch](const std::stop_token& stop) {
        SetFloatingPointEnvironment();
        const std::size_t rows = work->texts.size();
        const std::uint64_t tasks = (rows + kRowsPerTask - 1) / kRowsPerTask;
        const auto isCancelled = [&work](std::size_t row) {
            return work->cancels[row]->load(std::memory_order_relaxed);
        };
        RunOrdered(
            tasks, Execution{jobs, stop},
            [&](std::uint64_t task) {
                const std::size_t from = task * kRowsPerTask;
                const std::size_t to = std::min(rows, from + kRowsPerTask);
                // The rows of the task not cancelled by then; it stops once they all are.
                std::vector<std::size_t> live;
                std::vector<RowTexts> texts;
                for (std::size_t row = from; row < to; ++row)
                    if (!isCancelled(row)) {
                        live.push_back(row);
                        texts.push_back(work->texts[row]);
                    }
                const auto cancelled = [&] {
                    return stop.stop_requested() ||
                           std::all_of(live.begin(), live.end(), isCancelled);
                };
                std::vector<RowOutcome> outcomes = ComputeRows(texts, cancelled);
                return std::pair(std::move(live), std::move(outcomes));
            },
            [&](std::uint64_t,
                std::pair<std::vector<std::size_t>, std::vector<RowOutcome>>&& done) {
                auto& [live, outcomes] = done;
                for (std::size_t i = 0; i < live.size(); ++i)
                    if (!outcomes[i].cancelled)
                        Post({work->ids[live[i]], work->generations[live[i]],
                              std::move(outcomes[i])});
            });
        batch.done.store(true);
    });
}

void LaunchTableModel::Post(Finished finished) {
    bool first = false;
    {
        std::lock_guard lock(finishedMutex_);
        first = finished_.empty();
        finished_.push_back(std::move(finished));
    }
    if (first)
        QMetaObject::invokeMethod(
            this, [this] { DeliverFinished(); }, Qt::QueuedConnection);
}

void LaunchTableModel::DeliverFinished() {
    std::vector<Finished> batch;
    {
        std::lock_guard lock(finishedMutex_);
        batch.swap(finished_);
    }
    for (Finished& done : batch)
        Deliver(done.id, done.generation, std::move(done.outcome));
}

void LaunchTableModel::Deliver(quint64 id, quint64 generation, RowOutcome outcome) {
    const auto found = rowOfId_.constFind(id);
    if (found == rowOfId_.constEnd())
        return;
    const int index = *found;
    Row& row = rows_[std::size_t(index)];
    if (row.generation != generation)
        return; // superseded by a newer edit
    // A label the run did not reach shows what a fresh window's does.
    for (std::size_t i = 0; i < kResultCount; ++i)
        row.labels[i] =
            i < outcome.written ? FromView(outcome.texts[i]) : FromView(kResultStartText);
    std::copy_n(outcome.values.begin(), kResultCount, row.values.begin()); // the labels
    row.written = outcome.written;
    row.error = FromView(outcome.error);
    row.cancel.reset();
    SetComputing(row, false);
    // The tint and the tooltips of a failed row span its input cells too.
    Q_EMIT dataChanged(this->index(index, 0), this->index(index, kErrorColumn));
    Q_EMIT headerDataChanged(Qt::Vertical, index, index);
    Q_EMIT RowComputed(index);
}

std::optional<std::size_t> LaunchTableModel::FailedField(int row) const {
    const Row& shown = rows_[std::size_t(row)];
    if (shown.computing || shown.error.isEmpty())
        return std::nullopt;
    // The order the Start action reads its fields in: the first it cannot read ends the run.
    constexpr std::size_t kReadOrder[] = {4, 1, 2, 3, 5, 9, 10, 6, 7, 8};
    for (const std::size_t number : kReadOrder) {
        const QString& text = shown.texts[number - 1];
        try {
            ReadField(ToU16(text));
        } catch (...) {
            // The calculator's message quotes the text it could not read.
            if (shown.error.startsWith(QLatin1Char('\'') + text + QLatin1Char('\'')))
                return number - 1;
            return std::nullopt;
        }
    }
    return std::nullopt;
}

QString LaunchTableModel::ErrorShown(int row) const {
    const QString& error = rows_[std::size_t(row)].error;
    const std::optional<std::size_t> field = FailedField(row);
    return field ? chart::FieldName(*field) + QStringLiteral(": ") + error : error;
}

void LaunchTableModel::Reindex() {
    rowOfId_.clear();
    rowOfId_.reserve(qsizetype(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rowOfId_.insert(rows_[i].id, int(i));
}
