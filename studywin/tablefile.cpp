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

#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString Translate(const char* text) {
    return QCoreApplication::translate("TableFile", text);
}

// The reader's verdict in the window's language.
QString FaultText(const table::FormatError& error) {
    const QString line = QString::number(error.line());
    switch (error.fault()) {
    case table::Fault::Empty:
        return Translate(
            QT_TRANSLATE_NOOP("TableFile", "the file is empty: it has no header line"));
    case table::Fault::LineTooLong:
        return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: longer than %2 bytes"))
            .arg(line)
            .arg(error.count);
    case table::Fault::NotUtf8:
        return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: not valid UTF-8")).arg(line);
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
    case table::Fault::NoRows:
    case table::Fault::BadValue:
    case table::Fault::Malformed:
        break;
    }
    return Translate(QT_TRANSLATE_NOOP("TableFile", "line %1: %2"))
        .arg(line, FromUtf8(error.reason()));
}

TableReadResult ReadTable(table::LineReader& reader) {
    TableReadResult result;
    try {
        if (!reader.Next())
            throw table::EmptyInput();
        const table::Header header = table::ParseResultsHeader(reader.line());
        const LaunchTexts defaults = LaunchTableModel::DefaultTexts();
        std::vector<std::string_view> texts;
        while (reader.Next()) {
            table::SplitRow(reader.line(), reader.number(), header, texts);
            LaunchEntry entry{defaults, {}};
            StoredResults stored;
            for (std::size_t i = 0; i < header.columns.size(); ++i) {
                const table::Column& column = header.columns[i];
                if (column.kind == table::Column::Kind::Field)
                    entry.texts[column.index] = FromUtf8(texts[i]);
                else if (column.kind == table::Column::Kind::Result)
                    stored[column.index] = FromUtf8(texts[i]);
            }
            result.entries.push_back(std::move(entry));
            if (header.HasResults())
                result.stored.push_back(std::move(stored));
        }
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

TableReadResult ParseTable(const QByteArray& bytes) {
    table::LineReader reader = table::LineReader::FromBytes(
        std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return ReadTable(reader);
}

TableReadResult ReadTableFile(const QString& path) {
    try {
        const int fd = table::OpenForReading(QFile::encodeName(path).toStdString());
        struct Closer {
            int fd;
            ~Closer() { close(fd); }
        } closer{fd};
        table::LineReader reader(fd, table::QuotedName(QFile::encodeName(path).toStdString()));
        return ReadTable(reader);
    } catch (const table::IoError& error) {
        TableReadResult result;
        result.error = QString::fromLocal8Bit(std::strerror(error.error()));
        return result;
    }
}

bool SameResults(const StoredResults& stored, const std::array<QString, kResultCount>& labels) {
    for (std::size_t i = 0; i < kResultCount; ++i)
        if (stored[i] && *stored[i] != labels[i])
            return false;
    return true;
}

bool FormatTable(const LaunchTableModel& model, QByteArray& bytes, QString& error) {
    std::vector<int> rows(std::size_t(model.rowCount()));
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = int(i);
    return FormatRows(model, rows, bytes, error);
}

bool FormatRows(const LaunchTableModel& model, const std::vector<int>& rows, QByteArray& bytes,
                QString& error) {
    bytes.clear();
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (i > 0)
            bytes += '\t';
        bytes += QByteArray(kFields[i].name.data(), qsizetype(kFields[i].name.size()));
    }
    bytes += '\n';
    for (const int row : rows) {
        const LaunchTexts& texts = model.Texts(row);
        for (std::size_t i = 0; i < kFieldCount; ++i) {
            if (texts[i].contains(QLatin1Char('\t')) || texts[i].contains(QLatin1Char('\n')) ||
                texts[i].contains(QLatin1Char('\r'))) {
                error = QCoreApplication::translate(
                            "TableFile", "Row %1 holds a tab or a line break in %2, which a table "
                                         "file cannot hold.")
                            .arg(row + 1)
                            .arg(QString::fromLatin1(kFields[i].name.data(),
                                                     qsizetype(kFields[i].name.size())));
                return false;
            }
            if (i > 0)
                bytes += '\t';
            bytes += texts[i].toUtf8();
        }
        bytes += '\n';
    }
    return true;
}

QByteArray FormatResults(const LaunchTableModel& model) {
    std::vector<std::size_t> allFields(kFieldCount);
    for (std::size_t i = 0; i < kFieldCount; ++i)
        allFields[i] = i;
    QByteArray bytes = QByteArray::fromStdString(table::ResultsHeader(allFields, false));
    for (int row = 0; row < model.rowCount(); ++row) {
        for (const QString& text : model.Texts(row)) {
            bytes += text.toUtf8();
            bytes += '\t';
        }
        for (std::size_t i = 0; i < kResultCount; ++i) {
            bytes += model.LabelText(row, i).toUtf8();
            bytes += '\t';
        }
        bytes += model.ErrorText(row).toUtf8();
        bytes += '\n';
    }
    return bytes;
}

int TextsOfOtherSeparator(std::vector<LaunchEntry>& entries, char16_t other, bool convert) {
    const QChar current(DecimalSeparator());
    const auto reads = [](const QString& text) {
        try {
            ReadField(ToU16(text));
            return true;
        } catch (...) {
            return false;
        }
    };
    int count = 0;
    for (LaunchEntry& entry : entries) {
        for (QString& text : entry.texts) {
            if (!text.contains(QChar(other)) || reads(text))
                continue;
            QString changed = text;
            changed.replace(QChar(other), current);
            if (!reads(changed))
                continue;
            ++count;
            if (convert)
                text = changed;
        }
    }
    return count;
}
