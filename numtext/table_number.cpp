// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "numtext/table_number.h"

#include "runtime/utf.h"

#include <array>
#include <charconv>
#include <cmath>

void AppendTableNumber(std::string& out, double value, std::string_view separator) {
    std::array<char, 32> digits{};
    // Without a format, std::to_chars gives the shortest text that reads back to value; the
    // longest, such as -2.2250738585072014e-308, needs 24 bytes, so 32 suffice.
    const auto result = std::to_chars(digits.data(), digits.data() + digits.size(), value);
    for (const char* p = digits.data(); p != result.ptr; ++p) {
        if (*p == '.')
            out += separator;
        else
            out += *p;
    }
}

std::string FormatTableNumber(double value, char16_t separator) {
    std::string text;
    // The separator goes in as its UTF-8 bytes: one for ',' or '.', more beyond ASCII.
    AppendTableNumber(text, value, ToUtf8(std::u16string_view(&separator, 1)));
    return text;
}

std::optional<double> ParseTableNumber(std::string_view text, char16_t separator) {
    // Longer texts are no shortest round-trip number; the bound keeps the copy on the stack.
    std::array<char, 64> plain{};
    std::size_t length = 0;
    const std::string mark = ToUtf8(std::u16string_view(&separator, 1));
    bool separatorSeen = false;
    while (!text.empty()) {
        // At most 63 characters are copied; a 64th is refused.
        if (length + 1 >= plain.size())
            return std::nullopt;
        // One byte is compared per character; only a separator's lead byte goes further.
        if (text.front() == mark.front() && text.compare(0, mark.size(), mark) == 0) {
            if (separatorSeen)
                return std::nullopt;
            separatorSeen = true;
            // The separator becomes '.', the point std::from_chars reads; a second separator is
            // refused above.
            plain[length++] = '.';
            text.remove_prefix(mark.size());
            continue;
        }
        const char c = text.front();
        // A blank, or a point while the separator is a comma, lands here.
        const bool allowed = (c >= '0' && c <= '9') || c == '-' || c == '+' || c == 'e' || c == 'E';
        if (!allowed)
            return std::nullopt;
        plain[length++] = c;
        text.remove_prefix(1);
    }
    // An empty text gives nothing, and std::from_chars takes no leading '+', so one is refused
    // here too.
    if (length == 0 || plain[0] == '+')
        return std::nullopt;
    double value = 0;
    const auto [end, error] =
        std::from_chars(plain.data(), plain.data() + length, value, std::chars_format::general);
    // The whole copy must be read: "1e5e5" stops after "1e5" and is refused; a value beyond the
    // double range gives an error.
    if (error != std::errc() || end != plain.data() + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}
