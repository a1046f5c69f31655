// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/document.h"

#include "studywin/tablefile.h"
#include "table/io.h"
#include "table/replacingfile.h"

#include <QFile>

#include <cstring>
#include <string_view>

QString WriteWholeFile(const QString& path, const QByteArray& bytes) {
    try {
        table::ReplaceFile(QFile::encodeName(path).toStdString(),
                           std::string_view(bytes.constData(), std::size_t(bytes.size())));
        return {};
    } catch (const table::IoError& error) {
        return QString::fromLocal8Bit(std::strerror(error.error()));
    }
}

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
