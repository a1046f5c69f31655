// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "studywin/spreadrun.h"

#include "numtext/numtext.h"
#include "sim/flight.h"
#include "study/record.h"
#include "study/resultline.h"
#include "study/summarytable.h"
#include "table/reader.h"
#include "table/tables.h"

#include <array>
#include <optional>
#include <utility>

namespace {

// The width of the chart the band is drawn in, about.
constexpr std::size_t kBandWidth = 1200;
// How often the progress is told, in samples.
constexpr std::uint64_t kProgressEvery = 16;

// Every step of a flight on the model's clock, as the trajectory table's lines have them.
struct FlightLines {
    // One entry per flight step, in the order the flight reports them; the sink feeds each entry
    // to the band.
    std::vector<std::array<double, 3>> lines; // time, height, speed
    // The counter of the last ascent step, or of the launch. Steps after the ascent measure their
    // time from it.
    double climbCounter = 0;

    void Add(double time, const FlightState& state) {
        lines.push_back({time, state.height, state.speed});
    }
    // The launch is timed on the ascent clock, like the ascent steps that follow it.
    void OnLaunch(const FlightState& state) {
        climbCounter = state.counter;
        Add(ClimbTime(state.counter), state);
    }
    // Ascent steps take ClimbTime and move climbCounter forward. Every other phase takes
    // FlightTime from the last ascent counter, so its times continue after the climb.
    void OnStep(FlightPhase phase, std::int64_t, const FlightState& state, double) {
        if (phase == FlightPhase::Ascent) {
            climbCounter = state.counter;
            Add(ClimbTime(state.counter), state);
        } else {
            Add(FlightTime(climbCounter, state.counter), state);
        }
    }
};

// What compute hands to sink for one sample: the results line, the flight's points, and whether
// the run failed.
struct SampleResult {
    std::string line;
    std::vector<std::array<double, 3>> flight;
    bool failed = false;
};

} // namespace

// The source hands out sample indices 0 to samples-1. SampleAt draws each sample from the plan,
// the seed and its index alone, so a sample does not depend on which thread runs it. RunInOrder
// passes results to the sink in index order, which keeps the table rows and the band's row numbers
// in sample order. A stopped run returns with neither summary nor bands.
SpreadOutcome RunSpread(const SpreadRequest& request, const FieldTexts& base,
                        const Execution& execution,
                        const std::function<void(std::uint64_t)>& progress) {
    SpreadOutcome outcome;
    outcome.request = request;
    // The spread fields in front, as --inputs writes them.
    std::vector<std::size_t> inputColumns;
    for (const Spread& spread : request.plan.spreads)
        inputColumns.push_back(spread.field);
    outcome.table = table::ResultsHeader(inputColumns);

    chart::BandBuilder band(kBandWidth);
    std::uint64_t next = 0;
    // Captures next by reference and ends exactly at request.samples; with 0 samples, nothing
    // runs.
    const auto source = [&]() -> std::optional<std::uint64_t> {
        if (next == request.samples)
            return std::nullopt;
        return next++;
    };
    const auto compute = [&](std::uint64_t i) {
        const SampleRow sample = SampleAt(request.plan, request.seed, i);
        const FieldTexts fields = sample.Apply(base);
        FlightLines flight;
        const RunRecord run = RecordRun(fields, flight);
        return SampleResult{ResultsLine(fields, run, inputColumns), std::move(flight.lines),
                            run.failed};
    };
    const auto sink = [&](SampleResult& result) {
        outcome.table += result.line;
        // Rows are numbered from 1, as in the batch tool's trajectory table.
        const auto row = static_cast<long long>(outcome.done) + 1;
        for (const auto& [time, height, speed] : result.flight)
            band.Add(row, time, height, speed);
        outcome.failed += result.failed ? 1 : 0;
        ++outcome.done;
        // Progress is reported every 16 samples and once more after the loop. For example, 40
        // samples report 16, 32 and then 40.
        if (outcome.done % kProgressEvery == 0)
            progress(outcome.done);
    };
    outcome.stopped = !RunInOrder(source, execution, compute, sink, SourceTraits{false, nullptr});
    progress(outcome.done);
    if (outcome.stopped)
        return outcome;
    table::LineReader reader = table::LineReader::FromBytes(outcome.table);
    outcome.summary = SummarizeTable(reader, DecimalSeparator(), true);
    // With no flight points, bands keeps its default value.
    if (!band.Empty())
        outcome.bands = band.Finish();
    return outcome;
}

std::vector<std::u16string> SpreadTexts(const SpreadRequest& request) {
    std::vector<std::u16string> texts;
    texts.reserve(request.plan.spreads.size());
    for (const Spread& spread : request.plan.spreads)
        texts.push_back(SpreadText(spread));
    return texts;
}

std::vector<std::u16string> BatchArguments(const SpreadRequest& request) {
    std::vector<std::u16string> arguments;
    for (const std::u16string& text : SpreadTexts(request)) {
        arguments.emplace_back(u"--spread");
        arguments.push_back(text);
    }
    // Widens each ASCII digit to one UTF-16 unit; seed 42 gives u"42".
    const auto number = [](std::uint64_t n) {
        const std::string digits = std::to_string(n);
        return std::u16string(digits.begin(), digits.end());
    };
    arguments.insert(arguments.end(),
                     {u"--samples", number(request.samples), u"--seed", number(request.seed)});
    return arguments;
}
