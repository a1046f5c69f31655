// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The face every window and picture asks for by name, so that what it draws does not hang on the
// machine's default sans-serif (on a Debian machine with only the package's dependencies that
// can be the monospace face).
#pragma once

#include <QFont>
#include <QStringList>

// Liberation Sans (Debian fonts-liberation, a dependency of the package), then the usual sans
// faces where it is missing.
QStringList SansFamilies();

// The font with the families above in place of its own; size, weight and style are kept.
QFont SansFont(QFont font);
