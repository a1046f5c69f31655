// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/sweep.h"

#include "numtext/numtext.h"
#include "runtime/exceptions.h"
#include "study/text.h"

#include <algorithm>
#include <cmath>
#include <optional>

using study_detail::Quoted;
using sweep_detail::Wide;

namespace {

// A value within a millionth of STEP past TO still counts as reaching TO.
constexpr long double kEndTolerance = 1e-6L;

// The largest FROM or STEP as an integer of decimals: with up to kMaxSweepRows steps added,
// |first + i·increment| stays below 10^37, inside the 128-bit range (1,7·10^38).
constexpr Wide kMaxMantissa = Wide(1'000'000'000'000'000) * 1'000'000'000'000'000;
// An exponent beyond this makes ReadDecimal give nothing; checking after each digit also keeps
// exponent·10 far inside an int.
constexpr int kMaxExponent = 4000;

// The number mantissa·10^exponent, exponent zero or negative for typed decimals.
struct Decimal {
    Wide mantissa = 0; // signed
    int exponent = 0;
};

// A number typed as the calculator's grammar reads it (blanks around it, a sign, digits with
// the separator, an exponent), as digits and a power of ten; nothing where it has too many
// digits.
std::optional<Decimal> ReadDecimal(std::u16string_view text) {
    // The reading follows the current separator, as the calculator's own reading does.
    const char16_t separator = DecimalSeparator();
    std::size_t i = 0, n = text.size();
    while (i < n && text[i] == u' ')
        ++i;
    while (n > i && text[n - 1] == u' ')
        --n;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    Decimal d;
    bool digits = false, fraction = false;
    for (; i < n; ++i) {
        const char16_t c = text[i];
        if (c >= u'0' && c <= u'9') {
            // Refusing before the multiply keeps the mantissa near kMaxMantissa, so the later
            // scaling and i·increment stay inside 128 bits.
            if (d.mantissa > kMaxMantissa / 10)
                return std::nullopt;
            d.mantissa = d.mantissa * 10 + (c - u'0');
            // Each digit after the separator lowers the exponent by one: "1,25" gives 125 with
            // exponent −2.
            d.exponent -= fraction;
            digits = true;
        } else if (c == separator && !fraction) {
            fraction = true;
        } else {
            break;
        }
    }
    // A text with no digit at all ("", "+", ",") has no decimal form.
    if (!digits)
        return std::nullopt;
    // An exponent shifts the decimal one: "1,5e3" is 15·10^2.
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-'))
            negativeExponent = text[i++] == u'-';
        int exponent = 0;
        for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
            exponent = exponent * 10 + (text[i] - u'0');
            if (exponent > kMaxExponent)
                return std::nullopt;
        }
        d.exponent += negativeExponent ? -exponent : exponent;
    }
    // Anything left over, such as a second separator or a letter, gives nothing, so the axis keeps
    // to binary arithmetic.
    if (i != n)
        return std::nullopt;
    if (negative)
        d.mantissa = -d.mantissa;
    return d;
}

// mantissa·10^exponent as std::to_chars writes a shortest text, '.' for the point.
std::string DecimalText(Wide mantissa, int exponent) {
    const bool negative = mantissa < 0;
    Wide magnitude = negative ? -mantissa : mantissa;
    std::string digits;
    // A do-loop so a zero magnitude still writes the digit "0".
    do {
        digits.push_back(static_cast<char>('0' + int(magnitude % 10)));
        magnitude /= 10;
    } while (magnitude != 0);
    std::reverse(digits.begin(), digits.end());
    return study_detail::ShortestForm(negative && mantissa != 0, std::move(digits), exponent);
}

// Only '.' changes; every other byte (digits, 'e', signs) is widened as it stands.
std::u16string WithSeparator(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out += c == '.' ? DecimalSeparator() : static_cast<char16_t>(c);
    return out;
}

// FROM and STEP as decimals with a common exponent, where they fit and read as the calculator
// read them; otherwise the axis keeps to binary arithmetic.
void MakeExact(SweepAxis& axis, std::u16string_view from, std::u16string_view step) {
    std::optional<Decimal> a = ReadDecimal(from), b = ReadDecimal(step);
    if (!a || !b)
        return;
    // Both are brought down to the smaller exponent: FROM "1" (1, 0) and STEP "0,25" (25, −2)
    // become 100 and 25 at exponent −2.
    const int exponent = std::min(a->exponent, b->exponent);
    for (Decimal* d : {&*a, &*b}) {
        for (; d->exponent > exponent; --d->exponent) {
            // Scaling that would pass the mantissa limit leaves the axis inexact rather than
            // overflowing.
            if (d->mantissa > kMaxMantissa / 10 || d->mantissa < -kMaxMantissa / 10)
                return;
            d->mantissa *= 10;
        }
    }
    // The same numbers as the calculator's reading, or none.
    const auto reads = [exponent](Wide mantissa, long double value) {
        try {
            // The decimal is written back as "100E-2" in the separator and read again; exact is
            // set only when this equals the long double read from the typed text.
            const std::string text = DecimalText(mantissa, 0) + "E" + std::to_string(exponent);
            return ParseNumberText(WithSeparator(text)) == value;
        } catch (const EConvertError&) {
            return false;
        }
    };
    if (!reads(a->mantissa, axis.from) || !reads(b->mantissa, axis.step))
        return;
    axis.exact = true;
    axis.first = a->mantissa;
    axis.increment = b->mantissa;
    axis.exponent = exponent;
}

} // namespace

// Exact: first 100, increment 25, exponent −2, i = 3 gives 175·10^−2, written "1,75" under a comma
// separator.
std::u16string SweepAxis::Text(std::uint64_t i) const {
    if (!exact)
        return ShortestText(Value(i));
    return WithSeparator(DecimalText(first + static_cast<Wide>(i) * increment, exponent));
}

double SweepAxis::Value(std::uint64_t i) const {
    // Reading Text(i) back makes Value agree with what the field will hold when that text is
    // typed.
    if (exact)
        return ReadField(Text(i));
    // One rounding, from extended precision to double, for each value.
    return static_cast<double>(from + static_cast<long double>(i) * step);
}

SweepAxis ParseSweep(std::u16string_view text) {
    const std::size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos)
        throw StudyUsageError(Quoted(text) + ": expected EditK=FROM:TO:STEP");
    const std::size_t field = ParseFieldName(text.substr(0, equals));
    const std::vector<std::u16string_view> parts =
        study_detail::SplitColons(text.substr(equals + 1), text);
    // Exactly three parts: "a:b" and "a:b:c:d" are both refused.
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
    // A negative quotient means STEP points away from TO: FROM 10, TO 0, STEP 1 gives −10.
    const long double steps = (axis.to - axis.from) / axis.step;
    if (steps < 0)
        throw StudyUsageError(StudyFault::StepAway, prefix + "the step leads away from TO");
    // FROM 0, TO 1, STEP 0,1 may give a quotient just under 10; the tolerance lifts it to floor
    // 10, so 11 values including TO.
    const long double count = std::floor(steps + kEndTolerance) + 1;
    // Compared as long double before the cast, so a huge quotient cannot overflow the integer
    // count.
    if (count > static_cast<long double>(kMaxSweepRows)) {
        StudyUsageError error(StudyFault::TooManyValues,
                              prefix + "more than " + std::to_string(kMaxSweepRows) + " values");
        error.count = kMaxSweepRows;
        throw error;
    }
    axis.count = static_cast<std::uint64_t>(count);
    // Runs only once the numbers are known valid, on the texts as typed.
    MakeExact(axis, from, step);
    return axis;
}

SweepPlan MakeSweepPlan(std::vector<SweepAxis> axes) {
    SweepPlan plan;
    for (std::size_t a = 0; a < axes.size(); ++a) {
        for (std::size_t b = 0; b < a; ++b)
            if (axes[a].field == axes[b].field) {
                StudyUsageError error(StudyFault::FieldTwice,
                                      "field '" + std::string(FieldAt(axes[a].field).name) +
                                          "' varied twice");
                error.field = axes[a].field;
                throw error;
            }
        // Dividing instead of multiplying avoids overflow; rowCount is never zero because every
        // count is at least one. Counts 5000 then 3000: 3000 > 10 000 000 / 5000 = 2000, so
        // refused.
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
    // Fields the row does not set keep base's texts.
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
    // Mixed-radix decoding, last axis fastest: counts {3, 4} and index 7 give i = 3 for axis 1,
    // then rest 1 gives i = 1 for axis 0.
    for (std::size_t a = n; a-- > 0;) {
        const SweepAxis& axis = plan.axes[a];
        const std::uint64_t i = rest % axis.count;
        rest /= axis.count;
        std::u16string text = axis.Text(i);
        // For an exact axis this reads the text already made instead of calling Value, which would
        // build it again.
        row.values[a] = axis.exact ? ReadField(text) : axis.Value(i);
        row.set[a] = {axis.field, std::move(text)};
    }
    return row;
}
