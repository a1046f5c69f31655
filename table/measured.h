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

// The fewest points a measured flight must have.
inline constexpr std::size_t kMinMeasuredPoints = 3;

// Reads the file's lines. Without `timeOffset` the times are shifted so that the launch (the
// last point before the height first rises above its first value) lies at `launchTime`, the
// model's clock at launch; with it, each time is the file's plus the offset. FormatError, with
// the line, for a line that cannot be read, times that go backwards, an unknown unit or name,
// fewer than kMinMeasuredPoints points, or a flight that never rises.
MeasuredFlight ReadMeasuredFlight(LineReader& reader, double launchTime,
                                  std::optional<double> timeOffset = std::nullopt);

} // namespace table
