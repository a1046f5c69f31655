// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator and what may be one.
#include "numtext/grammar.h"
#include "numtext/numtext.h"
#include "numtext/separator_state.h"

char16_t numtext::gDecimalSeparator = u'.';

namespace {

// C0, DEL and C1.
constexpr bool IsControl(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

constexpr bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// U+FDD0..U+FDEF and the last two code points of every plane.
constexpr bool IsNonCharacter(char32_t c) {
    return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE;
}

} // namespace

char16_t DecimalSeparator() {
    return numtext::gDecimalSeparator;
}

void SetDecimalSeparator(char16_t separator) {
    numtext::gDecimalSeparator = separator;
}

// Beyond U+FFFF a character takes two UTF-16 units, and the scanner compares one.
bool IsUsableDecimalSeparator(char32_t c) {
    return c <= 0xFFFF && !IsControl(c) && !IsSurrogate(c) && !IsNonCharacter(c) &&
           !numtext::HasMeaningInNumbers(c);
}
