// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/trajectory.h"

#include "numtext/table_number.h"
#include "table/tables.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <map>
#include <string>

namespace chart {

namespace {

// The fixed leading columns of every trajectory line; ReadTrajectoryLine reads them as f[0] to
// f[6] and expects inputCount more after them.
constexpr std::size_t kColumns = table::kTrajectoryColumns.size();

// A whole text of decimal digits, at least `least`.
std::optional<long long> ParseCount(std::string_view text, long long least) {
    long long value = 0;
    // The leading-digit test rejects a sign, which from_chars would accept as a minus, and any
    // leading space. A value beyond long long fails with an error code rather than wrapping. With
    // least 1, "0" and "12a" both give nullopt.
    if (text.empty() || text.front() < '0' || text.front() > '9')
        return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < least)
        return std::nullopt;
    return value;
}

double Number(const table::LineReader& reader, std::string_view column, std::string_view text,
              char16_t separator) {
    // Any text ParseTableNumber declines becomes a BadValueError carrying the line number, column
    // name and text, so callers get a value or an exception and never an empty optional.
    const std::optional<double> value = ParseTableNumber(text, separator);
    if (!value)
        throw table::BadValueError(reader.number(), column, text, "is not a number");
    return *value;
}

// Per-row accumulators: both reducers are sized by the picture resolution passed to
// ReadTrajectories, and inputs is filled only when the row is first seen.
struct RowReducers {
    explicit RowReducers(std::size_t columns) : height(columns), speed(columns) {}
    StreamingReducer height;
    StreamingReducer speed;
    std::vector<std::string> inputs; // as its first line gives them
};

} // namespace

TrajectoryLine ReadTrajectoryLine(table::LineReader& reader, char16_t separator,
                                  std::size_t inputCount) {
    const std::vector<std::string_view>& f = reader.Fields();
    table::CheckFieldCount(reader.number(), f.size(), kColumns + inputCount);
    // Row numbers start at 1 and step numbers at 0. Each check throws on the first bad field, so
    // later fields are not parsed.
    const std::optional<long long> row = ParseCount(f[0], 1);
    if (!row)
        throw table::BadValueError(reader.number(), "Row", f[0], "is not a row number");
    // Only these two exact words pass; a change of case or any surrounding space fails the line.
    if (f[1] != "ascent" && f[1] != "descent")
        throw table::BadValueError(reader.number(), "Phase", f[1], "is neither ascent nor descent");
    const std::optional<long long> step = ParseCount(f[2], 0);
    if (!step)
        throw table::BadValueError(reader.number(), "Step", f[2], "is not a step number");
    // Only row, phase, step, time, height and speed are kept; the acceleration is checked below
    // but dropped.
    TrajectoryLine line;
    line.row = *row;
    line.descent = f[1] == "descent";
    line.step = *step;
    line.time = Number(reader, "Time", f[3], separator);
    line.height = Number(reader, "Height", f[4], separator);
    line.speed = Number(reader, "Speed", f[5], separator);
    // The launch state has no acceleration yet; any other text must be a number.
    if (!f[6].empty())
        Number(reader, "Acceleration", f[6], separator);
    return line;
}

std::vector<std::size_t> HeaderInputs(const table::LineReader& reader) {
    // A header that is not a trajectory header yields no inputs rather than an error.
    return table::TrajectoryInputs(reader.line()).value_or(std::vector<std::size_t>());
}

std::size_t HeaderColumnsAfterSeven(const table::LineReader& reader) {
    // A header with X and two input columns gives 3, the count that ReadTrajectoryLine adds to the
    // fixed columns.
    return HeaderInputs(reader).size() + (table::TrajectoryHasX(reader.line()) ? 1 : 0);
}

Trajectories ReadTrajectories(table::LineReader& reader, char16_t separator, std::size_t columns) {
    // std::map keeps flights in ascending row order whatever order rows arrive in. Its nodes never
    // move, so current stays valid while later rows are inserted.
    std::map<long long, RowReducers> rows;
    long long currentRow = 0;
    // current caches the reducers of the last line's row, so a run of lines from one row skips the
    // map lookup.
    RowReducers* current = nullptr;
    Trajectories result;
    constexpr double inf = std::numeric_limits<double>::infinity();
    // Starting at +inf and -inf lets the first line set every bound without a special case.
    result.timeMin = result.heightMin = result.speedMin = inf;
    result.timeMax = result.heightMax = result.speedMax = -inf;
    result.inputFields = HeaderInputs(reader);
    const std::size_t after = HeaderColumnsAfterSeven(reader);
    // Input texts start after the fixed columns and X: with X and two inputs, after is 3 and
    // firstInput is kColumns + 1.
    const std::size_t firstInput = kColumns + after - result.inputFields.size();

    while (reader.Next()) {
        const TrajectoryLine line = ReadTrajectoryLine(reader, separator, after);
        const double time = line.time, height = line.height, speed = line.speed;
        if (current == nullptr || line.row != currentRow) {
            currentRow = line.row;
            // A row that reappears after another row finds its old entry. Its points keep
            // accumulating in the same reducers, and its inputs stay those of its first line.
            const auto [at, added] = rows.try_emplace(currentRow, columns);
            current = &at->second;
            if (added)
                for (std::size_t i = firstInput; i < reader.Fields().size(); ++i)
                    current->inputs.emplace_back(reader.Fields()[i]);
        }
        current->height.Add(time, height);
        current->speed.Add(time, speed);
        result.timeMin = std::min(result.timeMin, time);
        result.timeMax = std::max(result.timeMax, time);
        result.heightMin = std::min(result.heightMin, height);
        result.heightMax = std::max(result.heightMax, height);
        result.speedMin = std::min(result.speedMin, speed);
        result.speedMax = std::max(result.speedMax, speed);
    }
    // reader.number() + 1 names the line where the first row was expected.
    if (rows.empty())
        throw table::FormatError(reader.number() + 1, table::Fault::NoRows,
                                 "the table has no lines after the header");
    // path is left empty here, and distanceMin and distanceMax keep their zero defaults. Inputs
    // are moved out because rows is discarded afterwards.
    for (auto& [row, reducers] : rows)
        result.flights.push_back({row,
                                  reducers.height.Points(),
                                  reducers.speed.Points(),
                                  {},
                                  std::move(reducers.inputs)});
    return result;
}

} // namespace chart
