// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One run as a line of a results table, the same wherever a table is written: the batch tool's
// rows and the study window's samples.
#pragma once

#include "sim/fields.h"
#include "study/record.h"
#include "table/tables.h"

#include <cstddef>
#include <string>
#include <vector>

// The texts of the input columns, then of each column of table::kResultColumns whose group is in
// `groups` (a label the run did not write holds the start text); tab-separated, line feed
// included. The header is table::ResultsHeader(inputColumns, groups).
std::string ResultsLine(const FieldTexts& fields, const RunRecord& run,
                        const std::vector<std::size_t>& inputColumns,
                        table::ResultGroups groups = table::ResultGroups());
