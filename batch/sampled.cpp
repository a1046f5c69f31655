// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/sampled.h"

#include "runtime/utf.h"
#include "sim/start.h"
#include "study/record.h"
#include "study/summarytable.h"
#include "study/text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <span>
#include <vector>

namespace batch {

namespace {

// The whole text has to be digits: from_chars takes no sign or spaces, "12x" stops early, and an
// out-of-range value sets ec, so each gives nullopt.
std::optional<std::uint64_t> WholeNumber(std::string_view text) {
    std::uint64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace

// Splits at the first colon: "3:5" of 10 samples gives first 3 and count 5, samples 3 to 7.
// "3:5:1" fails because "5:1" is not a whole number, and text with no colon fails too.
SampleRange ParseSampleRange(std::u16string_view text, std::uint64_t samples) {
    const std::string utf8 = ToUtf8(std::u16string(text));
    const std::size_t colon = utf8.find(':');
    const std::optional<std::uint64_t> first =
        colon == std::string::npos ? std::nullopt : WholeNumber(utf8.substr(0, colon));
    const std::optional<std::uint64_t> count =
        colon == std::string::npos ? std::nullopt : WholeNumber(utf8.substr(colon + 1));
    if (!first || !count || *count == 0)
        throw StudyUsageError(QuotedText(utf8) + ": FIRST:COUNT, whole numbers, COUNT at least 1");
    // Checking count against samples − first, and not first + count against samples, cannot
    // overflow. "9:2" of 10 is rejected because 2 > 1.
    if (*first >= samples || *count > samples - *first)
        throw StudyUsageError(QuotedText(utf8) + " reaches past the " + std::to_string(samples) +
                              " samples (0 to " + std::to_string(samples - 1) + ")");
    return {*first, *count};
}

std::optional<RowInput> SampleRows::Next() {
    if (next_ == end_)
        return std::nullopt;
    const SampleRow sample = SampleAt(plan_, seed_, next_);
    // next_ is increased first, so sample i becomes row i + 1. The sample then sets only its own
    // fields, and the rest keep their defaults.
    RowInput row = DefaultRow(static_cast<long>(++next_));
    for (const auto& [field, text] : sample.set)
        row.texts[field] = text;
    return row;
}

SensitivityResult SensitivityTable(const SpreadPlan& spreads, std::uint64_t rows,
                                   std::uint64_t seed, const Execution& execution,
                                   char16_t separator, bool withHeader) {
    const SaltelliPlan plan = MakeSaltelliPlan(rows, spreads.spreads.size(), seed);
    // The labels, and the angled results where a spread field is angled.
    bool angled = false;
    // A single angled spread field is enough to add the angled results to every label's columns.
    for (const Spread& spread : spreads.spreads)
        angled = angled || IsAngledField(spread.field);
    // The columns are a prefix of kAllResults: the first kResultCount, or all of them when angled.
    const std::span<const ResultDescription> columns(kAllResults.data(),
                                                     angled ? kAllResultCount : kResultCount);
    struct Results {
        std::array<double, kAllResultCount> values{};
        std::optional<std::u16string> error; // the run failed
    };
    std::array<std::vector<double>, kAllResultCount> results;
    for (std::size_t label = 0; label < columns.size(); ++label)
        results[label].resize(plan.EvaluationCount());
    SensitivityResult result;
    result.runs = plan.EvaluationCount();
    const DefaultTexts defaults;
    const FieldTexts base = defaults.Views();
    // A few evaluations a task, their flights stepped two in one loop (RecordRuns).
    const std::uint64_t count = plan.EvaluationCount();
    // Rounds up: 20 evaluations at 8 per chunk give 3 chunks, and the last holds 4.
    const std::uint64_t chunks = (count + kRowsPerChunk - 1) / kRowsPerChunk;
    RunOrdered(
        chunks, execution,
        [&](std::uint64_t chunk) {
            // Chunk c covers evaluations c·8 up to the count, so the samples are SaltelliSample's
            // indices j and not positions in a file.
            const std::uint64_t first = chunk * kRowsPerChunk;
            const std::uint64_t end = std::min(count, first + kRowsPerChunk);
            std::vector<SampleRow> samples;
            std::vector<FieldTexts> fields;
            samples.reserve(end - first);
            fields.reserve(end - first);
            for (std::uint64_t j = first; j < end; ++j)
                samples.push_back(SaltelliSample(spreads, plan, j));
            for (const SampleRow& sample : samples)
                fields.push_back(sample.Apply(base));
            std::vector<RunRecord> runs = RecordRuns(fields);
            std::vector<Results> out(runs.size());
            for (std::size_t i = 0; i < runs.size(); ++i) {
                for (const ResultDescription& description : columns)
                    out[i].values[Index(description.label)] = RunResult(runs[i], description.label);
                if (runs[i].failed)
                    out[i].error = std::move(runs[i].error);
            }
            return out;
        },
        [&](std::uint64_t chunk, std::vector<Results>&& out) {
            for (std::size_t i = 0; i < out.size(); ++i) {
                for (std::size_t label = 0; label < columns.size(); ++label)
                    results[label][chunk * kRowsPerChunk + i] = out[i].values[label];
                // The post-increment is 0 only on the first failure that arrives, so only that
                // error text is kept and later failures are just counted.
                if (out[i].error && result.failedRuns++ == 0)
                    result.firstError = std::move(*out[i].error);
            }
        });

    const std::string point = ToUtf8(std::u16string(1, separator));
    // Without the header the table starts empty, and only index rows are added.
    result.table = withHeader ? JoinedColumns(kSensitivityColumns) : std::string();
    for (const ResultDescription& description : columns) {
        const SensitivityEstimate estimate = EstimateSensitivity(
            plan, results[Index(description.label)], kDefaultResamples, execution);
        for (const SensitivityIndex& index : estimate.indices) {
            // anyIndex becomes true once any total-order index is a number, not NaN.
            result.anyIndex = result.anyIndex || !std::isnan(index.st);
            result.table += FieldAt(spreads.spreads[index.input].field).name;
            result.table += '\t';
            result.table += description.name;
            // Each row is the input field's name and the label's name, then the six statistics: s1
            // with its bounds, then st with its bounds.
            for (const double value :
                 {index.s1, index.s1Low, index.s1High, index.st, index.stLow, index.stHigh})
                AppendStatistic(result.table, value, point, false);
            result.table += '\n';
        }
    }
    return result;
}

} // namespace batch
