// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/angledstart.h"

// Only indices from kFieldCount up to kAllFieldCount are looked at; the first non-empty one
// returns true.
bool SetsAngledFields(const FieldTexts& fields) {
    for (std::size_t i = kFieldCount; i < kAllFieldCount; ++i)
        if (!fields[i].empty())
            return true;
    return false;
}

AngledInput ReadAngledInput(const FieldTexts& fields) {
    const auto read = [&fields](std::size_t angled) {
        const std::u16string_view text = fields[kFieldCount + angled];
        // An empty field reads its DefaultText from kAngledFields, with the current
        // DecimalSeparator, through the same ReadField as typed text.
        if (text.empty())
            return ReadField(DefaultText(kAngledFields[angled], DecimalSeparator()));
        return ReadField(text);
    };
    AngledInput input;
    input.angleDegrees = read(0);
    input.windSpeed = read(1);
    input.chuteDiameterCm = read(2);
    input.chuteCw = read(3);
    input.chuteDelay = read(4);
    // CheckAngledInput runs once all five values are read.
    CheckAngledInput(input);
    return input;
}
