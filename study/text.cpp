// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/text.h"

#include "numtext/numtext.h"
#include "runtime/exceptions.h"
#include "runtime/extended.h"
#include "runtime/failure.h"
#include "runtime/utf.h"
#include "sim/start.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <string>
#include <system_error>
#include <vector>

namespace {

std::u16string WithSeparator(const char* begin, const char* end) {
    const char16_t separator = DecimalSeparator();
    std::u16string text;
    text.reserve(static_cast<std::size_t>(end - begin));
    for (const char* c = begin; c != end; ++c)
        text += *c == '.' ? separator : static_cast<char16_t>(*c);
    return text;
}

// As the Start action reads a field: to extended, then stored. A candidate just above the
// largest double may overflow there.
bool ReadsBackTo(const std::u16string& text, double value) {
    double read;
    try {
        read = ReadField(text);
    } catch (const Exception&) {
        RecoverFromFailure(std::current_exception());
        return false;
    }
    return read == value && std::signbit(read) == std::signbit(value);
}

} // namespace

namespace {

// The gaps to the doubles either side of |value|, the larger: a text that reads back to value
// lies within half of it, and the extended rounding on the way adds far less.
long double Gap(double magnitude) {
    const double up = std::nextafter(magnitude, INFINITY);
    const double down = std::nextafter(magnitude, 0.0);
    const long double gapUp = std::isfinite(up) ? static_cast<long double>(up) - magnitude : 0;
    return std::fmax(gapUp, static_cast<long double>(magnitude) - down);
}

// 10^power at extended precision, within a few units of its last place: 10^0 .. 10^27 are
// exact, the others a product of two of a table.
long double PowerOfTen(int power) {
    static const auto table = [] {
        std::array<long double, std::size_t(2) * 28> t{};
        long double p = 1;
        for (std::size_t i = 0; i < 28; ++i, p *= 10)
            t[i] = p;
        for (std::size_t i = 0; i < 28; ++i)
            t[28 + i] = std::pow(p, static_cast<long double>(i)); // 10^(28·i)
        return t;
    }();
    const auto magnitude = static_cast<std::size_t>(std::abs(power));
    const long double ten = table[28 + magnitude / 28] * table[magnitude % 28];
    return power < 0 ? 1 / ten : ten;
}

// digits·10^power near |value| at extended precision: a filter, not the reading itself.
long double Approximately(std::uint64_t digits, int power) {
    return static_cast<long double>(digits) * PowerOfTen(power);
}

} // namespace

std::u16string ShortestText(double value) {
    char buffer[64];
    if (value == 0) {
        const std::to_chars_result zero = std::to_chars(buffer, buffer + sizeof buffer, value);
        return WithSeparator(buffer, zero.ptr);
    }
    // The calculator reads a text to extended precision and rounds that to a double, so a text
    // whose correctly rounded double is a neighbour of value may still read back to value: the
    // shortest such text can be shorter than std::to_chars' shortest. Of the texts with p
    // significant digits only the two that enclose value can read back; 25 digits of value
    // find them (and the one below, should those digits have rounded up across the p-th).
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);
    const long double gap = Gap(magnitude);
    constexpr int kDigits = 25;
    const std::to_chars_result expanded = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                                        std::chars_format::scientific, kDigits - 1);
    std::string digits(1, buffer[0]);
    digits.append(buffer + 2, buffer + kDigits + 1);
    int exponent = 0;
    std::from_chars(buffer + kDigits + 2 + (buffer[kDigits + 2] == '+'), expanded.ptr, exponent);
    std::uint64_t head = 0;
    for (int precision = 1; precision <= 17; ++precision) {
        head = head * 10 + std::uint64_t(digits[std::size_t(precision - 1)] - '0');
        const int power = exponent - (precision - 1);
        const bool roundsUp = digits[std::size_t(precision)] >= '5';
        std::u16string best;
        for (const std::uint64_t candidate :
             {roundsUp ? head + 1 : head, roundsUp ? head : head + 1, head - 1}) {
            if (candidate == 0 || std::fabs(Approximately(candidate, power) -
                                            static_cast<long double>(magnitude)) > gap)
                continue;
            const std::string form =
                study_detail::ShortestForm(negative, std::to_string(candidate), power);
            std::u16string text = WithSeparator(form.data(), form.data() + form.size());
            if ((best.empty() || text.size() < best.size()) && ReadsBackTo(text, value))
                best = std::move(text);
        }
        if (!best.empty())
            return best;
    }
    // 21 significant digits lie within 10^-20 of value, far inside its rounding interval even
    // after the extended rounding, so the loop always ends with a text.
    std::u16string text;
    for (int precision = 18; precision <= 21; ++precision) {
        const std::to_chars_result longer = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                          std::chars_format::general, precision);
        text = WithSeparator(buffer, longer.ptr);
        if (ReadsBackTo(text, value))
            break;
    }
    return text;
}

namespace study_detail {

std::string ShortestForm(bool negative, std::string digits, int power) {
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
        ++power;
    }
    if (digits == "0")
        return negative ? "-0" : "0";
    const int count = static_cast<int>(digits.size());
    std::string fixed;
    if (power >= 0) {
        fixed = digits + std::string(static_cast<std::size_t>(power), '0');
    } else if (count > -power) {
        const int digitsBefore = count + power;
        const auto point = static_cast<std::size_t>(digitsBefore);
        fixed = digits.substr(0, point) + "." + digits.substr(point);
    } else {
        fixed = "0.";
        fixed.append(std::size_t(-power - count), '0');
        fixed += digits;
    }
    const int exponent = power + count - 1;
    std::string scientific = digits.substr(0, 1);
    if (count > 1) {
        scientific += '.';
        scientific.append(digits, 1);
    }
    const std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
    scientific += std::string(exponent < 0 ? "e-" : "e+") + (exponentDigits.size() < 2 ? "0" : "") +
                  exponentDigits;
    std::string shortest = negative ? "-" : "";
    shortest += scientific.size() < fixed.size() ? scientific : fixed;
    return shortest;
}

std::string Quoted(std::u16string_view text) {
    return QuotedText(ToUtf8(text));
}

std::vector<std::u16string_view> SplitColons(std::u16string_view text, std::u16string_view option) {
    if (DecimalSeparator() == u':')
        throw StudyUsageError(Quoted(option) +
                              ": ranges cannot be read with ':' as the decimal separator");
    std::vector<std::u16string_view> parts;
    for (;;) {
        const std::size_t colon = text.find(u':');
        parts.push_back(text.substr(0, colon));
        if (colon == std::u16string_view::npos)
            return parts;
        text.remove_prefix(colon + 1);
    }
}

} // namespace study_detail

using study_detail::Quoted;
using study_detail::SplitColons;

namespace {

std::string_view PartName(NumberPart part) {
    switch (part) {
    case NumberPart::From:
        return "FROM";
    case NumberPart::To:
        return "TO";
    case NumberPart::Step:
        return "STEP";
    case NumberPart::Value:
        break;
    }
    return "VALUE";
}

// "'Edit5=10:x': " before a message about a part of that option; nothing for an editor's text.
std::string Prefix(std::u16string_view option) {
    return option.empty() ? std::string() : Quoted(option) + ": ";
}

} // namespace

namespace {

long double ReadNumber(std::u16string_view text, NumberPart part, std::string_view name,
                       std::u16string_view option) {
    const auto fault = [&](StudyFault kind, std::string_view why) {
        StudyUsageError error(kind, Prefix(option) + std::string(name) + " " + Quoted(text) + " " +
                                        std::string(why));
        error.part = part;
        error.text = text;
        return error;
    };
    long double value;
    try {
        value = ParseNumberText(text);
    } catch (const EConvertError&) {
        throw fault(StudyFault::NotANumber, "is not a number");
    }
    if (!(std::fabs(value) <= DBL_MAX))
        throw fault(StudyFault::BeyondDouble, "lies beyond the range of a double");
    return value;
}

} // namespace

long double ParseStudyNumber(std::u16string_view text, NumberPart part,
                             std::u16string_view option) {
    return ReadNumber(text, part, PartName(part), option);
}

long double ParseOptionNumber(std::u16string_view text, std::u16string_view option,
                              std::string_view what) {
    const NumberPart part = what == "FROM"   ? NumberPart::From
                            : what == "TO"   ? NumberPart::To
                            : what == "STEP" ? NumberPart::Step
                                             : NumberPart::Value;
    return ReadNumber(text, part, what, option);
}

std::size_t ParseFieldName(std::u16string_view name) {
    const std::string bytes = ToUtf8(name);
    if (const std::optional<std::size_t> field = AnyFieldIndex(bytes))
        return *field;
    throw StudyUsageError("unknown field " + Quoted(name));
}

ResultLabel ParseLabelName(std::u16string_view name) {
    const std::string bytes = ToUtf8(name);
    if (const std::optional<ResultLabel> label = ResultByName(bytes))
        return *label;
    throw StudyUsageError("unknown result label " + Quoted(name));
}

namespace {

SearchRange ReadRange(std::u16string_view text, std::u16string_view option) {
    const std::vector<std::u16string_view> parts = SplitColons(text, option);
    if (parts.size() != 2)
        throw StudyUsageError(Quoted(option) + ": expected FROM:TO");
    return MakeRange(parts[0], parts[1], option);
}

} // namespace

SearchRange MakeRange(std::u16string_view from, std::u16string_view to,
                      std::u16string_view option) {
    const SearchRange range{ParseStudyNumber(from, NumberPart::From, option),
                            ParseStudyNumber(to, NumberPart::To, option)};
    // Compared as the doubles the runs will see.
    if (static_cast<double>(range.from) == static_cast<double>(range.to))
        throw StudyUsageError(StudyFault::SameEnds,
                              Prefix(option) + "FROM and TO are the same value");
    // Searches step and narrow the range in doubles: a width beyond a double's range would be
    // infinite there.
    if (!std::isfinite(static_cast<double>(range.to) - static_cast<double>(range.from)))
        throw StudyUsageError(
            Prefix(option) +
            "the range is so wide that TO - FROM lies beyond the range of a double");
    return range;
}

SearchRange ParseRange(std::u16string_view text) {
    return ReadRange(text, text);
}

Target ParseTarget(std::u16string_view text) {
    const std::size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos)
        throw StudyUsageError(Quoted(text) + ": expected LabelN=VALUE");
    const ResultLabel label = ParseLabelName(text.substr(0, equals));
    const long double value = ParseOptionNumber(text.substr(equals + 1), text, "VALUE");
    return {label, static_cast<double>(value)};
}

FieldRange ParseFieldRange(std::u16string_view text) {
    const std::size_t equals = text.find(u'=');
    if (equals == std::u16string_view::npos)
        throw StudyUsageError(Quoted(text) + ": expected EditK=FROM:TO");
    const std::size_t field = ParseFieldName(text.substr(0, equals));
    return {field, ReadRange(text.substr(equals + 1), text)};
}
