// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The batch tool's cost per row: default rows through the tool's own row runner, in order on one
// and on two threads, beside the Start computation alone, so the difference is the tool's own.
#include "batch/row.h"
#include "numtext/numtext.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "study/executor.h"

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

} // namespace

BENCHMARK_MAIN();
