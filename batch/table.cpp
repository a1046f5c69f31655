#include "batch/table.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace batch {

namespace {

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

// "Edit1" .. "Edit10" to 1 .. 10; 0 for any other name.
int FieldNumber(std::string_view name) {
    constexpr std::string_view prefix = "Edit";
    if (!name.starts_with(prefix))
        return 0;
    name.remove_prefix(prefix.size());
    if (name.empty() || name.front() == '0')
        return 0;
    int number = 0;
    const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), number);
    if (ec != std::errc() || end != name.data() + name.size() || number < 1 || number > kFieldCount)
        return 0;
    return number;
}

} // namespace

HeaderResult ParseHeader(std::string_view line) {
    Header header;
    if (line.empty())
        return {header, {}};
    for (const std::string_view name : SplitTabs(line)) {
        const int number = FieldNumber(name);
        if (number == 0)
            return {std::nullopt, "unknown field '" + std::string(name) + "'"};
        if (std::find(header.fields.begin(), header.fields.end(), number) != header.fields.end())
            return {std::nullopt, "field '" + std::string(name) + "' named twice"};
        header.fields.push_back(number);
    }
    return {header, {}};
}

RowResult SplitRow(std::string_view line, const Header& header) {
    const std::size_t expected = header.fields.size();
    if (line.empty())
        return {std::vector<std::string>(expected), {}};
    const std::vector<std::string_view> parts = SplitTabs(line);
    if (parts.size() != expected)
        return {std::nullopt, std::to_string(parts.size()) +
                                  (parts.size() == 1 ? " field" : " fields") +
                                  ", the header names " + std::to_string(expected)};
    return {std::vector<std::string>(parts.begin(), parts.end()), {}};
}

std::string_view WithoutCarriageReturn(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return line;
}

} // namespace batch
