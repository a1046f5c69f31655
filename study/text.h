// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The texts of a study: field values written so that the calculator reads them back to the same
// double, and the option texts that name fields, labels, ranges and targets.
#pragma once

#include "sim/fields.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// What is wrong with a study's input, so each front end can say it in its own words.
enum class StudyFault {
    Other,         // only the English message says it
    NotANumber,    // part, text
    BeyondDouble,  // part, text
    SameEnds,      // FROM and TO are the same double
    ZeroStep,      //
    StepAway,      // the step leads away from TO
    TooManyValues, // count: the most one axis may have
    FieldTwice,    // field: varied twice
    TooManyRows,   // count: the most a sweep may make
};

// Which number of a study's input is at fault.
enum class NumberPart { From, To, Step, Value };

// A study input that cannot be read: what() is the message for the command line, in English and
// UTF-8, naming the text at fault ("'Edit5=10:300:0': the step is zero"); a front end adds its
// option's name. A window says the fault in its own language from the particulars.
class StudyUsageError : public std::runtime_error {
  public:
    explicit StudyUsageError(const std::string& message) : std::runtime_error(message) {}
    StudyUsageError(StudyFault fault, const std::string& message)
        : std::runtime_error(message), fault(fault) {}

    StudyFault fault = StudyFault::Other;
    NumberPart part = NumberPart::From;
    std::u16string text;   // the number's text
    std::size_t field = 0; // kFields index
    std::uint64_t count = 0;
};

// The shortest text of value in the current decimal separator that the Start action reads back to
// value itself, written as std::to_chars writes its shortest texts ("0.1", "1e-05", "1e+20") with
// the point replaced by the separator. The reading rounds twice (to extended, then to double), so
// this is not always to_chars' shortest: a shorter text may read back ("127,7879486" where
// to_chars gives 127.78794859999999), or to_chars' text may land on the neighbour and take more
// digits. value must be finite.
std::u16string ShortestText(double value);

// A number in an option, typed in the current decimal separator and read by ParseNumberText;
// it must lie in the range of a double. `what` names it in the message ("TO").
long double ParseOptionNumber(std::u16string_view text, std::u16string_view option,
                              std::string_view what);
// The same for one editor's text: `part` says which number it is.
long double ParseStudyNumber(std::u16string_view text, NumberPart part,
                             std::u16string_view option = {});

// "Edit1" .. "Edit10" to 0 .. 9.
std::size_t ParseFieldName(std::u16string_view name);
// "Label11", "Label8", ... to its label.
ResultLabel ParseLabelName(std::u16string_view name);

// Two different ends of a search, in either order, TO − FROM finite as doubles (every option and
// dialog that takes a range reads it through MakeRange).
struct SearchRange {
    long double from, to;
};

// "FROM:TO".
SearchRange ParseRange(std::u16string_view text);
// FROM and TO as typed apart; `option` names them in the English message.
SearchRange MakeRange(std::u16string_view from, std::u16string_view to,
                      std::u16string_view option = {});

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

// digits·10^power (digits without leading zeros) as std::to_chars writes a shortest text: fixed
// or scientific ("1e-05", "1.5e+20"), the shorter, fixed on a tie; '.' for the point.
std::string ShortestForm(bool negative, std::string digits, int power);

// The option text in UTF-8, quoted, for a message.
std::string Quoted(std::u16string_view text);

// The parts of text between the colons; a usage error when ':' is the decimal separator.
std::vector<std::u16string_view> SplitColons(std::u16string_view text, std::u16string_view option);

} // namespace study_detail
