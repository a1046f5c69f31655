// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/document.h"

#include "studywin/tablefile.h"
#include "table/io.h"
#include "table/replacingfile.h"

#include "numtext/numtext.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QUndoStack>

#include <algorithm>
#include <cstring>
#include <exception>
#include <string_view>
#include <thread>

// Writes the launch table and its results to disk, reads table files, and keeps what an opened
// file held until each row has been recomputed and checked against it. Saving and exporting format
// the table or its results into bytes and hand them to the document's writer, which WriteWholeFile
// is by default. That writer returns empty on success, or the strerror text of the IoError that
// ReplaceFile throws. Opening happens in two steps: Read or ReadServingEvents produces an Opening
// with no side effects, and Adopt then puts it into the model and fills stored_. As RowComputed
// fires for each row, CompareStored takes entries out of stored_ and counts the rows whose results
// differ, reporting once stored_ is empty.
QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    try {
        table::ReplaceFile(QFile::encodeName(path).toStdString(),
                           std::string_view(bytes.constData(), std::size_t(bytes.size())));
        return {};
    } catch (const table::IoError& error) {
        return QString::fromLocal8Bit(std::strerror(error.error()));
    }
}

// If FormatTable fails, its error text is returned and the writer is never called.
QString SaveTable(const LaunchTableModel& model, const QString& path, const FileWriter& write) {
    QByteArray bytes;
    QString error;
    if (!FormatTable(model, bytes, error))
        return error;
    return write(path, bytes);
}

QString ExportResultsTable(const LaunchTableModel& model, const QString& path,
                           const FileWriter& write) {
    return write(path, FormatResults(model));
}

Document::Document(LaunchTableModel* model, QObject* parent) : QObject(parent), model_(model) {
    // Every computed row is checked against the results the opened file stored for it, and that
    // entry is then consumed.
    connect(model_, &LaunchTableModel::RowComputed, this, &Document::CompareStored);
    // cleanChanged flips modified(), which the [*] mark in Title reflects.
    connect(model_->undoStack(), &QUndoStack::cleanChanged, this, &Document::TitleChanged);
}

QString Document::Title() const {
    // Only the file name is shown, never its directory.
    const QString name = path_.isEmpty() ? tr("Untitled") : QFileInfo(path_).fileName();
    return QStringLiteral("%1[*] – Vektrano Studie").arg(name);
}

bool Document::modified() const {
    return !model_->undoStack()->isClean();
}

void Document::New() {
    path_.clear();
    // The previous file's stored results are dropped so the new rows are never compared against
    // them.
    stored_.clear();
    storedDiffering_ = 0;
    model_->ReplaceAll({LaunchEntry{LaunchTableModel::DefaultTexts(), {}}});
    Q_EMIT TitleChanged();
    Q_EMIT Replaced();
}

Document::Opening Document::ReadServingEvents(const QString& path, const std::atomic<bool>& stop,
                                              const std::function<void(int)>& progress) {
    Opening opening;
    QEventLoop loop;
    // Each report is queued to the loop, on this thread, which lives until the read is joined.
    std::thread reader([&opening, &loop, &path, &stop, &progress] {
        const auto told = [&loop, &stop, &progress](std::int64_t done, std::int64_t total) {
            // The position becomes thousandths, capped at 1000: 250 of 1000 bytes gives 250, and
            // 1200 of 1000 gives 1000. A total of 0 or less reports 0.
            const int permille = total > 0
                                     ? int(std::min<std::int64_t>(
                                           1000, done * 1000 / std::max<std::int64_t>(total, 1)))
                                     : 0;
            // Queued to the loop, so progress runs on the calling thread. Capturing by reference
            // holds because this frame waits in exec and join until the reader ends.
            QMetaObject::invokeMethod(
                &loop, [&progress, permille] { progress(permille); }, Qt::QueuedConnection);
            // Returning false once stop is set tells the read to end, which then comes back with
            // read.cancelled.
            return !stop.load();
        };
        try {
            opening = Read(path, told);
        } catch (const std::exception& error) {
            opening.error =
                tr("Cannot open %1: %2")
                    .arg(QDir::toNativeSeparators(path), QString::fromUtf8(error.what()));
        }
        // Quit is queued after every progress report, so all of them are served before exec
        // returns.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // opening is written only by the reader, and it is read only after join.
    reader.join();
    return opening;
}

Document::Opening Document::Read(const QString& path, const ReadProgress& progress) {
    Opening opening;
    opening.path = path;
    opening.read = ReadTableFile(path, progress);
    // A cancelled read comes back without an error text; only path and read are set.
    if (opening.read.cancelled)
        return opening;
    if (!opening.read.error.isEmpty()) {
        opening.error =
            tr("Cannot open %1: %2").arg(QDir::toNativeSeparators(path), opening.read.error);
        return opening;
    }
    // A table written under another locale would fail in every row without saying why.
    opening.current = QChar(DecimalSeparator());
    // other is whichever of ',' and '.' the window does not use. A current separator of ',' gives
    // '.', and any other character gives ','.
    opening.other = QChar(opening.current == QLatin1Char(',') ? u'.' : u',');
    opening.otherSeparator =
        TextsOfOtherSeparator(opening.read.entries, opening.other.unicode(), false) > 0;
    return opening;
}

void Document::Adopt(Opening opening, bool convert) {
    TableReadResult& read = opening.read;
    // With convert set but no other separator found, the file is taken as it is.
    if (convert && opening.otherSeparator) {
        TextsOfOtherSeparator(read.entries, opening.other.unicode(), true);
        std::u16string text;
        for (StoredResults& stored : read.stored)
            for (std::size_t i = 0; i < kResultCount; ++i) {
                // The stored result texts are rewritten as well, so that once converted entries
                // are recomputed, "1.5" read as "1,5" still compares equal.
                text.assign(stored.texts[i]);
                // Texts without the other separator are not Set again.
                if (text.find(opening.other.unicode()) == std::u16string::npos)
                    continue;
                std::replace(text.begin(), text.end(), char16_t(opening.other.unicode()),
                             char16_t(opening.current.unicode()));
                stored.texts.Set(i, text);
            }
    }
    path_ = opening.path;
    stored_.clear();
    storedDiffering_ = 0;
    // Entries are moved into the model. The stored results at index i are then paired with the id
    // and generation of model row i.
    model_->ReplaceAll(std::move(read.entries), read.angledColumns);
    stored_.reserve(qsizetype(read.stored.size()));
    for (std::size_t i = 0; i < read.stored.size(); ++i)
        stored_.insert(model_->RowId(int(i)),
                       StoredRow{model_->Generation(int(i)), std::move(read.stored[i])});
    // This releases the moved-from results.
    read.stored = {};
    Q_EMIT TitleChanged();
    Q_EMIT Replaced();
    Q_EMIT Said(tr("Opened %1").arg(QFileInfo(path_).fileName()), 4000);
}

void Document::CompareStored(int row) {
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
    // The entry is erased in every case, so each opened row is compared at most once.
    stored_.erase(found);
    // This is said only when the last stored row has been consumed and some differed; a duration
    // of 0 keeps the message until the next one.
    if (stored_.isEmpty() && storedDiffering_ > 0)
        Q_EMIT Said(storedDiffering_ == 1
                        ? tr("1 row: the results in the file differ from the recomputed ones")
                        : tr("%1 rows: the results in the file differ from the recomputed ones")
                              .arg(storedDiffering_),
                    0);
}

QString Document::Save(const QString& path) {
    // The writer goes through write_, so a writer set with SetFileWriter takes effect here.
    const QString error = SaveTable(*model_, path, write_);
    if (!error.isEmpty())
        return tr("Cannot save %1: %2").arg(QDir::toNativeSeparators(path), error);
    path_ = path;
    // setClean emits cleanChanged when the state flips; the explicit TitleChanged below also
    // covers a new path when the stack was already clean.
    model_->undoStack()->setClean();
    Q_EMIT TitleChanged();
    Q_EMIT Said(tr("Saved %1").arg(QFileInfo(path).fileName()), 4000);
    return {};
}

QString Document::Export(const QString& path) {
    // Results are refused while any row is computing, since they would be incomplete. Exporting
    // changes neither path_ nor the clean state.
    if (model_->ComputingCount() > 0)
        return tr("Some rows are still being computed; export the results when they are done.");
    const QString error = ExportResultsTable(*model_, path, write_);
    if (!error.isEmpty())
        return tr("Cannot export to %1: %2").arg(QDir::toNativeSeparators(path), error);
    Q_EMIT Said(tr("Exported %1").arg(QFileInfo(path).fileName()), 4000);
    return {};
}

bool Document::MayDiscard(const std::function<Unsaved()>& ask,
                          const std::function<bool()>& save) const {
    // With nothing unsaved, ask is never called.
    if (!modified())
        return true;
    switch (ask()) {
    case Unsaved::Save:
        // A save that fails returns false, so the changes stay.
        return save();
    case Unsaved::Discard:
        return true;
    case Unsaved::Cancel:
        return false;
    }
    // This is reached only by a value outside the three enumerators.
    return false;
}
