// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/text.h"

#include "numtext/numtext.h"
#include "runtime/exceptions.h"
#include "runtime/extended.h"
#include "runtime/utf.h"
#include "sim/start.h"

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

// As the Start action reads a field: to extended, then stored.
bool ReadsBackTo(const std::u16string& text, double value) {
    const double read = ReadField(text);
    return read == value && std::signbit(read) == std::signbit(value);
}

} // namespace

std::u16string ShortestText(double value) {
    char buffer[64];
    const std::to_chars_result shortest = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::u16string text = WithSeparator(buffer, shortest.ptr);
    // 21 significant digits lie within 10^-20 of value, far inside its rounding interval even
    // after the extended rounding, so the loop always ends with a text.
    for (int precision = 17; !ReadsBackTo(text, value) && precision <= 21; ++precision) {
        const std::to_chars_result longer = std::to_chars(buffer, buffer + sizeof buffer, value,
                                                          std::chars_format::general, precision);
        text = WithSeparator(buffer, longer.ptr);
    }
    return text;
}

namespace study_detail {

std::string Quoted(std::u16string_view text) {
    return "'" + ToUtf8(text) + "'";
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
    if (const std::optional<std::size_t> field = FieldIndex(bytes))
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
