// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The value of one field at which a result is largest or smallest: a grid over the range, then a
// golden-section search inside the best grid point's neighbours where a finer grid finds the
// result unimodal there. The 1 ms steps put a ripple or a sawtooth on the result, so the search
// keeps the best point it has run, and never ends worse than any of them.
#pragma once

#include "sim/start.h"
#include "study/executor.h"
#include "study/record.h"
#include "study/text.h"

#include <cstddef>
#include <cstdint>
#include <string>

inline constexpr std::size_t kDefaultGridPoints = 101;
// The finer grid that checks a bracket before the golden section narrows it, its ends included.
inline constexpr std::size_t kBracketPoints = 33;

enum class Goal { Maximize, Minimize };

struct OptimizeRequest {
    std::size_t field = 0; // the field varied, 0 .. 9
    ResultLabel label = ResultLabel::Label14;
    Goal goal = Goal::Maximize;
    SearchRange range{};                         // ends included
    std::size_t gridPoints = kDefaultGridPoints; // at least 2, the ends among them
    FieldTexts base{};                           // the other fields' texts
};

struct OptimizeOutcome {
    enum class Kind {
        Found,    // gridBest and refined hold
        NoAnswer, // no run of the grid wrote the label
        Stopped,  // execution.stop was requested
    };
    Kind kind = Kind::Found;
    Evaluation gridBest; // the best grid point (the first of a tie)
    Evaluation refined;  // the best point run at all: gridBest itself or one at least as good
    std::string message; // not Found: for the user, in UTF-8
    std::uint64_t gridRuns = 0, refineRuns = 0;
    // The bracket around the grid's best was not unimodal on kBracketPoints values (a sawtooth):
    // the search went on around the best of them instead, from the bracket [notUnimodalFrom,
    // notUnimodalTo].
    bool notUnimodal = false;
    double notUnimodalFrom = 0, notUnimodalTo = 0;
};

// Grid point i is FROM + i·(TO − FROM)/(n − 1) at extended precision, stored; the last is TO.
// The grid runs on execution.jobs threads; a run that fails or does not write the label is no
// candidate. The refinement samples the bracket [point − 1, point + 1] around the best grid point
// on kBracketPoints values (in parallel); where they rise to their best and fall after it (the
// failing runs at the worst), the golden section narrows the bracket to 1e-9 of the value (never
// narrower than 1e-15 of the range). Where they do not, the bracket becomes the best sample's
// neighbours and is sampled again, down to the same width. The result is the same for every
// number of jobs.
OptimizeOutcome Optimize(const OptimizeRequest& request, const Execution& execution = {});

// Optimize's refinement alone, after a grid of request.gridPoints over request.range whose best
// point is number `bestIndex` and was run as outcome.gridBest: sets refined, refineRuns and the
// unimodal flag, or kind Stopped.
void RefineGridBest(const OptimizeRequest& request, std::size_t bestIndex, OptimizeOutcome& outcome,
                    const Execution& execution = {});

// Found: the two answers for standard error, in UTF-8: "grid best Edit5=82,5 (Label14 226,84),
// refined Edit5=83,63434759002381 (Label14 226,85)", and where the result was not unimodal around
// the grid's best, a sentence that says so.
std::string OptimizeReport(const OptimizeRequest& request, const OptimizeOutcome& outcome);
