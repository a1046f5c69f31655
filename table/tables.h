// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The project's three kinds of table, each described once: input tables (a header naming input
// fields, one row of field texts per line), results tables (the inputs a row set, the seven result
// labels, the closed-form columns, Error) and trajectories (one line per integration step).
#pragma once

#include "sim/fields.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace table {

// The column of a row's error text, the error box's text or empty.
inline constexpr std::string_view kErrorColumn = "Error";

// The closed-form columns a results table may have after the labels.
inline constexpr std::array<std::string_view, 4> kClosedFormColumns{
    "ClosedClimbHeight", "ClosedClimbTime", "ClosedFlightTime", "ClosedImpactSpeed"};

inline constexpr std::array<std::string_view, 7> kTrajectoryColumns{
    "Row", "Phase", "Step", "Time", "Height", "Speed", "Acceleration"};
// The trajectory header line, line feed included.
inline constexpr std::string_view kTrajectoryHeader =
    "Row\tPhase\tStep\tTime\tHeight\tSpeed\tAcceleration\n";
// The column after the seven in the trajectory of an angled flight (NamesAngledField): the
// horizontal position in m; Height, Speed and Acceleration are then the vertical ones.
inline constexpr std::string_view kTrajectoryXColumn = "X";
bool TrajectoryHasX(std::string_view line);
// The trajectory header (with X where angled) with the input columns the rows set after the seven
// (as every line then carries its row's texts of them), line feed included.
std::string TrajectoryHeader(const std::vector<std::size_t>& inputColumns, bool angled = false);
// A trajectory header's input columns, field numbers (FieldAt) in column order: the seven columns,
// X where the flight is angled, then field names, each at most once. nullopt for any other line.
std::optional<std::vector<std::size_t>> TrajectoryInputs(std::string_view line);
bool IsTrajectoryHeader(std::string_view line);

// What a column of a table holds.
struct Column {
    enum class Kind { Field, Result, ClosedForm, Error };
    Kind kind = Kind::Field;
    std::size_t index = 0; // FieldAt, kAllResults or kClosedFormColumns index
};

struct Header {
    std::vector<Column> columns;
    // The field columns' numbers (FieldAt), in column order.
    std::vector<std::size_t> fields;
    bool HasResults() const { return fields.size() != columns.size(); }
};

// An input table's header: field names, any order, each at most once (an empty line names none).
// FormatError on line 1: "unknown field 'X'", "field 'Edit3' named twice".
Header ParseInputHeader(std::string_view line);
// A header of input fields and results columns, as a results table has (an input table's too).
// "unknown column 'X'", "column 'Label8' named twice".
Header ParseResultsHeader(std::string_view line);

// A row's texts, one per column of the header: an empty line is a row of empty texts; another
// number of fields than the header's is a FormatError ("3 fields, the header names 2").
void SplitRow(std::string_view line, long long lineNumber, const Header& header,
              std::vector<std::string_view>& texts);

// The results header for the given input columns, line feed included; the angled results after
// the labels where the table or study sets an angled field.
std::string ResultsHeader(const std::vector<std::size_t>& inputColumns, bool closedForm,
                          bool angled = false);

} // namespace table
