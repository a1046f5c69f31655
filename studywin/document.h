// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The window's files on disk: the table opened, saved, its results and samples exported, each
// written whole through the core's table::ReplacingFile or not at all, the old file then kept;
// the comparison of an opened table's results with the recomputed ones; unsaved changes. No
// widgets: the window asks its questions and shows what the document says. The writer is one
// value the window hands on, so a test can put in one that fails.
#pragma once

#include "studywin/tablefile.h"

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>

#include <atomic>
#include <functional>

class LaunchTableModel;

// Writes all of bytes to path; empty when they are there, else the system's reason in its
// language ("No space left on device").
using FileWriter = std::function<QString(const QString& path, const QByteArray& bytes)>;

// The real writer: every write, the flush to the disk and the rename checked.
QString WriteWholeFile(const QString& path, const QByteArray& bytes);

// The table as FormatTable writes it, or the results as FormatResults does, into path; empty on
// success, else why not.
QString SaveTable(const LaunchTableModel& model, const QString& path, const FileWriter& write);
QString ExportResultsTable(const LaunchTableModel& model, const QString& path,
                           const FileWriter& write);

// The table of launches as a file: where it is, whether it changed, what an opened one held.
class Document : public QObject {
    Q_OBJECT

  public:
    explicit Document(LaunchTableModel* model, QObject* parent = nullptr);

    QString path() const { return path_; }
    // "launches.tsv[*] – Vektrano Studie", the mark shown while modified().
    QString Title() const;
    bool modified() const;
    void SetFileWriter(FileWriter write) { write_ = std::move(write); }
    const FileWriter& writer() const { return write_; }

    // An empty untitled table of one row.
    void New();
    // A table read from path: entries empty and error set when it could not be read.
    struct Opening {
        QString path;
        TableReadResult read;
        QString error; // "Cannot open …: …", in the window's language
        QChar other;   // the separator its numbers are written with, when not the current one
        QChar current; // the window's separator
        bool otherSeparator = false;
    };
    // progress as ReadTableFile takes it; read.cancelled when it stopped the read.
    static Opening Read(const QString& path, const ReadProgress& progress = {});
    // Read on a thread of its own while this thread's events are served: progress is told on this
    // thread, in thousandths of the file; once stop is set the read ends (read.cancelled).
    static Opening ReadServingEvents(const QString& path, const std::atomic<bool>& stop,
                                     const std::function<void(int permille)>& progress);
    // Puts the read table in place, its numbers first rewritten in the current separator when
    // convert is set.
    void Adopt(Opening opening, bool convert);
    // Empty on success, else why not, in the window's language.
    QString Save(const QString& path);
    QString Export(const QString& path);

    enum class Unsaved { Save, Discard, Cancel };
    // With unsaved changes, ask decides; Save then saves through save. False when the changes
    // stay (cancelled, or the save failed).
    bool MayDiscard(const std::function<Unsaved()>& ask, const std::function<bool()>& save) const;

  Q_SIGNALS:
    // The path or modified() changed.
    void TitleChanged();
    // A new table is in place (New or Adopt).
    void Replaced();
    // A passing message for the status bar; 0: until the next one.
    void Said(const QString& text, int milliseconds);

  private:
    // Once an opened row is first computed, whether its stored results are the recomputed ones.
    void CompareStored(int row);

    LaunchTableModel* model_;
    QString path_;
    FileWriter write_ = WriteWholeFile;
    // The results an opened table held, by row id, until the row is first computed.
    struct StoredRow {
        quint64 generation = 0;
        StoredResults results;
    };
    QHash<quint64, StoredRow> stored_;
    int storedDiffering_ = 0;
};
