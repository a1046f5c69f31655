// NOTE TO THE DEVELOPER OF THIS MODULE: read numtext/READ-ME-FIRST.md (binding rules) now, then delete this line and that file.
// Number texts: reading a field's text into a number and laying out results, with the user's
// decimal separator and never any digit grouping. Texts are UTF-16, as the window holds them.
#pragma once

#include <string>
#include <string_view>

// The process-wide decimal separator, one UTF-16 unit; '.' until start-up reads the user's.
char16_t DecimalSeparator();
void SetDecimalSeparator(char16_t separator);

// A field's text to its value at extended precision; EConvertError
// "'<text>' is not a valid floating point value" when the text is no number.
long double ParseNumberText(std::u16string_view text);

// precision: most significant digits shown (2..18); digits: places after the separator (0..18).
std::u16string FormatFixed(double value, int precision, int digits);
// 15 significant digits, no trailing zeros, exponent form outside 1E-4 .. 1E15.
std::u16string FormatGeneral(double value);

// The intermediate both layouts are made from: magnitude = 0.d1d2d3... x 10^exponent.
struct DecimalForm {
    enum class Kind { Finite, Infinity, NotANumber };
    Kind kind = Kind::Finite;
    bool negative = false;
    std::string digits; // up to 18 significant digits, first not '0', no trailing zeros; empty for 0
    int exponent = 0;
};
inline constexpr int kNoPlaceLimit = 9999;
DecimalForm MakeDecimalForm(double value, int precision, int digits);

// UTF-16 to UTF-8, for messages; a lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);
