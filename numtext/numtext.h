// Number texts: reading a field's text into a number and laying out results, with the user's
// decimal separator and never any digit grouping. Texts are UTF-16, as the window holds them.
#pragma once

#include <string>
#include <string_view>

// The process-wide decimal separator, one UTF-16 unit; '.' until start-up reads the user's.
char16_t DecimalSeparator();
void SetDecimalSeparator(char16_t separator);

// A field's text to its value at extended precision, correctly rounded; EConvertError
// "'<text>' is not a valid floating point value" when the text is no number or its value lies
// beyond the extended range. Any UTF-16 is safe input, however long.
long double ParseNumberText(std::u16string_view text);

// precision: most significant digits shown (2..18); digits: places after the separator (0..18).
// Limits outside those ranges count as the nearest end. Never throws.
std::u16string FormatFixed(double value, int precision, int digits);
// 15 significant digits, no trailing zeros, exponent form outside 1E-4 .. 1E15.
std::u16string FormatGeneral(double value);

// The intermediate both layouts are made from: magnitude = 0.d1d2d3... x 10^exponent.
struct DecimalForm {
    enum class Kind { Finite, Infinity, NotANumber };
    Kind kind = Kind::Finite;
    bool negative = false;
    // Up to 18 significant digits, the first not '0', no trailing zeros; empty for zero.
    std::string digits;
    int exponent = 0;
};
// The place limit of the general layout: none.
inline constexpr int kNoPlaceLimit = 9999;
// The 18-digit correctly rounded digits of value, then half away from zero to
// min(exponent + digits, precision) digits; a value that rounds to nothing is an unsigned zero.
DecimalForm MakeDecimalForm(double value, int precision, int digits);
