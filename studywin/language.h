// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's language: German under a German locale, English (the source texts)
// otherwise, and Qt's own texts in the same language.
#pragma once

class QLocale;

// Installs the window's translation for the locale and, where there is one, Qt's. Returns whether
// the window's own texts are translated.
bool InstallStudyTranslations(const QLocale& locale);
