// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/spread.h"

#include "study/probability.h"
#include "study/random.h"
#include "study/text.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <limits>
#include <optional>
#include <string>

using study_detail::Quoted;

namespace {

constexpr const char* kSpreadForms =
    "expected EditK=normal:MEAN:SD, EditK=uniform:FROM:TO or EditK=triangular:LOW:MODE:HIGH";

// The generator's uniforms lie in [2⁻⁵³, 1 − 2⁻⁵³], whose normal quantiles are within ±8,21.
constexpr long double kNormalReach = 9;

struct Form {
    std::u16string_view name;
    SpreadKind kind;
    std::array<std::string_view, 3> parameters; // empty past the last
    const char* usage;
};

constexpr Form kForms[] = {
    {u"normal", SpreadKind::Normal, {"MEAN", "SD", ""}, "expected EditK=normal:MEAN:SD"},
    {u"uniform", SpreadKind::Uniform, {"FROM", "TO", ""}, "expected EditK=uniform:FROM:TO"},
    {u"triangular",
     SpreadKind::Triangular,
     {"LOW", "MODE", "HIGH"},
     "expected EditK=triangular:LOW:MODE:HIGH"},
};

// Digits only, value up to `most`; nothing otherwise.
std::optional<std::uint64_t> ReadWholeNumber(std::u16string_view text, std::uint64_t most) {
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - u'0');
        if (value > (most - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    return value;
}

} // namespace

Spread ParseSpread(std::u16string_view text) {
    const std::size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos)
        throw StudyUsageError(Quoted(text) + ": " + kSpreadForms);
    Spread spread;
    spread.field = ParseFieldName(text.substr(0, equals));
    const std::vector<std::u16string_view> parts =
        study_detail::SplitColons(text.substr(equals + 1), text);
    const Form* form = nullptr;
    for (const Form& candidate : kForms)
        if (candidate.name == parts[0])
            form = &candidate;
    if (form == nullptr)
        throw StudyUsageError(Quoted(text) + ": unknown distribution " + Quoted(parts[0]) +
                              " (normal, uniform or triangular)");
    spread.kind = form->kind;
    const std::size_t count = form->parameters[2].empty() ? 2 : 3;
    if (parts.size() != count + 1)
        throw StudyUsageError(Quoted(text) + ": " + form->usage);
    std::array<long double, 3> read{};
    for (std::size_t k = 0; k < count; ++k) {
        read[k] = ParseOptionNumber(parts[k + 1], text, form->parameters[k]);
        // Compared and used as the doubles a sample computes with.
        spread.parameters[k] = static_cast<double>(read[k]);
    }
    const std::array<double, 3>& p = spread.parameters;
    switch (spread.kind) {
    case SpreadKind::Normal:
        if (!(p[1] > 0))
            throw StudyUsageError(Quoted(text) + ": SD is not above zero");
        if (std::fabs(static_cast<long double>(p[0])) + kNormalReach * p[1] > DBL_MAX)
            throw StudyUsageError(Quoted(text) +
                                  ": SD is so large that samples may lie beyond the range of a "
                                  "double");
        break;
    case SpreadKind::Uniform:
        if (!(p[0] < p[1]))
            throw StudyUsageError(Quoted(text) + ": FROM is not below TO");
        break;
    case SpreadKind::Triangular:
        if (!(p[0] < p[2]))
            throw StudyUsageError(Quoted(text) + ": LOW is not below HIGH");
        if (!(p[0] <= p[1] && p[1] <= p[2]))
            throw StudyUsageError(Quoted(text) + ": MODE lies outside LOW to HIGH");
        break;
    }
    return spread;
}

SpreadPlan MakeSpreadPlan(std::vector<Spread> spreads) {
    for (std::size_t a = 0; a < spreads.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (spreads[a].field == spreads[b].field)
                throw StudyUsageError("field '" + std::string(FieldAt(spreads[a].field).name) +
                                      "' spread twice");
    return {std::move(spreads)};
}

double SpreadQuantile(const Spread& spread, double u) {
    const std::array<double, 3>& p = spread.parameters;
    switch (spread.kind) {
    case SpreadKind::Normal:
        return p[0] + p[1] * InverseNormalCdf(u);
    case SpreadKind::Uniform:
        // Monotonic, exact at the ends and without overflow for ends of either sign.
        return std::lerp(p[0], p[1], u);
    case SpreadKind::Triangular: {
        // Extended, where HIGH − LOW cannot overflow.
        const long double low = p[0], mode = p[1], high = p[2], width = high - low;
        const long double x =
            u * width < mode - low
                ? low + std::sqrt(u * width * (mode - low))
                : high - std::sqrt((1 - static_cast<long double>(u)) * width * (high - mode));
        return std::clamp(static_cast<double>(x), p[0], p[2]);
    }
    }
    return std::numeric_limits<double>::quiet_NaN();
}

double SampleValue(const Spread& spread, std::uint64_t seed, std::uint64_t i) {
    return SpreadQuantile(spread, RandomUnit(seed, i, static_cast<std::uint32_t>(spread.field), 0));
}

FieldTexts SampleRow::Apply(const FieldTexts& base) const& {
    FieldTexts fields = base;
    for (const auto& [field, text] : set)
        fields[field] = text;
    return fields;
}

SampleRow SampleWithValues(const SpreadPlan& plan, std::uint64_t index,
                           std::vector<double> values) {
    SampleRow row;
    row.index = index;
    row.set.reserve(plan.spreads.size());
    for (std::size_t s = 0; s < plan.spreads.size(); ++s)
        row.set.emplace_back(plan.spreads[s].field, ShortestText(values[s]));
    row.values = std::move(values);
    return row;
}

SampleRow SampleAt(const SpreadPlan& plan, std::uint64_t seed, std::uint64_t i) {
    std::vector<double> values;
    values.reserve(plan.spreads.size());
    for (const Spread& spread : plan.spreads)
        values.push_back(SampleValue(spread, seed, i));
    return SampleWithValues(plan, i, std::move(values));
}

std::uint64_t ParseSeed(std::u16string_view text) {
    if (const std::optional<std::uint64_t> seed =
            ReadWholeNumber(text, std::numeric_limits<std::uint64_t>::max()))
        return *seed;
    throw StudyUsageError(Quoted(text) + ": the seed is not a whole number from 0 to " +
                          std::to_string(std::numeric_limits<std::uint64_t>::max()));
}

std::uint64_t ParseSampleCount(std::u16string_view text) {
    const std::optional<std::uint64_t> count = ReadWholeNumber(text, kMaxSamples);
    if (count && *count >= 1)
        return *count;
    throw StudyUsageError(Quoted(text) +
                          ": the number of samples is not a whole number from 1 to " +
                          std::to_string(kMaxSamples));
}
