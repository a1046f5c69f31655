// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/sampled.h"

#include "numtext/table_number.h"
#include "runtime/utf.h"
#include "sim/start.h"
#include "study/record.h"
#include "study/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>

namespace batch {

namespace {

std::optional<std::uint64_t> WholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// A statistic in a table: a count exactly, a number shortest, none empty.
void AppendNumber(std::string& out, double value, const std::string& separator, bool count) {
    out += '\t';
    if (std::isnan(value))
        return;
    if (count)
        out += std::to_string(static_cast<std::uint64_t>(value));
    else
        AppendTableNumber(out, value, separator);
}

std::string Joined(std::span<const std::string_view> columns) {
    std::string line;
    for (const std::string_view column : columns) {
        if (!line.empty())
            line += '\t';
        line += column;
    }
    line += '\n';
    return line;
}

} // namespace

SampleRange ParseSampleRange(std::u16string_view text, std::uint64_t samples) {
    const std::string utf8 = ToUtf8(std::u16string(text));
    const std::size_t colon = utf8.find(':');
    const std::optional<std::uint64_t> first =
        colon == std::string::npos ? std::nullopt : WholeNumber(utf8.substr(0, colon));
    const std::optional<std::uint64_t> count =
        colon == std::string::npos ? std::nullopt : WholeNumber(utf8.substr(colon + 1));
    if (!first || !count || *count == 0)
        throw StudyUsageError("'" + utf8 + "': FIRST:COUNT, whole numbers, COUNT at least 1");
    if (*first >= samples || *count > samples - *first)
        throw StudyUsageError("'" + utf8 + "' reaches past the " + std::to_string(samples) +
                              " samples (0 to " + std::to_string(samples - 1) + ")");
    return {*first, *count};
}

std::optional<RowInput> SampleRows::Next() {
    if (next_ == end_)
        return std::nullopt;
    const SampleRow sample = SampleAt(plan_, seed_, next_);
    RowInput row = DefaultRow(static_cast<long>(++next_));
    for (const auto& [field, text] : sample.set)
        row.texts[field] = text;
    return row;
}

LabelSummaries::LabelSummaries(const table::Header& header, char16_t separator, std::size_t reserve)
    : separator_(separator) {
    for (std::size_t i = 0; i < header.columns.size(); ++i) {
        const table::Column& column = header.columns[i];
        if (column.kind == table::Column::Kind::Result)
            labels_.emplace_back(i, kResults[column.index].label);
        else if (column.kind == table::Column::Kind::Error)
            errorColumn_ = i;
    }
    std::sort(labels_.begin(), labels_.end(),
              [](const auto& a, const auto& b) { return Index(a.second) < Index(b.second); });
    for (const auto& [column, label] : labels_)
        accumulators_[Index(label)].Reserve(reserve);
}

void LabelSummaries::Add(const std::vector<std::string_view>& texts) {
    const bool failed = errorColumn_ && !texts[*errorColumn_].empty();
    for (const auto& [column, label] : labels_) {
        SummaryAccumulator& accumulator = accumulators_[Index(label)];
        const std::optional<double> value =
            failed ? std::nullopt : ParseTableNumber(texts[column], separator_);
        if (value)
            accumulator.Add(*value);
        else
            accumulator.AddFailure();
    }
}

std::string LabelSummaries::Finish(bool withHeader) {
    const std::string separator = ToUtf8(std::u16string(1, separator_));
    std::string table = withHeader ? Joined(kSummaryColumns) : std::string();
    for (const auto& [column, label] : labels_) {
        table += kResults[Index(label)].name;
        const auto numbers = SummaryNumbers(accumulators_[Index(label)].Finish());
        for (std::size_t i = 0; i < numbers.size(); ++i)
            AppendNumber(table, numbers[i], separator, i < 2); // N and Failed are counts
        table += '\n';
    }
    return table;
}

std::string SummarizeTable(table::LineReader& reader, char16_t separator, bool withHeader) {
    if (!reader.Next())
        throw table::EmptyInput();
    const table::Header header = table::ParseResultsHeader(reader.line());
    const bool anyLabel =
        std::any_of(header.columns.begin(), header.columns.end(),
                    [](const table::Column& c) { return c.kind == table::Column::Kind::Result; });
    if (!anyLabel)
        throw table::FormatError(1, "the header names no result label (Label11 … Label24)");
    LabelSummaries summaries(header, separator);
    std::vector<std::string_view> texts;
    while (reader.Next()) {
        table::SplitRow(reader.line(), reader.number(), header, texts);
        summaries.Add(texts);
    }
    return summaries.Finish(withHeader);
}

std::string SensitivityTable(const SpreadPlan& spreads, std::uint64_t rows, std::uint64_t seed,
                             const Execution& execution, char16_t separator, bool withHeader) {
    const SaltelliPlan plan = MakeSaltelliPlan(rows, spreads.spreads.size(), seed);
    using Results = std::array<double, kResultCount>;
    std::array<std::vector<double>, kResultCount> results;
    for (std::vector<double>& label : results)
        label.resize(plan.EvaluationCount());
    const FieldTexts base = DefaultFieldTexts();
    RunOrdered(
        plan.EvaluationCount(), execution,
        [&](std::uint64_t j) {
            const SampleRow sample = SaltelliSample(spreads, plan, j);
            const RunRecord run = RecordRun(sample.Apply(base));
            Results values{};
            for (const ResultDescription& result : kResults)
                values[Index(result.label)] = RunResult(run, result.label);
            return values;
        },
        [&](std::uint64_t j, const Results& values) {
            for (std::size_t label = 0; label < kResultCount; ++label)
                results[label][j] = values[label];
        });

    const std::string point = ToUtf8(std::u16string(1, separator));
    std::string table = withHeader ? Joined(kSensitivityColumns) : std::string();
    for (const ResultDescription& result : kResults) {
        const SensitivityEstimate estimate =
            EstimateSensitivity(plan, results[Index(result.label)]);
        for (const SensitivityIndex& index : estimate.indices) {
            table += kFields[spreads.spreads[index.input].field].name;
            table += '\t';
            table += result.name;
            for (const double value :
                 {index.s1, index.s1Low, index.s1High, index.st, index.stLow, index.stHigh})
                AppendNumber(table, value, point, false);
            table += '\n';
        }
    }
    return table;
}

} // namespace batch
