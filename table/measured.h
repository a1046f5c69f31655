// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A measured flight as altimeters, loggers and phones write it: the data block found after the
// metadata (key lines, prose, comments, a "Data: (…)" line) and before the summary lines, its time
// and height columns found by name or chosen, the units as the file says them (never guessed for
// the height), the pad's baseline taken off, and the launch and the landing found in the noise.
#pragma once

#include "table/reader.h"

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace table {

struct MeasuredPoint {
    double time;   // s, on the log's own clock
    double height; // m above the pad, plus the model's start height
    long long line;
};

enum class TimeUnit { Seconds, Milliseconds };
enum class HeightUnit { Metres, Feet };

// Where a column or a unit was taken from.
enum class Source {
    Name,     // the column's name ("Altitude (ft)", "time_s")
    Layout,   // a layout the reader knows (AltOS: s and m)
    KeyLines, // the ' after the numbers of the key lines (feet)
    Prose,    // a line before the data ("Altitude in Meters")
    Option,   // --time-column, --height-unit …
    Position, // no header: the first column is the time, the second the height
    Default,  // a time said nowhere is in seconds
    Rate,     // no time column: the times from --rate
};

// A column chosen by name (case-insensitive, the whole name or the name without its unit) or by
// its 1-based number.
struct ColumnChoice {
    std::string name;
    std::size_t number = 0;
};
// "3" is the third column, anything else a name.
ColumnChoice ParseColumnChoice(std::string_view text);

// A number as the logs write it (a point or a comma alike, an optional exponent), as the rate and
// the time offset are given; nothing when the text is no number.
std::optional<double> ReadMeasuredNumber(std::string_view text);

struct MeasuredOptions {
    std::optional<ColumnChoice> timeColumn, heightColumn;
    std::optional<double> rate; // Hz, for a file without a time column
    std::optional<TimeUnit> timeUnit;
    std::optional<HeightUnit> heightUnit;
    std::optional<double> timeOffset; // s: fixes the clock offset instead of the launch found
    std::size_t maxPoints = std::numeric_limits<std::size_t>::max();
};

// Lines left out, for standard error, one entry for each reason: "lines 1-14 (before the
// data)", "33 lines from 7 to 359 (an empty cell)".
struct SkippedLines {
    enum class Why { Metadata, NotData, EmptyCell, Repeated };
    Why why = Why::Metadata;
    long long first = 0, count = 0, last = 0;
};

struct MeasuredColumn {
    std::string name;       // as the header writes it; empty without a header
    std::size_t number = 0; // 1-based; 0 for times from the rate
    Source source = Source::Name;
};

struct MeasuredFlight {
    std::vector<MeasuredPoint> points; // in rising time order, pad and ground included
    char columnSeparator = '\t';       // '\t', ';', ',' or ' ' (runs of spaces)
    std::string layout;                // "AltOS", "PerfectFlite" or empty
    MeasuredColumn time, height;
    bool aboveSeaLevel = false; // the height column is an altitude, not a height above the pad
    TimeUnit timeUnit = TimeUnit::Seconds;
    Source timeUnitSource = Source::Default;
    HeightUnit heightUnit = HeightUnit::Metres;
    Source heightUnitSource = Source::Name;
    long long heightUnitLine = 0; // for KeyLines and Prose
    double rate = 0;              // Hz, with Source::Rate
    std::vector<SkippedLines> skipped;
    double baseline = 0;  // m in the file's heights: the pad's median, taken off
    double padSpread = 0; // m, the pad's robust spread
    // The flight is points[launch, landing): launch is the last point on the pad (0 when the log
    // starts in the air), landing the first on the ground (points.size() when it ends in the air).
    std::size_t launch = 0, landing = 0;
    bool padFound = false, groundFound = false;
    // Added to the log's times it puts them on the model's clock: from the launch found (a start
    // value the fit refines) or --time-offset.
    double offset = 0;
    bool offsetGiven = false;

    std::size_t FlightPoints() const { return landing - launch; }
    // What was taken, in English, numbers with the run's decimal separator.
    std::string Description() const;
};

// What is wrong with a measured flight, so each front end can say it in its own words (the
// FormatError's reason says it in English).
enum class MeasuredFault {
    NoData,            // no line of numbers; expected: the lines looked at, 0 for all
    NoTimeColumn,      // columns: those found, count: their number
    NoHeightColumn,    // columns: those found, count: their number
    NoSuchColumn,      // name: the option, text: the choice, count: its number (0 for a name),
                       // expected: the data's columns, columns: those found
    UnknownTimeUnit,   // text: the unit
    UnknownHeightUnit, // text: the unit
    NoHeightUnit,      // name: the height column in English, count: its number, text: its name
    FewFields,         // count: the line's fields, expected: the column's number
    NotATime,          // text: the value
    NotAHeight,        // text: the value
    TimeNotAfter,      // text: the time, not after the one of the point before
    TooFewPoints,      // count: the points of the flight, expected: the fewest
    TooManyPoints,     // expected: the most
    NeverRises,        //
};

class MeasuredError : public FormatError {
  public:
    MeasuredError(long long line, Fault fault, MeasuredFault measured, std::string reason)
        : FormatError(line, fault, std::move(reason)), measured(measured) {}
    MeasuredFault measured;
    std::string columns; // "1 'Speed', 2 'Druck'"
};

// The fewest points the flight (between launch and landing) must have.
inline constexpr std::size_t kMinMeasuredPoints = 3;

// Reads the file's lines (LF, CR LF or CR) and finds the pad, the launch and the landing.
// `launchTime` is the model's clock at launch. FormatError, with the line, for what it cannot
// read (MeasuredError for the faults of measured flights).
MeasuredFlight ReadMeasuredFlight(LineReader& reader, double launchTime,
                                  const MeasuredOptions& options = {});

// The options that tell the reader what the file does not say, as the tools name them:
// "time-column", "height-column" (NAME or N), "time-unit" (s, ms), "height-unit" (m, ft),
// "rate" (HZ), "time-offset" (S; a point or a comma). The English usage error, or empty.
inline constexpr const char* kMeasuredOptionNames[] = {
    "time-column", "height-column", "time-unit", "height-unit", "rate", "time-offset"};
std::string SetMeasuredOption(std::string_view name, std::string_view text,
                              MeasuredOptions& options);

// "1 point", "2 points".
std::string Points(std::size_t count);

} // namespace table
