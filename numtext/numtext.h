// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Number texts: reading a field's text into a number and laying out results, with the user's
// decimal separator and never any digit grouping. Texts are UTF-16, as the window holds them.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

// The process-wide decimal separator, one UTF-16 unit; '.' until start-up reads the user's.
char16_t DecimalSeparator();
void SetDecimalSeparator(char16_t separator);

// Whether c may be the decimal separator: one valid character that fits one UTF-16 unit and that
// the number grammar reads as nothing else. Refused: the digits, '+', '-', 'E', 'e', the space,
// every control character (tab, line feed and CR included), surrogates, non-characters and
// anything beyond U+FFFF.
bool IsUsableDecimalSeparator(char32_t c);

// The other of the two usual separators, which a table written under another locale has: '.'
// for ',', else ','.
constexpr char16_t OtherDecimalSeparator(char16_t separator) {
    return separator == u',' ? u'.' : u',';
}

// A field's text to its value at extended precision, correctly rounded; EConvertError
// "'<text>' is not a valid floating point value" when the text is no number or its value lies
// beyond the extended range. Any UTF-16 is safe input, however long.
long double ParseNumberText(std::u16string_view text);

// precision: most significant digits shown (2..18); digits: places after the separator (0..18).
// Limits outside those ranges count as the nearest end. Never throws.
std::u16string FormatFixed(double value, int precision, int digits);
// 15 significant digits, no trailing zeros, exponent form outside 1E-4 .. 1E15.
std::u16string FormatGeneral(double value);

// The intermediate both layouts are made from: magnitude = 0.d1d2d3... x 10^exponent.
struct DecimalForm {
    static constexpr int kMaxDigits = 18;
    enum class Kind { Finite, Infinity, NotANumber };
    Kind kind = Kind::Finite;
    bool negative = false;
    int exponent = 0;
    // The first digitCount hold the significant digits: the first not '0', no trailing zeros;
    // none for zero.
    int digitCount = 0;
    std::array<char, kMaxDigits> digitBuffer{};

    std::string_view Digits() const {
        return {digitBuffer.data(), static_cast<std::size_t>(digitCount)};
    }
};
// The place limit of the general layout: none.
inline constexpr int kNoPlaceLimit = 9999;
// The 18-digit correctly rounded digits of value, then half away from zero to
// min(exponent + places, precision) digits; a value that rounds to nothing is an unsigned zero.
// precision: significant-digit limit (1..18); places: limit of digits after the separator
// (kNoPlaceLimit for none).
DecimalForm MakeDecimalForm(double value, int precision, int places);
