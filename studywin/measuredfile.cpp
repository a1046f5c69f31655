// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/measuredfile.h"
#include "studywin/u16.h"

#include "sim/flight.h"
#include "study/text.h"
#include "studywin/tablefile.h"
#include "table/io.h"

#include <QCoreApplication>
#include <QFile>

#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

QString Translate(const char* text) {
    return QCoreApplication::translate("MeasuredFile", text);
}

QString Quoted(const std::string& text) {
    const std::string quoted = table::QuoteHead(text);
    return QString::fromUtf8(quoted.data(), qsizetype(quoted.size()));
}

MeasuredReadResult Read(table::LineReader& reader) {
    MeasuredReadResult result;
    try {
        result.flight = table::ReadMeasuredFlight(reader, ClimbTime(1));
    } catch (const table::FormatError& error) {
        result.error = MeasuredFaultText(error);
    }
    return result;
}

} // namespace

QString MeasuredFaultText(const table::FormatError& error) {
    const auto* measured = dynamic_cast<const table::MeasuredError*>(&error);
    if (!measured)
        return TableFaultText(error);
    const QString line = QString::number(error.line());
    const QString value = Quoted(error.text);
    switch (measured->measured) {
    case table::MeasuredFault::HeaderNotFirst:
        return Translate(
                   QT_TRANSLATE_NOOP("MeasuredFile", "line %1: a header after the first line"))
            .arg(line);
    case table::MeasuredFault::NotATimeColumn:
        return Translate(
                   QT_TRANSLATE_NOOP("MeasuredFile", "line %1: the first column %2 is not a time"))
            .arg(line, value);
    case table::MeasuredFault::NotAHeightColumn:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "line %1: the second column %2 is not a height"))
            .arg(line, value);
    case table::MeasuredFault::UnknownTimeUnit:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "line %1: unknown unit %2 of the time (s or ms)"))
            .arg(line, value);
    case table::MeasuredFault::UnknownHeightUnit:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "line %1: unknown unit %2 of the height (m or ft)"))
            .arg(line, value);
    case table::MeasuredFault::NotATime:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "line %1: %2 is not a time"))
            .arg(line, value);
    case table::MeasuredFault::NotAHeight:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "line %1: %2 is not a height"))
            .arg(line, value);
    case table::MeasuredFault::TimeNotAfter:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "line %1: the time %2 is not after the line before's"))
            .arg(line, value);
    case table::MeasuredFault::TooFewPoints:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "line %1: %2 points, a fit needs %3"))
            .arg(line)
            .arg(error.count)
            .arg(error.expected);
    case table::MeasuredFault::NeverRises:
        return Translate(
                   QT_TRANSLATE_NOOP(
                       "MeasuredFile",
                       "line %1: the height never rises: no launch to put on the model's clock"))
            .arg(line);
    }
    return TableFaultText(error);
}

MeasuredReadResult ParseMeasured(const QByteArray& bytes) {
    table::LineReader reader = table::LineReader::FromBytes(
        std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return Read(reader);
}

MeasuredReadResult ReadMeasuredFile(const QString& path) {
    try {
        const std::string name = QFile::encodeName(path).toStdString();
        const int fd = table::OpenForReading(name);
        struct Closer {
            int fd;
            ~Closer() { close(fd); }
        } closer{fd};
        table::LineReader reader(fd, table::QuotedName(name));
        return Read(reader);
    } catch (const table::IoError& error) {
        MeasuredReadResult result;
        result.error = QString::fromLocal8Bit(std::strerror(error.error()));
        return result;
    }
}

QString MeasuredDescription(const table::MeasuredFlight& flight) {
    const QString columns =
        flight.columnSeparator == '\t'
            ? Translate(QT_TRANSLATE_NOOP("MeasuredFile", "columns separated by tabs"))
            : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "columns separated by \u201c%1\u201d"))
                  .arg(QChar(flight.columnSeparator));
    const QString units =
        flight.header
            ? Translate(
                  QT_TRANSLATE_NOOP("MeasuredFile", "time in %1, height in %2 (from the header)"))
                  .arg(flight.timeUnit == table::TimeUnit::Seconds ? QStringLiteral("s")
                                                                   : QStringLiteral("ms"),
                       flight.heightUnit == table::HeightUnit::Metres ? QStringLiteral("m")
                                                                      : QStringLiteral("ft"))
            : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "no header: time in s, height in m"));
    const QString shift = FromView(ShortestText(flight.shift));
    const QString clock =
        flight.launchLine > 0
            ? Translate(
                  QT_TRANSLATE_NOOP("MeasuredFile", "launch at line %1, times shifted by %2 s"))
                  .arg(flight.launchLine)
                  .arg(shift)
            : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "times shifted by %1 s")).arg(shift);
    return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "%1 points; %2, %3; %4"))
        .arg(QString::number(flight.points.size()), columns, units, clock);
}
