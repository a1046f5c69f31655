// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/measured.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <string_view>

namespace table {

namespace {

constexpr double kFeet = 0.3048; // m, exactly

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return lower;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '"'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '"'))
        text.remove_suffix(1);
    return text;
}

// A number with a decimal point or a decimal comma (never both, no grouping).
std::optional<double> ReadNumber(std::string_view text) {
    text = Trim(text);
    std::string plain(text);
    std::replace(plain.begin(), plain.end(), ',', '.');
    if (plain.empty() || plain.front() == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The column separator: a tab or semicolon where the line has one, else a comma (the decimal
// separator is then the point).
char ColumnSeparator(std::string_view line) {
    if (line.find('\t') != std::string_view::npos)
        return '\t';
    if (line.find(';') != std::string_view::npos)
        return ';';
    return ',';
}

std::vector<std::string_view> Split(std::string_view line, char separator) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t at = line.find(separator);
        fields.push_back(Trim(line.substr(0, at)));
        if (at == std::string_view::npos)
            return fields;
        line.remove_prefix(at + 1);
    }
}

// "Height (ft)", "Höhe [m]", "t s", "Zeit/ms": the name and the unit.
struct NamedColumn {
    std::string name, unit;
};

NamedColumn ReadName(std::string_view text) {
    NamedColumn column;
    std::size_t cut = text.find_first_of("([/ ");
    std::string_view name = text.substr(0, cut);
    std::string_view unit;
    if (cut != std::string_view::npos) {
        unit = text.substr(cut + 1);
        while (!unit.empty() && (unit.back() == ')' || unit.back() == ']' || unit.back() == ' '))
            unit.remove_suffix(1);
        while (!unit.empty() && (unit.front() == '(' || unit.front() == '[' || unit.front() == ' '))
            unit.remove_prefix(1);
    }
    column.name = Lower(name);
    column.unit = Lower(unit);
    return column;
}

bool IsTimeName(const std::string& name) {
    return name == "time" || name == "zeit" || name == "t";
}

bool IsHeightName(const std::string& name) {
    return name == "height" || name == "altitude" || name == "alt" || name == "h" ||
           name == "h\xC3\xB6he" || name == "hoehe" || name == "h\xC3\x96he";
}

MeasuredError Refused(long long line, MeasuredFault fault, std::string_view value,
                      const std::string& reason) {
    MeasuredError error(line, Fault::BadValue, fault, reason);
    error.text = std::string(value);
    return error;
}

void ReadHeader(std::string_view line, char separator, MeasuredFlight& flight) {
    const std::vector<std::string_view> names = Split(line, separator);
    if (names.size() != 2)
        throw FieldCountError(1, names.size(), 2);
    const NamedColumn time = ReadName(names[0]);
    const NamedColumn height = ReadName(names[1]);
    if (!IsTimeName(time.name))
        throw Refused(1, MeasuredFault::NotATimeColumn, names[0],
                      "the first column " + QuoteHead(names[0]) + " is not a time");
    if (!IsHeightName(height.name))
        throw Refused(1, MeasuredFault::NotAHeightColumn, names[1],
                      "the second column " + QuoteHead(names[1]) + " is not a height");
    if (time.unit.empty() || time.unit == "s" || time.unit == "sec")
        flight.timeUnit = TimeUnit::Seconds;
    else if (time.unit == "ms")
        flight.timeUnit = TimeUnit::Milliseconds;
    else
        throw Refused(1, MeasuredFault::UnknownTimeUnit, time.unit,
                      "unknown unit " + QuoteHead(time.unit) + " of the time (s or ms)");
    if (height.unit.empty() || height.unit == "m")
        flight.heightUnit = HeightUnit::Metres;
    else if (height.unit == "ft" || height.unit == "feet")
        flight.heightUnit = HeightUnit::Feet;
    else
        throw Refused(1, MeasuredFault::UnknownHeightUnit, height.unit,
                      "unknown unit " + QuoteHead(height.unit) + " of the height (m or ft)");
    flight.header = true;
}

} // namespace

std::string MeasuredFlight::Description() const {
    std::string text = "columns separated by ";
    text +=
        columnSeparator == '\t' ? std::string("tabs") : std::string("'") + columnSeparator + "'";
    text += timeUnit == TimeUnit::Seconds ? ", time in s" : ", time in ms";
    text += heightUnit == HeightUnit::Metres ? ", height in m" : ", height in ft";
    text += header ? " (header)" : " (no header: s and m)";
    text += ", " + std::to_string(points.size()) + " points";
    if (launchLine > 0)
        text += ", launch at line " + std::to_string(launchLine);
    char shifted[64];
    const auto end = std::to_chars(shifted, shifted + sizeof shifted, shift).ptr;
    text += ", times shifted by " + std::string(shifted, end) + " s";
    return text;
}

MeasuredFlight ReadMeasuredFlight(LineReader& reader, double launchTime,
                                  std::optional<double> timeOffset) {
    MeasuredFlight flight;
    bool first = true;
    while (reader.Next()) {
        const std::string_view line = reader.line();
        if (Trim(line).empty() || line.front() == '#')
            continue;
        if (first) {
            flight.columnSeparator = ColumnSeparator(line);
            const std::vector<std::string_view> fields = Split(line, flight.columnSeparator);
            first = false;
            if (fields.empty() || !ReadNumber(fields[0])) {
                if (reader.number() != 1)
                    throw Refused(reader.number(), MeasuredFault::HeaderNotFirst, {},
                                  "a header after the first line");
                ReadHeader(line, flight.columnSeparator, flight);
                continue;
            }
        }
        const std::vector<std::string_view> fields = Split(line, flight.columnSeparator);
        if (fields.size() != 2)
            throw FieldCountError(reader.number(), fields.size(), 2);
        const std::optional<double> time = ReadNumber(fields[0]);
        const std::optional<double> height = ReadNumber(fields[1]);
        if (!time)
            throw Refused(reader.number(), MeasuredFault::NotATime, fields[0],
                          QuoteHead(fields[0]) + " is not a time");
        if (!height)
            throw Refused(reader.number(), MeasuredFault::NotAHeight, fields[1],
                          QuoteHead(fields[1]) + " is not a height");
        const double seconds = flight.timeUnit == TimeUnit::Seconds ? *time : *time / 1000;
        const double metres = flight.heightUnit == HeightUnit::Metres ? *height : *height * kFeet;
        if (!flight.points.empty() && seconds <= flight.points.back().time)
            throw Refused(reader.number(), MeasuredFault::TimeNotAfter, fields[0],
                          "the time " + QuoteHead(fields[0]) + " is not after the line before's");
        flight.points.push_back({seconds, metres, reader.number()});
    }
    if (first)
        throw EmptyInput();
    if (flight.points.size() < kMinMeasuredPoints) {
        MeasuredError error(reader.number() + 1, Fault::NoRows, MeasuredFault::TooFewPoints,
                            std::to_string(flight.points.size()) + " points, a fit needs " +
                                std::to_string(kMinMeasuredPoints));
        error.count = flight.points.size();
        error.expected = kMinMeasuredPoints;
        throw error;
    }
    if (timeOffset) {
        flight.shift = *timeOffset;
    } else {
        const auto rise =
            std::find_if(flight.points.begin(), flight.points.end(), [&](const MeasuredPoint& p) {
                return p.height > flight.points.front().height;
            });
        if (rise == flight.points.end())
            throw MeasuredError(flight.points.back().line, Fault::NoRows, MeasuredFault::NeverRises,
                                "the height never rises: no launch to put on the model's clock");
        const MeasuredPoint& rest = rise == flight.points.begin() ? *rise : *(rise - 1);
        flight.launchLine = rest.line;
        flight.shift = launchTime - rest.time;
    }
    for (MeasuredPoint& point : flight.points)
        point.time += flight.shift;
    return flight;
}

} // namespace table
