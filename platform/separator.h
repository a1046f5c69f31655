// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The user's decimal separator: read from the locale at start-up and again whenever Qt reports a
// change of the system locale, and handed to the number texts.
#pragma once

#include <QString>

// One UTF-16 unit that IsUsableDecimalSeparator accepts; any other separator gives '.'.
char16_t SeparatorFromLocaleText(const QString& decimalPoint);

// Reads QLocale::system()'s decimal point (which follows LC_ALL, LC_NUMERIC and LANG) into the
// number texts.
void ReadDecimalSeparator();
