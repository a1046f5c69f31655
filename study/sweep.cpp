// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep.h"

#include "study/text.h"

#include <cmath>

using study_detail::Quoted;

namespace {

// A value within a millionth of STEP past TO still counts as reaching TO.
constexpr long double kEndTolerance = 1e-6L;

} // namespace

double SweepAxis::Value(std::uint64_t i) const {
    return static_cast<double>(from + static_cast<long double>(i) * step);
}

SweepAxis ParseSweep(std::u16string_view text) {
    const std::size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos)
        throw StudyUsageError(Quoted(text) + ": expected EditK=FROM:TO:STEP");
    const std::size_t field = ParseFieldName(text.substr(0, equals));
    const std::vector<std::u16string_view> parts =
        study_detail::SplitColons(text.substr(equals + 1), text);
    if (parts.size() != 3)
        throw StudyUsageError(Quoted(text) + ": expected EditK=FROM:TO:STEP");
    return MakeSweepAxis(field, parts[0], parts[1], parts[2], text);
}

SweepAxis MakeSweepAxis(std::size_t field, std::u16string_view from, std::u16string_view to,
                        std::u16string_view step, std::u16string_view option) {
    const std::string prefix = option.empty() ? std::string() : Quoted(option) + ": ";
    SweepAxis axis;
    axis.field = field;
    axis.from = ParseStudyNumber(from, NumberPart::From, option);
    axis.to = ParseStudyNumber(to, NumberPart::To, option);
    axis.step = ParseStudyNumber(step, NumberPart::Step, option);
    if (axis.step == 0)
        throw StudyUsageError(StudyFault::ZeroStep, prefix + "the step is zero");
    const long double steps = (axis.to - axis.from) / axis.step;
    if (steps < 0)
        throw StudyUsageError(StudyFault::StepAway, prefix + "the step leads away from TO");
    const long double count = std::floor(steps + kEndTolerance) + 1;
    if (count > static_cast<long double>(kMaxSweepRows)) {
        StudyUsageError error(StudyFault::TooManyValues,
                              prefix + "more than " + std::to_string(kMaxSweepRows) + " values");
        error.count = kMaxSweepRows;
        throw error;
    }
    axis.count = static_cast<std::uint64_t>(count);
    return axis;
}

SweepPlan MakeSweepPlan(std::vector<SweepAxis> axes) {
    SweepPlan plan;
    for (std::size_t a = 0; a < axes.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b)
            if (axes[a].field == axes[b].field) {
                StudyUsageError error(StudyFault::FieldTwice,
                                      "field '" + std::string(kFields[axes[a].field].name) +
                                          "' varied twice");
                error.field = axes[a].field;
                throw error;
            }
        if (axes[a].count > kMaxSweepRows / plan.rowCount) {
            StudyUsageError error(StudyFault::TooManyRows, "the sweep makes more than " +
                                                               std::to_string(kMaxSweepRows) +
                                                               " rows");
            error.count = kMaxSweepRows;
            throw error;
        }
        plan.rowCount *= axes[a].count;
    }
    plan.axes = std::move(axes);
    return plan;
}

FieldTexts SweepRow::Apply(const FieldTexts& base) const& {
    FieldTexts fields = base;
    for (const auto& [field, text] : set)
        fields[field] = text;
    return fields;
}

SweepRow RowAt(const SweepPlan& plan, std::uint64_t index) {
    SweepRow row;
    row.index = index;
    const std::size_t n = plan.axes.size();
    row.set.resize(n);
    row.values.resize(n);
    std::uint64_t rest = index;
    for (std::size_t a = n; a-- > 0;) {
        const SweepAxis& axis = plan.axes[a];
        const double value = axis.Value(rest % axis.count);
        rest /= axis.count;
        row.values[a] = value;
        row.set[a] = {axis.field, ShortestText(value)};
    }
    return row;
}
