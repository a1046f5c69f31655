// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sampled studies in the batch tool: the rows of --spread, the summary of their result labels
// (from the rows as they are written, so a results table read back gives the same bytes), and
// the sensitivity table of the Saltelli design.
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

inline constexpr std::uint64_t kDefaultSeed = 12345;
inline constexpr std::uint64_t kDefaultSamples = 1000;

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

// The summaries of the result labels of a results table's columns, fed one row at a time.
class LabelSummaries {
  public:
    // header: a results table's; `reserve` rows are expected.
    LabelSummaries(const table::Header& header, char16_t separator, std::size_t reserve = 0);
    // A row's texts, one per column; a row with an error text is a failed sample for every label,
    // a label text that is not a number a failed one for its label.
    void Add(const std::vector<std::string_view>& texts);
    // The summary table, header (kSummaryColumns) included if asked; one row per label of the
    // header, in the calculator's order. Numbers shortest, with the separator; none: empty.
    std::string Finish(bool withHeader);

  private:
    std::vector<std::pair<std::size_t, ResultLabel>> labels_; // column, label
    std::optional<std::size_t> errorColumn_;
    char16_t separator_;
    std::array<SummaryAccumulator, kResultCount> accumulators_;
};

// The summary of a results table read to its end (FormatError for a malformed one, or one that
// names no result label).
std::string SummarizeTable(table::LineReader& reader, char16_t separator, bool withHeader);

// Runs the Saltelli design of `rows` rows over the spreads on the execution's threads and returns
// the sensitivity table (kSensitivityColumns): for each label, its rows by ST, largest first.
std::string SensitivityTable(const SpreadPlan& spreads, std::uint64_t rows, std::uint64_t seed,
                             const Execution& execution, char16_t separator, bool withHeader);

} // namespace batch
