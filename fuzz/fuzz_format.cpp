// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The decimal form and both layouts of any double, against a slow reference made another way:
// digits from printf, rounding by adding half a unit and truncating, and texts placed digit by
// digit from their place values.
//
// Input: 8 bytes of double bits, then one byte each for precision, places and separator.
#include "numtext/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what, double x, int precision, int places,
                       const std::string& got, const std::string& want) {
    // %a prints x as a hex float so the failing input can be reproduced exactly; abort makes the
    // fuzzer record the case.
    std::fprintf(stderr, "property violated: %s\n%a precision %d places %d\ngot  %s\nwant %s\n",
                 what, x, precision, places, got.c_str(), want.c_str());
    std::abort();
}

// The value is 0.digits × 10^exponent with no trailing zeros in digits. Zero, including a value
// that rounds to zero, has empty digits, exponent 0 and no sign.
struct Form {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// 0.digits x 10^exponent, rounded half up at `retained` digits by adding 5 in the place after
// the last retained digit and cutting there.
Form Reference(double x, int precision, int places) {
    Form f;
    if (x == 0)
        return f;
    char buf[40];
    // %.17e gives 18 significant digits as d.ddd…e±XX. s joins the first digit with the 17 after
    // the point, and the +1 turns the d.ddd exponent into the 0.ddd one.
    std::snprintf(buf, sizeof buf, "%.17e", std::fabs(x));
    std::string s = std::string(1, buf[0]) + std::string(buf + 2, 17);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    // For 123.456 with precision 10 and places 2, the exponent is 3, so retained is min(5, 10) =
    // 5. Adding 5 to the sixth digit carries into the fifth, giving digits 12346, that is 123.46.
    const int retained = std::min(exponent + places, precision);
    if (retained < 0)
        return f;
    // At 18 or more retained digits every printed digit is kept and nothing is rounded. Below
    // that, index retained + 1 stays inside sum.
    if (retained < 18) {
        // "0" in front takes a carry out of the first digit.
        std::string sum = "0" + s;
        int carry = 5;
        for (int i = retained + 1; i >= 0 && carry; --i) {
            const int d = sum[i] - '0' + carry;
            sum[i] = static_cast<char>('0' + d % 10);
            carry = d / 10;
        }
        // A carry into the leading 0 adds a digit: 0.7 with places 0 becomes digits 1 at exponent
        // 1.
        if (sum[0] != '0') {
            s = sum.substr(0, retained + 1);
            ++exponent;
        } else {
            s = sum.substr(1, retained);
        }
    }
    // An all-zero result returns the zero form, so a negative value that rounds away shows without
    // a sign.
    const std::size_t last = s.find_last_not_of('0');
    if (last == std::string::npos)
        return f;
    f.digits = s.substr(0, last + 1);
    f.exponent = exponent;
    f.negative = std::signbit(x);
    return f;
}

// The digit of the form at place value 10^place, '0' outside its digits.
char DigitAt(const Form& f, int place) {
    // With digits 12346 and exponent 3, place 2 is index 0 ('1') and place -2 is index 4 ('6').
    const int i = f.exponent - 1 - place;
    return i >= 0 && i < static_cast<int>(f.digits.size()) ? f.digits[i] : '0';
}

std::string ExponentText(const Form& f, char sep) {
    std::string t = f.negative ? "-" : "";
    t += f.digits[0];
    if (f.digits.size() > 1)
        t += sep + f.digits.substr(1);
    // The scientific exponent is one less than the form's, since d,ddd stands for 0.dddd × 10.
    return t + "E" + std::to_string(f.exponent - 1);
}

std::string FixedText(const Form& f, int precision, int places, char sep) {
    // More integer digits than precision switch to the exponent layout. Otherwise the integer part
    // has at least one digit, and the fraction has exactly places digits.
    if (f.exponent > precision)
        return ExponentText(f, sep);
    std::string t = f.negative ? "-" : "";
    for (int place = std::max(f.exponent, 1) - 1; place >= 0; --place)
        t += DigitAt(f, place);
    if (places > 0)
        t += sep;
    for (int place = -1; place >= -places; --place)
        t += DigitAt(f, place);
    return t;
}

std::string GeneralText(const Form& f, char sep) {
    if (f.digits.empty())
        return "0";
    // Plain digits are kept only for exponents from -3 to 15, that is from 0.0001 up to but not
    // including 10^15. The fraction runs down to the lowest digit held, so 123.46 gets two.
    if (f.exponent > 15 || f.exponent < -3)
        return ExponentText(f, sep);
    std::string t = f.negative ? "-" : "";
    for (int place = std::max(f.exponent, 1) - 1; place >= 0; --place)
        t += DigitAt(f, place);
    const int lowest = f.exponent - static_cast<int>(f.digits.size());
    if (lowest < 0)
        t += sep;
    for (int place = -1; place >= lowest; --place)
        t += DigitAt(f, place);
    return t;
}

std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

void Check(double x, int precision, int places, char sep) {
    SetDecimalSeparator(static_cast<char16_t>(sep));
    if (!std::isfinite(x)) {
        // Non-finite values need fixed texts in both layouts and a DecimalForm kind and sign to
        // match; the digit checks below do not apply to them.
        const std::string want = std::isnan(x) ? "NAN" : std::signbit(x) ? "-INF" : "INF";
        if (Narrow(FormatFixed(x, precision, places)) != want || Narrow(FormatGeneral(x)) != want)
            Fail("special values", x, precision, places, Narrow(FormatGeneral(x)), want);
        const DecimalForm form = MakeDecimalForm(x, precision, places);
        const bool nan = std::isnan(x);
        if (form.kind != (nan ? DecimalForm::Kind::NotANumber : DecimalForm::Kind::Infinity) ||
            form.negative != (!nan && std::signbit(x)))
            Fail("kind and sign of special values", x, precision, places, "", "");
        return;
    }
    const DecimalForm got = MakeDecimalForm(x, precision, places);
    const Form want = Reference(x, precision, places);
    if (got.kind != DecimalForm::Kind::Finite || got.Digits() != want.digits ||
        got.exponent != want.exponent || got.negative != want.negative)
        Fail("decimal form", x, precision, places,
             std::string(got.Digits()) + " X " + std::to_string(got.exponent) +
                 (got.negative ? " -" : ""),
             want.digits + " X " + std::to_string(want.exponent) + (want.negative ? " -" : ""));

    const std::string fixed = Narrow(FormatFixed(x, precision, places));
    const std::string wantFixed =
        FixedText(Reference(x, precision, places), precision, places, sep);
    if (fixed != wantFixed)
        Fail("fixed layout", x, precision, places, fixed, wantFixed);
    const std::string general = Narrow(FormatGeneral(x));
    // The general layout is compared with a 15-digit reference that has no places limit, whatever
    // precision and places were fuzzed.
    const std::string wantGeneral = GeneralText(Reference(x, 15, kNoPlaceLimit), sep);
    if (general != wantGeneral)
        Fail("general layout", x, precision, places, general, wantGeneral);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 8)
        return 0;
    double x = 0;
    std::memcpy(&x, data, sizeof x);
    // precision ranges from 2 to 18 and places from 0 to 18; shorter inputs fall back to 10 and 2.
    // The last two Check calls cover common settings on every input.
    const int precision = size > 8 ? 2 + data[8] % 17 : 10;
    const int places = size > 9 ? data[9] % 19 : 2;
    const char sep = size > 10 && data[10] % 2 ? '.' : ',';
    Check(x, precision, places, sep);
    Check(x, 10, 2, sep);
    Check(x, 10, 8, sep);
    return 0;
}
