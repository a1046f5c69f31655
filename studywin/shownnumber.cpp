// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/shownnumber.h"
#include "studywin/u16.h"

#include "numtext/numtext.h"
#include "study/text.h"

#include <algorithm>
#include <cmath>

QString ShownNumber(double value, int places) {
    // places is held to 0 to 12 whatever the caller gives.
    return FromView(FormatFixed(value, 15, std::clamp(places, 0, 12)));
}

QString ShownNumber(double value) {
    QString full = FullNumber(value);
    if (value == 0 || !std::isfinite(value))
        return full;
    // Places come from the value's magnitude. 52,83: floor(log10) is 1, so 2−1=1, raised to 2.
    // 0,00123: floor(log10) is −3, so 5 places.
    QString shown =
        ShownNumber(value, std::max(2, 2 - int(std::floor(std::log10(std::fabs(value))))));
    // The full text wins when it is no longer, so 0,35 or 20 keep their own text.
    return full.size() <= shown.size() ? full : shown;
}

int IntervalPlaces(double halfWidth) {
    // For example, a half width of 0,034 has floor(log10) −2, giving 3 places: 0,034 shows two
    // digits.
    return 1 - int(std::floor(std::log10(halfWidth)));
}

QString FullNumber(double value) {
    return FromView(ShortestText(value));
}

QString ShownText(const QString& text, int places) {
    const QChar separator(DecimalSeparator());
    bool read = false;
    const double value = QString(text).replace(separator, QLatin1Char('.')).toDouble(&read);
    if (!read || !std::isfinite(value))
        return text;
    return ShownNumber(value, places);
}
