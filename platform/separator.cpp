// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/separator.h"

#include "numtext/numtext.h"

#include <QLocale>

// A locale whose separator the number grammar would read otherwise (or that is no character) gets
// the point, like one whose separator is longer than one unit.
char16_t SeparatorFromLocaleText(const QString& decimalPoint) {
    if (decimalPoint.size() != 1 || !IsUsableDecimalSeparator(decimalPoint.at(0).unicode()))
        return u'.';
    return decimalPoint.at(0).unicode();
}

void ReadDecimalSeparator() {
    SetDecimalSeparator(SeparatorFromLocaleText(QLocale::system().decimalPoint()));
}
