// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The value of one field at which a result reaches a target: a grid over the range, then bisection
// of its crossings (or the first alone) on the result's stored double, as the label's text moves in
// steps far coarser than the search.
#pragma once

#include "sim/start.h"
#include "study/executor.h"
#include "study/optimize.h"
#include "study/record.h"
#include "study/text.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The grid that finds the crossings, the range's ends among its points.
inline constexpr std::size_t kSolveGridPoints = 101;

struct SolveRequest {
    std::size_t field = 0; // the field searched, 0 .. 9
    Target target{};       // the label and the value it should reach
    SearchRange range{};   // the field's values searched, ends included
    FieldTexts base{};     // the other fields' texts (DefaultFieldTexts() normally)
};

struct SolveOutcome {
    enum class Kind {
        Found,      // best holds the answer at the first crossing
        NoCrossing, // the result at every grid point lies on the same side of the target
        RunFailed,  // a run of the grid, or of the bisection, did not write the label
        Stopped,    // execution.stop was requested
    };
    Kind kind = Kind::Found;
    // Found: the end of the final bracket whose result lies nearer the target (the lower of a
    // tie), or the run that met it exactly.
    Evaluation best;
    std::array<Evaluation, 2> ends; // NoCrossing: the runs at the range's lower and upper end
    Evaluation failed;              // RunFailed: the run that did not write the label
    std::string message; // not Found: what went wrong, for the command line, in English UTF-8
    std::uint64_t runs = 0;
    // Found: the crossings the grid saw (grid intervals whose ends lie on either side of the
    // target, and grid points on it), and which of them, from 1 at the range's lower end, was
    // bisected: the first from Solve, each in turn from SolveAll.
    std::uint64_t crossings = 0, crossing = 0;
    // Found: the runs at the ends of the grid interval bisected, and of the final bracket (lower
    // first); best is one of the bracket's ends unless a run met the target exactly.
    std::array<Evaluation, 2> interval, bracket;
    // Found: the result jumps across the target inside the final bracket (a label that moves with
    // the 1 ms steps): no value reaches it, best is the nearer side of the jump.
    bool jumps = false;
    // Found: the grid saw no crossing, but its result nearest the target, refined as Optimize
    // refines a best point (the largest: Maximize), lies on the target or beyond it; interval is
    // the grid point below that refined run and the run itself.
    std::optional<Goal> refinedCrossing;
    // NoCrossing: the refined run nearest the target (the largest result where every grid point
    // lies below it, else the smallest).
    Evaluation nearest;
};

// Evaluates the kSolveGridPoints grid points FROM + i·(TO − FROM)/(n − 1) (in parallel), then
// halves the first grid interval where the result minus the target changes sign until its width
// is at most 1e-9 of the field's value (never narrower than 1e-15 of the range, for a root at 0)
// or its midpoint is one of its ends. Where no grid interval changes sign, the grid point nearest
// the target is refined as Optimize refines its best (a narrow peak or dip between grid points),
// and a refined run on the target's other side is bisected with the grid point below it. Every run
// is one Evaluate(base, field, value); the result is the same for every number of jobs.
SolveOutcome Solve(const SolveRequest& request, const Execution& execution = {});

// As Solve, but every crossing the grid sees is bisected: one Found outcome for each, in the order
// of the range from its lower end, its runs counting the search up to its answer (the last holds
// them all). A search without an answer, or one that fails or stops on any crossing, is the one
// outcome saying so. An excursion narrower than the grid gives the first crossing alone, as Solve.
std::vector<SolveOutcome> SolveAll(const SolveRequest& request, const Execution& execution = {});

// Found: the English line for standard error: how many crossings the grid saw, which one is
// written, and whether the result jumps across the target there.
std::string SolveReport(const SolveRequest& request, const SolveOutcome& outcome);

// SolveAll's line: SolveReport's where it found one crossing, else how many and, for each in
// turn, its grid interval (or the grid point on the target) and whether the result jumps there.
std::string SolveAllReport(const SolveRequest& request, const std::vector<SolveOutcome>& found);
