// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/rowtexts.h"

// Of asks only for the indices below kFieldCount, so any angled texts after the ten are never
// copied.
RowTexts::RowTexts(const FieldTexts& fields)
    : PackedTexts(Of([&fields](std::size_t i) { return fields[i]; })) {}

RowTexts RowTexts::Defaults(char16_t separator) {
    // The local texts only have to outlive Of, which copies their characters into the row's own
    // buffer.
    const DefaultTexts defaults(separator);
    return Of([&defaults](std::size_t i) { return std::u16string_view(defaults[i]); });
}

FieldTexts RowTexts::Views() const& {
    FieldTexts views;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        views[i] = (*this)[i];
    return views;
}
