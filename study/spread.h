// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Spreads: fields whose values are drawn from a distribution instead of typed, for sampled
// studies. Sample i of a seed is made from its number when it is needed, by the counter-based
// generator of study/random.h, so samples come out the same on any number of threads.
#pragma once

#include "sim/start.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The most samples one study may draw.
inline constexpr std::uint64_t kMaxSamples = 10'000'000;
// What a spread study draws unless told otherwise, in the batch tool and the study window alike.
inline constexpr std::uint64_t kDefaultSeed = 12345;
inline constexpr std::uint64_t kDefaultSamples = 1000;

enum class SpreadKind {
    Normal,     // MEAN, SD
    Uniform,    // FROM, TO
    Triangular, // LOW, MODE, HIGH
};

struct Spread {
    std::size_t field = 0;
    SpreadKind kind = SpreadKind::Uniform;
    std::array<double, 3> parameters{}; // as listed above; the rest zero
};

// One distribution a spread may take, with all that the batch tool's parser and help and the
// study window's dialog need of it: a new distribution is one entry of Distributions() (and its
// words in the window's languages).
struct Distribution {
    SpreadKind kind;
    std::u16string_view name;                   // "normal", as --spread takes it
    std::array<std::string_view, 3> parameters; // "MEAN", "SD"; empty past the last
    // The parameters of the spread of ± tolerance around value.
    std::array<double, 3> (*fromTolerance)(double value, double tolerance);
    // Why the parameters are no distribution ("SD is not above zero"); empty when they are one.
    std::string_view (*fault)(const std::array<double, 3>& parameters);
    // The value at probability u in (0, 1), by the inverse distribution function.
    double (*quantile)(const std::array<double, 3>& parameters, double u);

    std::size_t ParameterCount() const { return parameters[2].empty() ? 2 : 3; }
};
// Every distribution, in the order the batch tool's help and the dialog list them.
std::span<const Distribution> Distributions();
const Distribution& DistributionOf(SpreadKind kind);
// "normal:MEAN:SD | uniform:FROM:TO | triangular:LOW:MODE:HIGH", the forms of --spread.
std::string SpreadForms();

// "EditK=normal:MEAN:SD", "EditK=uniform:FROM:TO", "EditK=triangular:LOW:MODE:HIGH" in the
// current separator, the numbers compared as the doubles they are stored as. Usage errors: no
// such field or distribution, a wrong number of parameters, a number that cannot be read, SD not
// above zero, FROM not below TO, LOW not below HIGH, MODE outside LOW to HIGH, and a normal spread
// so wide that MEAN ± 9·SD (past any value the generator reaches) leaves the range of a double.
Spread ParseSpread(std::u16string_view text);

// Why the spread is no distribution: a parameter that is not a finite double, then its
// distribution's own fault; empty when it is one. ParseSpread refuses what this refuses.
std::string_view SpreadFault(const Spread& spread);

// The text ParseSpread reads back to spread itself ("Edit5=normal:50:2", each parameter its
// ShortestText in the current separator), as --spread takes it. The spread has no fault.
std::u16string SpreadText(const Spread& spread);

struct SpreadPlan {
    std::vector<Spread> spreads;
};

// Usage error: a field spread twice.
SpreadPlan MakeSpreadPlan(std::vector<Spread> spreads);

// The value of the distribution at probability u in (0, 1), by its inverse distribution function.
double SpreadQuantile(const Spread& spread, double u);

// The value of the spread's field in sample i: SpreadQuantile of the generator's uniform for
// (seed, i, stream = the field's index, draw 0). It depends on nothing else, not on the other
// spreads of a plan nor on their order.
double SampleValue(const Spread& spread, std::uint64_t seed, std::uint64_t i);

// One sample: the fields a plan sets, in the plan's order, with the texts they are typed as.
struct SampleRow {
    std::uint64_t index = 0;
    std::vector<std::pair<std::size_t, std::u16string>> set; // field, ShortestText(value)
    std::vector<double> values;                              // the values, by spread

    // base with the sample's fields set; the views point into this row, so a temporary row has
    // none.
    FieldTexts Apply(const FieldTexts& base) const&;
    FieldTexts Apply(const FieldTexts& base) && = delete;
};

// Sample i (0 .. count − 1) of the plan under seed.
SampleRow SampleAt(const SpreadPlan& plan, std::uint64_t seed, std::uint64_t i);

// A sample for the values given, one per spread in the plan's order (the sensitivity design
// chooses its own points).
SampleRow SampleWithValues(const SpreadPlan& plan, std::uint64_t index, std::vector<double> values);

// A seed: a whole number from 0 to 2⁶⁴ − 1, digits only. Usage error otherwise.
std::uint64_t ParseSeed(std::u16string_view text);

// A number of samples: a whole number from 1 to kMaxSamples, digits only. Usage error otherwise.
std::uint64_t ParseSampleCount(std::u16string_view text);
