// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/sampled.h"

#include "runtime/utf.h"
#include "sim/start.h"
#include "study/record.h"
#include "study/summarytable.h"
#include "study/text.h"

#include <charconv>

namespace batch {

namespace {

std::optional<std::uint64_t> WholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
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
        throw StudyUsageError(QuotedText(utf8) + ": FIRST:COUNT, whole numbers, COUNT at least 1");
    if (*first >= samples || *count > samples - *first)
        throw StudyUsageError(QuotedText(utf8) + " reaches past the " + std::to_string(samples) +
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

std::string SensitivityTable(const SpreadPlan& spreads, std::uint64_t rows, std::uint64_t seed,
                             const Execution& execution, char16_t separator, bool withHeader) {
    const SaltelliPlan plan = MakeSaltelliPlan(rows, spreads.spreads.size(), seed);
    using Results = std::array<double, kResultCount>;
    std::array<std::vector<double>, kResultCount> results;
    for (std::vector<double>& label : results)
        label.resize(plan.EvaluationCount());
    const DefaultTexts defaults;
    const FieldTexts base = defaults.Views();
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
    std::string table = withHeader ? JoinedColumns(kSensitivityColumns) : std::string();
    for (const ResultDescription& result : kResults) {
        const SensitivityEstimate estimate =
            EstimateSensitivity(plan, results[Index(result.label)]);
        for (const SensitivityIndex& index : estimate.indices) {
            table += kFields[spreads.spreads[index.input].field].name;
            table += '\t';
            table += result.name;
            for (const double value :
                 {index.s1, index.s1Low, index.s1High, index.st, index.stLow, index.stHigh})
                AppendStatistic(table, value, point, false);
            table += '\n';
        }
    }
    return table;
}

} // namespace batch
