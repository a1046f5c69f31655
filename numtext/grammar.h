// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The characters the number grammar gives a meaning to, besides the decimal separator: the
// scanner reads texts with them, and no separator may be one of them.
#pragma once

namespace numtext {

// Only the space is skipped around a number; a tab or any other blank is an ordinary character.
inline constexpr char16_t kBlank = u' ';

constexpr bool IsDigit(char32_t c) {
    return c >= u'0' && c <= u'9';
}
constexpr bool IsSign(char32_t c) {
    return c == u'+' || c == u'-';
}
constexpr bool IsExponentLetter(char32_t c) {
    return c == u'E' || c == u'e';
}

// Whether the grammar reads c at some place of a number text.
constexpr bool HasMeaningInNumbers(char32_t c) {
    return IsDigit(c) || IsSign(c) || IsExponentLetter(c) || c == kBlank;
}

} // namespace numtext
