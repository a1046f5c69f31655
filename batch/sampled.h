// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sampled studies in the batch tool: the rows of --spread and the sensitivity table of the Saltelli
// design. Their summary is study/summarytable.h's, shared with the study window.
#pragma once

#include "batch/row.h"
#include "sim/fields.h"
#include "study/executor.h"
#include "study/sensitivity.h"
#include "study/spread.h"
#include "study/summary.h"
#include "table/reader.h"
#include "table/tables.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

using ::kDefaultSamples;
using ::kDefaultSeed;

// Samples first .. first + count − 1 of a study of `samples`.
struct SampleRange {
    std::uint64_t first = 0, count = 0;
};

// "FIRST:COUNT", whole numbers (FIRST from 0, COUNT from 1), within the samples; StudyUsageError
// otherwise.
SampleRange ParseSampleRange(std::u16string_view text, std::uint64_t samples);

// The rows of a spread study, sample i as row i + 1, made when they are pulled.
class SampleRows {
  public:
    SampleRows(SpreadPlan plan, std::uint64_t seed, SampleRange range)
        : plan_(std::move(plan)), seed_(seed), next_(range.first), end_(range.first + range.count) {
    }
    const SpreadPlan& Plan() const { return plan_; }
    std::uint64_t Count() const { return end_ - next_; }
    std::optional<RowInput> Next();

  private:
    SpreadPlan plan_;
    std::uint64_t seed_, next_, end_;
};

struct SensitivityResult {
    std::string table;            // kSensitivityColumns: for each label, its rows by ST
    std::uint64_t runs = 0;       // N·(k + 2)
    std::uint64_t failedRuns = 0; // runs that ended in an error box
    std::u16string firstError;    // the error box text of the first of them
    bool anyIndex = false;        // some label has an index: it varies over rows left
};

// Runs the Saltelli design of `rows` rows over the spreads on the execution's threads and forms
// the sensitivity table (kSensitivityColumns): for each label, its rows by ST, largest first.
SensitivityResult SensitivityTable(const SpreadPlan& spreads, std::uint64_t rows,
                                   std::uint64_t seed, const Execution& execution,
                                   char16_t separator, bool withHeader);

} // namespace batch
