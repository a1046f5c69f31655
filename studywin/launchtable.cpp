// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/launchtable.h"
#include "studywin/u16.h"

#include "chart/language.h"
#include "numtext/numtext.h"
#include "sim/start.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QUndoCommand>

#include <algorithm>

namespace {

// Stores the row by index, not by id; the undo stack's strict order restores the same row layout
// before the command runs again.
class EditTextCommand : public QUndoCommand {
  public:
    EditTextCommand(LaunchTableModel* model, int row, int field, QString before, QString after)
        : model_(model), row_(row), field_(field), before_(std::move(before)),
          after_(std::move(after)) {
        // The row in the command's text is counted from 1, as the row header shows it.
        setText(LaunchTableModel::tr("Edit %1 in row %2")
                    .arg(chart::FieldName(std::size_t(field)))
                    .arg(row + 1));
    }
    // Both directions go through ApplyText, so an undo recomputes the row just as the edit did.
    void redo() override { model_->ApplyText(row_, field_, after_); }
    void undo() override { model_->ApplyText(row_, field_, before_); }

  private:
    LaunchTableModel* model_;
    int row_, field_;
    QString before_, after_;
};

// Holds the entries so redo can build the rows again from copies.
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
    // The removed rows are captured afresh on each redo, so undo always reinserts what the last
    // redo took out.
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
    // DoMove takes a row out and puts it back at the target, so swapping from and to reverses it
    // exactly.
    void undo() override { model_->DoMove(to_, from_); }

  private:
    LaunchTableModel* model_;
    int from_, to_;
};

class AngledColumnsCommand : public QUndoCommand {
  public:
    // Pushed only while the columns are off; undo removes them again together with every row's
    // angled part.
    explicit AngledColumnsCommand(LaunchTableModel* model)
        : QUndoCommand(LaunchTableModel::tr("Add the angled-flight columns")), model_(model) {}
    void redo() override { model_->DoAngledColumns(true); }
    void undo() override { model_->DoAngledColumns(false); }

  private:
    LaunchTableModel* model_;
};

// A red disc with a white bar: the row header's sign of a failed row.
QIcon ErrorIcon() {
    // Painted once, on the first call, and shared by every later call.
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

// The result column a section of the table shows: the labels' group, in its order.
const table::ResultColumn& ResultColumnAt(int section) {
    // Valid only for sections from kFirstResultColumn up to the error column; the section minus
    // kFirstResultColumn indexes the labels' group.
    return table::ColumnsOf(
        table::ResultGroup::Labels)[std::size_t(section - LaunchTableModel::kFirstResultColumn)];
}

// The angled result a section after the angled fields shows, in kAngledResults' order.
ResultLabel AngledResultAt(int section) {
    // Valid only for sections at or after kFirstAngledResultColumn.
    return kAngledResults[std::size_t(section - LaunchTableModel::kFirstAngledResultColumn)].label;
}

QString NameOf(std::string_view name) {
    // Each byte becomes one character; the length is passed, so the view need not end in a null
    // byte.
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

} // namespace

// Field columns come first and map to their own numbers; angled field columns map past
// kFieldCount, so kFirstAngledFieldColumn + 2 gives kFieldCount + 2; result, error and angled
// result columns give no field.
std::optional<std::size_t> LaunchTableModel::FieldOfColumn(int column) {
    if (column >= 0 && column < kFirstResultColumn)
        return std::size_t(column);
    if (column >= kFirstAngledFieldColumn && column < kFirstAngledResultColumn)
        return kFieldCount + std::size_t(column - kFirstAngledFieldColumn);
    return std::nullopt;
}

int LaunchTableModel::ColumnOfField(std::size_t field) {
    // The inverse of FieldOfColumn for field numbers.
    return IsAngledField(field) ? kFirstAngledFieldColumn + int(field - kFieldCount) : int(field);
}

LaunchTableModel::LaunchTableModel(QObject* parent) : QAbstractTableModel(parent) {
    // Every core computes; a row at the step bound holds one thread for about half a second.
    pool_.setMaxThreadCount(std::max(QThread::idealThreadCount(), 1));
}

LaunchTableModel::~LaunchTableModel() {
    // Setting every row's cancel flag first lets running jobs stop early, so the wait below is
    // short.
    for (Row& row : rows_)
        Cancel(row);
    pool_.waitForDone();
}

RowTexts LaunchTableModel::DefaultTexts() {
    return RowTexts::Defaults();
}

int LaunchTableModel::rowCount(const QModelIndex& parent) const {
    // A flat table: no index has children.
    return parent.isValid() ? 0 : int(rows_.size());
}

int LaunchTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : angledColumns_ ? kAngledColumnCount : kColumnCount;
}

const AngledTexts* LaunchTableModel::Angled(int row) const {
    const Row& source = rows_[std::size_t(row)];
    // Null when the row has no notes or no angled part, even while the angled columns are shown.
    return source.notes && source.notes->angled ? &source.notes->angled->texts : nullptr;
}

QString LaunchTableModel::Text(int row, std::size_t field) const {
    if (IsAngledField(field)) {
        const AngledTexts* angled = Angled(row);
        // An angled field of a row with no angled part reads as empty.
        return angled ? FromView((*angled)[field - kFieldCount]) : QString();
    }
    return FromView(rows_[std::size_t(row)].texts[field]);
}

QString LaunchTableModel::AngledResultText(int row, std::size_t i) const {
    const Row& source = rows_[std::size_t(row)];
    // A result the run did not write shows the start text, as a label does.
    if (kResultCount + i >= source.written || !source.notes || !source.notes->angled)
        return FromView(kResultStartText);
    return FromView(::LabelText(kAngledResults[i].label, source.notes->angled->values[i]));
}

QString LaunchTableModel::LabelText(int row, std::size_t label) const {
    const Row& source = rows_[std::size_t(row)];
    // A label the run did not reach shows what a fresh window's does.
    if (label >= source.written)
        return FromView(kResultStartText);
    return FromView(::LabelText(kResults[label].label, source.values[label]));
}

const QString& LaunchTableModel::ErrorOf(const Row& row) {
    // A static empty string lets the function return a reference for rows without notes.
    static const QString none;
    return row.notes ? row.notes->error : none;
}

const QString& LaunchTableModel::MarkOf(const Row& row) {
    static const QString none;
    return row.notes ? row.notes->mark : none;
}

// The angled part is always carried over; notes are freed when error, mark and angled part are all
// empty, so plain rows hold no allocation.
void LaunchTableModel::SetNotes(Row& row, QString error, QString mark) {
    std::optional<AngledPart> angled;
    if (row.notes)
        angled = std::move(row.notes->angled);
    if (error.isEmpty() && mark.isEmpty() && !angled)
        row.notes.reset();
    else
        row.notes =
            std::make_unique<Notes>(Notes{std::move(error), std::move(mark), std::move(angled)});
}

QString LaunchTableModel::ErrorText(int row) const {
    return ErrorOf(rows_[std::size_t(row)]);
}

QString LaunchTableModel::Mark(int row) const {
    return MarkOf(rows_[std::size_t(row)]);
}

std::optional<double> LaunchTableModel::LabelValue(int row, std::size_t label) const {
    const Row& source = rows_[std::size_t(row)];
    // Old values stay in the row while it recomputes, but none is reported until the new run is
    // in.
    if (source.computing || label >= source.written)
        return std::nullopt;
    return source.values[label];
}

QVariant LaunchTableModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const Row& row = rows_[std::size_t(index.row())];
    const QString& error = ErrorOf(row);
    const QString& mark = MarkOf(row);
    const int column = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::AccessibleTextRole:
        // Field texts show even while the row computes; only the other columns change with the
        // run's state.
        if (const std::optional<std::size_t> field = FieldOfColumn(column))
            return Text(index.row(), *field);
        if (row.computing)
            return column == kErrorColumn ? tr("Computing…") : QString();
        if (column >= kFirstAngledResultColumn) {
            const std::size_t i = std::size_t(column - kFirstAngledResultColumn);
            // A failed row shows a dash for an angled result its run never wrote, except in the
            // edit role, which gives the start text.
            if (!error.isEmpty() && kResultCount + i >= row.written && role != Qt::EditRole)
                return QStringLiteral("–");
            return AngledResultText(index.row(), i);
        }
        if (column < kErrorColumn) {
            // A result the failed run did not reach has no value; the label's "0" is no result.
            const std::size_t label = std::size_t(column - kFirstResultColumn);
            if (!error.isEmpty() && label >= row.written && role != Qt::EditRole)
                return QStringLiteral("–");
            return LabelText(index.row(), label);
        }
        return error;
    // Tooltips show the error only once the row has finished, prefixed by the row's mark when
    // there is one.
    case Qt::ToolTipRole:
        // The error column is too narrow for most errors: every cell of the row says it.
        if (!row.computing && !error.isEmpty()) {
            const QString shown = ErrorShown(index.row());
            return mark.isEmpty() ? shown : mark + QStringLiteral(": ") + shown;
        }
        if (!mark.isEmpty())
            return mark;
        return {};
    case Qt::TextAlignmentRole:
        if (column != kErrorColumn)
            return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    case Qt::ForegroundRole:
        if (column == kErrorColumn && !row.computing && !error.isEmpty())
            return QBrush(QColor(0xb0, 0x00, 0x20));
        // A computing row greys its result and error cells but not its inputs.
        if (row.computing && !FieldOfColumn(column))
            return QBrush(Qt::gray);
        return {};
    case Qt::BackgroundRole:
        // Failed red wins over the mark's yellow, which wins over the result columns' tint.
        if (!row.computing && !error.isEmpty())
            return QBrush(QColor(0xfd, 0xe8, 0xe8));
        if (!mark.isEmpty())
            return QBrush(QColor(0xff, 0xf3, 0xc4));
        if (!FieldOfColumn(column))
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
        const bool failed = !row.computing && !ErrorOf(row).isEmpty();
        switch (role) {
        case Qt::DisplayRole:
            // A marked row's number is followed by a star.
            return MarkOf(row).isEmpty() ? QString::number(section + 1)
                                         : QStringLiteral("%1 ★").arg(section + 1);
        case Qt::DecorationRole:
            return failed ? QVariant(ErrorIcon()) : QVariant();
        case Qt::ToolTipRole:
            return failed ? QVariant(ErrorOf(row)) : QVariant();
        case Qt::AccessibleTextRole:
            return failed ? tr("Row %1, failed").arg(section + 1) : QString::number(section + 1);
        default:
            return {};
        }
    }
    if (section < 0 || section >= columnCount())
        return {};
    const std::optional<std::size_t> field = FieldOfColumn(section);
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) {
        if (field)
            return chart::FieldTitle(*field);
        if (section >= kFirstAngledResultColumn)
            return chart::ResultName(AngledResultAt(section));
        if (section < kErrorColumn)
            return chart::ResultName(*table::LabelOf(ResultColumnAt(section)));
        return tr("Error");
    }
    // Tooltips give each column's name as FieldAt and the result tables spell it, beside the
    // translated title shown.
    if (role == Qt::ToolTipRole) {
        if (field)
            return NameOf(FieldAt(*field).name);
        if (section >= kFirstAngledResultColumn)
            return NameOf(ResultOf(AngledResultAt(section)).name);
        if (section < kErrorColumn)
            return NameOf(ResultColumnAt(section).name);
    }
    return {};
}

Qt::ItemFlags LaunchTableModel::flags(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Only field columns are editable; results and the error are the run's.
    if (FieldOfColumn(index.column()))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool LaunchTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (role != Qt::EditRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return false;
    const std::optional<std::size_t> field = FieldOfColumn(index.column());
    if (!field)
        return false;
    const QString text = value.toString();
    const QString before = Text(index.row(), *field);
    // An unchanged text reports success without pushing a command, so it adds no undo step and
    // starts no run.
    if (text == before)
        return true;
    // Pushing runs the command's redo at once, which applies the text through ApplyText.
    undo_.push(new EditTextCommand(this, index.row(), int(*field), before, text));
    return true;
}

void LaunchTableModel::InsertLaunches(int at, const std::vector<LaunchEntry>& entries,
                                      const QString& what) {
    if (entries.empty())
        return;
    // The position is clamped into the table: -3 inserts at the top, 99 in a five-row table
    // appends at 5.
    undo_.push(new InsertCommand(this, std::clamp(at, 0, rowCount()), entries, what));
}

void LaunchTableModel::RemoveLaunches(int first, int count) {
    // The whole range must lie in the table: first 3 with count 2 in four rows ends at 5 and is
    // ignored.
    if (first < 0 || count <= 0 || first + count > rowCount())
        return;
    undo_.push(new RemoveCommand(this, first, count));
}

void LaunchTableModel::MoveLaunch(int from, int to) {
    if (from == to || from < 0 || to < 0 || from >= rowCount() || to >= rowCount())
        return;
    undo_.push(new MoveCommand(this, from, to));
}

void LaunchTableModel::ReplaceAll(const std::vector<LaunchEntry>& entries, bool angledColumns) {
    // Copies the entries and hands them to the moving overload.
    ReplaceAll(std::vector<LaunchEntry>(entries), angledColumns);
}

void LaunchTableModel::AddAngledColumns() {
    if (!angledColumns_)
        undo_.push(new AngledColumnsCommand(this));
}

void LaunchTableModel::DoAngledColumns(bool on) {
    if (on == angledColumns_)
        return;
    if (on) {
        // Turning the columns on only widens the table; no row has an angled part to compute yet.
        beginInsertColumns({}, kColumnCount, kAngledColumnCount - 1);
        angledColumns_ = true;
        endInsertColumns();
        return;
    }
    beginRemoveColumns({}, kColumnCount, kAngledColumnCount - 1);
    angledColumns_ = false;
    // Each row that loses its angled part is rescheduled, since its run read those texts.
    for (Row& row : rows_)
        if (row.notes && row.notes->angled) {
            row.notes->angled.reset();
            // error and mark are taken by value, so they are copied before SetNotes replaces the
            // notes they live in.
            SetNotes(row, ErrorOf(row), MarkOf(row));
            Schedule(row);
        }
    endRemoveColumns();
    // Dispatch runs after endRemoveColumns, once the model is consistent again.
    Dispatch();
    SayComputing();
}

void LaunchTableModel::ReplaceAll(std::vector<LaunchEntry>&& entries, bool angledColumns) {
    beginResetModel();
    angledColumns_ = angledColumns;
    // Every old row's run is cancelled and uncounted first, so the computing count starts from
    // zero for the new rows.
    for (Row& row : rows_) {
        Cancel(row);
        SetComputing(row, false);
    }
    // Queued entries of the old rows are dropped; Dispatch would otherwise look up their ids in
    // the new index.
    waiting_.clear();
    rows_.clear();
    rows_.shrink_to_fit();
    rows_.reserve(entries.size());
    for (LaunchEntry& entry : entries)
        rows_.push_back(MakeRow(std::move(entry)));
    entries.clear();
    entries.shrink_to_fit();
    Reindex();
    endResetModel();
    // The new rows are scheduled only after endResetModel, and the computing count is announced
    // once for all of them.
    for (Row& row : rows_)
        Schedule(row);
    Dispatch();
    SayComputing();
    // Replacing the table is not undoable; the old commands name row indexes of the old table.
    undo_.clear();
}

void LaunchTableModel::ApplyText(int row, int field, const QString& text) {
    Row& target = rows_[std::size_t(row)];
    if (IsAngledField(std::size_t(field))) {
        // Typing into an angled field of a row without an angled part creates one, all other
        // angled fields empty.
        if (!target.notes)
            target.notes = std::make_unique<Notes>();
        if (!target.notes->angled)
            target.notes->angled.emplace();
        target.notes->angled->texts.Set(std::size_t(field) - kFieldCount, ToU16(text));
    } else {
        target.texts.Set(std::size_t(field), ToU16(text));
    }
    Schedule(target);
    Dispatch();
    SayComputing();
    // The whole row is announced, since its results, tint and tooltips change, and its header for
    // the icon and the star.
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
    Q_EMIT headerDataChanged(Qt::Vertical, row, row);
}

void LaunchTableModel::DoInsert(int at, const std::vector<LaunchEntry>& entries) {
    // The range is at to at + n - 1; InsertLaunches never pushes an empty list.
    beginInsertRows({}, at, at + int(entries.size()) - 1);
    std::vector<Row> made;
    made.reserve(entries.size());
    // Rows are built from copies, since the command keeps its entries for a later redo, and moved
    // in with one insert.
    for (const LaunchEntry& entry : entries)
        made.push_back(MakeRow(LaunchEntry(entry)));
    rows_.insert(rows_.begin() + at, std::make_move_iterator(made.begin()),
                 std::make_move_iterator(made.end()));
    Reindex();
    endInsertRows();
    for (int i = at; i < at + int(entries.size()); ++i)
        Schedule(rows_[std::size_t(i)]);
    Dispatch();
    SayComputing();
}

std::vector<LaunchEntry> LaunchTableModel::DoRemove(int first, int count) {
    std::vector<LaunchEntry> removed;
    removed.reserve(std::size_t(count));
    beginRemoveRows({}, first, first + count - 1);
    for (int i = first; i < first + count; ++i) {
        Row& row = rows_[std::size_t(i)];
        // Entry keeps texts, mark and angled texts but no results; the removed row is recomputed
        // when it comes back.
        removed.push_back(Entry(i));
        removed.back().id = row.id; // undo brings the row back as itself
        Cancel(row);
        // Uncounting each removed row keeps the computing count equal to the rows still computing;
        // their waiting entries are later skipped by Dispatch because their ids are gone.
        SetComputing(row, false);
    }
    rows_.erase(rows_.begin() + first, rows_.begin() + first + count);
    Reindex();
    endRemoveRows();
    SayComputing();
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
    // The entry's id is left 0 here; DoRemove sets it where the row must come back as itself.
    LaunchEntry entry{source.texts, MarkOf(source)};
    if (const AngledTexts* angled = Angled(row))
        entry.angled = *angled;
    return entry;
}

LaunchTableModel::Row LaunchTableModel::MakeRow(LaunchEntry&& entry) {
    Row row;
    // A nonzero id is kept only when no row holds it yet; otherwise the row gets the next fresh
    // id.
    row.id = entry.id != 0 && !rowOfId_.contains(entry.id) ? entry.id : nextId_++;
    row.texts = std::move(entry.texts);
    if (entry.angled) {
        row.notes = std::make_unique<Notes>();
        row.notes->angled.emplace();
        row.notes->angled->texts = std::move(*entry.angled);
    }
    // Applies the mark with no error, dropping the notes again when there is neither mark nor
    // angled part.
    SetNotes(row, {}, std::move(entry.mark));
    return row;
}

void LaunchTableModel::Cancel(const Row& row) {
    const auto found = running_.find(row.id);
    if (found == running_.end())
        return;
    // The job keeps its own share of the flag, so the flag outlives its removal here; erasing it
    // makes a second Cancel of the row a no-op.
    found.value()->store(true, std::memory_order_relaxed);
    running_.erase(found);
}

void LaunchTableModel::SetComputing(Row& row, bool computing) {
    // Counts only changes, so computing_ is always the number of rows with computing set.
    if (row.computing == computing)
        return;
    row.computing = computing;
    computing_ += computing ? 1 : -1;
}

void LaunchTableModel::SayComputing() {
    // Emits only when the count differs from the one last announced, so a bulk operation emits
    // once.
    if (computing_ == computingSaid_)
        return;
    computingSaid_ = computing_;
    Q_EMIT ComputingCountChanged(computing_);
}

void LaunchTableModel::Schedule(Row& row) {
    Cancel(row);
    // The new generation makes any earlier run's result fail Deliver's check and any earlier
    // waiting entry be skipped by Dispatch; the row is only queued, and a Dispatch must follow.
    row.generation = nextGeneration_++;
    SetComputing(row, true);
    waiting_.push_back({row.id, row.generation});
}

void LaunchTableModel::Dispatch() {
    // Two jobs a thread keep every core busy between the window's deliveries. Many rows waiting
    // (a table opened, a series) go eight to a job, their flights stepped in pairs as the batch
    // tool steps them; a few (an edit) one to a job, which a newer edit cancels at once.
    const int maxJobs = 2 * pool_.maxThreadCount();
    constexpr std::size_t kBulkRows = 8;
    struct Task {
        quint64 id = 0, generation = 0;
        RowTexts texts;
        std::optional<AngledTexts> angled;
        std::shared_ptr<std::atomic<bool>> cancel;
        FieldTexts Fields() const { return RunFields(texts, angled ? &*angled : nullptr); }
    };
    while (jobsQueued_ < maxJobs && !waiting_.empty()) {
        // The batch size is chosen each pass: with four threads maxJobs is 8, so 64 or more
        // waiting rows go eight to a job and fewer go one to a job.
        const std::size_t rowsPerJob =
            waiting_.size() >= std::size_t(maxJobs) * kBulkRows ? kBulkRows : 1;
        std::vector<Task> tasks;
        while (tasks.size() < rowsPerJob && !waiting_.empty()) {
            const Waiting next = waiting_.front();
            waiting_.pop_front();
            const int at = rowOfId_.value(next.id, -1);
            // A row that was removed or rescheduled since it was queued is passed over.
            if (at < 0 || rows_[std::size_t(at)].generation != next.generation)
                continue; // removed, or superseded by a newer edit
            auto cancel = std::make_shared<std::atomic<bool>>(false);
            running_.insert(next.id, cancel);
            const AngledTexts* angled = Angled(at);
            // Texts are copied into the task so the job never reads rows_; the cancel flag is
            // shared with running_.
            tasks.push_back({next.id, next.generation, rows_[std::size_t(at)].texts,
                             angled ? std::optional<AngledTexts>(*angled) : std::nullopt, cancel});
        }
        // The inner loop only stops short when the queue is empty, so no task means nothing is
        // left to dispatch.
        if (tasks.empty())
            break;
        ++jobsQueued_;
        // The job holds this; the destructor waits for the pool, so the model outlives every job.
        pool_.start([this, tasks = std::move(tasks)] {
            std::vector<Finished> done;
            done.reserve(tasks.size());
            if (tasks.size() == 1) {
                const Task& task = tasks.front();
                // A single row is handed its own cancel flag, so an edit stops its run at once.
                if (!task.cancel->load(std::memory_order_relaxed)) {
                    RowOutcome outcome = ComputeRow(task.Fields(), task.cancel.get());
                    if (!outcome.cancelled)
                        done.push_back({task.id, task.generation, std::move(outcome)});
                }
            } else {
                std::vector<FieldTexts> texts;
                std::vector<const Task*> wanted;
                for (const Task& task : tasks)
                    if (!task.cancel->load(std::memory_order_relaxed)) {
                        texts.push_back(task.Fields());
                        wanted.push_back(&task);
                    }
                // The job stops within a few thousand steps once all its rows are cancelled.
                const auto cancelled = [&wanted] {
                    return std::all_of(wanted.begin(), wanted.end(), [](const Task* task) {
                        return task->cancel->load(std::memory_order_relaxed);
                    });
                };
                std::vector<RowOutcome> outcomes =
                    ComputeRows(std::span<const FieldTexts>(texts), cancelled);
                // outcomes runs parallel to wanted, so the indexes match the rows actually
                // computed.
                for (std::size_t i = 0; i < wanted.size(); ++i)
                    if (!outcomes[i].cancelled)
                        done.push_back(
                            {wanted[i]->id, wanted[i]->generation, std::move(outcomes[i])});
            }
            bool first = false;
            {
                std::lock_guard lock(finishedMutex_);
                // Only the first job to finish since the last delivery queues one; later jobs
                // append, and one DeliverFinished takes all: three jobs finishing before the
                // window's thread runs it give a single delivery with jobs 3.
                first = finished_.empty() && jobsFinished_ == 0;
                ++jobsFinished_;
                std::move(done.begin(), done.end(), std::back_inserter(finished_));
            }
            if (first)
                QMetaObject::invokeMethod(
                    this, [this] { DeliverFinished(); }, Qt::QueuedConnection);
        });
    }
}

void LaunchTableModel::DeliverFinished() {
    std::vector<Finished> batch;
    int jobs = 0;
    {
        std::lock_guard lock(finishedMutex_);
        // The list and job count are swapped out under the lock, so results are applied without
        // holding it.
        batch.swap(finished_);
        std::swap(jobs, jobsFinished_);
    }
    jobsQueued_ -= jobs;
    // New jobs go out before the results are applied, keeping the cores busy during delivery.
    Dispatch();
    int first = -1, last = -1;
    for (Finished& done : batch)
        Deliver(done.id, done.generation, std::move(done.outcome), first, last);
    if (first >= 0) {
        // The tint and the tooltips of a failed row span its input cells too.
        Q_EMIT dataChanged(index(first, 0), index(last, columnCount() - 1));
        Q_EMIT headerDataChanged(Qt::Vertical, first, last);
    }
    SayComputing();
}

void LaunchTableModel::Deliver(quint64 id, quint64 generation, RowOutcome outcome, int& first,
                               int& last) {
    const auto found = rowOfId_.constFind(id);
    if (found == rowOfId_.constEnd())
        return;
    const int at = *found;
    Row& row = rows_[std::size_t(at)];
    // A result for a row rescheduled or no longer computing is ignored.
    if (row.generation != generation || !row.computing)
        return; // superseded by a newer edit
    running_.remove(id);
    std::copy_n(outcome.values.begin(), kResultCount, row.values.begin()); // the labels
    const bool angled = row.notes && row.notes->angled;
    // Without an angled part, written never exceeds the labels: an outcome writing kAllResultCount
    // results gives kResultCount, and its angled values are not kept.
    row.written = std::uint8_t(std::min(outcome.written, angled ? kAllResultCount : kResultCount));
    if (angled)
        std::copy_n(outcome.values.begin() + kResultCount, kAngledResultCount,
                    row.notes->angled->values.begin());
    // An empty error clears a row's earlier error; the mark stays.
    SetNotes(row, FromView(outcome.error), MarkOf(row));
    SetComputing(row, false);
    first = first < 0 ? at : std::min(first, at);
    last = std::max(last, at);
    Q_EMIT RowComputed(at);
}

std::optional<std::size_t> LaunchTableModel::FailedField(int row) const {
    const Row& shown = rows_[std::size_t(row)];
    const QString& error = ErrorOf(shown);
    // Only a finished, failed row is looked into.
    if (shown.computing || error.isEmpty())
        return std::nullopt;
    // The order the Start action reads its fields in: the first it cannot read ends the run.
    constexpr std::size_t kReadOrder[] = {4, 1, 2, 3, 5, 9, 10, 6, 7, 8};
    for (const std::size_t number : kReadOrder) {
        // The read order lists field numbers from 1, so each is shifted to the row's index.
        const std::u16string_view text = shown.texts[number - 1];
        try {
            ReadField(text);
        } catch (...) {
            // The calculator's message quotes the text it could not read.
            if (error.startsWith(QLatin1Char('\'') + FromView(text) + QLatin1Char('\'')))
                return number - 1;
            return std::nullopt;
        }
    }
    // Then the angled fields, in their order, an empty one being its default.
    if (const AngledTexts* angled = Angled(row))
        for (std::size_t i = 0; i < kAngledFieldCount; ++i) {
            const std::u16string_view text = (*angled)[i];
            try {
                if (!text.empty())
                    ReadField(text);
            } catch (...) {
                if (error.startsWith(QLatin1Char('\'') + FromView(text) + QLatin1Char('\'')))
                    return kFieldCount + i;
                return std::nullopt;
            }
        }
    return std::nullopt;
}

QString LaunchTableModel::ErrorShown(int row) const {
    const QString& error = ErrorOf(rows_[std::size_t(row)]);
    const std::optional<std::size_t> field = FailedField(row);
    // With a field found the error reads as the field's name, a colon and the error; otherwise the
    // error alone.
    return field ? chart::FieldName(*field) + QStringLiteral(": ") + error : error;
}

void LaunchTableModel::Reindex() {
    // Rebuilt in full after every insert, removal and move, since each shifts the indexes of the
    // rows after it.
    rowOfId_.clear();
    rowOfId_.reserve(qsizetype(rows_.size()));
    for (std::size_t i = 0; i < rows_.size(); ++i)
        rowOfId_.insert(rows_[i].id, int(i));
}
