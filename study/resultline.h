// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One run as a line of a results table, the same wherever a table is written: the batch tool's
// rows and the study window's samples.
#pragma once

#include "sim/fields.h"
#include "study/record.h"

#include <cstddef>
#include <string>
#include <vector>

// The texts of the input columns, the seven labels (the start text where the run wrote none), the
// angled results where the table or study sets an angled field, the
// closed-form columns if asked for, and the error text; tab-separated, line feed included.
std::string ResultsLine(const FieldTexts& fields, const RunRecord& run,
                        const std::vector<std::size_t>& inputColumns, bool closedForm,
                        bool angled = false);
