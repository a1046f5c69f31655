// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table of launches: one row per launch with the ten field texts, the seven labels and the
// error text. A row is recomputed off the GUI thread whenever one of its texts changes; a newer
// edit supersedes (and cancels) the run still going for the older texts. Every change of texts
// and rows goes through the undo stack. A row holds its texts packed (RowTexts) and its labels as
// the stored doubles, their texts made when shown: a million rows fit in a few hundred megabytes.
#pragma once

#include "sim/rowtexts.h"
#include "studywin/run.h"
#include "table/tables.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QThreadPool>
#include <QUndoStack>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

// A row as it is saved, restored by undo or added by a study: its texts and its mark.
struct LaunchEntry {
    RowTexts texts;
    QString mark;   // why a study added it ("Best value", ...); empty for an ordinary row
    quint64 id = 0; // a removed row's id, which undo restores; 0 for a new row
    std::optional<AngledTexts> angled = std::nullopt; // where the table has the angled columns
};

// What only rows of a table with the angled columns have: the texts of its angled fields and the
// angled results' stored doubles.
struct AngledRowPart {
    AngledTexts texts;
    std::array<double, kAngledResultCount> values{};
};

class LaunchTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int kFirstResultColumn = int(kFieldCount);
    static constexpr int kErrorColumn =
        kFirstResultColumn + int(table::ColumnsOf(table::ResultGroup::Labels).size());
    static constexpr int kColumnCount = kErrorColumn + 1;
    // A table with the angled fields' columns has them after the error column, then the angled
    // flight's results (Range ...): a table without them keeps its columns as they are.
    static constexpr int kFirstAngledFieldColumn = kColumnCount;
    static constexpr int kFirstAngledResultColumn =
        kFirstAngledFieldColumn + int(kAngledFieldCount);
    static constexpr int kAngledColumnCount =
        kColumnCount + int(kAngledFieldCount + kAngledResultCount);
    // The field a column holds, in the tools' numbering (FieldAt), if it holds one.
    static std::optional<std::size_t> FieldOfColumn(int column);
    static int ColumnOfField(std::size_t field);

    explicit LaunchTableModel(QObject* parent = nullptr);
    ~LaunchTableModel() override;

    // The calculator's default texts with the user's decimal separator.
    static RowTexts DefaultTexts();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // An input cell's new text, as an undoable edit.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    QUndoStack* undoStack() { return &undo_; }

    // Undoable row operations.
    void InsertLaunches(int at, const std::vector<LaunchEntry>& entries, const QString& what);
    void RemoveLaunches(int first, int count);
    void MoveLaunch(int from, int to);
    // The whole table at once (New, Open): not undoable, the undo stack starts clean. With
    // angledColumns the table has the angled fields' columns.
    void ReplaceAll(const std::vector<LaunchEntry>& entries, bool angledColumns = false);
    void ReplaceAll(std::vector<LaunchEntry>&& entries, bool angledColumns = false);
    bool HasAngledColumns() const { return angledColumns_; }
    // Adds the angled fields' columns, each row's texts empty (its defaults: the vertical flight)
    // and the angled results after them, as an undoable edit; a table that has them keeps them.
    void AddAngledColumns();
    // For the undo command: with on false the columns go, and with them every row's angled texts.
    void DoAngledColumns(bool on);

    // For the undo commands; each recomputes what it changes.
    void ApplyText(int row, int field, const QString& text);
    void DoInsert(int at, const std::vector<LaunchEntry>& entries);
    std::vector<LaunchEntry> DoRemove(int first, int count);
    void DoMove(int from, int to);

    LaunchEntry Entry(int row) const;
    const RowTexts& Texts(int row) const { return rows_[std::size_t(row)].texts; }
    // The angled fields' texts of a row that has them (null: all empty).
    const AngledTexts* Angled(int row) const;
    // What a run of the row reads; the views point into the row's texts.
    FieldTexts Fields(int row) const { return RunFields(Texts(row), Angled(row)); }
    // One field's text, as the window shows it (the tools' numbering: an angled one too).
    QString Text(int row, std::size_t field) const;
    // An angled result's text (kAngledResults[i]) as vektrano-batch writes it, the start text
    // where the run did not write it.
    QString AngledResultText(int row, std::size_t i) const;
    // The label's text as the calculator shows it ("0" where the run did not write it).
    QString LabelText(int row, std::size_t label) const;
    // The stored double behind a label, if this row's run wrote it.
    std::optional<double> LabelValue(int row, std::size_t label) const;
    int RowOfId(quint64 id) const { return rowOfId_.value(id, -1); }
    QString ErrorText(int row) const;
    // The field whose text the failed run could not read, where its error names one.
    std::optional<std::size_t> FailedField(int row) const;
    // The error as the window shows it: the calculator's message, after the field it is about in
    // the window's language ("Rakete Masse in Gramm: '0.35' is not a valid floating point value.").
    QString ErrorShown(int row) const;
    bool IsComputing(int row) const { return rows_[std::size_t(row)].computing; }
    QString Mark(int row) const;
    // Changes whenever the row's texts do, for caches of what was computed from them.
    quint64 Generation(int row) const { return rows_[std::size_t(row)].generation; }
    quint64 RowId(int row) const { return rows_[std::size_t(row)].id; }
    int ComputingCount() const { return computing_; }
    // The threads rows are computed on: every core unless set.
    void SetJobs(unsigned jobs) { pool_.setMaxThreadCount(int(std::max(jobs, 1u))); }

  Q_SIGNALS:
    void RowComputed(int row);
    void ComputingCountChanged(int count);

  private:
    // What few rows have: an error, a mark. Kept apart so an ordinary row pays one pointer.
    using AngledPart = AngledRowPart;
    struct Notes {
        QString error;
        QString mark;
        std::optional<AngledPart> angled;
    };
    struct Row {
        quint64 id = 0;
        quint64 generation = 0; // unique over the model's life, so a stale run never matches
        RowTexts texts;
        std::array<double, kResultCount> values{}; // the labels' stored doubles
        std::uint8_t written = 0; // of kAllResults: past the labels only in a row with AngledPart
        bool computing = false;
        std::unique_ptr<Notes> notes;
    };

    static const QString& ErrorOf(const Row& row);
    static const QString& MarkOf(const Row& row);
    static void SetNotes(Row& row, QString error, QString mark);
    Row MakeRow(LaunchEntry&& entry);
    void Schedule(Row& row);
    void Cancel(const Row& row);
    // Hands the pool the next waiting rows: only a few jobs are queued at a time, each with the
    // texts it runs, so a million waiting rows cost a million pairs of numbers.
    void Dispatch();
    void Deliver(quint64 id, quint64 generation, RowOutcome outcome, int& first, int& last);
    // Results wait here for the window's thread, which takes all there are in one queued call:
    // a table of thousands of rows wakes it once per batch, not once per row.
    struct Finished {
        quint64 id = 0, generation = 0;
        RowOutcome outcome;
    };
    void DeliverFinished();
    void Reindex();
    void SetComputing(Row& row, bool computing);
    // ComputingCountChanged once per change of the table, not once per row.
    void SayComputing();

    struct Waiting {
        quint64 id = 0, generation = 0;
    };
    std::vector<Row> rows_;
    QHash<quint64, int> rowOfId_;
    bool angledColumns_ = false;
    quint64 nextId_ = 1;
    quint64 nextGeneration_ = 1;
    int computing_ = 0;
    int computingSaid_ = 0;
    QUndoStack undo_;
    std::deque<Waiting> waiting_;
    int jobsQueued_ = 0;
    // The cancel flags of the rows handed to the pool and not yet back.
    QHash<quint64, std::shared_ptr<std::atomic<bool>>> running_;
    std::mutex finishedMutex_;
    std::vector<Finished> finished_;
    int jobsFinished_ = 0; // guarded by finishedMutex_
    QThreadPool pool_;
};
