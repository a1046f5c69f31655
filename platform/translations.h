// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts (a field's context menu, the standard buttons) in the user's language. The
// calculator's captions and messages are its own and are never translated.
#pragma once

class QLocale;
class QTranslator;

// Loads Qt's translations for the locale from Qt's translations directory and installs them in
// the application. Returns the installed translator, owned by the application, or nullptr where
// Qt has none for that language.
QTranslator* InstallQtTranslations(const QLocale& locale);
