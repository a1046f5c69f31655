// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/curvenames.h"

#include "chart/language.h"
#include "runtime/utf.h"
#include "sim/fields.h"
#include "sim/start.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>

namespace chart {

namespace {

// Takes the string's size explicitly, so text holding zero bytes is kept whole.
QString Utf8(const std::string& text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// A field text as the Start action reads it, with the process's decimal separator.
std::optional<double> InputValue(const std::string& text) {
    // Text that is not valid UTF-8, and any exception while reading it, both give no value, so
    // callers treat such text as no number.
    try {
        const std::optional<std::u16string> wide = FromUtf8(text);
        if (!wide)
            return std::nullopt;
        return ReadField(*wide);
    } catch (...) {
        return std::nullopt;
    }
}

// Equal texts always match, even when neither is a number. Otherwise both must read as numbers of
// equal value, so two texts for the same number match, while two different non-numbers never do.
bool SameInput(const std::string& a, const std::string& b) {
    if (a == b)
        return true;
    const std::optional<double> x = InputValue(a), y = InputValue(b);
    return x && y && *x == *y;
}

// A flight holding fewer input texts than there are fields gets the empty text for the missing
// positions.
const std::string& InputText(const FlightCurves& flight, std::size_t position) {
    static const std::string none;
    return position < flight.inputs.size() ? flight.inputs[position] : none;
}

} // namespace

QString RowName(long long row) {
    return RowName(QString::number(row));
}

QString RowName(const QString& row) {
    return QCoreApplication::translate("chart", "Row %1").arg(row);
}

QString RowCaption() {
    return QCoreApplication::translate("chart", "Row");
}

// An input counts as varied when any flight's text differs from the first flight's under
// SameInput. With no flights, nothing is varied.
std::vector<std::size_t> VariedInputs(const Trajectories& trajectories) {
    std::vector<std::size_t> varied;
    if (trajectories.flights.empty())
        return varied;
    const FlightCurves& first = trajectories.flights.front();
    for (std::size_t i = 0; i < trajectories.inputFields.size(); ++i)
        if (std::any_of(trajectories.flights.begin(), trajectories.flights.end(),
                        [&](const FlightCurves& flight) {
                            return !SameInput(InputText(flight, i), InputText(first, i));
                        }))
            varied.push_back(i);
    return varied;
}

// Example: with varied {0, 2}, this gives "<title of field 0> = <text>, <title of field 2> =
// <text>", each text as the table holds it.
QString CurveName(const Trajectories& trajectories, const std::vector<std::size_t>& varied,
                  const FlightCurves& flight) {
    if (varied.empty())
        return RowName(flight.row);
    QStringList parts;
    for (const std::size_t i : varied)
        parts << FieldTitle(trajectories.inputFields[i]) + QStringLiteral(" = ") +
                     Utf8(InputText(flight, i));
    return parts.join(QStringLiteral(", "));
}

CurveColours ColourValues(const Trajectories& trajectories,
                          const std::vector<std::size_t>& varied) {
    CurveColours colours;
    // Starting at one means an input must take two distinct values at least to be chosen. A later
    // input replaces an earlier one only with strictly more values, so the first of equal count is
    // kept.
    std::size_t mostValues = 1;
    for (const std::size_t i : varied) {
        std::vector<double> values;
        for (const FlightCurves& flight : trajectories.flights) {
            const std::optional<double> value = InputValue(InputText(flight, i));
            // One text that is no number rules out the whole input: the loop stops early, and the
            // size check below skips the input.
            if (!value)
                break;
            values.push_back(*value);
        }
        if (values.size() != trajectories.flights.size())
            continue;
        std::vector<double> distinct = values;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        if (distinct.size() > mostValues) {
            mostValues = distinct.size();
            colours.values = std::move(values);
            colours.title = FieldTitle(trajectories.inputFields[i]);
        }
    }
    // Falls back to the row numbers when no varied input qualified, still one value per flight.
    if (colours.values.empty()) {
        for (const FlightCurves& flight : trajectories.flights)
            colours.values.push_back(double(flight.row));
        colours.title = RowCaption();
    }
    return colours;
}

} // namespace chart
