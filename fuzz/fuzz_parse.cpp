// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// ParseNumberText on any text, checked against a second reading of the same grammar and strtold;
// every value it accepts then goes through both layouts and back.
//
// Input: the first byte chooses the separator and the encoding of the rest. ',' or '.' is that
// separator with the rest read as Latin-1 (so seeds can be plain text files); any other byte picks
// one of kSeparators, some of them odd on purpose, with the rest as UTF-16LE.
#include "numtext/numtext.h"
#include "runtime/exceptions.h"
#include "tests/support/hexfloat.h"
#include "tests/support/numtext_reference.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

// mode % 8 indexes this table. Besides ',' and '.', it holds entries that are also a digit, a
// sign, a space, an exponent letter or a lone surrogate, to probe how the separator ranks against
// those roles.
constexpr char16_t kSeparators[8] = {u',', u'.', u'\u066B', u' ', u'E', u'5', u'+', u'\xD800'};

[[noreturn]] void Fail(const char* what, const std::string& detail) {
    // Prints the property and its detail, then aborts so the fuzzer keeps the input.
    std::fprintf(stderr, "property violated: %s\n%s\n", what, detail.c_str());
    std::abort();
}

std::string Printable(std::u16string_view text) {
    std::string out;
    for (char16_t c : text.substr(0, 200)) {
        if (c >= 0x20 && c < 0x7F) {
            out.push_back(static_cast<char>(c));
        } else {
            char buf[12];
            std::snprintf(buf, sizeof buf, "\\u%04X", static_cast<unsigned>(c));
            out += buf;
        }
    }
    if (text.size() > 200)
        out += "...";
    return out;
}

// The grammar once more, in another shape: spans found with find_first_not_of, the exponent's
// stop found from its significant digits.
struct Reading {
    // The value read is digits × 10^(exponent − fractionDigits), with negative giving the sign;
    // valid is false for anything outside the grammar.
    bool valid = false;
    bool negative = false;
    std::string digits; // integer and fraction digits together
    long fractionDigits = 0;
    long exponent = 0;
};

Reading ReadAgain(std::u16string_view t, char16_t separator) {
    static constexpr char16_t kDigits[] = u"0123456789";
    Reading r;
    // Leading spaces are skipped, then one optional sign. The sign and integer digits are taken
    // before the separator is tested, so a separator that is also a digit or sign is read in that
    // role first.
    std::size_t p = std::min(t.find_first_not_of(u' '), t.size());
    if (p < t.size() && (t[p] == u'+' || t[p] == u'-'))
        r.negative = t[p++] == u'-';
    const std::size_t intEnd = std::min(t.find_first_not_of(kDigits, p), t.size());
    const bool hasInt = intEnd > p;
    for (std::size_t i = p; i < intEnd; ++i)
        r.digits.push_back(static_cast<char>(t[i]));
    p = intEnd;
    const bool hasSeparator = p < t.size() && t[p] == separator;
    if (hasSeparator) {
        const std::size_t fracEnd = std::min(t.find_first_not_of(kDigits, p + 1), t.size());
        for (std::size_t i = p + 1; i < fracEnd; ++i)
            r.digits.push_back(static_cast<char>(t[i]));
        r.fractionDigits = static_cast<long>(fracEnd - p - 1);
        p = fracEnd;
    }
    // A text needs integer digits or a separator; with neither, valid stays false.
    if (!hasInt && !hasSeparator)
        return r;
    // An exponent marker with no digits adds nothing, so "1E" reads as 1.
    if (p < t.size() && (t[p] == u'E' || t[p] == u'e')) {
        ++p;
        bool negative = false;
        if (p < t.size() && (t[p] == u'+' || t[p] == u'-'))
            negative = t[p++] == u'-';
        const std::size_t end = std::min(t.find_first_not_of(kDigits, p), t.size());
        std::u16string_view all = t.substr(p, end - p);
        // The digits read are all of them, unless the significant ones pass 499: then up to the
        // third significant digit when those three are 500 or more, else up to the fourth.
        const std::size_t zeros = std::min(all.find_first_not_of(u'0'), all.size());
        const std::u16string_view significant = all.substr(zeros);
        // Leading zeros never count, so "1E0002" has exponent 2. "1E1234" takes all four digits,
        // while "1E12345" takes 1234 and leaves a 5, and "1E5000" takes 500 and leaves a 0. Either
        // leftover fails the trailing check below, so the text is invalid.
        std::size_t taken = all.size();
        if (significant.size() >= 3 && significant.substr(0, 3) >= u"500")
            taken = zeros + 3;
        else if (significant.size() >= 4)
            taken = zeros + 4;
        for (std::size_t i = zeros; i < taken; ++i)
            r.exponent = r.exponent * 10 + (all[i] - u'0');
        if (negative)
            r.exponent = -r.exponent;
        p += taken;
    }
    // Only spaces may follow; anything left unread makes the reading invalid.
    p = std::min(t.find_first_not_of(u' ', p), t.size());
    r.valid = p == t.size();
    return r;
}

using numtext_reference::DecimalExponentOf;
using numtext_reference::Tolerance;

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// -?d(,d*[1-9])?E-?[1-9]d* with at most `precision` significant digits.
bool IsExponentForm(std::u16string_view t, char16_t sep, int precision) {
    // With ',' and precision 3, "1E5" and "-2,5E-3" pass. "2,50E5" fails for its trailing zero,
    // "1E05" and "1E+5" for the exponent's first character, and "1,234E5" for its four significant
    // digits.
    std::size_t p = 0;
    if (p < t.size() && t[p] == u'-')
        ++p;
    if (p >= t.size() || t[p] < u'1' || t[p] > u'9')
        return false;
    int significant = 1;
    ++p;
    if (p < t.size() && t[p] == sep) {
        ++p;
        const std::size_t begin = p;
        while (p < t.size() && IsDigit(t[p]))
            ++p;
        if (p == begin || t[p - 1] == u'0')
            return false;
        significant += static_cast<int>(p - begin);
    }
    if (significant > precision || p >= t.size() || t[p++] != u'E')
        return false;
    if (p < t.size() && t[p] == u'-')
        ++p;
    if (p >= t.size() || t[p] < u'1' || t[p] > u'9')
        return false;
    while (p < t.size() && IsDigit(t[p]))
        ++p;
    return p == t.size();
}

// -?(0|[1-9]d*)(,d{places})? with at most `precision` significant digits and no "-" on zero.
bool IsFixedForm(std::u16string_view t, char16_t sep, int precision, int places) {
    // With precision 2 and places 3, "0,050" passes, having one significant digit from the first
    // to the last nonzero. "120,500" fails because its digits 120500 span four. "-0,000" fails
    // because zero carries no minus, and "01,000" for its leading zero.
    std::size_t p = 0;
    const bool minus = !t.empty() && t[0] == u'-';
    if (minus)
        ++p;
    const std::size_t intBegin = p;
    while (p < t.size() && IsDigit(t[p]))
        ++p;
    if (p == intBegin || (t[intBegin] == u'0' && p - intBegin > 1))
        return false;
    if (places > 0) {
        if (p >= t.size() || t[p] != sep)
            return false;
        const std::size_t fracBegin = ++p;
        while (p < t.size() && IsDigit(t[p]))
            ++p;
        if (p - fracBegin != static_cast<std::size_t>(places))
            return false;
    }
    if (p != t.size())
        return false;
    std::u16string digits;
    for (char16_t c : t)
        if (IsDigit(c))
            digits.push_back(c);
    const std::size_t first = digits.find_first_not_of(u'0');
    if (first == std::u16string::npos)
        return !minus;
    const std::size_t last = digits.find_last_not_of(u'0');
    return static_cast<int>(last - first + 1) <= precision;
}

long double ReadBack(const std::u16string& text, const char* what, double x) {
    try {
        // Any exception is a failure; Fail never returns, so no trailing return is needed.
        return ParseNumberText(text);
    } catch (...) {
        Fail(what, "its text does not read back: " + Printable(text) + " for " + Hex(x));
    }
}

// Both layouts of a finite double, with a separator that cannot be mistaken for anything else.
void CheckLayouts(double x, int precision, int places) {
    std::u16string general, fixed;
    // The layouts must not throw for any finite input.
    try {
        general = FormatGeneral(x);
        fixed = FormatFixed(x, precision, places);
    } catch (...) {
        Fail("the layouts never throw", Hex(x));
    }
    // sep is whatever CheckText or the fuzz entry set last, so the form checks match the layouts'
    // separator.
    const char16_t sep = DecimalSeparator();
    const std::string where = Hex(x) + " precision " + std::to_string(precision) + " digits " +
                              std::to_string(places) + ": general " + Printable(general) +
                              ", fixed " + Printable(fixed);

    const long double g = ReadBack(general, "general", x);
    // Zero, including -0, must print exactly "0". Any other value must read back within Tolerance
    // at 15 significant digits.
    if (x == 0) {
        if (general != u"0")
            Fail("zero shows as 0", where);
    } else if (!(std::fabs(g - x) <= Tolerance(x, 15))) {
        Fail("the general text keeps 15 significant digits", where + " read " + Hex(g));
    }
    const double stored = static_cast<double>(g);
    // Reading the general text back into a double and formatting it again must give the same text;
    // a read-back that overflows to infinity is skipped.
    if (std::isfinite(stored) && FormatGeneral(stored) != general)
        Fail("reading a general text back gives the same text", where);

    const long double f = ReadBack(fixed, "fixed", x);
    if (IsExponentForm(fixed, sep, precision)) {
        // The exponent layout is allowed only for a nonzero x whose decimal exponent is at least
        // precision and whose read-back magnitude reaches 10^precision.
        if (x == 0 || DecimalExponentOf(x) < precision || std::fabs(f) < std::pow(10.0L, precision))
            Fail("the exponent form is only for 10^precision and more", where);
    } else if (!IsFixedForm(fixed, sep, precision, places)) {
        Fail("a fixed text has exactly its places", where);
    }
    if (x != 0) {
        // retained counts the digits down to the place 10^-places, capped at precision.
        const int retained = std::min(DecimalExponentOf(x) + places, precision);
        // With retained <= 0 the unit is still 10^-places: the text is 0 or that one unit.
        if (!(std::fabs(f - x) <= Tolerance(x, retained)))
            Fail("a fixed text lies within half a unit of its last digit", where);
    }
}

void CheckText(std::u16string_view text, char16_t separator) {
    SetDecimalSeparator(separator);
    const Reading reading = ReadAgain(text, separator);
    long double want = 0;
    if (reading.valid) {
        // The expected value goes through strtold as "<digits>e<exp>" with leading zeros dropped:
        // "-12,5E1" gives "125e0" and so -125. The built string has no decimal point, so the
        // locale's point never matters. All-zero digits leave want at 0, negated to -0 for a
        // minus.
        const std::size_t first = reading.digits.find_first_not_of('0');
        if (first != std::string::npos) {
            const std::string c = reading.digits.substr(first) + "e" +
                                  std::to_string(reading.exponent - reading.fractionDigits);
            want = std::strtold(c.c_str(), nullptr);
        }
        if (reading.negative)
            want = -want;
    }
    // A valid text whose value overflows long double to infinity must be rejected, like any
    // invalid text.
    const bool wantAccepted = reading.valid && std::isfinite(want);
    long double got = 0;
    try {
        got = ParseNumberText(text);
    } catch (const EConvertError& e) {
        // Rejected texts must raise EConvertError with the text quoted exactly in its message; any
        // other exception type fails below.
        if (wantAccepted)
            Fail("a number text is accepted", Printable(text) + " want " + Hex(want));
        if (e.Message() != u"'" + std::u16string(text) + u"' is not a valid floating point value")
            Fail("the message quotes the text exactly", Printable(text) + ": " + e.what());
        return;
    } catch (...) {
        Fail("only EConvertError leaves ParseNumberText", Printable(text));
    }
    if (!wantAccepted)
        Fail("a text that is no number is rejected", Printable(text) + " gave " + Hex(got));
    // Acceptance demands the exact long double that strtold gives, including the sign of zero.
    if (!(got == want && std::signbit(got) == std::signbit(want)))
        Fail("the value is correctly rounded",
             Printable(text) + " gave " + Hex(got) + " want " + Hex(want));

    // got is rounded to double. A value that is finite as a long double but beyond double range
    // skips the layout checks.
    const double value = static_cast<double>(got);
    if (std::isfinite(value)) {
        const char16_t sane = separator == u'.' || separator == u'\u066B' ? separator : u',';
        SetDecimalSeparator(sane);
        CheckLayouts(value, 10, 2);
        CheckLayouts(value, 10, 8);
        // Precision and places then vary with the text length: a 20-unit text gives precision 5
        // and places 1.
        CheckLayouts(value, 2 + static_cast<int>(text.size() % 17),
                     static_cast<int>(text.size() % 19));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An empty input carries no mode byte and is skipped.
    if (size == 0)
        return 0;
    const std::uint8_t mode = data[0];
    std::u16string text;
    char16_t separator = 0;
    // With ',' or '.', each remaining byte becomes one UTF-16 unit. Otherwise bytes pair up
    // little-endian, and an odd final byte is dropped.
    if (mode == ',' || mode == '.') {
        separator = mode;
        text.assign(data + 1, data + size);
    } else {
        separator = kSeparators[mode % 8];
        for (std::size_t i = 1; i + 1 < size; i += 2)
            text.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    }
    CheckText(text, separator);

    // The same bytes as a double, for the layouts alone.
    if (size >= 11) {
        // Bytes 1 to 8 become the double. Byte 9 picks both the separator (odd gives ',') and a
        // precision from 2 to 18, so the two are not independent; byte 10 picks places from 0 to
        // 18.
        double x = 0;
        std::memcpy(&x, data + 1, sizeof x);
        if (std::isfinite(x)) {
            SetDecimalSeparator(data[9] % 2 ? u',' : u'.');
            CheckLayouts(x, 2 + data[9] % 17, data[10] % 19);
        }
    }
    return 0;
}
