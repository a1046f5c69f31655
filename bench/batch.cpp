// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch tool's cost per row: default rows through the tool's own row runner, in order on one
// and on two threads, beside the Start computation alone, so the difference is the tool's own;
// and a sampled study beside a table of the same launches, so the cost of drawing is seen.
#include "batch/row.h"
#include "batch/sampled.h"
#include "numtext/numtext.h"
#include "runtime/utf.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "study/executor.h"
#include "table/reader.h"
#include "table/tables.h"

#include <benchmark/benchmark.h>

namespace {

constexpr long kRows = 1000;

// Rows through the ordered executor with `jobs` threads; what the tool's main adds is reading and
// writing.
void BatchRows(benchmark::State& state) {
    SetDecimalSeparator(u',');
    const unsigned jobs = static_cast<unsigned>(state.range(0));
    const batch::RowSettings settings;
    std::size_t bytes = 0;
    for (auto _ : state) {
        long next = 0;
        RunInOrder(
            [&]() -> std::optional<batch::RowInput> {
                if (next == kRows)
                    return std::nullopt;
                return batch::DefaultRow(++next);
            },
            Execution{jobs},
            [&](const batch::RowInput& row) { return batch::RunRow(row, settings); },
            [&](batch::RowOutput& row) { bytes += row.line.size(); },
            SourceTraits{true, [](const std::exception_ptr&) { std::abort(); }});
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BatchRows)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same rows' computation alone: launch and flight, no texts.
void ComputationRows(benchmark::State& state) {
    for (auto _ : state) {
        for (long i = 0; i < kRows; ++i) {
            const LaunchResult launch = ComputeLaunch({10, 2, 50, 5, 50, 1.4, 9.80665});
            Flight flight(launch, {1.18, 0.33, 4.4});
            flight.Ascend();
            flight.Descend();
            benchmark::DoNotOptimize(flight.ImpactSpeed());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ComputationRows)->Unit(benchmark::kMillisecond);

constexpr std::uint64_t kSamples = 10'000;

SpreadPlan ThreeSpreads() {
    return MakeSpreadPlan({ParseSpread(u"Edit7=normal:0,33:0,03"),
                           ParseSpread(u"Edit5=normal:50:2"), ParseSpread(u"Edit4=normal:10:0,5")});
}

template <class Source> std::size_t RunRows(Source& source, unsigned jobs) {
    const batch::RowSettings settings;
    std::size_t bytes = 0;
    RunInOrder(
        source, Execution{jobs},
        [&](const batch::RowInput& row) { return batch::RunRow(row, settings); },
        [&](batch::RowOutput& row) { bytes += row.line.size(); }, SourceTraits{false, nullptr});
    return bytes;
}

// 10,000 samples of three spreads, each drawn when it is pulled.
void SpreadSamples(benchmark::State& state) {
    SetDecimalSeparator(u',');
    const unsigned jobs = static_cast<unsigned>(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        batch::SampleRows samples(ThreeSpreads(), batch::kDefaultSeed, {0, kSamples});
        auto source = [&] { return samples.Next(); };
        bytes += RunRows(source, jobs);
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * std::int64_t(kSamples));
}
BENCHMARK(SpreadSamples)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same launches as a table's rows, read and split as the tool reads a file.
void TableOfSamples(benchmark::State& state) {
    SetDecimalSeparator(u',');
    const unsigned jobs = static_cast<unsigned>(state.range(0));
    std::string text = "Edit7\tEdit5\tEdit4\n";
    const SpreadPlan plan = ThreeSpreads();
    for (std::uint64_t i = 0; i < kSamples; ++i) {
        const SampleRow sample = SampleAt(plan, batch::kDefaultSeed, i);
        for (std::size_t k = 0; k < sample.set.size(); ++k)
            text += ToUtf8(sample.set[k].second) + (k + 1 < sample.set.size() ? "\t" : "\n");
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        table::LineReader reader = table::LineReader::FromBytes(text);
        reader.Next();
        const table::Header header = table::ParseInputHeader(reader.line());
        std::vector<std::string_view> texts;
        auto source = [&]() -> std::optional<batch::RowInput> {
            if (!reader.Next())
                return std::nullopt;
            table::SplitRow(reader.line(), reader.number(), header, texts);
            batch::RowInput row = batch::DefaultRow(long(reader.number() - 1));
            for (std::size_t i = 0; i < texts.size(); ++i)
                row.texts[header.fields[i]] = *FromUtf8(texts[i]);
            return row;
        };
        bytes += RunRows(source, jobs);
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * std::int64_t(kSamples));
}
BENCHMARK(TableOfSamples)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
