// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/tsv.h"

#include "runtime/utf.h"

#include <array>
#include <charconv>
#include <cmath>

namespace chart {

TableError::TableError(long long line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}

bool LineReader::Next() {
    // A false getline at the end of input is the normal finish; only bad() marks a read failure
    // worth throwing.
    if (!std::getline(input_, buffer_)) {
        if (input_.bad())
            throw InputError("the input cannot be read");
        return false;
    }
    ++number_;
    view_ = buffer_;
    // Dropping a final carriage return lets CRLF files split into the same fields. view_ points
    // into buffer_ and stays valid only until the next call.
    if (!view_.empty() && view_.back() == '\r')
        view_.remove_suffix(1);
    // Clearing the cache makes Fields split this line lazily, on first request.
    fields_.clear();
    return true;
}

const std::vector<std::string_view>& LineReader::Fields() {
    if (fields_.empty())
        SplitFields(view_, fields_);
    return fields_;
}

void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    // This always yields at least one field: an empty line gives one empty field, and "a\t\tb"
    // gives "a", "", "b". That keeps Fields' emptiness test a reliable cache check.
    fields.clear();
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return;
        line.remove_prefix(tab + 1);
    }
}

void CheckFieldCount(const LineReader& reader, std::size_t count, std::size_t headerCount) {
    if (count == headerCount)
        return;
    throw TableError(reader.number(), std::to_string(count) + (count == 1 ? " field" : " fields") +
                                          ", the header names " + std::to_string(headerCount));
}

std::string SeparatorText(char16_t separator) {
    return ToUtf8(std::u16string_view(&separator, 1));
}

} // namespace chart
