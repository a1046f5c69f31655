// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/measuredfile.h"

#include "sim/flight.h"
#include "studywin/tablefile.h"
#include "table/io.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <cstring>
#include <string_view>
#include <unistd.h>

namespace {

// Each text is marked with QT_TRANSLATE_NOOP where it is written, so that lupdate finds it.
QString Translate(const char* text) {
    // The context must be the same "MeasuredFile" as in each QT_TRANSLATE_NOOP, or the translation
    // is not found.
    return QCoreApplication::translate("MeasuredFile", text);
}

// Converts table::QuoteHead's text from UTF-8 for use in messages.
QString Quoted(const std::string& text) {
    const std::string quoted = table::QuoteHead(text);
    return QString::fromUtf8(quoted.data(), qsizetype(quoted.size()));
}

// Only a FormatError is caught and turned into result.error, leaving result.flight empty; any
// other exception passes to the caller.
MeasuredReadResult Read(table::LineReader& reader, const table::MeasuredOptions& options) {
    MeasuredReadResult result;
    try {
        result.flight = table::ReadMeasuredFlight(reader, ClimbTime(1), options);
    } catch (const table::FormatError& error) {
        result.error = MeasuredFaultText(error);
    }
    return result;
}

} // namespace

// Maps a reader's fault to a message that starts with its line; errors that are not a
// MeasuredError go to TableFaultText unchanged. The fields count, expected, text and name mean
// different things for each fault, as the cases below read them.
QString MeasuredFaultText(const table::FormatError& error) {
    const auto* measured = dynamic_cast<const table::MeasuredError*>(&error);
    if (!measured)
        return TableFaultText(error);
    const QString line = QString::number(error.line());
    const QString value = Quoted(error.text);
    switch (measured->measured) {
    case table::MeasuredFault::UnknownTimeUnit:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "line %1: unknown unit %2 of the time (s or ms)"))
            .arg(line, value);
    case table::MeasuredFault::UnknownHeightUnit:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "line %1: unknown unit %2 of the height (m or ft)"))
            .arg(line, value);
    // count is the column's number and text its name, which may be empty: column 3 with no name
    // gives "column 3".
    case table::MeasuredFault::NoHeightUnit: {
        const QString column =
            error.text.empty()
                ? Translate(QT_TRANSLATE_NOOP("MeasuredFile", "column %1")).arg(error.count)
                : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "column %1 %2"))
                      .arg(QString::number(error.count), value);
        return Translate(QT_TRANSLATE_NOOP(
                             "MeasuredFile",
                             "line %1: the file says nowhere in which unit the height (%2) is"))
            .arg(line, column);
    }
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
    // count is the number of points found, expected the number a fit needs.
    case table::MeasuredFault::TooFewPoints:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "line %1: %2 points, a fit needs %3"))
            .arg(line)
            .arg(error.count)
            .arg(error.expected);
    case table::MeasuredFault::NeverRises:
        return Translate(QT_TRANSLATE_NOOP(
                             "MeasuredFile",
                             "line %1: the height never rises above the pad's noise: no flight"))
            .arg(line);
    case table::MeasuredFault::NoData:
        // A positive expected is how many lines were searched; otherwise the whole file held no
        // data.
        if (error.expected > 0)
            return Translate(
                       QT_TRANSLATE_NOOP("MeasuredFile", "line %1: no data in the first %2 lines"))
                .arg(line)
                .arg(error.expected);
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "line %1: no line of numbers: no data in the file"))
            .arg(line);
    case table::MeasuredFault::NoTimeColumn:
        // A count of 1 means the lines hold a single value, so only a rate can give times.
        if (error.count == 1)
            return Translate(QT_TRANSLATE_NOOP(
                                 "MeasuredFile",
                                 "line %1: one value per line and no time: give the rate in Hz"))
                .arg(line);
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "line %1: no time among the columns %2: choose the "
                                           "time column, or give the rate"))
            .arg(line, QString::fromUtf8(measured->columns));
    case table::MeasuredFault::NoHeightColumn:
        return Translate(QT_TRANSLATE_NOOP(
                             "MeasuredFile",
                             "line %1: no height among the columns %2: choose the height column"))
            .arg(line, QString::fromUtf8(measured->columns));
    case table::MeasuredFault::NoSuchColumn: {
        // name tells which option's column was missing. A positive count is a column chosen by
        // number: count is that number and expected the number of columns the data have, so
        // choosing 5 of 3 gives "no column 5 for the time: the data have 3". Otherwise the column
        // was chosen by name, quoted from text.
        const bool time = error.name == "--time-column";
        const QString columns = QString::fromUtf8(measured->columns);
        if (error.count > 0)
            return (time ? Translate(QT_TRANSLATE_NOOP(
                               "MeasuredFile",
                               "line %1: no column %2 for the time: the data have %3 (%4)"))
                         : Translate(QT_TRANSLATE_NOOP(
                               "MeasuredFile",
                               "line %1: no column %2 for the height: the data have %3 (%4)")))
                .arg(line, QString::number(error.count), QString::number(error.expected), columns);
        return (time ? Translate(QT_TRANSLATE_NOOP(
                           "MeasuredFile", "line %1: no column named %2 for the time among %3"))
                     : Translate(QT_TRANSLATE_NOOP(
                           "MeasuredFile", "line %1: no column named %2 for the height among %3")))
            .arg(line, value, columns);
    }
    // Not reached from the window, which neither caps the points nor reads past the columns.
    case table::MeasuredFault::FewFields:
    case table::MeasuredFault::TooManyPoints:
        break;
    }
    // FewFields, TooManyPoints and any fault not handled above fall back to the general table
    // message.
    return TableFaultText(error);
}

// Reads from the bytes in memory; the view points into bytes, which outlives the reader because
// both live only for this call.
MeasuredReadResult ParseMeasured(const QByteArray& bytes, const table::MeasuredOptions& options) {
    table::LineReader reader = table::LineReader::FromBytes(
        std::string_view(bytes.constData(), std::size_t(bytes.size())));
    return Read(reader, options);
}

// Opens the file by its encoded name; a FormatError becomes a message from MeasuredFaultText, and
// an IoError the system's text for its error number.
MeasuredReadResult ReadMeasuredFile(const QString& path, const table::MeasuredOptions& options) {
    try {
        const std::string name = QFile::encodeName(path).toStdString();
        const int fd = table::OpenForReading(name);
        // The closer closes fd on every return and exception after a successful open; if
        // OpenForReading throws, none is made.
        struct Closer {
            int fd;
            ~Closer() { close(fd); }
        } closer{fd};
        table::LineReader reader(fd, table::QuotedName(name));
        return Read(reader, options);
    } catch (const table::IoError& error) {
        MeasuredReadResult result;
        result.error = QString::fromLocal8Bit(std::strerror(error.error()));
        return result;
    }
}

namespace {

// Where a unit was taken from.
QString UnitSource(const table::MeasuredFlight& flight, table::Source source) {
    // Position and Rate yield an empty string; a time taken from the rate is described by
    // MeasuredDetails without calling this.
    switch (source) {
    case table::Source::Name:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "unit from its name"));
    case table::Source::Layout:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "unit as the %1 layout has it"))
            .arg(QString::fromStdString(flight.layout));
    case table::Source::KeyLines:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                           "unit from the ' after the numbers of line %1"))
            .arg(flight.heightUnitLine);
    case table::Source::Prose:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "unit said in line %1"))
            .arg(flight.heightUnitLine);
    case table::Source::Option:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "unit as chosen"));
    case table::Source::Default:
        return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "unit said nowhere: taken as s"));
    case table::Source::Position:
    case table::Source::Rate:
        break;
    }
    return {};
}

// "column 2 “Altitude”", "column 3 (as chosen)".
QString ColumnSaid(const table::MeasuredColumn& column) {
    // The name is quoted only when the column has one; Option and Position add how the column was
    // picked, and other sources add nothing.
    QString text =
        column.name.empty()
            ? Translate(QT_TRANSLATE_NOOP("MeasuredFile", "column %1")).arg(column.number)
            : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "column %1 \u201c%2\u201d"))
                  .arg(QString::number(column.number), QString::fromStdString(column.name));
    if (column.source == table::Source::Option)
        text += Translate(QT_TRANSLATE_NOOP("MeasuredFile", " (as chosen)"));
    else if (column.source == table::Source::Position)
        text += Translate(QT_TRANSLATE_NOOP("MeasuredFile", " (by position)"));
    return text;
}

// "lines 1-14 skipped (before the data)".
QString SkippedSaid(const table::SkippedLines& skip) {
    QString span;
    if (skip.count == 1)
        span = Translate(QT_TRANSLATE_NOOP("MeasuredFile", "line %1")).arg(skip.first);
    else if (skip.last - skip.first + 1 == skip.count)
        span = Translate(QT_TRANSLATE_NOOP("MeasuredFile", "lines %1-%2"))
                   .arg(skip.first)
                   .arg(skip.last);
    else
        span = Translate(QT_TRANSLATE_NOOP("MeasuredFile", "%1 lines from %2 to %3"))
                   .arg(skip.count)
                   .arg(skip.first)
                   .arg(skip.last);
    QString why;
    switch (skip.why) {
    case table::SkippedLines::Why::Metadata:
        why = Translate(QT_TRANSLATE_NOOP("MeasuredFile", "before the data"));
        break;
    case table::SkippedLines::Why::NotData:
        why = Translate(QT_TRANSLATE_NOOP("MeasuredFile", "not data"));
        break;
    case table::SkippedLines::Why::EmptyCell:
        why = Translate(QT_TRANSLATE_NOOP("MeasuredFile", "an empty cell"));
        break;
    case table::SkippedLines::Why::Repeated:
        why = Translate(QT_TRANSLATE_NOOP("MeasuredFile", "the point repeated"));
        break;
    }
    return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "%1 skipped (%2)")).arg(span, why);
}

// The columns, where their units came from, and the lines left out.
QString MeasuredDetails(const table::MeasuredFlight& flight, Figures figures) {
    // Full figures go to the tooltip and shown ones to the label, though only the rate is a number
    // here; each skipped run adds a part, all joined by semicolons.
    QStringList parts;
    if (flight.time.source == table::Source::Rate)
        parts << Translate(QT_TRANSLATE_NOOP("MeasuredFile", "times from the rate of %1 Hz"))
                     .arg(figures == Figures::Full ? FullNumber(flight.rate)
                                                   : ShownNumber(flight.rate));
    else
        parts << Translate(QT_TRANSLATE_NOOP("MeasuredFile", "time: %1, %2"))
                     .arg(ColumnSaid(flight.time), UnitSource(flight, flight.timeUnitSource));
    parts << (flight.aboveSeaLevel
                  ? Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                                "height: %1, an altitude above sea level, %2"))
                  : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "height: %1, %2")))
                 .arg(ColumnSaid(flight.height), UnitSource(flight, flight.heightUnitSource));
    for (const table::SkippedLines& skip : flight.skipped)
        parts << SkippedSaid(skip);
    return parts.join(QStringLiteral("; "));
}

} // namespace

// Builds one line of five parts: the point count, the separator, the units, the details and the
// clock (pad, landing, shift). figures chooses between FullNumber and ShownNumber for every number
// in it.
QString MeasuredDescription(const table::MeasuredFlight& flight, Figures figures) {
    const auto number = [figures](double value) {
        return figures == Figures::Full ? FullNumber(value) : ShownNumber(value);
    };
    // A tab is named in words; any other separator is shown as its character in quotes.
    const QString columns =
        flight.columnSeparator == '\t'
            ? Translate(QT_TRANSLATE_NOOP("MeasuredFile", "columns separated by tabs"))
            : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "columns separated by \u201c%1\u201d"))
                  .arg(QChar(flight.columnSeparator));
    const QString units =
        Translate(QT_TRANSLATE_NOOP("MeasuredFile", "time in %1, height in %2"))
            .arg(flight.timeUnit == table::TimeUnit::Seconds ? QStringLiteral("s")
                                                             : QStringLiteral("ms"),
                 flight.heightUnit == table::HeightUnit::Metres ? QStringLiteral("m")
                                                                : QStringLiteral("ft"));
    const QString shift = number(flight.offset);
    // points[launch] and points[landing] are read only when padFound and groundFound are set.
    QString clock =
        flight.padFound
            ? Translate(QT_TRANSLATE_NOOP("MeasuredFile",
                                          "pad baseline %1 m, launch at line %2 (where the "
                                          "heights leave the pad's noise for good)"))
                  .arg(number(flight.baseline))
                  .arg(flight.points[flight.launch].line)
            : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "no pad"));
    clock +=
        QStringLiteral(", ") +
        (flight.groundFound ? Translate(QT_TRANSLATE_NOOP("MeasuredFile", "landing at line %1"))
                                  .arg(flight.points[flight.landing].line)
                            : Translate(QT_TRANSLATE_NOOP("MeasuredFile", "no landing")));
    clock += QStringLiteral(", ") +
             Translate(QT_TRANSLATE_NOOP("MeasuredFile", "times shifted by %1 s")).arg(shift);
    return Translate(QT_TRANSLATE_NOOP("MeasuredFile", "%1 points; %2, %3; %4; %5"))
        .arg(QString::number(flight.points.size()), columns, units,
             MeasuredDetails(flight, figures), clock);
}
