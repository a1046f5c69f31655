// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One row of the study table through the Start action, on whatever thread runs it: the label texts
// and error text the calculator would show, and on request the row's flight as curves for a chart.
#pragma once

#include "chart/trajectory.h"
#include "sim/fields.h"
#include "sim/rowtexts.h"
#include "study/record.h"

#include <array>
#include <atomic>
#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

// A row's run is the core's run record: the labels it wrote, its error, whether it was cancelled.
using RowOutcome = RunRecord;

// The texts of the angled fields (kAngledFields), where a table has their columns.
using AngledTexts = PackedTexts<kAngledFieldCount>;

// What a run of a row reads: its ten texts, then the angled fields' where it has them (else
// empty: the vertical flight). The views point into texts and angled.
FieldTexts RunFields(const RowTexts& texts, const AngledTexts* angled);

// Loads the floating-point environment of this thread first. A set cancel flag stops the run
// within a few thousand steps.
RowOutcome ComputeRow(const RowTexts& texts, const std::atomic<bool>* cancel = nullptr);
RowOutcome ComputeRow(const FieldTexts& fields, const std::atomic<bool>* cancel = nullptr);
// Many rows at once, their flights stepped two in one loop as the batch tool runs them (about
// twice the rows per core), the same outcomes; `cancelled`, where given, is asked as RecordRuns
// asks it.
std::vector<RowOutcome> ComputeRows(std::span<const RowTexts> rows,
                                    const std::function<bool()>& cancelled = {});
std::vector<RowOutcome> ComputeRows(std::span<const FieldTexts> rows,
                                    const std::function<bool()>& cancelled = {});

struct RowCurves {
    chart::FlightCurves stepped;
    bool hasClosedForm = false;
    chart::FlightCurves closedForm; // the exact solution of the same throw, where there is one
    bool failed = false;            // the run failed: the curves hold the flight up to there
    bool cancelled = false;
};

// The row's height and speed over time, reduced to about `columns` x intervals each; an angled
// flight's speed is its vertical speed, as in vektrano-batch's trajectories, and its path (height
// over X) is kept too.
RowCurves ComputeCurves(const RowTexts& texts, long long rowNumber, std::size_t columns,
                        const std::atomic<bool>* cancel = nullptr);
RowCurves ComputeCurves(const FieldTexts& fields, long long rowNumber, std::size_t columns,
                        const std::atomic<bool>* cancel = nullptr);
