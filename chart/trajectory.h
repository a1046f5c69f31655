// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The trajectory table of vektrano-batch: Row, Phase, Step, Time, Height, Speed, Acceleration, one
// line per integration step. Read streaming and reduced on the way, so a table of any length
// needs memory only for what a picture can show.
#pragma once

#include "chart/reduce.h"
#include "table/reader.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

// One input row's flight: height and speed over time, ascent then descent.
struct FlightCurves {
    long long row = 0;
    std::vector<Point> height;
    std::vector<Point> speed;
    std::vector<Point> path;         // height over the horizontal distance, where one is known
    std::vector<std::string> inputs; // the row's texts of the table's input columns
};

struct Trajectories {
    std::vector<FlightCurves> flights; // by row number
    // The input columns after the seven (vektrano-batch --inputs): kFields indices.
    std::vector<std::size_t> inputFields;
    double timeMin = 0, timeMax = 0;
    double heightMin = 0, heightMax = 0;
    double speedMin = 0, speedMax = 0;
    double distanceMin = 0, distanceMax = 0; // of the paths
};

// One checked line of the table.
struct TrajectoryLine {
    long long row = 0;
    bool descent = false;
    long long step = 0;
    double time = 0, height = 0, speed = 0;
};

// The current line of `reader`, checked; throws table::FormatError naming the line and column.
// inputCount: the columns the header names after the seven (HeaderColumnsAfterSeven); their
// texts are any.
TrajectoryLine ReadTrajectoryLine(table::LineReader& reader, char16_t separator,
                                  std::size_t inputCount = 0);

// The input columns of the trajectory header `reader` has just read; none for a line that is no
// trajectory header.
std::vector<std::size_t> HeaderInputs(const table::LineReader& reader);
// The columns that header names after the seven: an angled flight's X, then the input columns.
std::size_t HeaderColumnsAfterSeven(const table::LineReader& reader);

// Reads every line after the header (which `reader` has just read) and checks each; throws
// table::FormatError for the first malformed line, or for a table without a line. `columns`: the
// resolution to keep, about the picture's width.
Trajectories ReadTrajectories(table::LineReader& reader, char16_t separator, std::size_t columns);

} // namespace chart
