// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/summarytable.h"

#include "numtext/numtext.h"
#include "numtext/table_number.h"
#include "runtime/utf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

// The tab is written even for NaN, so a missing statistic leaves an empty cell and the columns
// stay aligned. Counts are printed as integers, without a decimal separator.
void AppendStatistic(std::string& out, double value, const std::string& separator, bool count) {
    out += '\t';
    if (std::isnan(value))
        return;
    if (count)
        out += std::to_string(static_cast<std::uint64_t>(value));
    else
        AppendTableNumber(out, value, separator);
}

std::string JoinedColumns(std::span<const std::string_view> columns) {
    std::string line;
    for (const std::string_view column : columns) {
        if (!line.empty())
            line += '\t';
        line += column;
    }
    line += '\n';
    return line;
}

table::FormatError NotANumberError(long long line, std::string_view column, std::string_view text,
                                   char16_t separator) {
    // If the text reads as a number with OtherDecimalSeparator's character, the message names the
    // separator mismatch (e.g. "1,5" in a run that reads '.'). Otherwise it says plainly that the
    // text is not a number.
    const char16_t other = OtherDecimalSeparator(separator);
    if (!ParseTableNumber(text, other))
        return table::BadValueError(line, column, text, "is not a number");
    const auto quoted = [](char16_t c) {
        std::string mark = "'";
        mark.append(ToUtf8(std::u16string(1, c))).append("'");
        return mark;
    };
    return table::BadValueError(line, column, text,
                                "is not a number: it is written with " + quoted(other) +
                                    " as the decimal separator; this run reads " +
                                    quoted(separator) + ", as --separator or the locale has it");
}

LabelSummaries::LabelSummaries(const table::Header& header, char16_t separator, std::size_t reserve)
    : separator_(separator) {
    for (std::size_t i = 0; i < header.columns.size(); ++i) {
        const table::Column& column = header.columns[i];
        if (column.kind != table::Column::Kind::Result)
            continue;
        // Result columns with a label are summarized. A result column in the Error group marks
        // failed rows. Other result columns are skipped.
        if (const std::optional<ResultLabel> label = table::LabelOf(column.Result()))
            labels_.emplace_back(i, *label);
        else if (column.Is(table::ResultGroup::Error))
            errorColumn_ = i;
    }
    // Sorted by label index, so the summary rows follow label order, not column order.
    std::sort(labels_.begin(), labels_.end(),
              [](const auto& a, const auto& b) { return Index(a.second) < Index(b.second); });
    for (const auto& [column, label] : labels_)
        accumulators_[Index(label)].Reserve(reserve);
}

void LabelSummaries::Add(const std::vector<std::string_view>& texts, long long line) {
    // A non-empty error cell makes the row a failure for every label. Without an error column,
    // only empty cells are failures.
    const bool failed = errorColumn_ && !texts[*errorColumn_].empty();
    for (const auto& [column, label] : labels_) {
        SummaryAccumulator& accumulator = accumulators_[Index(label)];
        const std::string_view text = texts[column];
        if (failed || text.empty()) {
            accumulator.AddFailure();
            continue;
        }
        const std::optional<double> value = ParseTableNumber(text, separator_);
        if (!value)
            throw NotANumberError(line, ResultOf(label).name, text, separator_);
        accumulator.Add(*value);
    }
}

std::string LabelSummaries::Finish(bool withHeader) {
    const std::string separator = ToUtf8(std::u16string(1, separator_));
    std::string table = withHeader ? JoinedColumns(kSummaryColumns) : std::string();
    for (const auto& [column, label] : labels_) {
        table += ResultOf(label).name;
        // Finish empties each accumulator, so a second call reports N 0 for every label.
        const auto numbers = SummaryNumbers(accumulators_[Index(label)].Finish());
        for (std::size_t i = 0; i < numbers.size(); ++i)
            AppendStatistic(table, numbers[i], separator, i < 2); // N and Failed are counts
        table += '\n';
    }
    return table;
}

std::string SummarizeTable(table::LineReader& reader, char16_t separator, bool withHeader) {
    // The first line must be the header; input with no lines at all is an error.
    if (!reader.Next())
        throw table::EmptyInput();
    const table::Header header = table::ParseResultsHeader(reader.line());
    const bool anyLabel =
        std::any_of(header.columns.begin(), header.columns.end(), [](const table::Column& c) {
            return c.kind == table::Column::Kind::Result && table::LabelOf(c.Result());
        });
    if (!anyLabel)
        throw table::FormatError(1, "the header names no result label (Label11 … Label24)");
    LabelSummaries summaries(header, separator);
    std::vector<std::string_view> texts;
    while (reader.Next()) {
        table::SplitRow(reader.line(), reader.number(), header, texts);
        // reader.number() gives each row its line number for error messages.
        summaries.Add(texts, reader.number());
    }
    return summaries.Finish(withHeader);
}
