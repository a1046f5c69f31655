// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Running a Saltelli design (study/sensitivity.h) over spreads: every evaluation one Start action,
// its seven results kept by j for the estimators, whatever front end asks.
#pragma once

#include "sim/fields.h"
#include "sim/start.h"
#include "study/executor.h"
#include "study/sensitivity.h"
#include "study/spread.h"

#include <array>
#include <optional>
#include <vector>

using SaltelliResults = std::array<std::vector<double>, kResultCount>;

// The results of evaluations 0 .. plan.EvaluationCount() − 1 by label (Index) and j, NaN where a
// run failed or did not write the label; the other fields from base. Nothing once execution.stop
// is requested, which also stops the runs in flight.
std::optional<SaltelliResults> RunSaltelliDesign(const SpreadPlan& spreads,
                                                 const SaltelliPlan& plan, const FieldTexts& base,
                                                 const Execution& execution);
