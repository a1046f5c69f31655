// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The fixed and the general layout of a decimal form.
#include "numtext/numtext.h"
#include "numtext/separator_state.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <limits>
#include <string_view>

namespace {

constexpr int kMinFixedPrecision = 2;
constexpr int kMaxFixedPrecision = DecimalForm::kMaxDigits;
constexpr int kMaxFixedPlaces = 18;
constexpr int kGeneralPrecision = 15;

// The longest text of either layout, by its parts. Outside the exponent form: '-', at most
// kMaxFixedPrecision digits before the separator (more go to the exponent form), the separator
// and the places. The exponent form: '-', the digits with the separator after the first, 'E',
// '-' and the decimal exponent.
constexpr int kMaxPlainText = 1 + kMaxFixedPrecision + 1 + kMaxFixedPlaces;
constexpr int kMaxExponentDigits = std::numeric_limits<int>::digits10 + 1;
constexpr int kMaxExponentText = 1 + DecimalForm::kMaxDigits + 1 + 1 + 1 + kMaxExponentDigits;
constexpr int kMaxLayoutText = std::max(kMaxPlainText, kMaxExponentText);

// Holds any layout's text without allocating; the layouts stay within kMaxLayoutText by the
// limits they clamp to.
class TextBuffer {
  public:
    void Put(char16_t c) {
        assert(size_ < kMaxLayoutText);
        text_[size_++] = c;
    }
    void PutDigits(std::string_view digits) {
        assert(digits.size() <= static_cast<std::size_t>(kMaxLayoutText - size_));
        for (const char c : digits)
            text_[size_++] = static_cast<char16_t>(c);
    }
    void PutZeros(int count) {
        assert(count <= kMaxLayoutText - size_);
        for (int i = 0; i < count; ++i)
            text_[size_++] = u'0';
    }
    std::u16string Text() const { return std::u16string(text_, static_cast<std::size_t>(size_)); }

  private:
    char16_t text_[kMaxLayoutText] = {};
    int size_ = 0;
};

// Infinity and not-a-number; false for a finite value.
bool PutSpecial(const DecimalForm& d, TextBuffer& out) {
    if (d.kind == DecimalForm::Kind::NotANumber) {
        out.PutDigits("NAN");
        return true;
    }
    if (d.kind == DecimalForm::Kind::Infinity) {
        out.PutDigits(d.negative ? "-INF" : "INF");
        return true;
    }
    return false;
}

// d1[,d2...]E[-]n for 0.d1d2... x 10^X, n = |X - 1|. The form is not zero.
void PutExponentForm(const DecimalForm& d, char16_t separator, TextBuffer& out) {
    const std::string_view digits = d.Digits();
    if (d.negative)
        out.Put(u'-');
    out.Put(static_cast<char16_t>(digits[0]));
    if (digits.size() > 1) {
        out.Put(separator);
        out.PutDigits(digits.substr(1));
    }
    out.Put(u'E');
    const int power = d.exponent - 1;
    if (power < 0)
        out.Put(u'-');
    char buf[kMaxExponentDigits];
    const auto result = std::to_chars(buf, buf + sizeof buf, power < 0 ? -power : power);
    out.PutDigits(std::string_view(buf, static_cast<std::size_t>(result.ptr - buf)));
}

} // namespace

std::u16string FormatFixed(double value, int precision, int digits) {
    precision = std::clamp(precision, kMinFixedPrecision, kMaxFixedPrecision);
    digits = std::clamp(digits, 0, kMaxFixedPlaces);
    const char16_t separator = numtext::gDecimalSeparator;
    const DecimalForm d = MakeDecimalForm(value, precision, digits);
    TextBuffer out;
    if (PutSpecial(d, out))
        return out.Text();
    if (d.exponent > precision) {
        PutExponentForm(d, separator, out);
        return out.Text();
    }
    const std::string_view form = d.Digits();
    if (d.negative)
        out.Put(u'-');
    int used = 0; // digits of the form written so far
    if (d.exponent <= 0) {
        out.Put(u'0');
    } else {
        used = std::min(d.exponent, d.digitCount);
        out.PutDigits(form.substr(0, static_cast<std::size_t>(used)));
        out.PutZeros(d.exponent - used);
    }
    if (digits > 0) {
        out.Put(separator);
        int places = 0;
        if (d.exponent < 0) {
            places = std::min(-d.exponent, digits);
            out.PutZeros(places);
        }
        const int more = std::min(d.digitCount - used, digits - places);
        out.PutDigits(form.substr(static_cast<std::size_t>(used), static_cast<std::size_t>(more)));
        out.PutZeros(digits - places - more);
    }
    return out.Text();
}

std::u16string FormatGeneral(double value) {
    const char16_t separator = numtext::gDecimalSeparator;
    const DecimalForm d = MakeDecimalForm(value, kGeneralPrecision, kNoPlaceLimit);
    TextBuffer out;
    if (PutSpecial(d, out))
        return out.Text();
    if (d.digitCount == 0) {
        out.Put(u'0');
        return out.Text();
    }
    if (d.exponent > kGeneralPrecision || d.exponent < -3) {
        PutExponentForm(d, separator, out);
        return out.Text();
    }
    const std::string_view form = d.Digits();
    if (d.negative)
        out.Put(u'-');
    if (d.exponent >= 1) {
        const int whole = std::min(d.exponent, d.digitCount);
        out.PutDigits(form.substr(0, static_cast<std::size_t>(whole)));
        out.PutZeros(d.exponent - whole);
        if (d.digitCount > whole) {
            out.Put(separator);
            out.PutDigits(form.substr(static_cast<std::size_t>(whole)));
        }
    } else {
        out.Put(u'0');
        out.Put(separator);
        out.PutZeros(-d.exponent);
        out.PutDigits(form);
    }
    return out.Text();
}
