// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The language the tools' charts and tables speak: German under a German locale, English under any
// other. A process picks it once at start; the calculator's own window is German whatever it is.
#pragma once

#include "sim/fields.h"

#include <QString>

#include <cstddef>

class QLocale;

namespace chart {

// German until a program sets it.
Language ToolLanguage();
void SetToolLanguage(Language language);
Language LanguageOf(const QLocale& locale);

// A phrase of the tools, given in both languages (UTF-8), in the tools' language.
QString Say(const char* german, const char* english);

// "Druck in Druckkammer in Bar" / "Chamber pressure in bar": a field as headers, axes and choosers
// name it; FieldName without a separate unit, as "name = value" texts name it.
QString FieldTitle(std::size_t field);
QString FieldName(std::size_t field);
// "Steighöhe in m" / "Climb height in m".
QString ResultName(ResultLabel label);

} // namespace chart
