// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/record.h"

#include "runtime/failure.h"
#include "study/text.h"

#include <exception>

RunRecord RecordRun(const FieldTexts& fields) {
    RunRecord record;
    try {
        RunStart(fields, [&record](ResultLabel label, double value, std::u16string_view text) {
            record.values[Index(label)] = value;
            record.texts[Index(label)] = text;
            record.written = Index(label) + 1;
        });
    } catch (...) {
        record.failed = true;
        record.error = RecoverFromFailure(std::current_exception());
    }
    return record;
}

Evaluation Evaluate(const FieldTexts& base, std::size_t field, double value) {
    Evaluation evaluation;
    evaluation.field = field;
    evaluation.fieldValue = value;
    evaluation.fieldText = ShortestText(value);
    evaluation.run = RecordRun(evaluation.Apply(base));
    return evaluation;
}
