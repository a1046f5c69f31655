// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/columns.h"

#include "chart/language.h"
#include "runtime/utf.h"
#include "sim/fields.h"

namespace chart {

// Tries three lookups in turn and the first that knows the name wins: a field's caption with its
// unit, then a result's title, then a trajectory quantity, whose German or English title follows
// ToolLanguage. A name none of them knows comes back unchanged.
std::string ColumnTitle(std::string_view name) {
    if (const std::optional<std::size_t> field = AnyFieldIndex(name))
        return ToUtf8(CaptionWithUnit(FieldAt(*field), ToolLanguage()));
    if (const std::optional<ResultLabel> label = ResultByName(name))
        return ToUtf8(ResultTitle(ResultOf(*label), ToolLanguage()));
    for (const FlightQuantityTitle& quantity : kFlightQuantities)
        if (quantity.name == name)
            return ToUtf8(ToolLanguage() == Language::German ? quantity.title
                                                             : quantity.englishTitle);
    return std::string(name);
}

bool IsInputColumn(std::string_view name) {
    return AnyFieldIndex(name).has_value();
}

} // namespace chart
