// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/language.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

#include <atomic>
#include <string_view>

namespace chart {

namespace {

// German until set. Relaxed order only makes each read and write whole; no other memory is ordered
// by it.
std::atomic<Language> toolLanguage{Language::German};

QString FromView(std::u16string_view text) {
    return QString::fromUtf16(text.data(), qsizetype(text.size()));
}

} // namespace

Language ToolLanguage() {
    return toolLanguage.load(std::memory_order_relaxed);
}

void SetToolLanguage(Language language) {
    toolLanguage.store(language, std::memory_order_relaxed);
}

Language LanguageOf(const QLocale& locale) {
    return locale.language() == QLocale::German ? Language::German : Language::English;
}

bool InstallChartTranslations(const QLocale& locale) {
    // The language is set before any check, so a non-German locale switches titles to English even
    // though no translator is loaded.
    SetToolLanguage(LanguageOf(locale));
    if (LanguageOf(locale) != Language::German)
        return false;
    // Parented to the application so it lives as long as the application does; when loading or
    // installing fails, it is deleted and false is returned.
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/i18n/vektrano-chart_de.qm")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

// FieldTitle carries the unit, while FieldName gives the bare caption. Both follow the current
// ToolLanguage at each call.
QString FieldTitle(std::size_t field) {
    return FromView(CaptionWithUnit(FieldAt(field), ToolLanguage()));
}

QString FieldName(std::size_t field) {
    return FromView(Caption(FieldAt(field), ToolLanguage()));
}

QString ResultName(ResultLabel label) {
    return FromView(ResultTitle(ResultOf(label), ToolLanguage()));
}

} // namespace chart
