// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/saltelli.h"

#include "study/record.h"
#include "study/summary.h"

#include <atomic>
#include <stop_token>

std::optional<SaltelliResults> RunSaltelliDesign(const SpreadPlan& spreads,
                                                 const SaltelliPlan& plan, const FieldTexts& base,
                                                 const Execution& execution) {
    using Results = std::array<double, kResultCount>;
    SaltelliResults results;
    for (std::vector<double>& label : results)
        label.resize(plan.EvaluationCount());
    std::atomic<bool> cancel{false};
    // A stop request sets the flag that CancelObserver reads every kCheckEvery steps, so runs in
    // flight end as cancelled; the callback stays registered until the function returns.
    const std::stop_callback onStop(execution.stop, [&cancel] { cancel = true; });
    const bool complete = RunOrdered(
        plan.EvaluationCount(), execution,
        [&](std::uint64_t j) {
            const SampleRow sample = SaltelliSample(spreads, plan, j);
            const RunRecord run = RecordRun(sample.Apply(base), CancelObserver{&cancel});
            Results values{};
            for (const ResultDescription& result : kResults)
                values[Index(result.label)] = RunResult(run, result.label);
            return values;
        },
        [&](std::uint64_t j, const Results& values) {
            for (std::size_t label = 0; label < kResultCount; ++label)
                results[label][j] = values[label];
        });
    // cancel is checked besides complete, because runs cut short by it leave cancelled records
    // among the results; any stop discards the whole set.
    if (!complete || cancel)
        return std::nullopt;
    return results;
}
