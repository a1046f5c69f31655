// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A measured flight: time and height from an altimeter's export or typed by hand, read as its
// file says (tab, comma or semicolon between the columns; a decimal point or comma; a header of
// recognised names and units, or none) and put on the model's clock.
#pragma once

#include "table/reader.h"

#include <optional>
#include <string>
#include <vector>

namespace table {

struct MeasuredPoint {
    double time;   // s, on the model's clock
    double height; // m
    long long line;
};

enum class TimeUnit { Seconds, Milliseconds };
enum class HeightUnit { Metres, Feet };

struct MeasuredFlight {
    std::vector<MeasuredPoint> points; // in time order
    char columnSeparator = '\t';
    TimeUnit timeUnit = TimeUnit::Seconds;
    HeightUnit heightUnit = HeightUnit::Metres;
    bool header = false;
    // Added to every time of the file: puts the launch on the model's clock, or --time-offset.
    double shift = 0;
    long long launchLine = 0; // the last line at rest before the first rise; 0 with an offset
    // What was taken, for standard error: "columns separated by ';', time in ms, height in ft
    // (header), launch at line 4 put at 0.001 s".
    std::string Description() const;
};

// What is wrong with a measured flight, so each front end can say it in its own words (the
// FormatError's reason says it in English).
enum class MeasuredFault {
    HeaderNotFirst,    // a header after the first line
    NotATimeColumn,    // text: the first column's name
    NotAHeightColumn,  // text: the second column's name
    UnknownTimeUnit,   // text: the unit
    UnknownHeightUnit, // text: the unit
    NotATime,          // text: the value
    NotAHeight,        // text: the value
    TimeNotAfter,      // text: the time, not after the one of the point before
    TooFewPoints,      // count: the points read, expected: the fewest
    NeverRises,        //
};

// A fault of a measured flight's line: a FormatError with the measured fault's particulars. Every
// other fault of the file (its bytes, its count of fields, no line at all) is a plain FormatError.
class MeasuredError : public FormatError {
  public:
    MeasuredError(long long line, Fault fault, MeasuredFault measured, std::string reason)
        : FormatError(line, fault, std::move(reason)), measured(measured) {}
    MeasuredFault measured;
};

// The fewest points a measured flight must have.
inline constexpr std::size_t kMinMeasuredPoints = 3;

// Reads the file's lines. Without `timeOffset` the times are shifted so that the launch (the
// last point before the height first rises above its first value) lies at `launchTime`, the
// model's clock at launch; with it, each time is the file's plus the offset. FormatError, with
// the line, for a line that cannot be read, times that go backwards, an unknown unit or name,
// fewer than kMinMeasuredPoints points, or a flight that never rises (MeasuredError for those that
// are not faults of every table).
MeasuredFlight ReadMeasuredFlight(LineReader& reader, double launchTime,
                                  std::optional<double> timeOffset = std::nullopt);

} // namespace table
