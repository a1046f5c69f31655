#include "numtext/numtext.h"

#include "runtime/exceptions.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#include <xmmintrin.h>

static_assert(LDBL_MANT_DIG == 64, "numbers are read into the x87 80-bit extended format");

namespace {

char16_t gDecimalSeparator = u'.';

// ---------------------------------------------------------------------------------------------
// Reading

[[noreturn, gnu::cold, gnu::noinline]] void RejectText(std::u16string_view text) {
    std::u16string message;
    message.reserve(text.size() + 40);
    message += u'\'';
    message += text;
    message += u"' is not a valid floating point value";
    throw EConvertError(std::move(message));
}

constexpr bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// What the grammar took from a text: the digits before and after the separator (as index
// ranges into the text) and the exponent as written.
struct NumberSyntax {
    std::size_t intBegin = 0, intEnd = 0;
    std::size_t fracBegin = 0, fracEnd = 0;
    bool negative = false;
    int exponent = 0; // at most 4999 in magnitude: reading stops once it reaches 500
};

// Returns false where the text is no number.
bool ScanNumber(std::u16string_view text, char16_t separator, NumberSyntax& out) {
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == u' ')
        ++i;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        out.negative = text[i] == u'-';
        ++i;
    }
    out.intBegin = i;
    while (i < n && IsDigit(text[i]))
        ++i;
    out.intEnd = i;
    bool tookSeparator = false;
    if (i < n && text[i] == separator) {
        tookSeparator = true;
        ++i;
    }
    out.fracBegin = i;
    if (tookSeparator)
        while (i < n && IsDigit(text[i]))
            ++i;
    out.fracEnd = i;
    if (out.intBegin == out.intEnd && !tookSeparator)
        return false;
    if (i < n && (text[i] == u'E' || text[i] == u'e')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) {
            negativeExponent = text[i] == u'-';
            ++i;
        }
        int magnitude = 0;
        while (i < n && IsDigit(text[i]) && magnitude < 500) {
            magnitude = magnitude * 10 + (text[i] - u'0');
            ++i;
        }
        out.exponent = negativeExponent ? -magnitude : magnitude;
    }
    while (i < n && text[i] == u' ')
        ++i;
    return i == n;
}

// 10^0 .. 10^27, each exact in the 64-bit significand (5^27 < 2^64).
constexpr int kMaxExactPower = 27;
constexpr long double kExactPowers[kMaxExactPower + 1] = {
    1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
    1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
    1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// 10^0 .. 10^19, for joining digits into the 64-bit integer of the fast path.
constexpr auto kSmallPowers = [] {
    std::array<std::uint64_t, 20> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}();

// Every halfway point between neighbouring extended values (subnormals included) has fewer
// significant decimal digits than this (the smallest are odd multiples of 2^-16446: about
// 11520 digits). Digits beyond it can only act as a sticky "something follows".
constexpr std::size_t kMaxSignificantDigits = 12000;

// Magnitudes of 10^4933 and more exceed the extended range (largest finite about 1.19e4932);
// those below 10^-4952 round to zero (smallest subnormal about 3.6e-4951).
constexpr std::int64_t kMaxDecimalExponent = 4933;
constexpr std::int64_t kMinDecimalExponent = -4952;

// strtold with no floating-point fault able to trap and errno left alone. Where every fault is
// masked already (the environment of every run) it is called as it is; the flags it raises then
// stay behind as sticky flags, which nothing reads, since faults are found by testing values.
// Otherwise the whole environment is held and given back afterwards.
long double StrtoldQuietly(const char* digits) {
    std::uint16_t controlWord = 0;
    asm("fnstcw %0" : "=m"(controlWord));
    const bool x87Masked = (controlWord & 0x3F) == 0x3F;
    const bool sseMasked = (_mm_getcsr() & 0x1F80) == 0x1F80;
    const int savedErrno = errno;
    long double result = 0;
    if (x87Masked && sseMasked) {
        result = std::strtold(digits, nullptr);
    } else {
        std::fenv_t environment;
        std::feholdexcept(&environment);
        result = std::strtold(digits, nullptr);
        std::fesetenv(&environment);
    }
    errno = savedErrno;
    return result;
}

// The correctly rounded value of digits x 10^power where the digits do not fit the fast path.
// strtold rounds correctly; the string it gets has no decimal point, so the locale's point
// plays no part, and it is at most kMaxSignificantDigits + 1 digits long.
// Returns false where the value exceeds the extended range.
bool ConvertLong(std::u16string_view text, const NumberSyntax& s, bool& isZero,
                 long double& magnitude) {
    // Kept digits, a sticky digit, 'e', a sign and 19 exponent digits: on the stack for texts
    // of ordinary length.
    const std::size_t capacity =
        std::min<std::size_t>((s.intEnd - s.intBegin) + (s.fracEnd - s.fracBegin),
                              kMaxSignificantDigits) +
        24;
    char local[160];
    std::string heap;
    char* digits = local;
    if (capacity > sizeof local) {
        heap.resize(capacity);
        digits = heap.data();
    }
    std::size_t size = 0;
    std::int64_t power =
        static_cast<std::int64_t>(s.exponent) - static_cast<std::int64_t>(s.fracEnd - s.fracBegin);
    // Significant digits: from the first non-zero digit; the kept ones go into `digits`,
    // `dropped` counts those past kMaxSignificantDigits, `sticky` records a non-zero among them.
    std::int64_t dropped = 0;
    bool sticky = false;
    std::size_t lastNonZero = 0; // length of `digits` up to its last non-zero digit
    auto take = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const char c = static_cast<char>(text[i]);
            if (size == 0 && c == '0')
                continue;
            if (size < kMaxSignificantDigits) {
                digits[size++] = c;
                if (c != '0')
                    lastNonZero = size;
            } else {
                ++dropped;
                sticky |= c != '0';
            }
        }
    };
    take(s.intBegin, s.intEnd);
    take(s.fracBegin, s.fracEnd);
    if (size == 0) {
        isZero = true;
        return true;
    }
    isZero = false;
    power += dropped;
    if (sticky) {
        digits[size++] = '1';
        --power;
    } else {
        power += static_cast<std::int64_t>(size - lastNonZero);
        size = lastNonZero;
    }
    // The value is 0.DIGITS x 10^decimalExponent.
    const std::int64_t decimalExponent = static_cast<std::int64_t>(size) + power;
    if (decimalExponent > kMaxDecimalExponent)
        return false;
    if (decimalExponent < kMinDecimalExponent) {
        magnitude = 0.0L;
        return true;
    }
    digits[size++] = 'e';
    const auto result = std::to_chars(digits + size, digits + capacity - 1, power);
    *result.ptr = '\0'; // a 64-bit exponent always fits the 22 places left
    magnitude = StrtoldQuietly(digits);
    return magnitude <= LDBL_MAX;
}

// ---------------------------------------------------------------------------------------------
// Display

// The decimal form without allocation: the layouts work from this.
struct Decimal {
    DecimalForm::Kind kind = DecimalForm::Kind::Finite;
    bool negative = false;
    int count = 0; // significant digits in `digits`; 0 for zero
    int exponent = 0;
    char digits[18] = {};
};

// The one place where digits are made. precision: significant-digit limit; places: limit of
// digits after the separator (kNoPlaceLimit for none).
Decimal MakeDecimal(double value, int precision, int places) {
    Decimal d;
    if (std::isnan(value)) {
        d.kind = DecimalForm::Kind::NotANumber;
        return d;
    }
    if (std::isinf(value)) {
        d.kind = DecimalForm::Kind::Infinity;
        d.negative = std::signbit(value);
        return d;
    }
    if (value == 0.0)
        return d;
    precision = std::clamp(precision, 1, 18);
    places = std::clamp(places, 0, kNoPlaceLimit);

    // Step one: the magnitude correctly rounded to 18 significant digits, "d.ddd...e+XX".
    char buf[32];
    const auto result =
        std::to_chars(buf, buf + sizeof buf, std::fabs(value), std::chars_format::scientific, 17);
    char all[18];
    all[0] = buf[0];
    std::memcpy(all + 1, buf + 2, 17);
    int e = 0;
    std::from_chars(buf + 21, result.ptr, e); // after "d." + 17 digits + "e", a sign and digits
    if (buf[20] == '-')
        e = -e;
    int exponent = e + 1;

    // Step two: half away from zero on the 18-digit string, deciding by the one next digit.
    const int retainedLimit = exponent + places;
    if (retainedLimit < 0)
        return d;
    const int retained = std::min(retainedLimit, precision);
    int count = retained;
    if (retained < 18 && all[retained] >= '5') {
        int i = retained - 1;
        while (i >= 0 && all[i] == '9')
            --i;
        if (i < 0) {
            all[0] = '1';
            count = 1;
            ++exponent;
        } else {
            ++all[i];
            count = i + 1;
        }
    }
    while (count > 0 && all[count - 1] == '0')
        --count;
    if (count == 0)
        return d;
    d.negative = std::signbit(value);
    d.count = count;
    d.exponent = exponent;
    std::memcpy(d.digits, all, static_cast<std::size_t>(count));
    return d;
}

// Long enough for every layout: outside the exponent form at most '-', 18 digits before the
// separator, the separator and 18 places.
class TextBuffer {
  public:
    void Put(char16_t c) { text_[size_++] = c; }
    void PutDigits(const char* digits, int count) {
        for (int i = 0; i < count; ++i)
            text_[size_++] = static_cast<char16_t>(digits[i]);
    }
    void PutZeros(int count) {
        for (int i = 0; i < count; ++i)
            text_[size_++] = u'0';
    }
    void PutAscii(const char* text) {
        while (*text)
            text_[size_++] = static_cast<char16_t>(*text++);
    }
    std::u16string Text() const { return std::u16string(text_, static_cast<std::size_t>(size_)); }

  private:
    char16_t text_[48] = {};
    int size_ = 0;
};

// Infinity and not-a-number; false for a finite value.
bool PutSpecial(const Decimal& d, TextBuffer& out) {
    if (d.kind == DecimalForm::Kind::NotANumber) {
        out.PutAscii("NAN");
        return true;
    }
    if (d.kind == DecimalForm::Kind::Infinity) {
        out.PutAscii(d.negative ? "-INF" : "INF");
        return true;
    }
    return false;
}

// d1[,d2...]E[-]n for 0.d1d2... x 10^X, n = |X - 1|. The form is not zero.
void PutExponentForm(const Decimal& d, char16_t separator, TextBuffer& out) {
    if (d.negative)
        out.Put(u'-');
    out.Put(static_cast<char16_t>(d.digits[0]));
    if (d.count > 1) {
        out.Put(separator);
        out.PutDigits(d.digits + 1, d.count - 1);
    }
    out.Put(u'E');
    const int power = d.exponent - 1;
    if (power < 0)
        out.Put(u'-');
    char buf[12];
    const auto result = std::to_chars(buf, buf + sizeof buf, power < 0 ? -power : power);
    out.PutDigits(buf, static_cast<int>(result.ptr - buf));
}

} // namespace

// ---------------------------------------------------------------------------------------------

char16_t DecimalSeparator() {
    return gDecimalSeparator;
}

void SetDecimalSeparator(char16_t separator) {
    gDecimalSeparator = separator;
}

long double ParseNumberText(std::u16string_view text) {
    NumberSyntax s;
    if (!ScanNumber(text, gDecimalSeparator, s))
        RejectText(text);

    // Fast path: at most 19 significant digits (trailing zeros folded into the power) make an
    // exact 64-bit integer; with an exact power of ten up to 10^27 the one multiplication or
    // division is the only rounding.
    std::uint64_t mantissa = 0;
    std::int64_t significant = 0;
    std::int64_t pendingZeros = 0;
    bool fits = true;
    auto take = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            const unsigned digit = static_cast<unsigned>(text[i] - u'0');
            if (digit == 0) {
                if (significant > 0)
                    ++pendingZeros;
                continue;
            }
            significant += pendingZeros + 1;
            if (significant > 19) {
                fits = false;
                return;
            }
            mantissa = mantissa * kSmallPowers[pendingZeros + 1] + digit;
            pendingZeros = 0;
        }
    };
    take(s.intBegin, s.intEnd);
    if (fits)
        take(s.fracBegin, s.fracEnd);

    long double magnitude = 0.0L;
    if (fits) {
        const std::int64_t power = static_cast<std::int64_t>(s.exponent) -
                                   static_cast<std::int64_t>(s.fracEnd - s.fracBegin) +
                                   pendingZeros;
        if (mantissa == 0) {
            magnitude = 0.0L;
        } else if (power >= 0 && power <= kMaxExactPower) {
            magnitude = static_cast<long double>(mantissa) * kExactPowers[power];
        } else if (power < 0 && power >= -kMaxExactPower) {
            magnitude = static_cast<long double>(mantissa) / kExactPowers[-power];
        } else {
            fits = false;
        }
    }
    if (!fits) {
        bool isZero = false;
        if (!ConvertLong(text, s, isZero, magnitude))
            RejectText(text);
        if (isZero)
            magnitude = 0.0L;
    }
    return s.negative ? -magnitude : magnitude;
}

DecimalForm MakeDecimalForm(double value, int precision, int digits) {
    const Decimal d = MakeDecimal(value, precision, digits);
    DecimalForm form;
    form.kind = d.kind;
    form.negative = d.negative;
    form.digits.assign(d.digits, static_cast<std::size_t>(d.count));
    form.exponent = d.exponent;
    return form;
}

std::u16string FormatFixed(double value, int precision, int digits) {
    precision = std::clamp(precision, 2, 18);
    digits = std::clamp(digits, 0, 18);
    const char16_t separator = gDecimalSeparator;
    const Decimal d = MakeDecimal(value, precision, digits);
    TextBuffer out;
    if (PutSpecial(d, out))
        return out.Text();
    if (d.exponent > precision) {
        PutExponentForm(d, separator, out);
        return out.Text();
    }
    if (d.negative)
        out.Put(u'-');
    int used = 0; // digits of the form written so far
    if (d.exponent <= 0) {
        out.Put(u'0');
    } else {
        used = std::min(d.exponent, d.count);
        out.PutDigits(d.digits, used);
        out.PutZeros(d.exponent - used);
    }
    if (digits > 0) {
        out.Put(separator);
        int places = 0;
        if (d.exponent < 0) {
            places = std::min(-d.exponent, digits);
            out.PutZeros(places);
        }
        const int more = std::min(d.count - used, digits - places);
        out.PutDigits(d.digits + used, more);
        out.PutZeros(digits - places - more);
    }
    return out.Text();
}

std::u16string FormatGeneral(double value) {
    constexpr int kPrecision = 15;
    const char16_t separator = gDecimalSeparator;
    const Decimal d = MakeDecimal(value, kPrecision, kNoPlaceLimit);
    TextBuffer out;
    if (PutSpecial(d, out))
        return out.Text();
    if (d.count == 0) {
        out.Put(u'0');
        return out.Text();
    }
    if (d.exponent > kPrecision || d.exponent < -3) {
        PutExponentForm(d, separator, out);
        return out.Text();
    }
    if (d.negative)
        out.Put(u'-');
    if (d.exponent >= 1) {
        const int whole = std::min(d.exponent, d.count);
        out.PutDigits(d.digits, whole);
        out.PutZeros(d.exponent - whole);
        if (d.count > whole) {
            out.Put(separator);
            out.PutDigits(d.digits + whole, d.count - whole);
        }
    } else {
        out.Put(u'0');
        out.Put(separator);
        out.PutZeros(-d.exponent);
        out.PutDigits(d.digits, d.count);
    }
    return out.Text();
}
