// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The checked extended arithmetic, Store, the power rules and the floating-point environment.
#include "runtime/exceptions.h"
#include "runtime/extended.h"
#include "runtime/fpenv.h"
#include "runtime/power.h"
#include "runtime/utf.h"
#include "tests/support/x87_control_word.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <string_view>

namespace {

// Fault names the outcome of one table case: a normal return, or one of the three math exceptions
// the runtime raises.
enum class Fault { None, InvalidOp, ZeroDivide, Overflow };

// FaultOf runs the operation and maps the first EInvalidOp, EZeroDivide or EOverflow it throws to
// its Fault; a normal return gives None, and any other exception reaches the test unconverted.
Fault FaultOf(const std::function<void()>& operation) {
    try {
        operation();
    } catch (const EInvalidOp&) {
        return Fault::InvalidOp;
    } catch (const EZeroDivide&) {
        return Fault::ZeroDivide;
    } catch (const EOverflow&) {
        return Fault::Overflow;
    }
    return Fault::None;
}

// The operation may hold its own EXPECTs, which is how the cases with Fault::None check their
// results as well as the absence of a fault.
struct FaultCase {
    const char* name;
    std::function<void()> operation;
    Fault fault;
};

// googletest cannot print a std::function, so a case is printed by its name alone.
void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

class Faults : public testing::TestWithParam<FaultCase> {};

TEST_P(Faults, RaiseAtTheOperation) {
    EXPECT_EQ(FaultOf(GetParam().operation), GetParam().fault);
}

// kBig is the largest finite extended value, so doubling it, adding it to itself or dividing it by
// 0.5 must leave the extended range.
const Ext kBig = LDBL_MAX;

// The last lambda turns each case's name into its test name. In StoreUnderflowIsSubnormal, 1.5 ×
// DBL_TRUE_MIN lies halfway between one and two units of the smallest subnormal, and ties to even
// give 2 × DBL_TRUE_MIN.
INSTANTIATE_TEST_SUITE_P(
    Table, Faults,
    testing::Values(
        FaultCase{"SqrtNegative", [] { Sqrt(-1e-300L); }, Fault::InvalidOp},
        FaultCase{"SqrtNegativeZero", [] { EXPECT_TRUE(std::signbit(Sqrt(-0.0L).Value())); },
                  Fault::None},
        FaultCase{"ZeroByZero", [] { Ext(0) / Ext(0); }, Fault::InvalidOp},
        FaultCase{"NegativeZeroByZero", [] { Ext(-0.0L) / Ext(0); }, Fault::InvalidOp},
        FaultCase{"OneByZero", [] { Ext(1) / Ext(0); }, Fault::ZeroDivide},
        FaultCase{"TinyByNegativeZero", [] { Ext(LDBL_TRUE_MIN) / Ext(-0.0L); }, Fault::ZeroDivide},
        FaultCase{"ProductBeyondExtended", [] { kBig * 2; }, Fault::Overflow},
        FaultCase{"SumBeyondExtended", [] { kBig + kBig; }, Fault::Overflow},
        FaultCase{"DifferenceBeyondExtended", [] { -kBig - kBig; }, Fault::Overflow},
        FaultCase{"QuotientBeyondExtended", [] { kBig / 0.5L; }, Fault::Overflow},
        FaultCase{"StoreBeyondDouble", [] { Store(Ext(DBL_MAX) * 2); }, Fault::Overflow},
        FaultCase{"StoreNegativeBeyondDouble", [] { Store(-1e309L); }, Fault::Overflow},
        FaultCase{"StoreJustRoundsToMax",
                  [] { EXPECT_EQ(Store(Ext(DBL_MAX) + Ext(DBL_MAX) * 1e-17L), DBL_MAX); },
                  Fault::None},
        FaultCase{"StoreUnderflowIsSubnormal",
                  [] { EXPECT_EQ(Store(Ext(DBL_TRUE_MIN) * 3 / 2), 2 * DBL_TRUE_MIN); },
                  Fault::None},
        FaultCase{"StoreUnderflowIsZero", [] { EXPECT_EQ(Store(1e-400L), 0.0); }, Fault::None},
        FaultCase{"PowerNegativeBaseFraction", [] { Power(-0.002L, 1.4L); }, Fault::InvalidOp},
        FaultCase{"PowerZeroBaseNegativeFraction", [] { Power(0, -1.5L); }, Fault::ZeroDivide},
        FaultCase{"PowerZeroBaseNegativeWhole", [] { Power(0, -2); }, Fault::ZeroDivide},
        FaultCase{"PowerSquaringBeyondExtended", [] { Power(1e300L, 17); }, Fault::Overflow},
        FaultCase{"PowerExpBeyondExtended", [] { Power(1e300L, 17.5L); }, Fault::Overflow},
        FaultCase{"PowerExpUnderflowIsZero", [] { EXPECT_EQ(Power(1e-300L, 17.5L), 0); },
                  Fault::None}),
    [](const auto& info) { return std::string(info.param.name); });

// The rules are checked in their order: a zero exponent first, then a zero base, then a whole
// exponent by squaring.
TEST(Power, RulesInTheirOrder) {
    EXPECT_EQ(Power(0, 0), 1); // exponent 0 first, even for base 0
    EXPECT_EQ(Power(-3, 0), 1);
    EXPECT_EQ(Power(0, 1.4L), 0); // base 0, positive exponent
    EXPECT_EQ(Power(-2, 3), -8);  // whole exponent: squaring works for negative bases
    EXPECT_EQ(Power(2, -2), 0.25L);
    EXPECT_EQ(Power(3, 13), 1594323);
    // A whole exponent beyond 2^31 - 1 goes through exp and ln: a negative base is invalid.
    EXPECT_EQ(FaultOf([] { Power(-1, 4294967296.0L); }), Fault::InvalidOp);
    // ln 1 is exactly 0, so exp(2^32 × 0) gives exactly 1 on the exp and ln path.
    EXPECT_EQ(Power(1, 4294967296.0L), 1);
}

TEST(Power, SquaringRoundsEachProductAtExtendedPrecision) {
    // 1.1^5 = 1.1 × (1.1²)² with a rounding after each product.
    const long double b = 1.1L;
    // Each product is rounded to extended before the next one, as the squaring loop does. A
    // different grouping of the five factors could differ in the last bit and fail the exact
    // comparison.
    const long double sq = b * b;
    const long double sq2 = sq * sq;
    EXPECT_EQ(Power(b, 5).Value(), b * sq2);
    // A negative exponent takes one reciprocal of the positive power rather than squaring 1/b.
    EXPECT_EQ(Power(b, -5).Value(), 1.0L / (b * sq2));
}

TEST(Power, FractionalExponentIsExpOfLn) {
    const long double b = 0.002L, y = 1.4L;
    // Exact equality holds only if Power computes exp(y · ln b) in this order at extended
    // precision.
    EXPECT_EQ(Power(b, y).Value(), std::exp(y * std::log(b)));
    // A tolerance is used because the extended result is narrowed to double before it is compared
    // with std::sqrt.
    EXPECT_NEAR(static_cast<double>(Power(2, 0.5L).Value()), std::sqrt(2.0), 1e-16);
}

TEST(Exceptions, ClassesAndMessages) {
    try {
        RaiseZeroDivide();
    } catch (const EMathError& e) {
        EXPECT_STREQ(e.ClassName(), "EZeroDivide");
        EXPECT_STREQ(e.what(), "Floating point division by zero");
        // A non-null address shows that raising the exception records where it was raised.
        EXPECT_NE(e.RaiseAddress(), nullptr);
    }
    const EConvertError convert("'x' is not a valid floating point value");
    const Exception& base = convert;
    EXPECT_STREQ(base.ClassName(), "EConvertError");
    EXPECT_EQ(base.Message(), u"'x' is not a valid floating point value");
    const EOverflow overflow;
    const Exception& asBase = overflow;
    // EOverflow reaches EExternal through a reference to the Exception base.
    EXPECT_NE(dynamic_cast<const EExternal*>(&asBase), nullptr);
}

TEST(FloatingPointEnvironment, IsRestoredWithNoFlagPending) {
    // Upward rounding and pending flags are set first, so the check shows that
    // SetFloatingPointEnvironment resets both.
    std::fesetround(FE_UPWARD);
    // volatile keeps the division at run time, so the underflow and inexact flags are really
    // raised.
    volatile double tiny = DBL_MIN;
    volatile double r = tiny / 3; // raises underflow and inexact
    (void)r;
    SetFloatingPointEnvironment();
    EXPECT_EQ(CurrentX87ControlWord(), kX87ControlWord);
    EXPECT_EQ(CurrentMxcsr(), kMxcsr);
    EXPECT_EQ(std::fegetround(), FE_TONEAREST);
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
    // Ties to even at the 64-bit significand: 1 + 2^-64 rounds back to 1.
    volatile long double one = 1.0L;
    EXPECT_EQ(one + 0x1p-64L, 1.0L);
    // 1.5 × 2^-63 falls halfway between 1 + 2^-63 (odd last bit) and 1 + 2^-62 (even), so ties to
    // even picks the larger.
    EXPECT_EQ(one + 0x1.8p-63L, 1.0L + 0x1p-62L);
}

// Where a fault is unmasked the guard masks every fault for its lifetime and then gives back the
// control words and flags as they were; a fault raised inside traps neither in nor after it.
TEST(FloatingPointEnvironment, FaultMaskHoldsAnUnmaskedEnvironment) {
    SetFloatingPointEnvironment();
    LoadX87ControlWord(0x1332);   // invalid, zero divide and overflow unmasked
    feenableexcept(FE_DIVBYZERO); // on the SSE unit too
    // These values are read after unmasking, so the guard must give back the unmasked words, not
    // the defaults.
    const std::uint16_t x87Before = CurrentX87ControlWord();
    const std::uint32_t mxcsrBefore = CurrentMxcsr();
    bool maskedInside = false;
    long double product = 0;
    double quotient = 0;
    {
        const ScopedFaultMask masked;
        maskedInside = AllFloatingPointFaultsMasked();
        volatile long double big = LDBL_MAX;
        product = big * 2;
        volatile double zero = 0.0;
        quotient = 1.0 / zero;
    }
    // All state is read into locals first, and only then is the masked environment restored, so
    // later tests run in the default environment whatever the expectations find.
    const bool maskedAfter = AllFloatingPointFaultsMasked();
    const std::uint16_t x87After = CurrentX87ControlWord();
    const std::uint32_t mxcsrAfter = CurrentMxcsr();
    const int flagsAfter = std::fetestexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
    SetFloatingPointEnvironment();
    EXPECT_TRUE(maskedInside);
    EXPECT_FALSE(maskedAfter);
    EXPECT_EQ(x87After, x87Before);
    EXPECT_EQ(mxcsrAfter, mxcsrBefore);
    // The overflow and divide flags raised inside the guard are gone, because the guard restores
    // the flags as they were.
    EXPECT_EQ(flagsAfter, 0);
    // Infinite results show that both operations finished with masked results instead of trapping.
    EXPECT_TRUE(std::isinf(product));
    EXPECT_TRUE(std::isinf(quotient));
}

// In the environment of every run the guard changes nothing: the flags raised meanwhile stay.
TEST(FloatingPointEnvironment, FaultMaskLeavesAMaskedEnvironmentAlone) {
    SetFloatingPointEnvironment();
    // The test rests on the default environment being fully masked, so it stops here if it is not.
    ASSERT_TRUE(AllFloatingPointFaultsMasked());
    {
        const ScopedFaultMask masked;
        volatile long double big = LDBL_MAX;
        big = big * 2;
    }
    EXPECT_EQ(CurrentX87ControlWord(), kX87ControlWord);
    EXPECT_EQ(CurrentMxcsr(), kMxcsr);
    // Here the overflow raised inside stays pending after the guard.
    EXPECT_NE(std::fetestexcept(FE_OVERFLOW), 0);
    // This clears the pending overflow flag so it does not reach later tests.
    SetFloatingPointEnvironment();
}

} // namespace

// Each expected text is the input in single quotes: NUL, CR, tab and LF become \0, \r, \t and \n,
// other control bytes and DEL become lowercase \xNN, and bytes from 0x80 up pass through as they
// are.
TEST(QuotedText, ShowsControlBytesAsEscapesAndKeepsEveryOtherByte) {
    const struct {
        std::string_view text, quoted;
    } cases[] = {
        {"Edit4", "'Edit4'"},
        {std::string_view("1\0x", 3), "'1\\0x'"},
        {"a\rb", "'a\\rb'"},
        {"a\tb\nc", "'a\\tb\\nc'"},
        {"\x1b[2J", "'\\x1b[2J'"},
        {"\x01\x1f\x7f", "'\\x01\\x1f\\x7f'"},
        {"H\xC3\xB6he \xFF", "'H\xC3\xB6he \xFF'"}, // UTF-8 and a stray byte of a file name as is
        {"", "''"},
    };
    // A failure prints the expected quoted form, so the failing case can be found.
    for (const auto& c : cases)
        EXPECT_EQ(QuotedText(c.text), c.quoted) << c.quoted;
}
