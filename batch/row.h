// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One row of the batch tool: its field texts through the Start action, and the output line that
// the seven result labels and the error box would show.
#pragma once

#include "batch/spool.h"
#include "sim/fields.h"
#include "table/tables.h"

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace batch {

struct RowInput {
    long number = 0;                                  // 1 for the first row after the header
    std::array<std::u16string, kAllFieldCount> texts; // the angled fields empty where unset
};

// A row holding every field's default value, typed with the decimal separator in use.
RowInput DefaultRow(long number);

struct RowSettings {
    std::vector<std::size_t> inputColumns; // field indices written before the results
    // The result columns after them; Angled where the table or study sets an angled field, which
    // gives the trajectory its X too.
    table::ResultGroups columns;
    bool trajectory = false;
    std::int64_t every = 1;
    std::string separator; // the decimal separator in UTF-8, for the trajectory's numbers
};

struct RowOutput {
    std::string line; // the output line, line feed included
    Spool trajectory;
};

// The output header for these settings, line feed included.
std::string OutputHeader(const RowSettings& settings);

// Runs the row; its failure is part of the line, never an exception. The trajectory, if asked
// for, goes to `trajectory`; a failure to write or hold it leaves as the exception it is.
RowOutput RunRow(const RowInput& row, const RowSettings& settings, Spool trajectory = Spool());

// Rows at a time, without trajectories: the same lines as RunRow's, two rows' flights stepped in
// one loop (RecordRuns).
inline constexpr std::size_t kRowsPerChunk = 8;
std::vector<RowOutput> RunRows(std::span<const RowInput> rows, const RowSettings& settings);

} // namespace batch
