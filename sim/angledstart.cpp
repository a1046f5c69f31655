// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/angledstart.h"

AngledTexts DefaultAngledTexts() {
    AngledTexts texts;
    for (std::size_t i = 0; i < kAngledFieldCount; ++i)
        texts[i] = kAngledFields[i].defaultText;
    return texts;
}

AngledInput ReadAngledInput(const AngledTexts& texts) {
    AngledInput input;
    input.angleDegrees = ReadField(texts[0]);
    input.windSpeed = ReadField(texts[1]);
    input.chuteDiameterCm = ReadField(texts[2]);
    input.chuteCw = ReadField(texts[3]);
    input.chuteDelay = ReadField(texts[4]);
    CheckAngledInput(input);
    return input;
}
