// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/language.h"

#include "chart/language.h"
#include "platform/translations.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

bool InstallStudyTranslations(const QLocale& locale) {
    chart::InstallChartTranslations(locale);
    // German is the one translation; under any other language the window keeps its English
    // source texts and installs none of Qt's, so no dialog mixes two languages.
    if (locale.language() != QLocale::German)
        return false;
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral(":/i18n/vektrano-study_de.qm")) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    InstallQtTranslations(locale);
    return true;
}
