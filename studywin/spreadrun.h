// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A spread study of one row: its samples through the Start action, written as vektrano-batch
// writes them (--spread … --inputs), their summary as its --summary writes it, and the band of
// their flights as vektrano-plot --band draws it from their trajectory table.
#pragma once

#include "chart/band.h"
#include "sim/fields.h"
#include "study/executor.h"
#include "study/spread.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// The most samples the window draws: their table is held in memory, about 100 bytes a sample,
// and the window waits for all of them. vektrano-batch draws up to kMaxSamples.
inline constexpr std::uint64_t kMaxWindowSamples = 100'000;

struct SpreadRequest {
    SpreadPlan plan;
    std::uint64_t samples = kDefaultSamples;
    std::uint64_t seed = kDefaultSeed;
};

struct SpreadOutcome {
    SpreadRequest request;
    int baseRow = -1;         // the table row (from 0) the samples start from
    std::string table;        // header and one line per sample
    std::string summary;      // header and one line per result label
    std::uint64_t done = 0;   // samples run
    std::uint64_t failed = 0; // of them, whose run failed
    bool stopped = false;     // cancelled before the last sample
    chart::Bands bands;       // no times where no sample flies
};

// Runs the samples of base with the request's fields set; `progress` is called from the running
// thread with the samples done so far, now and then.
SpreadOutcome RunSpread(const SpreadRequest& request, const FieldTexts& base,
                        const Execution& execution,
                        const std::function<void(std::uint64_t)>& progress);

// The plan's spreads as --spread takes them, one text per spread.
std::vector<std::u16string> SpreadTexts(const SpreadRequest& request);

// The batch tool's options that draw the same samples from the default row: "--spread", text, …,
// "--samples", N, "--seed", S.
std::vector<std::u16string> BatchArguments(const SpreadRequest& request);
