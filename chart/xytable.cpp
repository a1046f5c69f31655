// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/xytable.h"

#include "chart/columns.h"
#include "chart/language.h"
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

struct GroupColumn {
    std::size_t index;
    std::string name;
    std::map<std::string, std::uint32_t> ids; // value text -> id
    std::vector<const std::string*> texts;    // id -> value text
};

// One value text per number, however it was written ("10" and "10,0" are one curve).
std::string Canonical(std::string_view text, char16_t separator) {
    if (const std::optional<double> value = ParseTableNumber(text, separator))
        return FormatTableNumber(*value, separator);
    return std::string(text);
}

std::string CurveName(const GroupColumn& column, const std::string& value) {
    if (column.name == "Row")
        return ToolLanguage() == Language::German ? "Zeile " + value : "Row " + value;
    return ColumnTitle(column.name) + " = " + value;
}

} // namespace

XYTable ReadXYTable(table::LineReader& reader, const std::string& xColumn,
                    const std::string& yColumn, char16_t separator) {
    const std::vector<std::string> header(reader.Fields().begin(), reader.Fields().end());
    const bool trajectory = table::IsTrajectoryHeader(reader.line());
    std::optional<std::size_t> xIndex, yIndex, errorIndex;
    std::vector<GroupColumn> groups;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string& name = header[i];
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
    std::vector<Point> points;
    std::vector<std::uint32_t> keys; // groups.size() ids per point
    while (reader.Next()) {
        const std::vector<std::string_view>& f = reader.Fields();
        table::CheckFieldCount(reader.number(), f.size(), header.size());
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
        points.push_back({*x, *y});
        for (GroupColumn& group : groups) {
            const auto [it, added] = group.ids.try_emplace(
                Canonical(f[group.index], separator), static_cast<std::uint32_t>(group.ids.size()));
            if (added)
                group.texts.push_back(&it->first);
            keys.push_back(it->second);
        }
    }
    if (points.empty())
        throw table::FormatError(reader.number() + 1, table::Fault::NoRows,
                                 "no row has a number in both '" + xColumn + "' and '" + yColumn +
                                     "'");

    // Only the columns that vary tell curves apart.
    std::vector<std::size_t> varied;
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (groups[g].ids.size() > 1)
            varied.push_back(g);
    std::map<std::vector<std::uint32_t>, std::size_t> curveOf;
    std::vector<std::uint32_t> key(varied.size());
    for (std::size_t p = 0; p < points.size(); ++p) {
        for (std::size_t v = 0; v < varied.size(); ++v)
            key[v] = keys[p * groups.size() + varied[v]];
        auto [it, added] = curveOf.try_emplace(key, table.curves.size());
        if (added) {
            std::string name;
            for (std::size_t v = 0; v < varied.size(); ++v) {
                const GroupColumn& group = groups[varied[v]];
                name += (v == 0 ? "" : ", ") + CurveName(group, *group.texts[key[v]]);
            }
            table.curves.push_back({name, {}});
        }
        table.curves[it->second].points.push_back(points[p]);
    }
    if (IsInputColumn(xColumn))
        for (XYCurve& curve : table.curves)
            std::stable_sort(curve.points.begin(), curve.points.end(),
                             [](const Point& a, const Point& b) { return a.x < b.x; });

    const auto [xLow, xHigh] = std::minmax_element(
        points.begin(), points.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    const auto [yLow, yHigh] = std::minmax_element(
        points.begin(), points.end(), [](const Point& a, const Point& b) { return a.y < b.y; });
    table.xMin = xLow->x;
    table.xMax = xHigh->x;
    table.yMin = yLow->y;
    table.yMax = yHigh->y;
    return table;
}

} // namespace chart
