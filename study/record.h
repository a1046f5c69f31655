// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One Start action run to its end or its failure, everything it wrote kept: the stored double and
// the text of each label, and the error box text of a failure.
#pragma once

#include "sim/fields.h"
#include "sim/start.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>

struct RunRecord {
    // The labels are written in the order of kResults: the first `written` of them were.
    std::size_t written = 0;
    std::array<double, kResultCount> values{};      // by Index(label)
    std::array<std::u16string, kResultCount> texts; // by Index(label); empty where not written
    bool failed = false;
    std::u16string error; // the error box text of the failure

    bool Wrote(ResultLabel label) const { return Index(label) < written; }
    std::optional<double> Value(ResultLabel label) const {
        if (!Wrote(label))
            return std::nullopt;
        return values[Index(label)];
    }
};

// Runs the Start action on fields and catches whatever ends it, loading the floating-point
// environment afresh after a failure (RecoverFromFailure), as the window does.
RunRecord RecordRun(const FieldTexts& fields);

// A run with one field set to a value: the field, the value, the text it was typed as
// (ShortestText), and the run.
struct Evaluation {
    std::size_t field = 0;
    double fieldValue = 0;
    std::u16string fieldText;
    RunRecord run;

    // The texts the run was made with; the view points into this evaluation, so a temporary one
    // has none.
    FieldTexts Apply(const FieldTexts& base) && = delete;
    FieldTexts Apply(const FieldTexts& base) const& {
        FieldTexts fields = base;
        fields[field] = fieldText;
        return fields;
    }
};

// base with field `field` holding ShortestText(value), run.
Evaluation Evaluate(const FieldTexts& base, std::size_t field, double value);
