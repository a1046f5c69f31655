// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Number texts: reading field texts, the decimal form, the fixed and the general layout.
#include "numtext/numtext.h"
#include "runtime/utf.h"
#include "tests/support/hexfloat.h"
#include "tests/support/numtext_reference.h"
#include "tests/support/x87_control_word.h"

#include "runtime/exceptions.h"
#include "runtime/fpenv.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <string_view>

namespace {

// Bit-exact, so that -0 and +0 differ and no last bit is forgiven.
bool SameBits(long double a, long double b) {
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

std::u16string U16(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}

std::string Message(std::string_view text) {
    std::string message = "'";
    message.append(text).append("' is not a valid floating point value");
    return message;
}

// The message of the EConvertError that the text raises; "" if it raises none.
std::string RejectionOf(std::u16string_view text) {
    try {
        (void)ParseNumberText(text);
    } catch (const EConvertError& e) {
        return ToUtf8(e.Message());
    }
    return "";
}

// A C-locale text without a decimal point, read by strtold: the reference value.
long double Reference(const std::string& digitsAndExponent) {
    return std::strtold(digitsAndExponent.c_str(), nullptr);
}

// Saves the separator and gives it back after every test, so no test depends on another's or
// on the machine's locale.
class NumText : public testing::Test {
  protected:
    void SetUp() override { saved_ = DecimalSeparator(); }
    void TearDown() override { SetDecimalSeparator(saved_); }

  private:
    char16_t saved_ = u'.';
};

class NumTextComma : public NumText {
  protected:
    void SetUp() override {
        NumText::SetUp();
        SetDecimalSeparator(u',');
    }
};

// ---------------------------------------------------------------------------------------------
// Reading

struct ReadCase {
    const char* text;
    long double value;
};

void ExpectReads(const ReadCase& c) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    long double got = 0;
    try {
        got = ParseNumberText(U16(c.text));
    } catch (const EConvertError& e) {
        ADD_FAILURE() << "rejected: " << std::string(e.what());
        return;
    }
    EXPECT_TRUE(SameBits(got, c.value)) << "got " << Hex(got) << ", want " << Hex(c.value);
}

void ExpectRejected(const char* text) {
    SCOPED_TRACE(std::string("text \"") + text + "\"");
    EXPECT_EQ(RejectionOf(U16(text)), Message(text));
}

// Read before any test runs: the separator is constant-initialised, so this sees the value the
// process starts with.
const char16_t kSeparatorAtStart = DecimalSeparator();

TEST_F(NumText, SeparatorIsThePointUntilSet) {
    EXPECT_EQ(kSeparatorAtStart, u'.');
    SetDecimalSeparator(u'.');
    EXPECT_EQ(DecimalSeparator(), u'.');
    SetDecimalSeparator(u',');
    EXPECT_EQ(DecimalSeparator(), u',');
}

TEST_F(NumTextComma, ReadsTheAcceptedTexts) {
    const ReadCase cases[] = {
        {"9,80665", 9.80665L},
        {"  1,18  ", 1.18L},
        {"+4,4", 4.4L},
        {"-0,33", -0.33L},
        {",5", 0.5L},
        {"5,", 5.0L},
        {",", 0.0L},
        {"1,5E3", 1500.0L},
        {"2e-3", 0.002L},
        {"1E", 1.0L},
        {"1E0500", 1e500L},
        {"1E-400", 1e-400L},
        // The shipped defaults.
        {"2", 2.0L},
        {"50", 50.0L},
        {"5", 5.0L},
        {"10", 10.0L},
        {"1,4", 1.4L},
        {"0,33", 0.33L},
        {"4,4", 4.4L},
        // Signs and zeros.
        {"-0", -0.0L},
        {"-,", -0.0L},
        {"+0", 0.0L},
        {"-0,000E7", -0.0L},
        {"000000000000000000000000000012,5000000000000000000000000000", 12.5L},
        // The exponent letter, its sign and its digits.
        {"1E+", 1.0L},
        {"1e-", 1.0L},
        {"1E+5", 1e5L},
        {"1e5   ", 1e5L},
        {"1E499", 1e499L},
        {"1E0000000000000000000000000000000003", 1e3L},
        {"2,5e-0", 2.5L},
        {",E", 0.0L},
        {"-,e+", -0.0L},
        {",5E1", 5.0L},
        {"5,E-1", 0.5L},
        // Either end of the extended range.
        {"1E4932", 1e4932L},
        {"1,18973149535723176502E4932", LDBL_MAX},
        {"1E-4999", 0.0L},
        {"-1E-4999", -0.0L},
        {"3,6451995318824746025E-4951", LDBL_TRUE_MIN},
        {"1E-4940", 1e-4940L},
    };
    for (const auto& c : cases)
        ExpectReads(c);
}

TEST_F(NumTextComma, RejectsTheOtherTexts) {
    const char* cases[] = {
        "1E5000", // a digit is left once the exponent reached 500
        "1E4933", // beyond the extended range
        "1.5",    "1.000,5", "1,2,3",    "1 000", "- 5", "E3",   "INF",  "NAN",  "",
        "   ",    "\t5",     "5\t",      "+",     "-",   "+-1",  "--1",  "1-",   "1E5000000",
        "0E5000", "1E4999",  "1,2E4932", "1e 5",  "1EE", "1E5.", "e",    "1,5,", "0x10",
        "1f",     "1E+-5",   "12a",      "\n1",   "1\r", "1 ,5", "1, 5",
    };
    for (const char* text : cases)
        ExpectRejected(text);
}

TEST_F(NumTextComma, RejectionQuotesTheTextExactly) {
    EXPECT_EQ(RejectionOf(u"1.5"), "'1.5' is not a valid floating point value");
    EXPECT_EQ(RejectionOf(u""), "'' is not a valid floating point value");
    EXPECT_EQ(RejectionOf(u"   "), "'   ' is not a valid floating point value");
    EXPECT_EQ(RejectionOf(u" abc "), "' abc ' is not a valid floating point value");
    EXPECT_EQ(RejectionOf(u"\t5"), "'\t5' is not a valid floating point value");
    EXPECT_EQ(RejectionOf(u"5 \u20AC"), "'5 \xE2\x82\xAC' is not a valid floating point value");
    const std::u16string withNul(u"1\0"
                                 u"5",
                                 3);
    EXPECT_EQ(RejectionOf(withNul), std::string("'1\0"
                                                "5' is not a valid floating point value",
                                                41));
    EXPECT_EQ(RejectionOf(std::u16string(1, char16_t(0xD800))),
              "'\xEF\xBF\xBD' is not a valid floating point value");
    const std::u16string longText(100000, u'x');
    EXPECT_EQ(RejectionOf(longText), Message(std::string(100000, 'x')));
}

TEST_F(NumText, PointSeparatorReadsThePoint) {
    SetDecimalSeparator(u'.');
    ExpectReads({"1.5", 1.5L});
    ExpectReads({" -2.25E1 ", -22.5L});
    EXPECT_EQ(RejectionOf(u"1,18"), "'1,18' is not a valid floating point value");
    // The five shipped defaults written with the comma; "1,4" is the first the run reads.
    for (const char* text : {"1,4", "1,18", "0,33", "4,4", "9,80665"})
        ExpectRejected(text);
    EXPECT_EQ(RejectionOf(u"1,4"), "'1,4' is not a valid floating point value");
}

TEST_F(NumText, OnlyAsciiDigitsAndTheSeparatorCount) {
    SetDecimalSeparator(u'\u066B'); // Arabic decimal separator
    ExpectReads({"12", 12.0L});
    EXPECT_TRUE(SameBits(ParseNumberText(u"1\u066B5"), 1.5L));
    EXPECT_NE(RejectionOf(u"1.5"), "");
    EXPECT_NE(RejectionOf(u"1,5"), "");
    // Arabic-Indic and full-width digits, non-breaking and ideographic blanks.
    for (const char16_t* text : {u"\u0661", u"\uFF11", u"\u00A01", u"1\u3000", u"1\u00A0000"})
        EXPECT_NE(RejectionOf(text), "") << ToUtf8(text);
}

TEST_F(NumText, SeparatorIsReadAtEachCall) {
    SetDecimalSeparator(u',');
    EXPECT_TRUE(SameBits(ParseNumberText(u"0,5"), 0.5L));
    EXPECT_EQ(FormatGeneral(0.5), u"0,5");
    SetDecimalSeparator(u'.');
    EXPECT_NE(RejectionOf(u"0,5"), "");
    EXPECT_EQ(FormatGeneral(0.5), u"0.5");
    EXPECT_EQ(FormatFixed(0.5, 10, 2), u"0.50");
}

struct SeparatorCase {
    char32_t c;
    bool usable;
};

TEST(NumTextSeparatorRule, RefusesWhatTheGrammarReadsAndWhatIsNoCharacter) {
    const SeparatorCase cases[] = {
        // Separators of real locales, and odd but harmless ones.
        {U'.', true},
        {U',', true},
        {U'\u066B', true}, // Arabic decimal separator
        {U'\'', true},
        {U'x', true},
        {U'!', true},
        {U'~', true},
        {U'\u00A0', true}, // no-break space: only the space is a blank to the grammar
        {U'\u0661', true}, // Arabic-Indic one: the grammar's digits are ASCII
        {U'\uD7FF', true},
        {U'\uE000', true},
        {U'\uFDCF', true},
        {U'\uFDF0', true},
        {U'\uFFFD', true},
        // What the grammar reads.
        {U'0', false},
        {U'5', false},
        {U'9', false},
        {U'+', false},
        {U'-', false},
        {U'E', false},
        {U'e', false},
        {U' ', false},
        // Control characters: C0, DEL, C1.
        {U'\0', false},
        {U'\t', false},
        {U'\n', false},
        {U'\r', false},
        {0x1F, false},
        {0x7F, false},
        {0x80, false},
        {0x85, false},
        {0x9F, false},
        // Not one valid character of one UTF-16 unit.
        {0xD800, false},
        {0xDBFF, false},
        {0xDC00, false},
        {0xDFFF, false},
        {0xFDD0, false},
        {0xFDEF, false},
        {0xFFFE, false},
        {0xFFFF, false},
        {U'\U0001D7CE', false}, // two UTF-16 units
        {0x1FFFF, false},
        {0x10FFFF, false},
        {0x110000, false},
        {0xFFFFFFFF, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUsableDecimalSeparator(c.c), c.usable)
            << "U+" << std::hex << static_cast<std::uint32_t>(c.c);
}

// Any usable separator only adds itself to the grammar: it reads as the separator, and texts
// without it read as they did.
TEST_F(NumText, UsableSeparatorsChangeNothingElse) {
    int usable = 0;
    for (char32_t c = 0; c <= 0xFFFF; ++c) {
        if (!IsUsableDecimalSeparator(c))
            continue;
        ++usable;
        const char16_t separator = static_cast<char16_t>(c);
        SetDecimalSeparator(separator);
        const std::u16string half = std::u16string(u"1") + separator + u"5";
        const std::u16string scaled = std::u16string(u" -") + separator + u"25e+1 ";
        if (!SameBits(ParseNumberText(half), 1.5L) || !SameBits(ParseNumberText(scaled), -2.5L) ||
            !SameBits(ParseNumberText(u" +12E3 "), 12000.0L) ||
            !SameBits(ParseNumberText(u"-0"), -0.0L) || RejectionOf(u"1 5").empty() ||
            FormatGeneral(1.5) != half) {
            ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(c);
            break;
        }
    }
    EXPECT_GT(usable, 60000);
}

// Hard cases for correct rounding into the 64-bit significand, both through the exact fast
// path and the long one.
TEST_F(NumTextComma, RoundsCorrectlyToExtended) {
    const ReadCase cases[] = {
        {"18446744073709551615", 18446744073709551615.0L}, // 2^64 - 1, 20 digits: rounds up
        {"9223372036854775807", 9223372036854775807.0L},   // 2^63 - 1, 19 digits
        {"9223372036854775808,5", 9223372036854775808.0L}, // half an ulp: ties to even
        {"9223372036854775809,5", 9223372036854775810.0L}, // 2^63 + 1.5 → 2^63 + 2
        {"1,0000000000000000000542101086242752217003726400434970855712890625", 1.0L}, // 1 + 2^-65
        {"1,0000000000000000000542101086242752217003726400434970855712890626", 1.0L + 0x1p-63L},
        {"1234567890123456789E-27", 1234567890123456789e-27L},
        {"1234567890123456789E27", 1234567890123456789e27L},
        {"0,1", 0.1L},
        {"0,3", 0.3L},
        {"123456789012345678901234567890", 123456789012345678901234567890.0L},
        {"4,9406564584124654E-324", 4.9406564584124654e-324L},
        {"2,2250738585072014E-308", 2.2250738585072014e-308L},
        {"1,7976931348623157E308", 1.7976931348623157e308L},
    };
    for (const auto& c : cases)
        ExpectReads(c);
}

TEST_F(NumTextComma, HugeTextsAreReadWhole) {
    // 1 MB of digits, on either side of the separator.
    for (const std::size_t before : {std::size_t{1}, std::size_t{1000}, std::size_t{4900}}) {
        const std::size_t after = 500000 - before;
        std::u16string text(before, u'7');
        text += u',';
        text += std::u16string(after, u'3');
        text += u"E-480";
        const long double want = Reference(std::string(before, '7') + std::string(after, '3') +
                                           "e-" + std::to_string(480 + after));
        const long double got = ParseNumberText(text);
        EXPECT_TRUE(SameBits(got, want)) << before << ": " << Hex(got) << " vs " << Hex(want);
    }

    // A tie broken only by a digit far beyond any that matters otherwise.
    std::u16string tie = u"1,0000000000000000000542101086242752217003726400434970855712890625";
    EXPECT_TRUE(SameBits(ParseNumberText(tie), 1.0L));
    tie += std::u16string(300000, u'0') + u"1";
    EXPECT_TRUE(SameBits(ParseNumberText(tie), 1.0L + 0x1p-63L)) << Hex(ParseNumberText(tie));

    // Hundreds of thousands of leading and trailing zeros, thousands of exponent digits.
    EXPECT_TRUE(SameBits(ParseNumberText(std::u16string(400000, u'0') + u"5"), 5.0L));
    EXPECT_TRUE(SameBits(ParseNumberText(u"0," + std::u16string(4000, u'0') + u"5E4000"), 0.5L));
    EXPECT_TRUE(SameBits(ParseNumberText(u"5," + std::u16string(400000, u'0') + u"E-3"), 0.005L));
    EXPECT_TRUE(SameBits(ParseNumberText(u"1E-" + std::u16string(5000, u'0') + u"7"), 1e-7L));
    EXPECT_TRUE(SameBits(ParseNumberText(u"-," + std::u16string(600000, u'0') + u"1"), -0.0L));
    EXPECT_NE(RejectionOf(u"1E" + std::u16string(5000, u'9')), "");
    EXPECT_NE(RejectionOf(u"1" + std::u16string(600000, u'0')), "");
    EXPECT_NE(RejectionOf(std::u16string(500000, u'1') + u"x"), "");
    EXPECT_NE(RejectionOf(std::u16string(499999, u'7') + u"," + std::u16string(1, u'3')), "");
}

// The tie between zero and the smallest subnormal, 2^-16446, has some 11500 significant digits:
// every one of them must take part in the rounding.
TEST_F(NumTextComma, SubnormalTieIsSettledByItsLastDigits) {
    // The exact digits of the smallest subnormal, 2^-16445, times 5: those of 2^-16446 x 10.
    std::string exact(13000, '\0');
    const int n = std::snprintf(exact.data(), exact.size(), "%.12000Le", LDBL_TRUE_MIN);
    ASSERT_GT(n, 12000);
    exact.resize(exact.find('e'));
    exact.erase(1, 1); // the point
    std::string tie(exact.size() + 1, '0');
    int carry = 0;
    for (std::size_t i = exact.size(); i-- > 0;) {
        const int product = (exact[i] - '0') * 5 + carry;
        tie[i + 1] = static_cast<char>('0' + product % 10);
        carry = product / 10;
    }
    tie[0] = static_cast<char>('0' + carry);
    // exact is d.ddd x 10^-4951, so tie is dd.ddd x 10^-4952 = 2^-16446.
    const std::size_t significant = tie.find_last_not_of('0') - tie.find_first_not_of('0') + 1;
    EXPECT_GT(significant, 11400u);
    const std::u16string text = U16(tie.substr(0, 2)) + u"," + U16(tie.substr(2));
    const long double atTie = ParseNumberText(text + u"E-4952");
    EXPECT_TRUE(SameBits(atTie, 0.0L)) << Hex(atTie); // ties to even
    const long double above = ParseNumberText(text + std::u16string(5000, u'0') + u"1E-4952");
    EXPECT_TRUE(SameBits(above, LDBL_TRUE_MIN)) << Hex(above);
    const long double twice = ParseNumberText(text + u"E-4952" + u"") * 2;
    EXPECT_TRUE(SameBits(twice, 0.0L));
}

// Reading never traps, even where overflow, division by zero and invalid operation are unmasked
// on the x87 unit, and leaves the control word and errno as they were.
TEST_F(NumTextComma, ReadsWithFaultsSuppressed) {
    const std::uint16_t saved = CurrentX87ControlWord();
    LoadX87ControlWord(0x1332);
    const std::uint16_t before = CurrentX87ControlWord(); // as the unit reports it back
    errno = 0;
    std::string results;
    for (const char16_t* text :
         {u"1E4933", u"1,2E4932", u"1,18973149535723176502E4932", u"1E-4999", u"1E-4940",
          u"12345678901234567890123E4910", u"12345678901234567890123E-4960", u"0,1", u"1E400"}) {
        results += RejectionOf(text).empty() ? "+" : "-";
    }
    const std::uint16_t after = CurrentX87ControlWord();
    const int errnoAfter = errno;
    LoadX87ControlWord(saved);
    EXPECT_EQ(results, "--+++-+++");
    EXPECT_EQ(after, before);
    EXPECT_EQ(errnoAfter, 0);
}

// Random digit strings with the separator anywhere and exponents across the whole range,
// against strtold of the same digits.
TEST_F(NumTextComma, RandomTextsMatchStrtold) {
    std::mt19937_64 random(20240611);
    int compared = 0;
    for (int i = 0; i < 200000; ++i) {
        const int length = 1 + static_cast<int>(random() % (i % 4 == 0 ? 40 : 20));
        std::string digits;
        for (int k = 0; k < length; ++k)
            digits.push_back(static_cast<char>('0' + random() % 10));
        const int point = static_cast<int>(random() % (length + 1));
        int exponent = 0;
        switch (i % 3) {
        case 0:
            exponent = static_cast<int>(random() % 61) - 30;
            break;
        case 1:
            exponent = static_cast<int>(random() % 701) - 350;
            break;
        default:
            exponent = static_cast<int>(random() % 9999) - 4999;
            break;
        }
        std::u16string text = U16(digits.substr(0, point)) + u',' + U16(digits.substr(point));
        if (i % 2)
            text.insert(0, 1, u'-');
        text += u'E';
        text += U16(std::to_string(exponent));
        const int fractionDigits = length - point;
        long double want = Reference(digits + "e" + std::to_string(exponent - fractionDigits));
        if (i % 2)
            want = -want;
        if (std::isinf(want)) {
            EXPECT_NE(RejectionOf(text), "") << ToUtf8(text);
            continue;
        }
        const long double got = ParseNumberText(text);
        ++compared;
        if (!SameBits(got, want)) {
            ADD_FAILURE() << ToUtf8(text) << ": got " << Hex(got) << ", want " << Hex(want);
            break;
        }
    }
    EXPECT_GT(compared, 150000);
}

// ---------------------------------------------------------------------------------------------
// Display

struct DisplayCase {
    const char* name;
    double value;
    const char* fixed2;  // FormatFixed precision 10, digits 2
    const char* fixed8;  // FormatFixed precision 10, digits 8
    const char* general; // FormatGeneral
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const DisplayCase kDisplayTable[] = {
    {"zero", 0.0, "0,00", "0,00000000", "0"},
    {"negative zero", -0.0, "0,00", "0,00000000", "0"},
    {"12", 12.0, "12,00", "12,00000000", "12"},
    {"2.5", 2.5, "2,50", "2,50000000", "2,5"},
    {"0.125", 0.125, "0,13", "0,12500000", "0,125"},
    {"1.125", 1.125, "1,13", "1,12500000", "1,125"},
    {"2.675 (below)", 2.675, "2,67", "2,67500000", "2,675"},
    {"99.995 (above)", 99.995, "100,00", "99,99500000", "99,995"},
    {"0.006", 0.006, "0,01", "0,00600000", "0,006"},
    {"-0.004", -0.004, "0,00", "-0,00400000", "-0,004"},
    {"-0.005", -0.005, "-0,01", "-0,00500000", "-0,005"},
    {"tube volume", 0.000981747704246810, "0,00", "0,00098175", "0,00098174770424681"},
    {"1/3", 1.0 / 3.0, "0,33", "0,33333333", "0,333333333333333"},
    {"2/3", 2.0 / 3.0, "0,67", "0,66666667", "0,666666666666667"},
    {"123.456789123", 123.456789123, "123,46", "123,45678910", "123,456789123"},
    {"123456789.125", 123456789.125, "123456789,10", "123456789,10000000", "123456789,125"},
    {"1234567890.5", 1234567890.5, "1234567891,00", "1234567891,00000000", "1234567890,5"},
    {"9999999999.5", 9999999999.5, "1E10", "1E10", "9999999999,5"},
    {"12345678901.23", 12345678901.23, "1,23456789E10", "1,23456789E10", "12345678901,23"},
    {"0.00001", 0.00001, "0,00", "0,00001000", "1E-5"},
    {"0.000015", 0.000015, "0,00", "0,00001500", "1,5E-5"},
    {"999999999999999", 999999999999999.0, "1E15", "1E15", "999999999999999"},
    {"10^15", 1e15, "1E15", "1E15", "1E15"},
    {"-2.5e20", -2.5e20, "-2,5E20", "-2,5E20", "-2,5E20"},
    {"+inf", kInf, "INF", "INF", "INF"},
    {"-inf", -kInf, "-INF", "-INF", "-INF"},
    {"nan", kNaN, "NAN", "NAN", "NAN"},
    {"-nan", -kNaN, "NAN", "NAN", "NAN"},
};

std::u16string WithSeparator(const char* text, char16_t separator) {
    std::u16string out = U16(text);
    for (auto& c : out)
        if (c == u',')
            c = separator;
    return out;
}

void ExpectDisplayTable(char16_t separator) {
    SetDecimalSeparator(separator);
    for (const auto& c : kDisplayTable) {
        SCOPED_TRACE(std::string(c.name) + " = " + Hex(c.value));
        EXPECT_EQ(ToUtf8(FormatFixed(c.value, 10, 2)), ToUtf8(WithSeparator(c.fixed2, separator)));
        EXPECT_EQ(ToUtf8(FormatFixed(c.value, 10, 8)), ToUtf8(WithSeparator(c.fixed8, separator)));
        EXPECT_EQ(ToUtf8(FormatGeneral(c.value)), ToUtf8(WithSeparator(c.general, separator)));
    }
}

TEST_F(NumText, DisplayTableWithTheComma) {
    ExpectDisplayTable(u',');
}
TEST_F(NumText, DisplayTableWithThePoint) {
    ExpectDisplayTable(u'.');
}

TEST_F(NumTextComma, ResultsOfTheDefaultRun) {
    EXPECT_EQ(FormatFixed(0.000981747704246810, 10, 8), u"0,00098175");
    EXPECT_EQ(FormatFixed(458.5926, 10, 2), u"458,59");
    EXPECT_EQ(FormatFixed(134.7129, 10, 2), u"134,71");
    EXPECT_EQ(FormatFixed(211.39, 10, 2), u"211,39");
    EXPECT_EQ(FormatFixed(13.28, 10, 2), u"13,28");
    EXPECT_EQ(FormatFixed(39.0, 10, 2), u"39,00");
    // Climb times.
    EXPECT_EQ(FormatGeneral(5.301), u"5,301");
    EXPECT_EQ(FormatGeneral(2.345), u"2,345");
    EXPECT_EQ(FormatGeneral(3.0), u"3");
    EXPECT_EQ(FormatGeneral(0.002), u"0,002");
}

struct FixedCase {
    double value;
    int precision;
    int digits;
    const char* text;
};

void ExpectFixed(const FixedCase& c) {
    EXPECT_EQ(ToUtf8(FormatFixed(c.value, c.precision, c.digits)), c.text)
        << Hex(c.value) << " precision " << c.precision << " digits " << c.digits;
}

void ExpectGeneral(double value, const char* text) {
    EXPECT_EQ(ToUtf8(FormatGeneral(value)), text) << Hex(value);
}

// A carry that runs through every retained digit leaves "1" one place further left.
TEST_F(NumTextComma, CarryPastTheFirstDigit) {
    const FixedCase fixed[] = {
        {9.996, 10, 2, "10,00"},
        {0.996, 10, 2, "1,00"},
        {0.0995, 10, 2, "0,10"},
        {999.9999, 10, 2, "1000,00"},
        {9999999999.5, 10, 2, "1E10"},
        {99999.99999, 5, 2, "1E5"},
        {0.5, 10, 0, "1"},
        {-0.5, 10, 0, "-1"},
        {9.5, 10, 0, "10"},
        {0.96, 10, 1, "1,0"},
        {-99.95, 3, 2, "-100,00"},
        {0.99999999999999989, 18, 18, "0,999999999999999889"},
    };
    for (const auto& c : fixed)
        ExpectFixed(c);
    ExpectGeneral(0.99999999999999989, "1");
    ExpectGeneral(999999999999999.875, "1E15");
    ExpectGeneral(9.999999999999998, "10");
    ExpectGeneral(-std::nextafter(1e-4, 0.0), "-0,0001"); // 18 digits 9.99999999999999912E-5

    const DecimalForm form = MakeDecimalForm(9.996, 10, 2);
    EXPECT_EQ(form.Digits(), "1");
    EXPECT_EQ(form.exponent, 2);
}

// Rounding decides on the 18-digit string alone: a double just below a tie whose 18 digits
// are the tie rounds up, although its exact value would round down.
TEST_F(NumTextComma, OnlyTheEighteenDigitStringDecides) {
    // 1.0585 is 1.05849999999999999644..., 18 digits 1.05850000000000000.
    ExpectFixed({1.0585, 10, 3, "1,059"});
    ExpectFixed({1.1855, 10, 3, "1,186"});
    // 9.481271205446415 is just below its 16-digit tie as well.
    ExpectGeneral(9.481271205446415, "9,48127120544642");
    ExpectGeneral(1.942612729942925, "1,94261272994293");
    // 2.675 keeps its 18 digits 2.67499999999999982: the 4 decides.
    ExpectFixed({2.675, 10, 2, "2,67"});
    // With 18 digits retained no digit follows: the string is cut.
    ExpectFixed({0.1, 18, 18, "0,100000000000000006"});
    ExpectFixed({1.0 / 3.0, 18, 18, "0,333333333333333315"});
    ExpectFixed({2.0 / 3.0, 18, 18, "0,666666666666666630"});
    ExpectFixed({123456789.123456789, 18, 9, "123456789,123456791"});

    const DecimalForm third = MakeDecimalForm(1.0 / 3.0, 18, 18);
    EXPECT_EQ(third.Digits(), "333333333333333315");
    EXPECT_EQ(third.exponent, 0);
    const DecimalForm twoThirds = MakeDecimalForm(2.0 / 3.0, 18, kNoPlaceLimit);
    EXPECT_EQ(twoThirds.Digits(), "66666666666666663"); // trailing zero dropped
}

// Below half a unit of the last place the value shows as zero, without a sign; from half a
// unit it becomes that unit.
TEST_F(NumTextComma, PlacesBelowTheValue) {
    const FixedCase cases[] = {
        {0.0004, 10, 2, "0,00"},
        {-0.0004, 10, 2, "0,00"},
        {0.000999, 10, 2, "0,00"},
        {0.0049999, 10, 2, "0,00"},
        {0.0096, 10, 2, "0,01"},
        {-0.0096, 10, 2, "-0,01"},
        {0.4, 10, 0, "0"},
        {-0.4, 10, 0, "0"},
        {1e-300, 10, 18, "0,000000000000000000"},
        {5e-19, 10, 18, "0,000000000000000001"},
        {4.9e-19, 10, 18, "0,000000000000000000"},
        {4.9406564584124654e-324, 10, 8, "0,00000000"},
        {-4.9406564584124654e-324, 18, 18, "0,000000000000000000"},
    };
    for (const auto& c : cases)
        ExpectFixed(c);
    for (double v : {0.004, -0.004, 0.0004, -1e-300}) {
        const DecimalForm form = MakeDecimalForm(v, 10, 2);
        EXPECT_EQ(form.kind, DecimalForm::Kind::Finite) << Hex(v);
        EXPECT_TRUE(form.Digits().empty()) << Hex(v);
        EXPECT_EQ(form.exponent, 0) << Hex(v);
        EXPECT_FALSE(form.negative) << Hex(v);
    }
    const DecimalForm six = MakeDecimalForm(0.006, 10, 2);
    EXPECT_EQ(six.Digits(), "1");
    EXPECT_EQ(six.exponent, -1);
    EXPECT_FALSE(six.negative);
    const DecimalForm minusFive = MakeDecimalForm(-0.005, 10, 2);
    EXPECT_EQ(minusFive.Digits(), "1");
    EXPECT_EQ(minusFive.exponent, -1);
    EXPECT_TRUE(minusFive.negative);
}

// Where the layouts turn to the exponent form, judged after rounding.
TEST_F(NumTextComma, ExponentFormSwitchPoints) {
    ExpectGeneral(0.0001, "0,0001");
    ExpectGeneral(0.00012345, "0,00012345");
    ExpectGeneral(0.00009999, "9,999E-5");
    ExpectGeneral(std::nextafter(1e-4, 0.0), "0,0001"); // rounds up to 10^-4
    ExpectGeneral(999999999999999.4, "999999999999999");
    ExpectGeneral(999999999999999.5, "1E15");
    ExpectGeneral(100000000000000.0, "100000000000000");
    ExpectGeneral(123456789012345.6, "123456789012346");
    ExpectGeneral(1e16, "1E16");
    ExpectGeneral(1.5e300, "1,5E300");
    ExpectGeneral(-1e-300, "-1E-300");
    ExpectGeneral(1e-10, "1E-10");
    ExpectGeneral(1.7976931348623157e308, "1,79769313486232E308");
    ExpectGeneral(4.9406564584124654e-324, "4,94065645841247E-324");
    ExpectGeneral(2.2250738585072014e-308, "2,2250738585072E-308");

    const FixedCase fixed[] = {
        {9999999999.4, 10, 2, "9999999999,00"}, // places beyond the tenth digit show 0
        {9999999999.996, 10, 2, "1E10"},
        {1e10, 10, 2, "1E10"},
        {-1.5e12, 10, 2, "-1,5E12"},
        {12345678901.23, 18, 2, "12345678901,23"},
        {1e17, 18, 2, "100000000000000000,00"},
        {1e18, 18, 2, "1E18"},
        {12.345, 2, 2, "12,00"},
        {123.456, 2, 2, "1,2E2"},
        {1234.5, 2, 2, "1,2E3"},
        {3.14159, 4, 6, "3,142000"},
        {1e300, 10, 2, "1E300"},
        {1.7976931348623157e308, 10, 8, "1,797693135E308"},
    };
    for (const auto& c : fixed)
        ExpectFixed(c);
}

TEST_F(NumTextComma, LimitsOutsideTheirRangeAreClamped) {
    ExpectFixed({2.5, 1, 2, "2,50"});                   // precision below 2 counts as 2
    ExpectFixed({2.5, 40, 2, "2,50"});                  // above 18 as 18
    ExpectFixed({2.5, 10, -3, "3"});                    // places below 0 as 0
    ExpectFixed({0.1, 18, 30, "0,100000000000000006"}); // above 18 as 18
}

TEST_F(NumTextComma, DecimalFormOfSpecialValues) {
    const DecimalForm nan = MakeDecimalForm(-kNaN, 15, kNoPlaceLimit);
    EXPECT_EQ(nan.kind, DecimalForm::Kind::NotANumber);
    EXPECT_FALSE(nan.negative);
    const DecimalForm inf = MakeDecimalForm(-kInf, 15, kNoPlaceLimit);
    EXPECT_EQ(inf.kind, DecimalForm::Kind::Infinity);
    EXPECT_TRUE(inf.negative);
    const DecimalForm zero = MakeDecimalForm(-0.0, 15, kNoPlaceLimit);
    EXPECT_EQ(zero.kind, DecimalForm::Kind::Finite);
    EXPECT_FALSE(zero.negative);
    EXPECT_TRUE(zero.Digits().empty());
    const DecimalForm big = MakeDecimalForm(-1234.5, 15, kNoPlaceLimit);
    EXPECT_EQ(big.Digits(), "12345");
    EXPECT_EQ(big.exponent, 4);
    EXPECT_TRUE(big.negative);
    const DecimalForm small = MakeDecimalForm(0.05, 15, kNoPlaceLimit);
    EXPECT_EQ(small.Digits(), "5");
    EXPECT_EQ(small.exponent, -1);
}

double RandomFiniteDouble(std::mt19937_64& random) {
    for (;;) {
        const std::uint64_t bits = random();
        double v = 0;
        std::memcpy(&v, &bits, sizeof v);
        if (std::isfinite(v))
            return v;
    }
}

using numtext_reference::DecimalExponentOf;
using numtext_reference::Tolerance;

// The general format keeps 15 significant digits: reading its text gives back the double to
// within half a unit of the 15th digit, and the text of what was read is the same text.
TEST_F(NumTextComma, GeneralTextsReadBackWithinFifteenDigits) {
    std::mt19937_64 random(4711);
    for (int i = 0; i < 100000; ++i) {
        // Every bit pattern, and values of an ordinary size.
        const double x = i % 2 ? RandomFiniteDouble(random)
                               : std::ldexp(static_cast<double>(random() >> 11), -53) *
                                     std::pow(10.0, static_cast<int>(random() % 41) - 20);
        const std::u16string text = FormatGeneral(x);
        const long double back = ParseNumberText(text);
        if (x == 0) {
            ASSERT_TRUE(SameBits(back, 0.0L)) << ToUtf8(text);
            continue;
        }
        ASSERT_LE(std::fabs(back - x), Tolerance(x, 15)) << Hex(x) << " shown as " << ToUtf8(text);
        const double stored = static_cast<double>(back);
        if (std::isfinite(stored)) {
            ASSERT_EQ(FormatGeneral(stored), text) << Hex(x);
        }
    }
}

// Fixed texts have exactly the asked places (or are in exponent form, from 10^precision on),
// and lie within half a unit of the last digit they retain.
TEST_F(NumTextComma, FixedTextsHaveTheirPlaces) {
    std::mt19937_64 random(1234);
    for (int i = 0; i < 50000; ++i) {
        const double x = std::ldexp(static_cast<double>(random() >> 11), -53) *
                         std::pow(10.0, static_cast<int>(random() % 40) - 20) * (i % 2 ? -1 : 1);
        const int precision = 2 + static_cast<int>(random() % 17);
        const int digits = static_cast<int>(random() % 19);
        const std::u16string text = FormatFixed(x, precision, digits);
        SCOPED_TRACE(Hex(x) + " precision " + std::to_string(precision) + " digits " +
                     std::to_string(digits) + ": " + ToUtf8(text));
        const long double back = ParseNumberText(text);
        if (x == 0) {
            ASSERT_TRUE(SameBits(back, 0.0L));
            continue;
        }
        const int exponent = DecimalExponentOf(x);
        if (text.find(u'E') != std::u16string::npos) {
            ASSERT_GE(exponent, precision);
            ASSERT_GE(std::fabs(back), std::pow(10.0L, precision));
        } else {
            const std::size_t comma = text.find(u',');
            if (digits == 0) {
                ASSERT_EQ(comma, std::u16string::npos);
            } else {
                ASSERT_EQ(text.size() - comma - 1, static_cast<std::size_t>(digits));
            }
            ASSERT_LT(std::fabs(back), std::pow(10.0L, precision));
        }
        const int retained = std::min(exponent + digits, precision);
        ASSERT_LE(std::fabs(back - x), Tolerance(x, retained));
    }
}

TEST(NumTextUtf8, EncodesUtf16) {
    EXPECT_EQ(ToUtf8(u""), "");
    EXPECT_EQ(ToUtf8(u"abc 1,5"), "abc 1,5");
    EXPECT_EQ(ToUtf8(u"\u00E4\u00DF"), "\xC3\xA4\xC3\x9F");
    EXPECT_EQ(ToUtf8(u"\u20AC"), "\xE2\x82\xAC");
    EXPECT_EQ(ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
    EXPECT_EQ(ToUtf8(std::u16string(u"a\0b", 3)), std::string("a\0b", 3));
    const char* replacement = "\xEF\xBF\xBD";
    EXPECT_EQ(ToUtf8(std::u16string{char16_t(0xD83D)}), replacement);
    EXPECT_EQ(ToUtf8(std::u16string{char16_t(0xDE00)}), replacement);
    EXPECT_EQ(ToUtf8(std::u16string{char16_t(0xD83D), u'x'}), std::string(replacement) + "x");
    EXPECT_EQ(ToUtf8(std::u16string{char16_t(0xDE00), char16_t(0xD83D)}),
              std::string(replacement) + replacement);
}

} // namespace
