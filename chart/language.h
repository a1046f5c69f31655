// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The language the tools' charts and tables speak: German under a German locale, English under any
// other. A process picks it once at start; the calculator's own window is German whatever it is.
// Phrases are Qt's translations (QCoreApplication::translate in the context "chart", English
// source texts, German from chart/translations), as the study window's are; the fields' and
// results' captions come in both languages from sim/fields.h.
#pragma once

#include "sim/fields.h"

#include <QString>

#include <cstddef>

class QLocale;

namespace chart {

// The captions' language: German until a program sets it.
Language ToolLanguage();
void SetToolLanguage(Language language);
Language LanguageOf(const QLocale& locale);

// Picks the captions' language for the locale and, under German, installs the charts' German
// phrases in the application (every program that draws charts calls it once). Returns whether
// the phrases are translated.
bool InstallChartTranslations(const QLocale& locale);

// "Druck in Druckkammer in Bar" / "Chamber pressure in bar": a field as headers, axes and choosers
// name it; FieldName without a separate unit, as "name = value" texts name it.
QString FieldTitle(std::size_t field);
QString FieldName(std::size_t field);
// "Steighöhe in m" / "Climb height in m".
QString ResultName(ResultLabel label);

} // namespace chart
