// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The project's three kinds of table, each described once: input tables (a header naming input
// fields, one row of field texts per line), results tables (the inputs a row set, then the result
// columns, kResultColumns) and trajectories (one line per integration step).
#pragma once

#include "sim/fields.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace table {

inline constexpr std::array<std::string_view, 7> kTrajectoryColumns{
    "Row", "Phase", "Step", "Time", "Height", "Speed", "Acceleration"};

namespace tables_detail {
inline constexpr std::size_t kTrajectoryHeaderSize = [] {
    std::size_t size = 0;
    for (const std::string_view column : kTrajectoryColumns)
        size += column.size() + 1;
    return size;
}();
inline constexpr std::array<char, kTrajectoryHeaderSize> kTrajectoryHeaderText = [] {
    std::array<char, kTrajectoryHeaderSize> text{};
    std::size_t at = 0;
    for (const std::string_view column : kTrajectoryColumns) {
        for (const char c : column)
            text[at++] = c;
        text[at++] = '\t';
    }
    text[at - 1] = '\n';
    return text;
}();
} // namespace tables_detail

// The trajectory header line, line feed included: kTrajectoryColumns joined by tabs.
inline constexpr std::string_view kTrajectoryHeader(tables_detail::kTrajectoryHeaderText.data(),
                                                    tables_detail::kTrajectoryHeaderText.size());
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

// The groups of a results table's columns after its input columns, in the order they come.
enum class ResultGroup : unsigned {
    Labels,     // the seven labels, always
    Angled,     // the angled flight's results, where the table or study sets an angled field
    ClosedForm, // the exact solution of the same launch, where asked for
    Error,      // the error box's text or empty, always
};

// Which groups a results table has.
class ResultGroups {
  public:
    constexpr ResultGroups() = default; // the labels and the error
    constexpr bool Has(ResultGroup group) const { return (bits_ & Bit(group)) != 0; }
    constexpr ResultGroups& Set(ResultGroup group, bool on = true) {
        bits_ = on ? bits_ | Bit(group) : bits_ & ~Bit(group);
        return *this;
    }
    constexpr bool operator==(const ResultGroups&) const = default;

  private:
    static constexpr unsigned Bit(ResultGroup group) { return 1U << static_cast<unsigned>(group); }
    unsigned bits_ = Bit(ResultGroup::Labels) | Bit(ResultGroup::Error);
};

// How a column's text is made from what its group computes.
enum class ColumnLayout {
    RunText, // the run's own text: a label's (the start text where it wrote none), the error's
    Fixed2,  // FormatFixed(x, 10, 2), as Label14, Label22 and Label24
    General, // FormatGeneral(x), as Label20
};

// One column of a results table after the input columns.
struct ResultColumn {
    std::string_view name;
    ResultGroup group = ResultGroup::Labels;
    // Labels and Angled: Index(ResultLabel); the others: the column's place in its group, which
    // the group's computation fills in this order.
    std::size_t index = 0;
    std::u16string_view holds; // in English, with its unit
    ColumnLayout layout = ColumnLayout::RunText;
};

namespace tables_detail {
// The columns of the tools' own after the results, in the order of their groups.
inline constexpr std::array<ResultColumn, 5> kToolColumns{{
    {"ClosedClimbHeight", ResultGroup::ClosedForm, 0, u"Exact climb height in m",
     ColumnLayout::Fixed2},
    {"ClosedClimbTime", ResultGroup::ClosedForm, 1, u"Exact climb time in s",
     ColumnLayout::General},
    {"ClosedFlightTime", ResultGroup::ClosedForm, 2, u"Exact flight time in s",
     ColumnLayout::Fixed2},
    {"ClosedImpactSpeed", ResultGroup::ClosedForm, 3, u"Exact impact speed in m/s",
     ColumnLayout::Fixed2},
    {"Error", ResultGroup::Error, 0, u"The error box's text, empty where the run succeeded",
     ColumnLayout::RunText},
}};

constexpr auto AllColumns() {
    std::array<ResultColumn, kAllResultCount + kToolColumns.size()> columns{};
    for (std::size_t i = 0; i < kAllResultCount; ++i)
        columns[i] = {
            kAllResults[i].name,
            IsAngledResult(kAllResults[i].label) ? ResultGroup::Angled : ResultGroup::Labels,
            Index(kAllResults[i].label), kAllResults[i].englishTitle, ColumnLayout::RunText};
    for (std::size_t i = 0; i < kToolColumns.size(); ++i)
        columns[kAllResultCount + i] = kToolColumns[i];
    return columns;
}
} // namespace tables_detail

// Every column a results table may have after its input columns, in the order a table has them:
// the results (sim/fields.h), then the columns of the tools' own. Headers, lines and readers of
// results tables all go through this list.
inline constexpr auto kResultColumns = tables_detail::AllColumns();

namespace tables_detail {
constexpr bool GroupsInOrder() {
    for (std::size_t i = 1; i < kResultColumns.size(); ++i)
        if (kResultColumns[i].group < kResultColumns[i - 1].group)
            return false;
    return true;
}
static_assert(GroupsInOrder(), "a group's columns stand together, the groups in their order");
} // namespace tables_detail

// A group's columns, in their order.
constexpr std::span<const ResultColumn> ColumnsOf(ResultGroup group) {
    std::size_t first = 0;
    while (first < kResultColumns.size() && kResultColumns[first].group != group)
        ++first;
    std::size_t end = first;
    while (end < kResultColumns.size() && kResultColumns[end].group == group)
        ++end;
    return std::span<const ResultColumn>(kResultColumns).subspan(first, end - first);
}

// The column of a row's error text.
inline constexpr std::string_view kErrorColumn = ColumnsOf(ResultGroup::Error).front().name;

// The result label a column holds (Labels and Angled), nothing for the tools' own.
constexpr std::optional<ResultLabel> LabelOf(const ResultColumn& column) {
    if (column.group == ResultGroup::Labels || column.group == ResultGroup::Angled)
        return static_cast<ResultLabel>(column.index);
    return std::nullopt;
}

// What a column of a table holds.
struct Column {
    enum class Kind { Field, Result };
    Kind kind = Kind::Field;
    std::size_t index = 0; // FieldAt for a field, kResultColumns for a result
    const ResultColumn& Result() const { return kResultColumns[index]; }
    bool Is(ResultGroup group) const { return kind == Kind::Result && Result().group == group; }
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

// The results header for the given input columns and groups, line feed included.
std::string ResultsHeader(const std::vector<std::size_t>& inputColumns,
                          ResultGroups groups = ResultGroups());

} // namespace table
