// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The summary table of a results table's labels (kSummaryColumns), made from the rows as they are
// written, so a results table read back gives the same bytes as its rows summarised on the way.
#pragma once

#include "sim/fields.h"
#include "study/summary.h"
#include "table/reader.h"
#include "table/tables.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The summaries of the result labels of a results table's columns, fed one row at a time.
class LabelSummaries {
  public:
    // header: a results table's; `reserve` rows are expected.
    LabelSummaries(const table::Header& header, char16_t separator, std::size_t reserve = 0);
    // A row's texts, one per column, from line `line` of the table; a row with an error text is a
    // failed sample for every label, an empty label text a failed one for its label. A label text
    // that is not a number in a row without an error is malformed: NotANumberError.
    void Add(const std::vector<std::string_view>& texts, long long line);
    // The summary table, header (kSummaryColumns) included if asked; one row per label of the
    // header, in the calculator's order. Numbers shortest, with the separator; none: empty.
    std::string Finish(bool withHeader);

  private:
    std::vector<std::pair<std::size_t, ResultLabel>> labels_; // column, label
    std::optional<std::size_t> errorColumn_;
    char16_t separator_;
    std::array<SummaryAccumulator, kAllResultCount> accumulators_;
};

// "line N: Label14 '226.85' is not a number", and where the text reads with the other decimal
// separator, a sentence that says so: a table written under another locale.
table::FormatError NotANumberError(long long line, std::string_view column, std::string_view text,
                                   char16_t separator);

// The summary of a results table read to its end (FormatError for a malformed one, or one that
// names no result label).
std::string SummarizeTable(table::LineReader& reader, char16_t separator, bool withHeader);

// A statistic after a tab: a count exactly, a number shortest with the separator (UTF-8), none
// (NaN) empty.
void AppendStatistic(std::string& out, double value, const std::string& separator, bool count);

// The column names tab-separated, line feed included.
std::string JoinedColumns(std::span<const std::string_view> columns);
