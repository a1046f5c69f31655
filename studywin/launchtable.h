// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The table of launches: one row per launch with the ten field texts, the seven label texts and
// the error text. A row is recomputed off the GUI thread whenever one of its texts changes; a
// newer edit supersedes (and cancels) the run still going for the older texts. Rows that come
// together (a series, a file, an undone deletion) are computed together through the study
// executor, in their order, on every core. Every change of texts and rows goes through the undo
// stack.
#pragma once

#include "studywin/run.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <QThreadPool>
#include <QUndoStack>

#include <array>
#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

using LaunchTexts = std::array<QString, kFieldCount>;

// A row as it is saved, restored by undo or added by a study: its texts and its mark.
struct LaunchEntry {
    LaunchTexts texts;
    QString mark;   // why a study added it ("Best value", ...); empty for an ordinary row
    quint64 id = 0; // a removed row's id, which undo restores; 0 for a new row
};

class LaunchTableModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int kFirstResultColumn = int(kFieldCount);
    static constexpr int kErrorColumn = kFirstResultColumn + int(kResultCount);
    static constexpr int kColumnCount = kErrorColumn + 1;

    explicit LaunchTableModel(QObject* parent = nullptr);
    ~LaunchTableModel() override;

    // The calculator's default texts with the user's decimal separator.
    static LaunchTexts DefaultTexts();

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
    // The whole table at once (New, Open): not undoable, the undo stack starts clean.
    void ReplaceAll(const std::vector<LaunchEntry>& entries);

    // For the undo commands; each recomputes what it changes.
    void ApplyText(int row, int field, const QString& text);
    void DoInsert(int at, const std::vector<LaunchEntry>& entries);
    std::vector<LaunchEntry> DoRemove(int first, int count);
    void DoMove(int from, int to);

    LaunchEntry Entry(int row) const;
    const LaunchTexts& Texts(int row) const { return rows_[std::size_t(row)].texts; }
    QString LabelText(int row, std::size_t label) const;
    // The stored double behind a label, if this row's run wrote it.
    std::optional<double> LabelValue(int row, std::size_t label) const;
    int RowOfId(quint64 id) const { return rowOfId_.value(id, -1); }
    QString ErrorText(int row) const { return rows_[std::size_t(row)].error; }
    // The field whose text the failed run could not read, where its error names one.
    std::optional<std::size_t> FailedField(int row) const;
    // The error as the window shows it: the calculator's message, after the field it is about in
    // the window's language ("Rakete Masse in Gramm: '0.35' is not a valid floating point value.").
    QString ErrorShown(int row) const;
    bool IsComputing(int row) const { return rows_[std::size_t(row)].computing; }
    QString Mark(int row) const { return rows_[std::size_t(row)].mark; }
    // Changes whenever the row's texts do, for caches of what was computed from them.
    quint64 Generation(int row) const { return rows_[std::size_t(row)].generation; }
    quint64 RowId(int row) const { return rows_[std::size_t(row)].id; }
    int ComputingCount() const { return computing_; }
    // The threads rows are computed on, from the next computation on: every core unless set.
    void SetJobs(unsigned jobs);

  Q_SIGNALS:
    void RowComputed(int row);
    void ComputingCountChanged(int count);

  private:
    struct Row {
        quint64 id = 0;
        LaunchTexts texts;
        std::array<QString, kResultCount> labels;
        std::array<double, kResultCount> values{};
        std::size_t written = 0;
        QString error;
        QString mark;
        bool computing = false;
        quint64 generation = 0;
        std::shared_ptr<std::atomic<bool>> cancel;
    };

    Row MakeRow(const LaunchEntry& entry);
    void Schedule(Row& row);
    // Rows first .. first + count − 1, computed together.
    void ScheduleAll(int first, int count);
    void Cancel(Row& row);
    void Deliver(quint64 id, quint64 generation, RowOutcome outcome);
    // Results wait here for the window's thread, which takes all there are in one queued call:
    // a table of thousands of rows wakes it once per batch, not once per row.
    struct Finished {
        quint64 id = 0, generation = 0;
        RowOutcome outcome;
    };
    // Queues a finished run for the window's thread; any thread.
    void Post(Finished finished);
    void DeliverFinished();
    void Reindex();
    void SetComputing(Row& row, bool computing);

    std::vector<Row> rows_;
    QHash<quint64, int> rowOfId_;
    quint64 nextId_ = 1;
    int computing_ = 0;
    QUndoStack undo_;
    std::mutex finishedMutex_;
    std::vector<Finished> finished_;
    QThreadPool pool_;
    unsigned jobs_ = 1;
    // Rows computed together, each on a thread of its own that runs the executor; a batch whose
    // rows are all cancelled ends within a few thousand steps.
    struct Batch {
        std::atomic<bool> done{false};
        std::jthread thread;
    };
    std::list<Batch> batches_;
};
