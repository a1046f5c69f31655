// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/xytable.h"

#include "chart/columns.h"
#include "chart/curvenames.h"
#include "chart/language.h"
#include "chart/reduce.h"
#include "chart/trajectory.h"
#include "numtext/table_number.h"
#include "table/tables.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>

namespace chart {

namespace {

// Distinct values of one grouping column, in first-seen order. ids assigns each canonical text the
// next number, and texts points at the map's own keys, which stay put as the map grows.
struct GroupColumn {
    std::size_t index;
    std::string name;
    std::map<std::string, std::uint32_t> ids; // value text -> id
    std::vector<const std::string*> texts;    // id -> value text
};

// One value text per number, however it was written ("10" and "10,0" are one curve).
std::string Canonical(std::string_view text, char16_t separator) {
    // With ',' as separator, "10" and "10,0" parse to the same double and so format to the same
    // text. A text that is no number is kept as written, so it groups only with identical texts.
    if (const std::optional<double> value = ParseTableNumber(text, separator))
        return FormatTableNumber(*value, separator);
    return std::string(text);
}

std::string CurveName(const GroupColumn& column, const std::string& value) {
    // Row values go through RowName and back to UTF-8; every other column reads "<title> =
    // <value>".
    if (column.name == "Row")
        return RowName(QString::fromUtf8(value.data(), qsizetype(value.size())))
            .toUtf8()
            .toStdString();
    return ColumnTitle(column.name) + " = " + value;
}

} // namespace

XYTable ReadXYTable(table::LineReader& reader, const std::string& xColumn,
                    const std::string& yColumn, char16_t separator, std::size_t columns) {
    // The header is copied because the reader's field views point into a buffer that the next Next
    // call overwrites.
    const std::vector<std::string> header(reader.Fields().begin(), reader.Fields().end());
    const bool trajectory = table::IsTrajectoryHeader(reader.line());
    std::optional<std::size_t> xIndex, yIndex, errorIndex;
    std::vector<GroupColumn> groups;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& name = header[i];
        // Any name equal to an earlier one throws at the header line, before the lookups below
        // rely on unique names.
        if (std::find(header.begin(), header.begin() + static_cast<long>(i), header[i]) !=
            header.begin() + static_cast<long>(i))
            throw table::FormatError(reader.number(), table::Fault::NamedTwice,
                                     "column " + table::QuoteHead(name) + " named twice");
        if (name == xColumn)
            xIndex = i;
        if (name == yColumn)
            yIndex = i;
        if (name == table::kErrorColumn)
            errorIndex = i;
        // Row groups only in a trajectory table. The x and y columns never group, since they
        // supply the points themselves.
        const bool groupable = IsInputColumn(name) || (trajectory && name == "Row");
        if (groupable && name != xColumn && name != yColumn)
            groups.push_back({i, name, {}, {}});
    }
    if (!xIndex)
        throw table::FormatError(reader.number(), "no column " + table::QuoteHead(xColumn));
    if (!yIndex)
        throw table::FormatError(reader.number(), "no column " + table::QuoteHead(yColumn));

    XYTable table;
    table.xColumn = xColumn;
    table.yColumn = yColumn;
    // A curve per distinct combination of all the group columns as the rows come: the columns
    // that do not vary have one value, so the combinations of those that do are the same curves.
    struct Gathered {
        std::vector<std::uint32_t> key; // an id per group
        std::vector<Point> points;      // every point, where nothing is reduced
        std::optional<StreamingReducer> reduced;
    };
    std::vector<Gathered> gathered;
    std::map<std::vector<std::uint32_t>, std::size_t> curveOf;
    // key is reused for every row and copied into curveOf and gathered only when a new combination
    // appears.
    std::vector<std::uint32_t> key(groups.size());
    bool any = false;
    while (reader.Next()) {
        const std::vector<std::string_view>& f = reader.Fields();
        table::CheckFieldCount(reader.number(), f.size(), header.size());
        // Rows with any Error text, and rows whose x or y does not parse, are counted and skipped
        // before they can add a group value or a curve.
        if (errorIndex && !f[*errorIndex].empty()) {
            ++table.skippedError;
            continue;
        }
        const std::optional<double> x = ParseTableNumber(f[*xIndex], separator);
        const std::optional<double> y = ParseTableNumber(f[*yIndex], separator);
        if (!x || !y) {
            ++table.skippedNoNumber;
            continue;
        }
        for (std::size_t g = 0; g < groups.size(); ++g) {
            GroupColumn& group = groups[g];
            // The id is the current count, so ids run 0, 1, 2 in the order the values first
            // appear.
            const auto [it, added] = group.ids.try_emplace(
                Canonical(f[group.index], separator), static_cast<std::uint32_t>(group.ids.size()));
            if (added)
                group.texts.push_back(&it->first);
            key[g] = it->second;
        }
        // A new combination gets the next index into gathered, so curves keep the order of their
        // first rows.
        const auto [at, added] = curveOf.try_emplace(key, gathered.size());
        if (added) {
            gathered.push_back({key, {}, {}});
            if (columns > 0)
                gathered.back().reduced.emplace(columns);
        }
        Gathered& curve = gathered[at->second];
        if (curve.reduced)
            curve.reduced->Add(*x, *y);
        else
            curve.points.push_back({*x, *y});
        // The first point seeds all four bounds, which is why the any flag is kept alongside them.
        if (!any) {
            table.xMin = table.xMax = *x;
            table.yMin = table.yMax = *y;
            any = true;
        }
        table.xMin = std::min(table.xMin, *x);
        table.xMax = std::max(table.xMax, *x);
        table.yMin = std::min(table.yMin, *y);
        table.yMax = std::max(table.yMax, *y);
    }
    // No point at all is fatal; reader.number() + 1 names the line after the last one read.
    if (!any)
        throw table::FormatError(reader.number() + 1, table::Fault::NoRows,
                                 "no row has a number in both '" + xColumn + "' and '" + yColumn +
                                     "'");

    // Only the columns that vary tell curves apart, and name them.
    std::vector<std::size_t> varied;
    // A group with one value tells no curves apart, so only groups with two or more values name or
    // colour curves.
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].ids.size() > 1)
            varied.push_back(g);
    const GroupColumn* colour = nullptr;
    for (const std::size_t g : varied) {
        const GroupColumn& group = groups[g];
        const bool numbers = std::all_of(group.texts.begin(), group.texts.end(), [&](auto* text) {
            return ParseTableNumber(*text, separator).has_value();
        });
        // Of the all-number groups, the one with the most distinct values wins. On a tie, the
        // strict comparison keeps the earlier column.
        if (numbers && (!colour || group.ids.size() > colour->ids.size()))
            colour = &group;
    }
    if (colour)
        table.colourColumn = colour->name;
    for (Gathered& curve : gathered) {
        // colour - groups.data() recovers the group's position, which is where the curve's key
        // holds its id. The parse cannot fail, because every text of this group passed it above.
        // Without a colour column, the value is the curve's position counted from 1.
        const double colourValue =
            colour ? *ParseTableNumber(
                         *colour->texts[curve.key[std::size_t(colour - groups.data())]], separator)
                   : double(table.curves.size() + 1);
        std::string name;
        // With no varied group the name stays empty, as for a single curve.
        for (std::size_t v = 0; v < varied.size(); ++v) {
            const GroupColumn& group = groups[varied[v]];
            name += (v == 0 ? "" : ", ") + CurveName(group, *group.texts[curve.key[varied[v]]]);
        }
        table.curves.push_back(
            {name, curve.reduced ? curve.reduced->Points() : std::move(curve.points), colourValue});
        // Each reducer is freed once its points are taken, so at most one reducer's and its
        // output's memory overlap per curve.
        curve.reduced.reset();
    }
    // Sorting applies only when x is an input column. stable_sort keeps points with equal x in
    // their earlier order.
    if (IsInputColumn(xColumn))
        for (XYCurve& curve : table.curves)
            std::stable_sort(curve.points.begin(), curve.points.end(),
                             [](const Point& a, const Point& b) { return a.x < b.x; });
    return table;
}

} // namespace chart
