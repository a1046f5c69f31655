// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/tables.h"

#include "table/reader.h"

#include <algorithm>
#include <optional>

namespace table {

namespace {

// Field names are looked up before result columns, so a name that could be either resolves to the
// input field; among result columns the first equal name in kResultColumns order wins.
std::optional<Column> ResultsColumn(std::string_view name) {
    if (const std::optional<std::size_t> field = AnyFieldIndex(name))
        return Column{Column::Kind::Field, *field};
    for (std::size_t i = 0; i < kResultColumns.size(); ++i)
        if (kResultColumns[i].name == name)
            return Column{Column::Kind::Result, i};
    return std::nullopt;
}

FormatError NameError(Fault fault, std::string_view what, std::string_view name,
                      std::string_view tail) {
    FormatError error(1, fault, std::string(what) + QuoteHead(name) + std::string(tail));
    error.name = name;
    return error;
}

Header ParseHeader(std::string_view line, bool resultsToo) {
    Header header;
    if (line.empty())
        return header;
    std::vector<std::string_view> names;
    SplitFields(line, names);
    // The word carries its trailing space, so "unknown " plus word gives "unknown field 'X'" and
    // word, name and " named twice" give "column 'Label8' named twice".
    const std::string_view word = resultsToo ? "column " : "field ";
    for (const std::string_view name : names) {
        std::optional<Column> column = resultsToo ? ResultsColumn(name) : std::nullopt;
        // An input header looks only at field names, so a result column's name there is an unknown
        // field.
        if (!resultsToo)
            if (const std::optional<std::size_t> field = AnyFieldIndex(name))
                column = Column{Column::Kind::Field, *field};
        if (!column)
            throw NameError(resultsToo ? Fault::UnknownColumn : Fault::UnknownField,
                            std::string("unknown ") + std::string(word), name, "");
        // Duplicates match on kind and index together, so field 3 and result column 3 are
        // different columns; each name is compared with every column before it.
        const bool twice =
            std::any_of(header.columns.begin(), header.columns.end(), [&](const Column& c) {
                return c.kind == column->kind && c.index == column->index;
            });
        if (twice)
            throw NameError(Fault::NamedTwice, word, name, " named twice");
        header.columns.push_back(*column);
        if (column->kind == Column::Kind::Field)
            header.fields.push_back(column->index);
    }
    return header;
}

} // namespace

std::string TrajectoryHeader(const std::vector<std::size_t>& inputColumns, bool angled) {
    // The seven columns without their line feed, then "\tX" where angled, then a tab and a name
    // per input field. With angled true and no inputs the line is the seven, "\tX" and "\n".
    std::string header(kTrajectoryHeader.substr(0, kTrajectoryHeader.size() - 1));
    if (angled) {
        header += '\t';
        header += kTrajectoryXColumn;
    }
    for (const std::size_t field : inputColumns) {
        header += '\t';
        header += FieldAt(field).name;
    }
    header += '\n';
    return header;
}

bool TrajectoryHasX(std::string_view line) {
    const std::string_view seven = kTrajectoryHeader.substr(0, kTrajectoryHeader.size() - 1);
    // The line is taken without its line feed: X must end it or be followed by a tab, so a column
    // named "Xs" after the seven is not X.
    return line.starts_with(seven) && line.substr(seven.size()).starts_with("\tX") &&
           (line.size() == seven.size() + 2 || line[seven.size() + 2] == '\t');
}

std::optional<std::vector<std::size_t>> TrajectoryInputs(std::string_view line) {
    std::string_view seven = kTrajectoryHeader.substr(0, kTrajectoryHeader.size() - 1);
    std::string withX;
    if (TrajectoryHasX(line)) {
        // seven is only a view, so withX is declared outside the if to keep the text it points to
        // alive for the rest of the function.
        withX = std::string(seven) + "\tX";
        seven = withX;
    }
    if (line == seven)
        return std::vector<std::size_t>();
    // Rejected: another start, a tab with nothing after it, or a prefix not ending at a column
    // boundary, such as the seven followed directly by letters.
    if (!line.starts_with(seven) || line.size() == seven.size() + 1 || line[seven.size()] != '\t')
        return std::nullopt;
    try {
        // The rest, at least one character long, is read as an input header; an unknown or
        // repeated name makes the line no trajectory header rather than an error.
        return ParseInputHeader(line.substr(seven.size() + 1)).fields;
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

bool IsTrajectoryHeader(std::string_view line) {
    return TrajectoryInputs(line).has_value();
}

Header ParseInputHeader(std::string_view line) {
    return ParseHeader(line, false);
}

Header ParseResultsHeader(std::string_view line) {
    return ParseHeader(line, true);
}

void SplitRow(std::string_view line, long long lineNumber, const Header& header,
              std::vector<std::string_view>& texts) {
    const std::size_t expected = header.columns.size();
    // An empty line is a row of empty texts for any header width; any other line must split into
    // exactly as many fields, else FieldCountError names the line, the count found and the count
    // expected.
    if (line.empty()) {
        texts.assign(expected, std::string_view());
        return;
    }
    SplitFields(line, texts);
    if (texts.size() != expected)
        throw FieldCountError(lineNumber, texts.size(), expected);
}

std::string ResultsHeader(const std::vector<std::size_t>& inputColumns, ResultGroups groups) {
    std::string header;
    const auto add = [&](std::string_view name) {
        if (!header.empty())
            header += '\t';
        header += name;
    };
    for (const std::size_t field : inputColumns)
        add(FieldAt(field).name);
    for (const ResultColumn& column : kResultColumns)
        if (groups.Has(column.group))
            add(column.name);
    header += '\n';
    return header;
}

} // namespace table
