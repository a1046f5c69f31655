// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/resultline.h"

#include "runtime/utf.h"
#include "study/closedform.h"

#include <optional>

// Every column, the last included, is followed by a tab, and the closing tab is turned into the
// line feed at the end.
std::string ResultsLine(const FieldTexts& fields, const RunRecord& run,
                        const std::vector<std::size_t>& inputColumns, table::ResultGroups groups) {
    using table::ResultGroup;
    std::string line;
    for (const std::size_t field : inputColumns) {
        line += ToUtf8(fields[field]);
        line += '\t';
    }
    // A group's computation runs once for all of its columns.
    std::optional<ClosedFormColumnTexts> closedForm;
    for (const table::ResultColumn& column : table::kResultColumns) {
        if (!groups.Has(column.group))
            continue;
        switch (column.group) {
        case ResultGroup::Labels:
        case ResultGroup::Angled: {
            const ResultLabel label = *table::LabelOf(column);
            // A label the run never wrote shows the start text, not the empty text its record
            // holds.
            line += run.Wrote(label)
                        ? ToUtf8(run.texts[Index(label)])
                        : std::string(kResultStartText.begin(), kResultStartText.end());
            break;
        }
        case ResultGroup::ClosedForm:
            // Computed at the first closed-form column and reused for the rest, or never if that
            // group is left out.
            if (!closedForm)
                closedForm = ClosedFormColumns(fields, run);
            line += ToUtf8((*closedForm)[column.index]);
            break;
        case ResultGroup::Error:
            line += ToUtf8(run.error);
            break;
        }
        line += '\t';
    }
    // The line is empty only with no input columns and no selected columns; inputs a and b with no
    // groups give a, tab, b, tab, ending as a, tab, b, line feed.
    if (line.empty())
        line += '\n';
    else
        line.back() = '\n';
    return line;
}
