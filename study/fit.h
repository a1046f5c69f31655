// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Fitting one or two fields, and the offset between the log's clock and the model's, to a
// measured flight: the values whose trajectory heights, at the measured times, come nearest the
// measured heights (robustly, or in least squares), with a 95% confidence interval for each from
// the residuals and the Jacobian.
#pragma once

#include "sim/start.h"
#include "study/executor.h"
#include "study/record.h"
#include "study/text.h"
#include "table/measured.h"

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
// The most points a fit takes: its memory grows by about 150 bytes a point.
inline constexpr std::size_t kMaxFitPoints = 1000000;

enum class FitLoss {
    Huber,  // robust: residuals past 1,345 robust standard deviations count linearly
    Linear, // plain least squares
};

struct FitRequest {
    std::vector<std::size_t> fields;  // one or two, 0 .. 9
    std::vector<SearchRange> ranges;  // one per field, ends included
    FieldTexts base{};                // the other fields' texts
    std::vector<HeightSample> points; // ascending times, at least as many as fields + 1
    // The model's clock is a point's time plus the offset; with fitOffset the offset is fitted
    // too, searched within offsetWindow either side of its start value.
    double offset = 0;
    bool fitOffset = false;
    double offsetWindow = 1; // s
    // m²: the variance of a shift common to every height (the pad's baseline taken off is
    // measured with noise too), added to the intervals.
    double baselineVariance = 0;
    FitLoss loss = FitLoss::Huber;
};

struct FitOutcome {
    enum class Kind {
        Found,        // values, texts, intervals hold
        OnEdge,       // the best value lies on an end of its range (`edgeField`)
        NotConverged, // the refinement did not settle within its iterations
        RunFailed,    // a run inside the ranges failed (`failedTexts`, `error`)
        Stopped,      // execution.stop was requested
        Insensitive,  // the log does not depend on `edgeField`
        Indistinct,   // the log cannot tell `edgeField` and `otherField` apart
        TooFewPoints, // no more points than values to fit
    };
    Kind kind = Kind::Found;
    std::vector<double> values;                       // by field of the request
    std::vector<std::u16string> texts;                // ShortestText(values[i])
    std::vector<double> low, high;                    // the 95% confidence interval of each value
    double offset = 0, offsetLow = 0, offsetHigh = 0; // s; the interval with fitOffset
    double rms = 0, maxAbs = 0;                       // of the residuals, m
    double scale = 0;                                 // m: the robust loss's scale of the residuals
    std::size_t used = 0;                             // the points used
    std::size_t downWeighted = 0;                     // the points the robust loss weighs down
    // OnEdge, Insensitive, Indistinct: which of the request's fields; the number of fields for
    // the time offset.
    std::size_t edgeField = 0, otherField = 0;
    std::vector<std::u16string> failedTexts; // RunFailed: the fitted fields' texts of that run
    std::u16string error;                    // RunFailed: the run's error box text
    std::uint64_t runs = 0;
};

// The request's points from a measured flight: those between its launch and its landing, the
// offset fitted from the launch found (within a second, or five points' spacing, either side)
// unless it was given.
void SetMeasuredFlight(FitRequest& request, const table::MeasuredFlight& flight);

// A grid over the fields' ranges (41 points for one field, 11 × 11 for two) at the offset's start
// value, then Levenberg–Marquardt on the fields and the offset from the best grid point, with
// central-difference derivatives, kept inside the ranges; with the Huber loss the steps are
// iteratively reweighted and the scale (1,4826 × the residuals' median absolute value) is
// measured again until it settles. The intervals come from the Jacobian at the answer with
// Huber's correction for the loss. The 1 ms steps put a ripple on the heights, so the
// derivatives use steps of a ten-thousandth of the range (2 ms for the offset). The result is the
// same for every number of jobs.
FitOutcome Fit(const FitRequest& request, const Execution& execution = {});
