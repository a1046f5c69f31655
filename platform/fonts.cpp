// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/fonts.h"

// Listed in order of preference: Qt tries each family in turn, so a later face serves only where
// the earlier ones are missing.
QStringList SansFamilies() {
    return {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
            QStringLiteral("Arial"),           QStringLiteral("Helvetica"),
            QStringLiteral("DejaVu Sans"),     QStringLiteral("Sans Serif")};
}

QFont SansFont(QFont font) {
    font.setFamilies(SansFamilies());
    return font;
}
