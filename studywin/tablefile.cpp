// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/tablefile.h"

#include "batch/table.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <string_view>

namespace {

std::string_view View(const QByteArray& bytes, qsizetype from, qsizetype to) {
    return std::string_view(bytes.constData() + from, std::size_t(to - from));
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

} // namespace

TableReadResult ParseTable(const QByteArray& bytes) {
    TableReadResult result;
    const LaunchTexts defaults = LaunchTableModel::DefaultTexts();
    std::optional<batch::Header> header;
    qsizetype begin = 0;
    long long lineNumber = 0;
    while (begin < bytes.size()) {
        qsizetype end = bytes.indexOf('\n', begin);
        const bool last = end < 0;
        if (last)
            end = bytes.size();
        std::string_view line = batch::WithoutCarriageReturn(View(bytes, begin, end));
        begin = end + 1;
        ++lineNumber;
        if (!header) {
            const batch::HeaderResult parsed =
                batch::ParseHeader(batch::WithoutByteOrderMark(line));
            if (!parsed.header) {
                result.error = QCoreApplication::translate("TableFile", "line %1: %2")
                                   .arg(lineNumber)
                                   .arg(QString::fromStdString(parsed.error));
                return result;
            }
            header = parsed.header;
            continue;
        }
        if (last && line.empty())
            break;
        const batch::RowResult row = batch::SplitRow(line, *header);
        if (!row.texts) {
            result.error = QCoreApplication::translate("TableFile", "line %1: %2")
                               .arg(lineNumber)
                               .arg(QString::fromStdString(row.error));
            return result;
        }
        LaunchEntry entry{defaults, {}};
        for (std::size_t i = 0; i < header->fields.size(); ++i)
            entry.texts[header->fields[i]] = FromUtf8((*row.texts)[i]);
        result.entries.push_back(std::move(entry));
    }
    if (!header)
        result.error =
            QCoreApplication::translate("TableFile", "the file is empty: it has no header line");
    return result;
}

TableReadResult ReadTableFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        TableReadResult result;
        result.error = file.errorString();
        return result;
    }
    return ParseTable(file.readAll());
}

bool FormatTable(const LaunchTableModel& model, QByteArray& bytes, QString& error) {
    bytes.clear();
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (i > 0)
            bytes += '\t';
        bytes += QByteArray(kFields[i].name.data(), qsizetype(kFields[i].name.size()));
    }
    bytes += '\n';
    for (int row = 0; row < model.rowCount(); ++row) {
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
    QByteArray bytes;
    for (const FieldDescription& field : kFields) {
        bytes += QByteArray(field.name.data(), qsizetype(field.name.size()));
        bytes += '\t';
    }
    for (const ResultDescription& result : kResults) {
        bytes += QByteArray(result.name.data(), qsizetype(result.name.size()));
        bytes += '\t';
    }
    bytes += "Error\n";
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

bool WriteFileAtomically(const QString& path, const QByteArray& bytes, QString& error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}
