// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/resultline.h"

#include "runtime/utf.h"
#include "study/closedform.h"

std::string ResultsLine(const FieldTexts& fields, const RunRecord& run,
                        const std::vector<std::size_t>& inputColumns, bool closedForm,
                        bool angled) {
    std::string line;
    for (const std::size_t field : inputColumns) {
        line += ToUtf8(fields[field]);
        line += '\t';
    }
    const auto result = [&](const ResultDescription& column) {
        line += run.Wrote(column.label)
                    ? ToUtf8(run.texts[Index(column.label)])
                    : std::string(kResultStartText.begin(), kResultStartText.end());
        line += '\t';
    };
    for (const ResultDescription& column : kResults)
        result(column);
    if (angled)
        for (const ResultDescription& column : kAngledResults)
            result(column);
    if (closedForm) {
        for (const std::u16string& text : ClosedFormColumns(fields, run)) {
            line += ToUtf8(text);
            line += '\t';
        }
    }
    line += ToUtf8(run.error);
    line += '\n';
    return line;
}
