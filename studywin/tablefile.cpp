// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/tablefile.h"
#include "studywin/u16.h"

#include "numtext/numtext.h"
#include "sim/start.h"

#include "table/io.h"
#include "table/reader.h"
#include "table/tables.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The length is passed along, so a view that is not NUL-terminated, such as a row's field inside a
// larger buffer, converts correctly.
QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Translate(const char* text) {
    return QCoreApplication::translate("TableFile", text);
}

// The reader's verdict in the window's language.
QString FaultText(const table::FormatError& error) {
    // The line number is formatted once and used by every message below.
    const QString line = QString::number(error.line());
    switch (error.fault()) {
    case table::Fault::Empty:
        return Translate(
            QT_TRANSLATE_NOOP("TableFile", "the file is empty: it has no header line"));
    // For this fault, count holds the byte limit that the line went over, not a field count.
    case table::Fault::LineTooLong:
        return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: longer than %2 bytes"))
            .arg(line)
            .arg(error.count);
    case table::Fault::NotUtf8:
        return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: not valid UTF-8")).arg(line);
    // Both faults name the offending header text, quoted by table::QuoteHead, under one message.
    case table::Fault::UnknownField:
    case table::Fault::UnknownColumn:
        return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: unknown column %2"))
            .arg(line, FromUtf8(table::QuoteHead(error.name)));
    case table::Fault::NamedTwice:
        return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: column %2 named twice"))
            .arg(line, FromUtf8(table::QuoteHead(error.name)));
    case table::Fault::FieldCount:
        if (error.count == 1)
            return Translate(
                       QT_TRANSLATE_NOOP("TableFile", "line %1: 1 field, the header names %2"))
                .arg(line)
                .arg(error.expected);
        return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: %2 fields, the header names %3"))
            .arg(line)
            .arg(error.count)
            .arg(error.expected);
    // These faults have no message of their own and fall through to the generic one, which appends
    // the reader's reason text.
    case table::Fault::NoRows:
    case table::Fault::BadValue:
    case table::Fault::Malformed:
        break;
    }
    return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: %2"))
        .arg(line, FromUtf8(error.reason()));
}

// UTF-8 the reader has checked, as UTF-16 into to.
void Widen(std::string_view bytes, std::u16string& to) {
    // Fast path: when every byte is below 0x80, each byte is one UTF-16 unit of the same value, so
    // "1.5" becomes u"1.5" without building a QString.
    if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return (unsigned char)c < 0x80; })) {
        to.assign(bytes.begin(), bytes.end());
        return;
    }
    // Any byte of 0x80 or more sends the whole text through QString's UTF-8 decoder.
    const QString text = FromUtf8(bytes);
    to.assign(reinterpret_cast<const char16_t*>(text.utf16()), std::size_t(text.size()));
}

// Each row goes straight into its packed texts: a table of a million rows is never held as
// strings.
TableReadResult ReadTable(table::LineReader& reader, const ReadProgress& progress,
                          std::int64_t total) {
    // Progress is told only when the line number is a multiple of 4096, so a million-row file
    // calls it about 244 times.
    constexpr long long kTellEvery = 4096; // lines
    TableReadResult result;
    try {
        // A file without even a header line is reported by throwing.
        if (!reader.Next())
            throw table::EmptyInput();
        // done counts bytes, with one added per line for its line feed; a 20-byte header adds 21.
        std::int64_t done = std::int64_t(reader.line().size()) + 1;
        const table::Header header = table::ParseResultsHeader(reader.line());
        // Fields the header does not name take these default texts in every row.
        const DefaultTexts defaults;
        result.angledColumns = NamesAngledField(header.fields);
        std::array<std::u16string, kAllFieldCount> fields; // an angled one unset: empty
        std::array<std::u16string, kResultCount> results;
        // held has one bit per label result column the header names; columns for results 0 and 2
        // give 0b101. It is computed once and shared by all rows.
        std::uint8_t held = 0;
        for (const table::Column& column : header.columns)
            if (column.Is(table::ResultGroup::Labels))
                held |= std::uint8_t(1U << column.Result().index);
        std::vector<std::string_view> texts;
        while (reader.Next()) {
            // Stopping returns a fresh result marked cancelled, so rows already read are dropped,
            // not returned in part.
            if (progress && reader.number() % kTellEvery == 0 && !progress(done, total)) {
                TableReadResult stopped;
                stopped.cancelled = true;
                return stopped;
            }
            done += std::int64_t(reader.line().size()) + 1;
            // texts receives one view per header column, in header order, so texts[i] belongs to
            // header.columns[i].
            table::SplitRow(reader.line(), reader.number(), header, texts);
            // The arrays are reused across rows. Each row starts from the defaults, with empty
            // angled texts and empty results; unnamed columns keep these.
            for (std::size_t f = 0; f < kFieldCount; ++f)
                fields[f] = defaults[f];
            for (std::size_t f = kFieldCount; f < kAllFieldCount; ++f)
                fields[f].clear();
            for (std::u16string& text : results)
                text.clear();
            // Only field columns and label result columns are kept; any other column is skipped.
            for (std::size_t i = 0; i < header.columns.size(); ++i) {
                const table::Column& column = header.columns[i];
                if (column.kind == table::Column::Kind::Field)
                    Widen(texts[i], fields[column.index]);
                else if (column.Is(table::ResultGroup::Labels))
                    Widen(texts[i], results[column.Result().index]);
            }
            // The ten field texts are packed into the entry here. Angled texts, if any, are
            // attached just after.
            result.entries.push_back(LaunchEntry{
                RowTexts::Of([&fields](std::size_t f) { return std::u16string_view(fields[f]); }),
                {}});
            // Angled texts sit after the ten plain fields in fields, hence the kFieldCount offset.
            if (result.angledColumns)
                result.entries.back().angled = AngledTexts::Of([&fields](std::size_t i) {
                    return std::u16string_view(fields[kFieldCount + i]);
                });
            // stored grows in step with entries only when the header has result columns, keeping
            // the two vectors parallel.
            if (header.HasResults())
                result.stored.push_back({PackedTexts<kResultCount>::Of([&results](std::size_t i) {
                                             return std::u16string_view(results[i]);
                                         }),
                                         held});
        }
        // The final report is never below total, so a progress bar reaches its end. When total is
        // 0 (unknown), done is reported against 0.
        if (progress)
            progress(std::max(done, total), total);
    } catch (const table::FormatError& error) {
        result.entries.clear();
        result.stored.clear();
        result.error = FaultText(error);
    }
    return result;
}

} // namespace

QString TableFaultText(const table::FormatError& error) {
    return FaultText(error);
}

// Bytes in memory are read without progress; their size serves as the total.
TableReadResult ParseTable(const QByteArray& bytes) {
    table::LineReader reader = table::LineReader::FromBytes(
        std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return ReadTable(reader, {}, std::int64_t(bytes.size()));
}

TableReadResult ReadTableFile(const QString& path, const ReadProgress& progress) {
    try {
        const int fd = table::OpenForReading(QFile::encodeName(path).toStdString());
        // The descriptor is closed on every way out, including exceptions thrown by the reader or
        // by ReadTable.
        struct Closer {
            int fd;
            ~Closer() { close(fd); }
        } closer{fd};
        // A size is known only for a regular file; a pipe or device gives 0, which means unknown.
        struct stat status {};
        const std::int64_t total =
            fstat(fd, &status) == 0 && S_ISREG(status.st_mode) ? std::int64_t(status.st_size) : 0;
        table::LineReader reader(fd, table::QuotedName(QFile::encodeName(path).toStdString()));
        return ReadTable(reader, progress, total);
    } catch (const table::IoError& error) {
        TableReadResult result;
        // An I/O failure becomes the system's text for its error number, in the local encoding.
        result.error = QString::fromLocal8Bit(std::strerror(error.error()));
        return result;
    }
}

bool SameResults(const StoredResults& stored, const std::array<QString, kResultCount>& labels) {
    // Results whose column the table lacks are skipped, so a table with held 0 always matches.
    for (std::size_t i = 0; i < kResultCount; ++i)
        if (const std::optional<std::u16string_view> text = stored[i];
            text && *text != ToU16(labels[i]))
            return false;
    return true;
}

bool FormatTable(const LaunchTableModel& model, QByteArray& bytes, QString& error) {
    // Every row, in model order: 0, 1, …, rowCount−1.
    std::vector<int> rows(std::size_t(model.rowCount()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    return FormatRows(model, rows, bytes, error);
}

bool FormatRows(const LaunchTableModel& model, const std::vector<int>& rows, QByteArray& bytes,
                QString& error) {
    bytes.clear();
    // The angled fields are written only when the model has their columns, both in the header and
    // in each row.
    const std::size_t count = model.HasAngledColumns() ? kAllFieldCount : kFieldCount;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            bytes += '\t';
        bytes += QByteArray(FieldAt(i).name.data(), qsizetype(FieldAt(i).name.size()));
    }
    bytes += '\n';
    for (const int row : rows) {
        const FieldTexts texts = model.Fields(row);
        for (std::size_t i = 0; i < count; ++i) {
            // A tab, LF or CR would split a field or a row. Writing stops at the first one,
            // leaving bytes partly filled. Rows are reported one-based.
            if (texts[i].find_first_of(u"\t\n\r") != std::u16string_view::npos) {
                error = QCoreApplication::translate(
                            "TableFile", "Row %1 holds a tab or a line break in %2, which a table "
                                         "file cannot hold.")
                            .arg(row + 1)
                            .arg(QString::fromLatin1(FieldAt(i).name.data(),
                                                     qsizetype(FieldAt(i).name.size())));
                return false;
            }
            if (i > 0)
                bytes += '\t';
            bytes += FromView(texts[i]).toUtf8();
        }
        bytes += '\n';
    }
    return true;
}

QByteArray FormatResults(const LaunchTableModel& model) {
    const bool angled = model.HasAngledColumns();
    std::vector<std::size_t> allFields(angled ? kAllFieldCount : kFieldCount);
    for (std::size_t i = 0; i < allFields.size(); ++i)
        allFields[i] = i;
    // The header comes from the table library, with the Angled group switched on to match the
    // model.
    QByteArray bytes = QByteArray::fromStdString(table::ResultsHeader(
        allFields, table::ResultGroups().Set(table::ResultGroup::Angled, angled)));
    for (int row = 0; row < model.rowCount(); ++row) {
        // Every text is followed by a tab, so the Error text is the row's last column.
        for (const std::size_t f : allFields) {
            bytes += model.Text(row, f).toUtf8();
            bytes += '\t';
        }
        for (const table::ResultColumn& column : table::ColumnsOf(table::ResultGroup::Labels)) {
            bytes += model.LabelText(row, column.index).toUtf8();
            bytes += '\t';
        }
        // Angled result texts are written only when the model has angled columns.
        for (std::size_t i = 0; angled && i < kAngledResultCount; ++i) {
            bytes += model.AngledResultText(row, i).toUtf8();
            bytes += '\t';
        }
        bytes += model.ErrorText(row).toUtf8();
        bytes += '\n';
    }
    return bytes;
}

int TextsOfOtherSeparator(std::vector<LaunchEntry>& entries, char16_t other, bool convert) {
    const char16_t current = DecimalSeparator();
    // Any exception from ReadField counts as not reading.
    const auto reads = [](std::u16string_view text) {
        try {
            ReadField(text);
            return true;
        } catch (...) {
            return false;
        }
    };
    int count = 0;
    // One buffer is reused across all texts to avoid an allocation per text.
    std::u16string changed;
    const auto convertIn = [&](auto& texts) {
        for (std::size_t f = 0; f < texts.size(); ++f) {
            const std::u16string_view text = texts[f];
            // Texts without the other separator, and texts that already read, are left alone.
            if (text.find(other) == std::u16string_view::npos || reads(text))
                continue;
            changed.assign(text);
            // With other ',' and current '.', "1,5" fails as is but reads as "1.5", so it is
            // counted.
            std::replace(changed.begin(), changed.end(), other, current);
            if (!reads(changed))
                continue;
            ++count;
            // Without convert, this is a dry run that only counts matching texts across all
            // entries, angled ones included.
            if (convert)
                texts.Set(f, changed);
        }
    };
    for (LaunchEntry& entry : entries) {
        convertIn(entry.texts);
        if (entry.angled)
            convertIn(*entry.angled);
    }
    return count;
}
