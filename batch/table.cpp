// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/table.h"

#include <algorithm>

namespace batch {

namespace {

// Cuts at every tab and keeps empty parts: "a\t\tb" gives "a", "", "b", a trailing tab gives an
// empty last part, and a line without a tab is one part. The parts are views into the caller's
// line.
std::vector<std::string_view> SplitTabs(std::string_view line) {
    std::vector<std::string_view> parts;
    for (;;) {
        const auto tab = line.find('\t');
        parts.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return parts;
        line.remove_prefix(tab + 1);
    }
}

} // namespace

HeaderResult ParseHeader(std::string_view line) {
    Header header;
    if (line.empty())
        return {header, {}};
    // Stops at the first unknown or repeated name; a repeat is found by searching the field
    // indices already taken.
    for (const std::string_view name : SplitTabs(line)) {
        const std::optional<std::size_t> field = FieldIndex(name);
        if (!field)
            return {std::nullopt, "unknown field '" + std::string(name) + "'"};
        if (std::find(header.fields.begin(), header.fields.end(), *field) != header.fields.end())
            return {std::nullopt, "field '" + std::string(name) + "' named twice"};
        header.fields.push_back(*field);
    }
    return {header, {}};
}

RowResult SplitRow(std::string_view line, const Header& header) {
    const std::size_t expected = header.fields.size();
    // An empty line fits any header as that many empty texts, where SplitTabs would give one part.
    if (line.empty())
        return {std::vector<std::string_view>(expected), {}};
    std::vector<std::string_view> parts = SplitTabs(line);
    // Any other count is refused: a line "a\tb\tc" under a two-column header gives "3 fields, the
    // header names 2".
    if (parts.size() != expected)
        return {std::nullopt, std::to_string(parts.size()) +
                                  (parts.size() == 1 ? " field" : " fields") +
                                  ", the header names " + std::to_string(expected)};
    return {std::move(parts), {}};
}

std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

std::string_view WithoutByteOrderMark(std::string_view line) {
    if (line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    return line;
}

} // namespace batch
