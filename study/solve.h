// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The value of one field at which a result reaches a target: bisection on the result's stored
// double, as the label's text moves in steps far coarser than the search.
#pragma once

#include "sim/start.h"
#include "study/executor.h"
#include "study/record.h"
#include "study/text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

struct SolveRequest {
    std::size_t field = 0; // the field searched, 0 .. 9
    Target target{};       // the label and the value it should reach
    SearchRange range{};   // the field's values searched, ends included
    FieldTexts base{};     // the other fields' texts (DefaultFieldTexts() normally)
};

struct SolveOutcome {
    enum class Kind {
        Found,      // best holds the value whose result came nearest the target
        NoCrossing, // the result at both ends lies on the same side of the target
        RunFailed,  // a run at an end of the range, or inside it, did not write the label
        Stopped,    // execution.stop was requested
    };
    Kind kind = Kind::Found;
    Evaluation best; // Found: the evaluated value nearest the target (the first of a tie)
    std::array<Evaluation, 2> ends; // NoCrossing: the runs at the range's lower and upper end
    Evaluation failed;              // RunFailed: the run that did not write the label
    std::string message; // not Found: what went wrong, for the command line, in English UTF-8
    std::uint64_t runs = 0;
};

// Evaluates both ends (in parallel), then halves the bracket where the result minus the target
// changes sign until its width is at most 1e-9 of the field's value (never narrower than 1e-15
// of the range, for a root at 0) or its midpoint is one of its ends. Every run is one
// Evaluate(base, field, value); the result is the same for every number of jobs.
SolveOutcome Solve(const SolveRequest& request, const Execution& execution = {});
