// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/row.h"

#include "batch/trajectory.h"
#include "numtext/numtext.h"
#include "runtime/utf.h"
#include "sim/start.h"
#include "study/record.h"
#include "study/resultline.h"
#include "table/tables.h"

namespace batch {

// Only the first kFieldCount texts get defaults; the angled fields after them, up to
// kAllFieldCount, stay empty, which marks them unset. The separator is read once, so every default
// is typed with the same one.
RowInput DefaultRow(long number) {
    RowInput row;
    row.number = number;
    const char16_t separator = DecimalSeparator();
    for (std::size_t i = 0; i < kFieldCount; ++i)
        row.texts[i] = DefaultText(kFields[i], separator);
    return row;
}

std::string OutputHeader(const RowSettings& settings) {
    return table::ResultsHeader(settings.inputColumns, settings.columns);
}

RowOutput RunRow(const RowInput& row, const RowSettings& settings, Spool trajectory) {
    FieldTexts fields;
    // All kAllFieldCount texts are copied, the angled ones included, so an empty angled text
    // reaches RecordRun as unset.
    for (std::size_t i = 0; i < kAllFieldCount; ++i)
        fields[i] = row.texts[i];

    RunRecord run;
    if (settings.trajectory) {
        std::string inputs;
        // Each input column adds a tab and then its text: columns holding "1" and "2" give
        // "\t1\t2".
        for (const std::size_t field : settings.inputColumns) {
            inputs += '\t';
            inputs += ToUtf8(row.texts[field]);
        }
        TrajectoryRecorder recorder(trajectory, row.number, settings.every, settings.separator,
                                    std::move(inputs));
        run = RecordRun(fields, recorder);
        // Finish comes after the run and before Close; Close may rethrow a failure stored while
        // recording, and that leaves RunRow as an exception.
        recorder.Finish();
        trajectory.Close(); // a failure to hold the trajectory is the tool's, not the row's
    } else {
        run = RecordRun(fields);
    }

    // The spool moves into the output even when no trajectory was asked for; it is then the empty
    // default.
    return {ResultsLine(fields, run, settings.inputColumns, settings.columns),
            std::move(trajectory)};
}

// Every row goes through a single RecordRuns call, and runs[r] belongs to rows[r]. Each output's
// trajectory stays a default Spool.
std::vector<RowOutput> RunRows(std::span<const RowInput> rows, const RowSettings& settings) {
    std::vector<FieldTexts> fields(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t i = 0; i < kAllFieldCount; ++i)
            fields[r][i] = rows[r].texts[i];
    const std::vector<RunRecord> runs = RecordRuns(fields);
    std::vector<RowOutput> out(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r)
        out[r].line = ResultsLine(fields[r], runs[r], settings.inputColumns, settings.columns);
    return out;
}

} // namespace batch
