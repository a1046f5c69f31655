// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/tsv.h"

#include <array>
#include <charconv>
#include <cmath>

namespace chart {

TableError::TableError(long long line, const std::string& reason)
    : std::runtime_error("line " + std::to_string(line) + ": " + reason), line_(line) {}

bool LineReader::Next() {
    if (!std::getline(input_, buffer_)) {
        if (input_.bad())
            throw InputError("the input cannot be read");
        return false;
    }
    ++number_;
    view_ = buffer_;
    if (!view_.empty() && view_.back() == '\r')
        view_.remove_suffix(1);
    fields_.clear();
    return true;
}

const std::vector<std::string_view>& LineReader::Fields() {
    if (fields_.empty())
        SplitFields(view_, fields_);
    return fields_;
}

void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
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
    std::string text;
    if (separator < 0x80) {
        text += static_cast<char>(separator);
    } else if (separator < 0x800) {
        text += static_cast<char>(0xC0 | (separator >> 6));
        text += static_cast<char>(0x80 | (separator & 0x3F));
    } else {
        text += static_cast<char>(0xE0 | (separator >> 12));
        text += static_cast<char>(0x80 | ((separator >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (separator & 0x3F));
    }
    return text;
}

std::optional<double> ParseTableNumber(std::string_view text, char16_t separator) {
    // Longer texts are no shortest round-trip number; the bound keeps the copy on the stack.
    std::array<char, 64> plain{};
    std::size_t length = 0;
    const std::string mark = SeparatorText(separator);
    bool separatorSeen = false;
    while (!text.empty()) {
        if (length + 1 >= plain.size())
            return std::nullopt;
        // One byte is compared per character; only a separator's lead byte goes further.
        if (text.front() == mark.front() && text.compare(0, mark.size(), mark) == 0) {
            if (separatorSeen)
                return std::nullopt;
            separatorSeen = true;
            plain[length++] = '.';
            text.remove_prefix(mark.size());
            continue;
        }
        const char c = text.front();
        const bool allowed = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed)
            return std::nullopt;
        plain[length++] = c;
        text.remove_prefix(1);
    }
    if (length == 0 || plain[0] == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(plain.data(), plain.data() + length, value, std::chars_format::general);
    if (error != std::errc() || end != plain.data() + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::string FormatTableNumber(double value, char16_t separator) {
    std::array<char, 32> digits{};
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    std::string text(digits.data(), result.ptr);
    const std::size_t point = text.find('.');
    if (point != std::string::npos)
        text.replace(point, 1, SeparatorText(separator));
    return text;
}

} // namespace chart
