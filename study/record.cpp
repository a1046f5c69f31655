// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/record.h"

#include "runtime/failure.h"
#include "runtime/fpenv.h"
#include "study/text.h"

#include <exception>

void RunRecord::Write(ResultLabel label, double value, std::u16string_view text) {
    values[Index(label)] = value;
    texts[Index(label)] = text;
    written = Index(label) + 1;
}

void RunRecord::Fail(const std::exception_ptr& failure) {
    failed = true;
    error = RecoverFromFailure(failure);
}

void RunRecord::Cancel() {
    cancelled = true;
    SetFloatingPointEnvironment();
}

RunRecord RecordRun(const FieldTexts& fields) {
    return RecordRun(fields, NoFlightObserver{});
}

Evaluation Evaluate(const FieldTexts& base, std::size_t field, double value) {
    Evaluation evaluation;
    evaluation.field = field;
    evaluation.fieldValue = value;
    evaluation.fieldText = ShortestText(value);
    evaluation.run = RecordRun(evaluation.Apply(base));
    return evaluation;
}
