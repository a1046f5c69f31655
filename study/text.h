// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The texts of a study: field values written so that the calculator reads them back to the same
// double, and the option texts that name fields, labels, ranges and targets.
#pragma once

#include "sim/fields.h"

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A study option that cannot be read: what() is the message for the user, in UTF-8, naming the
// text at fault ("'Edit5=10:300:0': the step is zero"). A front end adds its option's name.
class StudyUsageError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The shortest text of value in the current decimal separator that the Start action reads back to
// value itself: std::to_chars' shortest form ("0.1", "1e-05", "1e+20") with its point replaced by
// the separator. Where reading rounds twice (to extended, then to double) and lands on the
// neighbour, more digits are taken until it does not. value must be finite.
std::u16string ShortestText(double value);

// A number in an option, typed in the current decimal separator and read by ParseNumberText;
// it must lie in the range of a double. `what` names it in the message ("TO").
long double ParseOptionNumber(std::u16string_view text, std::u16string_view option,
                              std::string_view what);

// "Edit1" .. "Edit10" to 0 .. 9.
std::size_t ParseFieldName(std::u16string_view name);
// "Label11", "Label8", ... to its label.
ResultLabel ParseLabelName(std::u16string_view name);

// Two different ends of a search, in either order.
struct SearchRange {
    long double from, to;
};

// "FROM:TO".
SearchRange ParseRange(std::u16string_view text);

struct Target {
    ResultLabel label;
    double value;
};

// "LabelN=VALUE".
Target ParseTarget(std::u16string_view text);

struct FieldRange {
    std::size_t field;
    SearchRange range;
};

// "EditK=FROM:TO".
FieldRange ParseFieldRange(std::u16string_view text);

namespace study_detail {

// The option text in UTF-8, quoted, for a message.
std::string Quoted(std::u16string_view text);

// The parts of text between the colons; a usage error when ':' is the decimal separator.
std::vector<std::u16string_view> SplitColons(std::u16string_view text, std::u16string_view option);

} // namespace study_detail
