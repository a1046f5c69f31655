// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/language.h"

#include <QLocale>

#include <atomic>
#include <string_view>

namespace chart {

namespace {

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

QString Say(const char* german, const char* english) {
    return QString::fromUtf8(ToolLanguage() == Language::German ? german : english);
}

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
