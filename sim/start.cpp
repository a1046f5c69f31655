// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/start.h"

#include "runtime/extended.h"

// Only the first kFieldCount entries are set, from kFields' default texts; the angled entries stay
// empty views.
FieldTexts DefaultFieldTexts() {
    FieldTexts texts;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        texts[i] = kFields[i].defaultText;
    return texts;
}

DefaultTexts::DefaultTexts(char16_t separator) {
    // Unlike DefaultFieldTexts, every field up to kAllFieldCount, the angled ones included, gets
    // its default typed with the given separator.
    for (std::size_t i = 0; i < kAllFieldCount; ++i)
        texts_[i] = DefaultText(FieldAt(i), separator);
}

FieldTexts DefaultTexts::Views() const {
    FieldTexts views;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        views[i] = texts_[i];
    return views;
}

double ReadField(std::u16string_view text) {
    return Store(ParseNumberText(text));
}

std::u16string LabelText(ResultLabel label, double value) {
    // Label20 takes the general form and Label11 eight decimals; every other label falls to the
    // default case with two.
    switch (label) {
    case ResultLabel::Label11:
        return FormatFixed(value, 10, 8);
    case ResultLabel::Label20:
        return FormatGeneral(value);
    default:
        return FormatFixed(value, 10, 2);
    }
}
