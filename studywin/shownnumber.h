// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Computed numbers as the window shows them: to the places the labels show results with, or that
// an interval supports; the full text, the shortest that reads back, is for tooltips and exports.
#pragma once

#include <QString>

// How a text gives its figures: on screen, or in full for the tooltip and the exports.
enum class Figures { Shown, Full };

// To `places` after the window's separator (0 to 12), laid out as the labels are.
QString ShownNumber(double value, int places);
// As the labels show results, to two places, with more below 1 so that three significant digits
// show (52,83, 0,450, 0,00123); a value whose shortest text is no longer as that text (0,35, 20).
QString ShownNumber(double value);
// The places an interval of this half width tells a value to: two digits of the half width.
int IntervalPlaces(double halfWidth);
// The shortest text that reads back to value, with the window's separator.
QString FullNumber(double value);
// A table's number text shown to `places`; a text that is no finite number stays as it is.
QString ShownText(const QString& text, int places);
