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
#include <stdexcept>
#include <string>

using study_detail::Quoted;

namespace {

// The generator's uniforms lie in [2⁻⁵³, 1 − 2⁻⁵³], whose normal quantiles are within ±8,21.
constexpr long double kNormalReach = 9;
// A normal spread's tolerance is two standard deviations: about 95 % of its samples lie within.
constexpr double kNormalTolerance = 2;

using Parameters = std::array<double, 3>;

// The order of this table is the order in which ExpectedForms, Names and SpreadForms list the
// distributions. Each entry's fault must pass before its quantile is used on the same parameters.
constexpr Distribution kDistributions[] = {
    {SpreadKind::Normal,
     u"normal",
     {"MEAN", "SD", ""},
     [](double value, double tolerance) {
         // The tolerance is two standard deviations, so value 50 with tolerance 4 gives MEAN 50
         // and SD 2. The third parameter stays zero.
         return Parameters{value, tolerance / kNormalTolerance};
     },
     [](const Parameters& p) -> std::string_view {
         // Negated so that a NaN SD is refused as well as zero and negative ones.
         if (!(p[1] > 0))
             return "SD is not above zero";
         // The sum is taken in long double so the check itself does not overflow. For example,
         // MEAN 1e308 and SD 1e307 give 1e308 + 9e307 = 1.9e308, which is above DBL_MAX, so the
         // spread is refused. A reach of 9 exceeds the ±8.21 quantiles the generator can produce,
         // so any spread that passes keeps p[0] + p[1]·q finite.
         if (std::fabs(static_cast<long double>(p[0])) + kNormalReach * p[1] > DBL_MAX)
             return "SD is so large that samples may lie beyond the range of a double";
         return {};
     },
     [](const Parameters& p, double u) { return p[0] + p[1] * InverseNormalCdf(u); }},
    {SpreadKind::Uniform,
     u"uniform",
     {"FROM", "TO", ""},
     [](double value, double tolerance) {
         // Value 10 with tolerance 2 gives FROM 8 and TO 12.
         return Parameters{value - tolerance, value + tolerance};
     },
     [](const Parameters& p) -> std::string_view {
         // The strict comparison refuses equal ends and any NaN.
         return p[0] < p[1] ? std::string_view() : "FROM is not below TO";
     },
     // Monotonic, exact at the ends and without overflow for ends of either sign.
     [](const Parameters& p, double u) { return std::lerp(p[0], p[1], u); }},
    {SpreadKind::Triangular,
     u"triangular",
     {"LOW", "MODE", "HIGH"},
     [](double value, double tolerance) {
         // A symmetric triangle with its MODE at the value itself.
         return Parameters{value - tolerance, value, value + tolerance};
     },
     [](const Parameters& p) -> std::string_view {
         // MODE may equal LOW or HIGH, which gives a right-angled triangle; only LOW equal to HIGH
         // is refused.
         if (!(p[0] < p[2]))
             return "LOW is not below HIGH";
         if (!(p[0] <= p[1] && p[1] <= p[2]))
             return "MODE lies outside LOW to HIGH";
         return {};
     },
     [](const Parameters& p, double u) {
         // Extended, where HIGH − LOW cannot overflow.
         const long double low = p[0], mode = p[1], high = p[2], width = high - low;
         // The distribution function reaches (MODE − LOW)/width at the mode, so smaller u take the
         // rising side. For LOW 0, MODE 1 and HIGH 4 (width 4): u = 0.125 gives 0.5 < 1, so x =
         // √(0.5·1) ≈ 0.707. u = 0.5 gives 2, so x = 4 − √(0.5·4·3) ≈ 1.55. u = 0.25 gives exactly
         // 1 = MODE from the falling side.
         const long double x =
             u * width < mode - low
                 ? low + std::sqrt(u * width * (mode - low))
                 : high - std::sqrt((1 - static_cast<long double>(u)) * width * (high - mode));
         // Rounding back to double could otherwise place a sample just past LOW or HIGH.
         return std::clamp(static_cast<double>(x), p[0], p[2]);
     }},
};

// "normal:MEAN:SD"
std::string Form(const Distribution& distribution) {
    // The names in the table are ASCII, so each char16_t is copied into one char.
    std::string form(distribution.name.begin(), distribution.name.end());
    // A distribution with two parameters stops before the empty third name.
    for (std::size_t k = 0; k < distribution.ParameterCount(); ++k)
        form.append(":").append(distribution.parameters[k]);
    return form;
}

// "expected EditK=normal:MEAN:SD, EditK=uniform:FROM:TO or EditK=triangular:LOW:MODE:HIGH"
std::string ExpectedForms() {
    std::string text = "expected ";
    const std::size_t count = std::size(kDistributions);
    // With three entries, the first entry gets no separator, the middle one ", " and the last one
    // " or ".
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0           ? ""
                 : i + 1 == count ? " or "
                                  : ", ") +
                std::string("EditK=") + Form(kDistributions[i]);
    return text;
}

// "normal, uniform or triangular"
std::string Names() {
    std::string text;
    const std::size_t count = std::size(kDistributions);
    // Uses the same joining as ExpectedForms, on the bare names.
    for (std::size_t i = 0; i < count; ++i)
        text += (i == 0           ? ""
                 : i + 1 == count ? " or "
                                  : ", ") +
                std::string(kDistributions[i].name.begin(), kDistributions[i].name.end());
    return text;
}

// Digits only, value up to `most`; nothing otherwise.
std::optional<std::uint64_t> ReadWholeNumber(std::u16string_view text, std::uint64_t most) {
    // Empty text is no number, not zero.
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char16_t c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const std::uint64_t digit = static_cast<std::uint64_t>(c - u'0');
        // The check runs before the multiply-add, so value·10 + digit ≤ most exactly when value ≤
        // (most − digit)/10 in integer division. With most 10,000,000 and the text "10000001", the
        // last digit meets value 1,000,000 > 999,999 and is refused.
        if (value > (most - digit) / 10)
            return std::nullopt;
        value = value * 10 + digit;
    }
    // Leading zeros are accepted: "007" reads as 7.
    return value;
}

} // namespace

std::span<const Distribution> Distributions() {
    return kDistributions;
}

const Distribution& DistributionOf(SpreadKind kind) {
    for (const Distribution& distribution : kDistributions)
        if (distribution.kind == kind)
            return distribution;
    // Reached only for a kind that has no entry in the table.
    throw std::logic_error("a spread kind without its distribution");
}

std::string SpreadForms() {
    std::string text;
    for (const Distribution& distribution : kDistributions)
        text += (text.empty() ? "" : " | ") + Form(distribution);
    return text;
}

Spread ParseSpread(std::u16string_view text) {
    // Only the first '=' splits the field from the distribution; any later '=' stays in the
    // distribution part.
    const std::size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos)
        throw StudyUsageError(Quoted(text) + ": " + ExpectedForms());
    Spread spread;
    spread.field = ParseFieldName(text.substr(0, equals));
    const std::vector<std::u16string_view> parts =
        study_detail::SplitColons(text.substr(equals + 1), text);
    const Distribution* form = nullptr;
    // If several entries matched, the last one would be kept.
    for (const Distribution& candidate : kDistributions)
        if (candidate.name == parts[0])
            form = &candidate;
    if (form == nullptr)
        throw StudyUsageError(Quoted(text) + ": unknown distribution " + Quoted(parts[0]) + " (" +
                              Names() + ")");
    spread.kind = form->kind;
    const std::size_t count = form->ParameterCount();
    // The distribution name plus exactly its parameters: "uniform:1:2:3" has four parts where
    // three are needed, so it is refused.
    if (parts.size() != count + 1)
        throw StudyUsageError(Quoted(text) + ": expected EditK=" + Form(*form));
    for (std::size_t k = 0; k < count; ++k) {
        // Compared and used as the doubles a sample computes with.
        spread.parameters[k] =
            static_cast<double>(ParseOptionNumber(parts[k + 1], text, form->parameters[k]));
    }
    // Validation runs after every parameter is read, so the message quotes the whole text.
    if (const std::string_view fault = SpreadFault(spread); !fault.empty())
        throw StudyUsageError(Quoted(text) + ": " + std::string(fault));
    return spread;
}

std::string_view SpreadFault(const Spread& spread) {
    const Distribution& distribution = DistributionOf(spread.kind);
    // Only the distribution's own parameters are checked; the unused third slot of a two-parameter
    // spread is ignored. Each fault function therefore sees finite numbers only.
    for (std::size_t k = 0; k < distribution.ParameterCount(); ++k)
        if (!std::isfinite(spread.parameters[k]))
            return "a parameter is not a finite number";
    return distribution.fault(spread.parameters);
}

std::u16string SpreadText(const Spread& spread) {
    const Distribution& distribution = DistributionOf(spread.kind);
    const std::string_view name = FieldAt(spread.field).name;
    std::u16string text(name.begin(), name.end());
    text += u"=";
    text += distribution.name;
    for (std::size_t k = 0; k < distribution.ParameterCount(); ++k)
        text += u":" + ShortestText(spread.parameters[k]);
    return text;
}

SpreadPlan MakeSpreadPlan(std::vector<Spread> spreads) {
    // Every pair is compared. The later index of the first duplicate found is named, and the order
    // of the spreads is kept as given.
    for (std::size_t a = 0; a < spreads.size(); ++a)
        for (std::size_t b = 0; b < a; ++b)
            if (spreads[a].field == spreads[b].field)
                throw StudyUsageError("field '" + std::string(FieldAt(spreads[a].field).name) +
                                      "' spread twice");
    return {std::move(spreads)};
}

double SpreadQuantile(const Spread& spread, double u) {
    // The spread is not checked here; SpreadFault must already have passed it, since a normal
    // spread with SD ≤ 0 or a uniform spread with FROM > TO would yield meaningless values.
    return DistributionOf(spread.kind).quantile(spread.parameters, u);
}

double SampleValue(const Spread& spread, std::uint64_t seed, std::uint64_t i) {
    return SpreadQuantile(spread, RandomUnit(seed, i, static_cast<std::uint32_t>(spread.field), 0));
}

FieldTexts SampleRow::Apply(const FieldTexts& base) const& {
    // Fields that are not in the row keep the text they have in base; later entries of set would
    // overwrite earlier ones for the same field.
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
    // values[s] belongs to plan.spreads[s], so values needs at least one entry per spread. The
    // field is set to the ShortestText of the double, and ParseSpread-style reading of that text
    // returns the same double.
    for (std::size_t s = 0; s < plan.spreads.size(); ++s)
        row.set.emplace_back(plan.spreads[s].field, ShortestText(values[s]));
    // Moved only after the texts have been made from the values.
    row.values = std::move(values);
    return row;
}

SampleRow SampleAt(const SpreadPlan& plan, std::uint64_t seed, std::uint64_t i) {
    std::vector<double> values;
    values.reserve(plan.spreads.size());
    // Each value comes only from (seed, i, field), so this loop's order does not affect any value.
    for (const Spread& spread : plan.spreads)
        values.push_back(SampleValue(spread, seed, i));
    return SampleWithValues(plan, i, std::move(values));
}

std::uint64_t ParseSeed(std::u16string_view text) {
    // Any uint64 is a seed, including 0 and the maximum.
    if (const std::optional<std::uint64_t> seed =
            ReadWholeNumber(text, std::numeric_limits<std::uint64_t>::max()))
        return *seed;
    throw StudyUsageError(Quoted(text) + ": the seed is not a whole number from 0 to " +
                          std::to_string(std::numeric_limits<std::uint64_t>::max()));
}

std::uint64_t ParseSampleCount(std::u16string_view text) {
    // ReadWholeNumber admits 0, so the lower bound of 1 is checked separately.
    const std::optional<std::uint64_t> count = ReadWholeNumber(text, kMaxSamples);
    if (count && *count >= 1)
        return *count;
    throw StudyUsageError(Quoted(text) +
                          ": the number of samples is not a whole number from 1 to " +
                          std::to_string(kMaxSamples));
}
