// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// ParseNumberText: the grammar, then the exact fast path or the long path.
#include "numtext/exact.h"
#include "numtext/long.h"
#include "numtext/numtext.h"
#include "numtext/scan.h"
#include "numtext/separator_state.h"

#include "runtime/exceptions.h"

#include <utility>

namespace {

[[noreturn, gnu::cold, gnu::noinline]] void RejectText(std::u16string_view text) {
    std::u16string message;
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' is not a valid floating point value";
    throw EConvertError(std::move(message));
}

} // namespace

long double ParseNumberText(std::u16string_view text) {
    numtext::ScannedNumber number;
    if (!numtext::ScanNumber(text, numtext::gDecimalSeparator, number))
        RejectText(text);
    // All digits zero take the fast path, so the long one always has a non-zero digit.
    std::optional<long double> magnitude = numtext::ExactMagnitude(number);
    if (!magnitude) {
        magnitude = numtext::LongMagnitude(text, number);
        if (!magnitude)
            RejectText(text);
    }
    return number.negative ? -*magnitude : *magnitude;
}
