// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fitting one or two fields to a measured flight: the values whose trajectory heights, at the
// measured times, come nearest the measured heights in least squares, with a 95% confidence
// interval for each from the residuals and the Jacobian.
#pragma once

#include "sim/start.h"
#include "study/executor.h"
#include "study/record.h"
#include "study/text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// A measured height at a time on the model's clock.
struct HeightSample {
    double time;   // s; the model's clock reads ClimbTime(1) at launch
    double height; // m
};

// The model's heights at the given times (ascending): linear between the stored states of the
// steps, the start height before launch and 0 after the impact. Nothing when the run fails.
struct ModelHeights {
    std::vector<double> heights;
    RunRecord run;
};
ModelHeights HeightsAt(const FieldTexts& fields, const std::vector<double>& times);

inline constexpr std::size_t kMaxFitFields = 2;

struct FitRequest {
    std::vector<std::size_t> fields;  // one or two, 0 .. 9
    std::vector<SearchRange> ranges;  // one per field, ends included
    FieldTexts base{};                // the other fields' texts
    std::vector<HeightSample> points; // ascending times, at least as many as fields + 1
};

struct FitOutcome {
    enum class Kind {
        Found,        // values, texts, intervals hold
        OnEdge,       // the best value lies on an end of its range (`edgeField`)
        NotConverged, // the refinement did not settle within its iterations
        RunFailed,    // a run inside the ranges failed (`failedTexts`, `error`)
        Stopped,      // execution.stop was requested
    };
    Kind kind = Kind::Found;
    std::vector<double> values;              // by field of the request
    std::vector<std::u16string> texts;       // ShortestText(values[i])
    std::vector<double> low, high;           // the 95% confidence interval of each value
    double rms = 0, maxAbs = 0;              // of the residuals, m
    std::size_t used = 0;                    // the points used
    std::size_t edgeField = 0;               // OnEdge: which of the request's fields
    std::vector<std::u16string> failedTexts; // RunFailed: the fitted fields' texts of that run
    std::u16string error;                    // RunFailed: the run's error box text
    std::uint64_t runs = 0;
};

// A grid over the ranges (41 points for one field, 11 × 11 for two), then Levenberg–Marquardt from
// the best grid point with central-difference derivatives, kept inside the ranges. The 1 ms steps
// put a ripple on the heights, so the derivatives use steps of a ten-thousandth of the range. The
// result is the same for every number of jobs.
FitOutcome Fit(const FitRequest& request, const Execution& execution = {});
