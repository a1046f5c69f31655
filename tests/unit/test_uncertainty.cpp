// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sampled studies: the counter-based generator, the spreads drawn from it, the summary of a
// label over the samples with its confidence intervals, and variance-based sensitivity.
#include "numtext/numtext.h"
#include "runtime/utf.h"
#include "sim/start.h"
#include "study/probability.h"
#include "study/random.h"
#include "study/sensitivity.h"
#include "study/spread.h"
#include "study/summary.h"
#include "study/summarytable.h"
#include "study/text.h"
#include "table/reader.h"
#include "tests/support/hexfloat.h"
#include "tests/support/ishigami.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <numeric>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

namespace {

// Converts UTF-16 text to UTF-8, so the parsers' texts can be printed in failure messages and
// compared as bytes.
std::string Utf8(std::u16string_view text) {
    return ToUtf8(text);
}

// Turns the test's literals, all valid UTF-8, into the UTF-16 that the parsers take.
std::u16string U16(std::string_view bytes) {
    return *FromUtf8(bytes);
}

// Every case names its separator; the process-wide one is put back afterwards.
class Uncertainty : public CommaSeparatorTest {};

constexpr double kPi = std::numbers::pi;

// Whether |actual − expected| is within `relative` of |expected|.
testing::AssertionResult Near(double actual, double expected, double relative) {
    // The bound scales with |expected|, so an expected value of 0 passes only on exact equality;
    // InverseNormalCdf(0.5) relies on this.
    if (std::fabs(actual - expected) <= relative * std::fabs(expected))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << actual << " is not within " << relative << " relative of " << expected;
}

// ---- the generator ----

TEST_F(Uncertainty, PhiloxKnownAnswers) {
    // The published known-answer vectors of Philox4x32-10.
    const struct {
        std::array<std::uint32_t, 4> counter;
        std::array<std::uint32_t, 2> key;
        std::array<std::uint32_t, 4> out;
    } cases[] = {
        {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
        {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff},
         {0xffffffff, 0xffffffff},
         {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
        {{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344},
         {0xa4093822, 0x299f31d0},
         {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
    };
    // Philox4x32 maps a counter and a key to four output words. It must match each vector exactly.
    for (const auto& c : cases)
        EXPECT_EQ(Philox4x32(c.counter, c.key), c.out);
}

TEST_F(Uncertainty, GeneratorValueDependsOnTheWholeCounterAndNothingElse) {
    // Any one input changed alone, the high words of seed and sample among them, changes the value.
    const std::uint64_t seed = 0x0123456789abcdef, sample = 0x00000002fffffffe;
    // Flipping bit 40 of the seed or bit 33 of the sample changes bits above the low 32. That
    // shows the high words feed the generator too.
    const std::uint64_t value = RandomBits(seed, sample, 4, 1);
    EXPECT_NE(RandomBits(seed ^ (std::uint64_t{1} << 40), sample, 4, 1), value);
    EXPECT_NE(RandomBits(seed, sample ^ (std::uint64_t{1} << 33), 4, 1), value);
    EXPECT_NE(RandomBits(seed, sample, 5, 1), value);
    EXPECT_NE(RandomBits(seed, sample, 4, 0), value);

    // The same values whatever order they are asked for in, and on whichever thread.
    constexpr std::uint64_t kSamples = 2000;
    constexpr std::uint32_t kStreams = 10;
    // Maps sample i and stream s to the slot i·10 + s, one slot for each pair.
    const auto at = [](std::uint64_t i, std::uint32_t s) { return i * kStreams + s; };
    std::vector<double> forward(kSamples * kStreams), backward(forward.size()),
        threaded(forward.size());
    for (std::uint64_t i = 0; i < kSamples; ++i)
        for (std::uint32_t s = 0; s < kStreams; ++s)
            forward[at(i, s)] = RandomUnit(7, i, s, 0);
    // The unsigned counters count down with i-- > 0, so zero is visited and the loop still stops.
    for (std::uint64_t i = kSamples; i-- > 0;)
        for (std::uint32_t s = kStreams; s-- > 0;)
            backward[at(i, s)] = RandomUnit(7, i, s, 0);
    {
        // Three threads take samples start, start + 3, and so on, so their slots never overlap and
        // no lock is needed. The jthreads join when the block ends, before the comparisons.
        std::vector<std::jthread> workers;
        for (std::uint64_t start = 0; start < 3; ++start)
            workers.emplace_back([&threaded, &at, start] {
                for (std::uint64_t i = start; i < kSamples; i += 3)
                    for (std::uint32_t s = 0; s < kStreams; ++s)
                        threaded[at(i, s)] = RandomUnit(7, i, s, 0);
            });
    }
    // Exact equality: every value depends only on the arguments given to RandomUnit.
    EXPECT_EQ(backward, forward);
    EXPECT_EQ(threaded, forward);
}

TEST_F(Uncertainty, UnitValuesNeverReachZeroOrOne) {
    // The extreme bit patterns land half a step inside the unit interval, at 2⁻⁵³ and 1 − 2⁻⁵³, so
    // 0 and 1 are never produced.
    EXPECT_EQ(UnitFromBits(0), 0x1p-53);
    EXPECT_EQ(UnitFromBits(~std::uint64_t{0}), 1 - 0x1p-53);
    // So the normal quantiles of the extremes stay finite.
    EXPECT_TRUE(std::isfinite(InverseNormalCdf(UnitFromBits(0))));
    EXPECT_TRUE(std::isfinite(InverseNormalCdf(UnitFromBits(~std::uint64_t{0}))));
}

// ---- distribution functions ----

TEST_F(Uncertainty, InverseNormalCdfAtReferencePoints) {
    // Reference quantiles of the doubles p, to 20 digits (multiple-precision bisection on erfc).
    const struct {
        double p, x;
    } cases[] = {
        {1e-300, -37.047096299361199237},
        {1e-100, -21.273453560965324294},
        {1e-20, -9.2623400897984075796},
        {1e-10, -6.3613409024040561991},
        {0x1p-53, -8.2095361516013868556},
        {1e-5, -4.2648907939228246102},
        {0.001, -3.0902323061678135354},
        {0.02425, -1.9729610513118848376}, // where the rational approximations change
        {0.025, -1.9599639845400542118},
        {0.1, -1.2815515655446004353},
        {0.3, -0.52440051270804081597},
        {0.5, 0},
        {0.7, 0.52440051270804065631},
        {0.975, 1.9599639845400538556},
        {0.97575, 1.9729610513118849594},
        {0.999, 3.0902323061678132778},
        {1 - 1e-10, 6.3613408896974218642},
        {1 - 0x1p-53, 8.2095361516013868556},
    };
    // The tails reach 1e-300, far below the smallest value UnitFromBits gives, so the function is
    // checked beyond what sampling needs.
    for (const auto& c : cases)
        EXPECT_TRUE(Near(InverseNormalCdf(c.p), c.x, 4.5e-16)) << "p = " << c.p; // 2 ulps

    // Near the centre the quantile keeps its relative accuracy.
    EXPECT_TRUE(Near(InverseNormalCdf(0.5 + 0x1p-40), 0x1p-40 * std::sqrt(2 * kPi), 1e-15));
    // The ends map to infinities; a p outside 0 to 1, or NaN, gives NaN.
    EXPECT_EQ(InverseNormalCdf(0), -std::numeric_limits<double>::infinity());
    EXPECT_EQ(InverseNormalCdf(1), std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(InverseNormalCdf(-0.1)));
    EXPECT_TRUE(std::isnan(InverseNormalCdf(std::numeric_limits<double>::quiet_NaN())));
}

TEST_F(Uncertainty, StudentTQuantileAtReferencePoints) {
    // Reference quantiles of the doubles p, to 20 digits (multiple-precision integration of the
    // density); the series up to 3000 degrees of freedom, the expansion above.
    const struct {
        double p;
        std::uint64_t dof;
        double t;
    } cases[] = {
        {0.975, 1, 12.706204736174693314},       {0.975, 2, 4.3026527297494617894},
        {0.975, 3, 3.1824463052837084359},       {0.975, 5, 2.5705818356363147828},
        {0.975, 10, 2.2281388519862742245},      {0.025, 10, -2.2281388519862747157},
        {0.975, 29, 2.0452296421327038745},      {0.975, 30, 2.0422724563012378878},
        {0.975, 100, 1.9839715185235518946},     {0.975, 199, 1.9719565442517534484},
        {0.975, 999, 1.9623414611334495975},     {0.975, 1000, 1.9623390808264081039},
        {0.975, 1001, 1.9623367052808795374},    {0.975, 3000, 1.9607550553224580733},
        {0.975, 3001, 1.9607547916155343327},    {1 - 1e-6, 3001, 4.7627836910202424237},
        {1e-6, 100, -5.0488308772283457656},     {0.975, 5000, 1.9604385517065075384},
        {0.975, 1000000, 1.9599663568141066553}, {0.995, 4, 4.6040948713499920459},
        {0.9, 7, 1.4149239276505086353},         {0.9995, 3, 12.923978636687964322},
        {0.995, 2000, 2.5782897875575187007},    {0.6, 1500, 0.25339204256795154061},
        {1e-12, 1, -318309886183.79067}, // −1/tan(π·10⁻¹²)
    };
    // Neighbouring degrees of freedom such as 3000 and 3001 lie on either side of the switch
    // between the two methods, so each is checked against the same kind of reference.
    for (const auto& c : cases)
        EXPECT_TRUE(Near(StudentTQuantile(c.p, c.dof), c.t, 1e-14))
            << "p = " << c.p << ", " << c.dof << " degrees of freedom";
    // The median is exactly 0. Unlike InverseNormalCdf(1), p = 1 gives NaN here, as do 0 degrees
    // of freedom.
    EXPECT_EQ(StudentTQuantile(0.5, 7), 0);
    EXPECT_TRUE(std::isnan(StudentTQuantile(1, 7)));
    EXPECT_TRUE(std::isnan(StudentTQuantile(0.975, 0)));
}

// ---- spreads ----

struct Moments {
    double mean, variance, kurtosis; // kurtosis for the standard error of the sample variance
    // cdf is the exact distribution function, used for the Kolmogorov distance.
    std::function<double(double)> cdf;
};

TEST_F(Uncertainty, SpreadsHaveTheirDistributionsOnALargeSample) {
    // 200 000 samples: the mean within 5 standard errors, the variance within 5 of its own
    // (σ²·√((κ − 1)/n)), and the Kolmogorov distance to the exact distribution function below
    // 1.95/√n, its 0.1 % critical value.
    const double sqrt2 = std::numbers::sqrt2;
    // Worked moments: uniform on −1..3 has mean 1 and variance 4²/12. Triangular 1:2:5 has mean (1
    // + 2 + 5)/3 and variance (a² + b² + c² − ab − ac − bc)/18 = 13/18. 3 is the normal kurtosis,
    // 1.8 the uniform and 2.4 the triangular.
    const struct {
        const char* spread;
        Moments exact;
    } cases[] = {
        {"Edit5=normal:50:4",
         {50, 16, 3, [sqrt2](double x) { return 0.5 * std::erfc(-(x - 50) / 4 / sqrt2); }}},
        {"Edit4=uniform:-1:3", {1, 16.0 / 12, 1.8, [](double x) { return (x + 1) / 4; }}},
        {"Edit7=triangular:1:2:5",
         {8.0 / 3, (1 + 4 + 25 - 2 - 5 - 10) / 18.0, 2.4,
          [](double x) { return x < 2 ? (x - 1) * (x - 1) / 4 : 1 - (5 - x) * (5 - x) / 12; }}},
        {"Edit6=triangular:0:0:2", // the mode at an end
         {2.0 / 3, 4.0 / 18, 2.4, [](double x) { return 1 - (2 - x) * (2 - x) / 4; }}},
    };
    constexpr std::uint64_t n = 200'000;
    for (const auto& c : cases) {
        const Spread spread = ParseSpread(U16(c.spread));
        std::vector<double> values(n);
        for (std::uint64_t i = 0; i < n; ++i)
            values[i] = SampleValue(spread, 2026, i);
        const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
        double squares = 0;
        for (const double x : values)
            squares += (x - mean) * (x - mean);
        // The n − 1 divisor gives the unbiased sample variance, the one the exact variance is
        // compared against.
        const double variance = squares / (n - 1);
        const Moments& exact = c.exact;
        // For the normal case the tolerance is 5·√(16/200000), about 0.045.
        EXPECT_NEAR(mean, exact.mean, 5 * std::sqrt(exact.variance / n)) << c.spread;
        EXPECT_NEAR(variance, exact.variance,
                    5 * exact.variance * std::sqrt((exact.kurtosis - 1) / n))
            << c.spread;
        std::sort(values.begin(), values.end());
        double distance = 0;
        // Once sorted, the empirical distribution steps from i/n to (i + 1)/n at values[i]. Both
        // gaps to the exact function are taken, so the maximum is the Kolmogorov distance. The
        // bound 1.95/√200000 is about 0.0044.
        for (std::uint64_t i = 0; i < n; ++i) {
            const double f = exact.cdf(values[i]);
            distance = std::max(
                {distance, f - static_cast<double>(i) / n, static_cast<double>(i + 1) / n - f});
        }
        EXPECT_LT(distance, 1.95 / std::sqrt(static_cast<double>(n))) << c.spread;
    }
}

TEST_F(Uncertainty, SpreadsRead) {
    const struct {
        const char* text;
        char16_t separator;
        std::size_t field;
        SpreadKind kind;
        std::array<double, 3> parameters;
    } cases[] = {
        {"Edit7=normal:0,33:0,01", u',', 6, SpreadKind::Normal, {0.33, 0.01, 0}},
        {"Edit7=normal:0.33:0.01", u'.', 6, SpreadKind::Normal, {0.33, 0.01, 0}},
        {"Edit5=uniform:-40:6E1", u',', 4, SpreadKind::Uniform, {-40, 60, 0}},
        {"Edit10=triangular:9,7:9,80665:9,9", u',', 9, SpreadKind::Triangular, {9.7, 9.80665, 9.9}},
        {"Edit1=triangular:1:1:3", u',', 0, SpreadKind::Triangular, {1, 1, 3}},
        {"Edit1=triangular:1:3:3", u',', 0, SpreadKind::Triangular, {1, 3, 3}},
    };
    // Each case sets its separator: "0,33" reads under ',' and "0.33" under '.'. An exponent such
    // as "6E1" reads as 60. The field index is N−1 of EditN, and a triangular mode may sit at
    // either end.
    for (const auto& c : cases) {
        SetDecimalSeparator(c.separator);
        const Spread spread = ParseSpread(U16(c.text));
        EXPECT_EQ(spread.field, c.field) << c.text;
        EXPECT_EQ(spread.kind, c.kind) << c.text;
        EXPECT_EQ(spread.parameters, c.parameters) << c.text;
    }
}

// SpreadText is ParseSpread's inverse: for every distribution, in either separator, the text of
// a spread reads back to the same spread, awkward doubles included; and what it writes is what the
// batch tool's users type.
TEST_F(Uncertainty, SpreadTextsReadBackToTheirSpreads) {
    // The triples need the shortest round-trip text: sums that are not exact in binary, the ends
    // of the double range, a subnormal and nearly equal values.
    const std::array<double, 3> values[] = {
        {0.1, 0.2, 0.30000000000000004},
        {-40, 4.34, 60},
        {1e-300, 2.5e-300, 1e+300},
        {-1.7976931348623157e+308, -5e-324, 0},
        {127.78794859999999, 127.78794860000001, 127.7879486000001},
        {0.33, 0.33, 0.39},
    };
    std::size_t tested = 0;
    for (const char16_t separator : {u',', u'.'}) {
        SetDecimalSeparator(separator);
        for (const Distribution& distribution : Distributions()) {
            for (std::size_t field = 0; field < kFieldCount; ++field) {
                for (const std::array<double, 3>& p : values) {
                    // A normal spread's SD from the second value, made positive.
                    Spread spread{field, distribution.kind, p};
                    // A normal spread takes its mean from p[0], with an SD kept above zero even
                    // when p[1] is 0. Two-parameter kinds take p[0] and p[2], so ascending triples
                    // give FROM below TO; triangular spreads use all three.
                    if (distribution.kind == SpreadKind::Normal)
                        spread.parameters = {p[0], std::fabs(p[1]) + 1e-300, 0};
                    else if (distribution.ParameterCount() == 2)
                        spread.parameters = {p[0], p[2], 0};
                    // Combinations that SpreadFault refuses cannot be read back by ParseSpread, so
                    // they are skipped rather than counted.
                    if (!SpreadFault(spread).empty())
                        continue;
                    const std::u16string text = SpreadText(spread);
                    const Spread read = ParseSpread(text);
                    EXPECT_EQ(read.field, spread.field) << Utf8(text);
                    EXPECT_EQ(read.kind, spread.kind) << Utf8(text);
                    EXPECT_EQ(read.parameters, spread.parameters) << Utf8(text);
                    ++tested;
                }
            }
        }
    }
    // At least four of the six triples must survive per separator, distribution and field, so
    // skipping cannot hollow the loop out.
    EXPECT_GE(tested, 2 * Distributions().size() * kFieldCount * 4);
    SetDecimalSeparator(u',');
    // Whole numbers are written without a decimal part, field 4 is written as Edit5, and a large
    // value keeps an exponent.
    EXPECT_EQ(SpreadText({4, SpreadKind::Normal, {50, 2, 0}}), u"Edit5=normal:50:2");
    EXPECT_EQ(SpreadText({9, SpreadKind::Triangular, {9.7, 9.80665, 9.9}}),
              u"Edit10=triangular:9,7:9,80665:9,9");
    EXPECT_EQ(SpreadText({0, SpreadKind::Uniform, {-40, 1e+20, 0}}), u"Edit1=uniform:-40:1e+20");
}

// What ParseSpread refuses of the numbers it read, SpreadFault refuses of a spread made without
// text, with the same words; a parameter that is no finite double is refused as well.
TEST_F(Uncertainty, SpreadFaultsAreTheParsersChecks) {
    const double infinity = std::numeric_limits<double>::infinity();
    const struct {
        Spread spread;
        std::string_view fault;
    } cases[] = {
        {{4, SpreadKind::Normal, {50, 2, 0}}, ""},
        {{4, SpreadKind::Normal, {50, 0, 0}}, "SD is not above zero"},
        {{4, SpreadKind::Normal, {0, 1e308, 0}},
         "SD is so large that samples may lie beyond the range of a double"},
        {{4, SpreadKind::Uniform, {2, 2, 0}}, "FROM is not below TO"},
        {{4, SpreadKind::Uniform, {2, infinity, 0}}, "a parameter is not a finite number"},
        {{4, SpreadKind::Uniform, {std::nan(""), 2, 0}}, "a parameter is not a finite number"},
        {{4, SpreadKind::Triangular, {1, 0, 3}}, "MODE lies outside LOW to HIGH"},
        {{4, SpreadKind::Triangular, {-infinity, 0, 3}}, "a parameter is not a finite number"},
    };
    // SpreadFault gives only the reason. ParseSpread adds the quoted text in front, as the usage
    // errors below show.
    for (const auto& c : cases)
        EXPECT_EQ(SpreadFault(c.spread), c.fault) << c.fault;
}

TEST_F(Uncertainty, SpreadUsageErrors) {
    const struct {
        const char* text;
        char16_t separator;
        const char* message;
    } cases[] = {
        {"Edit11=normal:1:2", u',', "unknown field 'Edit11'"},
        {"edit5=normal:1:2", u',', "unknown field 'edit5'"},
        {"Edit5", u',',
         "'Edit5': expected EditK=normal:MEAN:SD, EditK=uniform:FROM:TO or "
         "EditK=triangular:LOW:MODE:HIGH"},
        {"Edit5=gauss:1:2", u',',
         "'Edit5=gauss:1:2': unknown distribution 'gauss' (normal, uniform or triangular)"},
        {"Edit5=Normal:1:2", u',',
         "'Edit5=Normal:1:2': unknown distribution 'Normal' (normal, uniform or triangular)"},
        {"Edit5=", u',', "'Edit5=': unknown distribution '' (normal, uniform or triangular)"},
        {"Edit5=normal:1", u',', "'Edit5=normal:1': expected EditK=normal:MEAN:SD"},
        {"Edit5=normal:1:2:3", u',', "'Edit5=normal:1:2:3': expected EditK=normal:MEAN:SD"},
        {"Edit5=uniform:1", u',', "'Edit5=uniform:1': expected EditK=uniform:FROM:TO"},
        {"Edit5=triangular:1:2", u',',
         "'Edit5=triangular:1:2': expected EditK=triangular:LOW:MODE:HIGH"},
        {"Edit5=normal:x:2", u',', "'Edit5=normal:x:2': MEAN 'x' is not a number"},
        {"Edit5=normal:50:", u',', "'Edit5=normal:50:': SD '' is not a number"},
        {"Edit5=uniform:1,5:2", u'.', "'Edit5=uniform:1,5:2': FROM '1,5' is not a number"},
        {"Edit5=triangular:1:2:1E400", u',',
         "'Edit5=triangular:1:2:1E400': HIGH '1E400' lies beyond the range of a double"},
        {"Edit5=normal:50:0", u',', "'Edit5=normal:50:0': SD is not above zero"},
        {"Edit5=normal:50:-1", u',', "'Edit5=normal:50:-1': SD is not above zero"},
        {"Edit5=normal:0:1E308", u',',
         "'Edit5=normal:0:1E308': SD is so large that samples may lie beyond the range of a "
         "double"},
        {"Edit5=uniform:2:2", u',', "'Edit5=uniform:2:2': FROM is not below TO"},
        {"Edit5=uniform:3:2", u',', "'Edit5=uniform:3:2': FROM is not below TO"},
        // Equal as the doubles the samples use.
        {"Edit5=uniform:0,1:0,10000000000000000001", u',',
         "'Edit5=uniform:0,1:0,10000000000000000001': FROM is not below TO"},
        {"Edit5=triangular:2:2:2", u',', "'Edit5=triangular:2:2:2': LOW is not below HIGH"},
        {"Edit5=triangular:3:2:1", u',', "'Edit5=triangular:3:2:1': LOW is not below HIGH"},
        {"Edit5=triangular:1:0:3", u',', "'Edit5=triangular:1:0:3': MODE lies outside LOW to HIGH"},
        {"Edit5=triangular:1:4:3", u',', "'Edit5=triangular:1:4:3': MODE lies outside LOW to HIGH"},
        {"Edit5=normal:1:2", u':',
         "'Edit5=normal:1:2': ranges cannot be read with ':' as the decimal separator"},
    };
    // The separator is set per case, since ',' and '.' read the same text differently, and ':' is
    // refused because it already splits the parameters.
    for (const auto& c : cases) {
        SetDecimalSeparator(c.separator);
        try {
            ParseSpread(U16(c.text));
            ADD_FAILURE() << c.text << ": no error";
        } catch (const StudyUsageError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
    SetDecimalSeparator(u',');
    // Two spreads on one field are refused by the plan even when their kinds differ, and the
    // message names the field.
    try {
        MakeSpreadPlan({ParseSpread(u"Edit5=normal:50:1"), ParseSpread(u"Edit4=uniform:8:12"),
                        ParseSpread(u"Edit5=uniform:40:60")});
        ADD_FAILURE() << "no error";
    } catch (const StudyUsageError& e) {
        EXPECT_EQ(std::string(e.what()), "field 'Edit5' spread twice");
    }
}

TEST_F(Uncertainty, SeedAndSampleCount) {
    const struct {
        const char* text;
        std::optional<std::uint64_t> seed, count; // nothing: a usage error
    } cases[] = {
        {"0", 0, std::nullopt},
        {"1", 1, 1},
        {"007", 7, 7},
        {"10000000", 10'000'000, 10'000'000},
        {"10000001", 10'000'001, std::nullopt},
        {"18446744073709551615", 18446744073709551615u, std::nullopt},
        {"18446744073709551616", std::nullopt, std::nullopt},
        {"99999999999999999999", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"-1", std::nullopt, std::nullopt},
        {"+1", std::nullopt, std::nullopt},
        {"1,0", std::nullopt, std::nullopt},
        {"1e3", std::nullopt, std::nullopt},
        {" 5", std::nullopt, std::nullopt},
    };
    // A seed is any 64-bit value in plain decimal; a sample count must be 1 to 10 000 000. Leading
    // zeros are accepted. Signs, separators, exponents and spaces are refused, and one past the
    // largest 64-bit value is refused rather than wrapped.
    for (const auto& c : cases) {
        const std::u16string text = U16(c.text);
        if (c.seed)
            EXPECT_EQ(ParseSeed(text), *c.seed) << c.text;
        else
            EXPECT_THROW(ParseSeed(text), StudyUsageError) << c.text;
        if (c.count)
            EXPECT_EQ(ParseSampleCount(text), *c.count) << c.text;
        else
            EXPECT_THROW(ParseSampleCount(text), StudyUsageError) << c.text;
    }
    try {
        ParseSampleCount(u"0");
    } catch (const StudyUsageError& e) {
        // Each message quotes the text and states the range that is accepted.
        EXPECT_EQ(std::string(e.what()),
                  "'0': the number of samples is not a whole number from 1 to 10000000");
    }
    try {
        ParseSeed(u"-1");
    } catch (const StudyUsageError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "'-1': the seed is not a whole number from 0 to 18446744073709551615");
    }
}

TEST_F(Uncertainty, SampleTextsSetTheSpreadFieldsOnly) {
    const Spread mass = ParseSpread(u"Edit5=uniform:40:60");
    const Spread cw = ParseSpread(u"Edit7=normal:0,33:0,01");
    // Three plans built from the same spreads in other orders and sets. Their samples are compared
    // below to show that a field's value does not depend on the rest of the plan.
    const SpreadPlan plan = MakeSpreadPlan({mass, cw});
    const SpreadPlan swapped = MakeSpreadPlan({cw, mass});
    const SpreadPlan alone = MakeSpreadPlan({mass});
    for (std::uint64_t i = 0; i < 50; ++i) {
        const SampleRow row = SampleAt(plan, 99, i);
        // row.values follow the plan's order; Apply overwrites only the texts of the sampled
        // fields, 4 and 6 here.
        const FieldTexts fields = row.Apply(DefaultFieldTexts());
        ASSERT_EQ(row.values.size(), 2u);
        EXPECT_GE(row.values[0], 40);
        EXPECT_LE(row.values[0], 60);
        // Typed so that the Start action reads the sampled value back.
        EXPECT_EQ(ReadField(fields[4]), row.values[0]);
        EXPECT_EQ(ReadField(fields[6]), row.values[1]);
        EXPECT_EQ(Utf8(fields[4]), Utf8(ShortestText(row.values[0])));
        EXPECT_EQ(Utf8(fields[3]), "10"); // untouched fields keep the base text
        // A field's value is its own: not moved by the other spreads or their order.
        EXPECT_EQ(SampleAt(swapped, 99, i).values[1], row.values[0]);
        EXPECT_EQ(SampleAt(alone, 99, i).values[0], row.values[0]);
        // A different seed gives a different value for the same field and sample.
        EXPECT_NE(SampleAt(plan, 100, i).values[0], row.values[0]);
    }
}

// ---- the summary ----

TEST_F(Uncertainty, QuantilesAsNumpysDefault) {
    // numpy.percentile(values, 100·p) with its default linear method.
    const struct {
        std::vector<double> sorted;
        double p, expected;
    } cases[] = {
        {{1, 2, 3, 4}, 0, 1},
        {{1, 2, 3, 4}, 0.05, 1.15},
        {{1, 2, 3, 4}, 0.25, 1.75},
        {{1, 2, 3, 4}, 0.5, 2.5},
        {{1, 2, 3, 4}, 0.75, 3.25},
        {{1, 2, 3, 4}, 0.95, 3.85},
        {{1, 2, 3, 4}, 1, 4},
        {{7}, 0.05, 7},
        {{7}, 1, 7},
        {{10, 20}, 0.05, 10.5},
        {{-3, 0, 0, 9}, 0.5, 0},
        {{1, 2, 3, 4, 5}, 0.95, 4.8},
    };
    // Linear interpolation at position p·(n − 1): for {1, 2, 3, 4} and p = 0.05 the position is
    // 0.15, giving 1 + 0.15·(2 − 1) = 1.15. A single value is returned for any p.
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(SortedQuantile(c.sorted, c.p), c.expected) << c.p;

    // Summarize sorts its input itself. The SD uses n − 1: the squared deviations from 2.5 sum to
    // 5, giving √(5/3).
    const Summary s = Summarize({4, 1, 3, 2}, 0);
    EXPECT_EQ(s.min, 1);
    EXPECT_DOUBLE_EQ(s.p5, 1.15);
    EXPECT_DOUBLE_EQ(s.p25, 1.75);
    EXPECT_DOUBLE_EQ(s.p50, 2.5);
    EXPECT_DOUBLE_EQ(s.p75, 3.25);
    EXPECT_DOUBLE_EQ(s.p95, 3.85);
    EXPECT_EQ(s.max, 4);
    EXPECT_DOUBLE_EQ(s.mean, 2.5);
    EXPECT_DOUBLE_EQ(s.sd, std::sqrt(5.0 / 3));
}

TEST_F(Uncertainty, SummaryCountsFailuresAndWhatSmallSamplesCannotGive) {
    SummaryAccumulator accumulator;
    // Trace: the finite values 3, 1 and 2, plus the 2 that the written run adds, give n = 4 with
    // mean 2. Their deviations 1, −1, 0 and 0 give the SD √(2/3). The five failures are
    // AddFailure, NaN, infinity, the failed run and the label that was never written.
    accumulator.Add(3);
    accumulator.AddFailure();
    accumulator.Add(1);
    accumulator.Add(std::numeric_limits<double>::quiet_NaN());
    accumulator.Add(2);
    accumulator.Add(std::numeric_limits<double>::infinity());
    RunRecord wrote, failed, short_;
    wrote.Write(ResultLabel::Label11, 2, u"2");
    // The run's failed flag outweighs the value it had already written, so that value is not
    // counted.
    failed.Write(ResultLabel::Label11, 1000, u"1000"); // written, then the run failed
    failed.failed = true;
    accumulator.AddRun(wrote, ResultLabel::Label11);
    accumulator.AddRun(failed, ResultLabel::Label11);
    accumulator.AddRun(wrote, ResultLabel::Label8); // never written
    const Summary s = accumulator.Finish();
    EXPECT_EQ(s.n, 4u);
    EXPECT_EQ(s.failed, 5u);
    EXPECT_DOUBLE_EQ(s.mean, 2);
    EXPECT_DOUBLE_EQ(s.sd, std::sqrt(2.0 / 3));
    const double half = 3.1824463052837084 * std::sqrt(2.0 / 3) / 2; // t(0.975; 3)·sd/√4
    EXPECT_NEAR(s.meanLow, 2 - half, 1e-14);
    EXPECT_NEAR(s.meanHigh, 2 + half, 1e-14);
    EXPECT_TRUE(std::isnan(s.p50Low) && std::isnan(s.p50High)); // 4 values: no 95 % interval
    EXPECT_TRUE(std::isnan(s.p5Low) && std::isnan(s.p95High));
    // Finishing emptied it.
    EXPECT_EQ(accumulator.Finish().n, 0u);

    // With no values, every statistic is NaN, but the failure count given is still reported.
    const Summary none = Summarize({}, 3);
    EXPECT_EQ(none.n, 0u);
    EXPECT_EQ(none.failed, 3u);
    for (const double x : {none.mean, none.sd, none.min, none.p50, none.max, none.meanLow})
        EXPECT_TRUE(std::isnan(x));
    // One value gives itself as the mean and every quantile, but no SD and no interval, since
    // those need at least two values.
    const Summary one = Summarize({5}, 0);
    EXPECT_EQ(one.mean, 5);
    EXPECT_EQ(one.p5, 5);
    EXPECT_EQ(one.p95, 5);
    EXPECT_TRUE(std::isnan(one.sd));
    EXPECT_TRUE(std::isnan(one.meanLow));
}

TEST_F(Uncertainty, SummarizedTableCountsFailuresAndRefusesLabelsThatAreNoNumbers) {
    // A row with an error text fails for every label, an empty label text for its label.
    const std::string header = "Edit5\tLabel14\tLabel20\tError\n";
    // Row 2 has an error text, so it fails for both labels. Row 3 leaves Label20 empty, so it
    // fails for that label only. Each summary line begins with the label, its count N and its
    // failures.
    table::LineReader counted = table::LineReader::FromBytes(
        header + "50\t211,39\t5,301\t\n-1\t\t\tInvalid floating point operation.\n"
                 "60\t215,5\t\t\n");
    const std::string summary = SummarizeTable(counted, u',', false);
    EXPECT_EQ(summary.substr(0, 12), "Label14\t2\t1\t");
    EXPECT_EQ(summary.substr(summary.find('\n') + 1, 12), "Label20\t1\t2\t");

    // A label text that is no number in a row without an error is malformed, named by line and
    // column; one that reads with the other separator says so.
    const struct {
        char16_t separator;
        const char* rows;
        const char* message;
    } cases[] = {
        {u',', "50\t211,39\t5,301\t\n60\t215.5\t5.4\t\n",
         "line 3: Label14 '215.5' is not a number: it is written with '.' as the decimal "
         "separator; this run reads ',', as --separator or the locale has it"},
        {u'.', "50\t211,39\t5,301\t\n",
         "line 2: Label14 '211,39' is not a number: it is written with ',' as the decimal "
         "separator; this run reads '.', as --separator or the locale has it"},
        {u',', "50\t211,39\tabc\t\n", "line 2: Label20 'abc' is not a number"},
        {u',', "50\t1,2,3\t5\t\n", "line 2: Label14 '1,2,3' is not a number"},
    };
    for (const auto& c : cases) {
        table::LineReader reader = table::LineReader::FromBytes(header + c.rows);
        try {
            SummarizeTable(reader, c.separator, true);
            ADD_FAILURE() << c.message;
        } catch (const table::FormatError& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
            EXPECT_EQ(e.fault(), table::Fault::BadValue);
        }
    }
}

TEST_F(Uncertainty, SummaryNumbersFollowTheColumns) {
    // Twelve shuffled values 1 to 12, with two failures given.
    const Summary s = Summarize({5, 3, 8, 1, 9, 2, 7, 4, 6, 10, 11, 12}, 2);
    const struct {
        std::string_view column;
        double value;
    } expected[] = {
        {"N", 12},
        {"Failed", 2},
        {"Mean", s.mean},
        {"SD", s.sd},
        {"Min", 1},
        {"P5", s.p5},
        {"P25", s.p25},
        {"P50", s.p50},
        {"P75", s.p75},
        {"P95", s.p95},
        {"Max", 12},
        {"MeanLow", s.meanLow},
        {"MeanHigh", s.meanHigh},
        {"P5Low", s.p5Low},
        {"P5High", s.p5High},
        {"P50Low", s.p50Low},
        {"P50High", s.p50High},
        {"P95Low", s.p95Low},
        {"P95High", s.p95High},
    };
    // kSummaryColumns holds the label column, then one column per number, in the order of
    // SummaryNumbers.
    EXPECT_EQ(kSummaryColumns[0], "Label");
    const auto numbers = SummaryNumbers(s);
    ASSERT_EQ(std::size(expected), numbers.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(kSummaryColumns[i + 1], expected[i].column);
        // NaN never equals itself, so intervals that cannot be formed are compared with isnan.
        if (std::isnan(expected[i].value))
            EXPECT_TRUE(std::isnan(numbers[i])) << expected[i].column;
        else
            EXPECT_EQ(numbers[i], expected[i].value) << expected[i].column;
    }
    // The median of twelve has a 95 % interval, X(3) to X(10).
    EXPECT_EQ(s.p50Low, 3);
    EXPECT_EQ(s.p50High, 10);
}

TEST_F(Uncertainty, OrderStatisticRanks) {
    // Ranks and their coverage from exact multiple-precision binomial sums.
    const struct {
        // QuantileRanks gives the 1-based ranks of order statistics whose interval around the
        // p-quantile covers it with at least 95 % probability. The bracketed figures are those
        // coverages.
        std::uint64_t n;
        double p;
        std::optional<RankInterval> ranks;
    } cases[] = {
        {5, 0.5, std::nullopt},                // 0.9375 at best
        {6, 0.5, RankInterval{1, 6}},          // 0.96875
        {10, 0.5, RankInterval{2, 9}},         // 0.9785
        {12, 0.5, RankInterval{3, 10}},        // 0.9614
        {100, 0.5, RankInterval{40, 61}},      // 0.9648
        {200, 0.5, RankInterval{86, 115}},     // 0.9600
        {3000, 0.5, RankInterval{1446, 1555}}, // 0.9534
        {71, 0.05, std::nullopt},              // P(B = 0) > 2.5 %
        {72, 0.05, RankInterval{1, 9}},        // 0.9655
        {72, 0.95, RankInterval{64, 72}},      // 0.9655
        {200, 0.05, RankInterval{4, 17}},      // 0.9672
        {200, 0.95, RankInterval{184, 197}},   // 0.9672
        {1000, 0.05, RankInterval{37, 65}},    // 0.9581
        {1000, 0.95, RankInterval{936, 964}},  // 0.9581
    };
    // Cases for p = 0.05 and 0.95 mirror each other as n + 1 − rank: for 72 values, ranks 1 to 9
    // become 64 to 72.
    for (const auto& c : cases)
        EXPECT_EQ(QuantileRanks(c.n, c.p), c.ranks) << c.n << " values, p = " << c.p;

    // Where the sums give way to the normal approximation, the two agree within a rank.
    for (const double p : {0.05, 0.5, 0.95}) {
        // One past kExactRankLimit, where QuantileRanks switches from exact sums to the
        // approximation. There it must equal the approximation exactly.
        const std::uint64_t n = kExactRankLimit + 1;
        const std::optional<RankInterval> exact = summary_detail::ExactQuantileRanks(n, p, 0.95);
        const std::optional<RankInterval> approximate = QuantileRanks(n, p);
        ASSERT_TRUE(exact && approximate);
        EXPECT_EQ(*approximate, *summary_detail::ApproximateQuantileRanks(n, p, 0.95));
        // The distance is taken as max − min, since subtracting unsigned ranks the other way would
        // wrap.
        EXPECT_LE(std::max(exact->lower, approximate->lower) -
                      std::min(exact->lower, approximate->lower),
                  1u)
            << p;
        EXPECT_LE(std::max(exact->upper, approximate->upper) -
                      std::min(exact->upper, approximate->upper),
                  1u)
            << p;
    }
}

TEST_F(Uncertainty, ConfidenceIntervalsCoverAboutNinetyFivePercent) {
    // 400 seeded experiments: the true value inside the interval in 0.91 .. 0.99 of them, ±3.7
    // standard errors of a 95 % rate. Five values (a normal quantile in place of Student's would
    // cover 88 %) and two hundred.
    constexpr int kExperiments = 400;
    const Spread spread = ParseSpread(u"Edit5=normal:10:2");
    // z95 is the standard normal's 0.95 quantile, so the true 5th and 95th percentiles of
    // normal:10:2 are 10 ∓ 2·z95, about 6.71 and 13.29.
    const double z95 = 1.6448536269514722;
    for (const std::uint64_t n : {5u, 200u}) {
        int mean = 0, p5 = 0, p50 = 0, p95 = 0;
        for (int e = 0; e < kExperiments; ++e) {
            SummaryAccumulator accumulator;
            for (std::uint64_t i = 0; i < n; ++i)
                accumulator.Add(SampleValue(spread, 1000 + e, i));
            const Summary s = accumulator.Finish();
            // Each comparison adds 1 when the true value lies inside the interval and 0 when it
            // does not.
            mean += s.meanLow <= 10 && 10 <= s.meanHigh;
            p5 += s.p5Low <= 10 - 2 * z95 && 10 - 2 * z95 <= s.p5High;
            p50 += s.p50Low <= 10 && 10 <= s.p50High;
            p95 += s.p95Low <= 10 + 2 * z95 && 10 + 2 * z95 <= s.p95High;
        }
        const auto rate = [](int hits) { return static_cast<double>(hits) / kExperiments; };
        EXPECT_GE(rate(mean), 0.91) << n;
        EXPECT_LE(rate(mean), 0.99) << n;
        // Five values give no quantile intervals (at least six for the median and 72 for P5 and
        // P95), so only the mean is checked at n = 5.
        if (n < 200)
            continue;
        for (const int hits : {p5, p50, p95}) {
            EXPECT_GE(rate(hits), 0.91);
            EXPECT_LE(rate(hits), 0.99);
        }
    }
}

// ---- sensitivity ----

using ishigami::EvaluateDesign;

TEST_F(Uncertainty, SaltelliDesignLayout) {
    const SaltelliPlan plan = MakeSaltelliPlan(5, 3, 11);
    // Each row takes rows·(inputs + 2) evaluations: 5 rows of 3 inputs make 5·5 = 25.
    ASSERT_EQ(plan.EvaluationCount(), 25u);
    for (std::uint64_t row = 0; row < plan.rows; ++row) {
        // Within a row of five evaluations, the first is point A, the second point B, then one
        // point for each input i: A with coordinate i taken from B.
        const std::vector<double> a = SaltelliPoint(plan, row * 5),
                                  b = SaltelliPoint(plan, row * 5 + 1);
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_NE(a[i], b[i]);
            const std::vector<double> ab = SaltelliPoint(plan, row * 5 + 2 + i);
            for (std::size_t c = 0; c < 3; ++c)
                EXPECT_EQ(ab[c], c == i ? b[c] : a[c]) << row << " " << i << " " << c;
        }
        if (row > 0) {
            // Consecutive rows start from different A points.
            EXPECT_NE(a, SaltelliPoint(plan, (row - 1) * 5));
        }
    }
    // For spreads, each coordinate through its spread's quantile.
    const SpreadPlan spreads =
        MakeSpreadPlan({ParseSpread(u"Edit5=uniform:40:60"), ParseSpread(u"Edit7=normal:0,33:0,01"),
                        ParseSpread(u"Edit4=triangular:8:10:12")});
    for (std::uint64_t j = 0; j < plan.EvaluationCount(); ++j) {
        const std::vector<double> point = SaltelliPoint(plan, j);
        const SampleRow row = SaltelliSample(spreads, plan, j);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(row.values[i], SpreadQuantile(spreads.spreads[i], point[i]));
        // Position 1 is the Edit7 spread, so field 6 must read back as that sampled value.
        EXPECT_EQ(ReadField(row.Apply(DefaultFieldTexts())[6]), row.values[1]);
    }
}

TEST_F(Uncertainty, IshigamiIndicesLieInTheirIntervals) {
    const std::array<double, 3>& s1 = ishigami::kS1;
    const std::array<double, 3>& st = ishigami::kST;
    // 20 000 rows of the Ishigami function with seed 2026; ishigami::kS1 and kST hold the known
    // first-order and total indices.
    const SaltelliPlan plan = MakeSaltelliPlan(20'000, 3, 2026);
    const SensitivityEstimate estimate = EstimateSensitivity(plan, EvaluateDesign(plan));
    EXPECT_EQ(estimate.rowsUsed, 20'000u);
    EXPECT_EQ(estimate.rowsDropped, 0u);
    EXPECT_NEAR(estimate.variance, 13.844587940719254, 0.4); // a²/8 + bπ⁴/5 + b²π⁸/18 + ½
    ASSERT_EQ(estimate.indices.size(), 3u);
    for (std::size_t rank = 0; rank < 3; ++rank) {
        const SensitivityIndex& index = estimate.indices[rank];
        EXPECT_EQ(index.input, rank); // ranked by ST, which falls from x1 to x3
        const std::size_t i = index.input;
        // Each point estimate must lie within 0.04 of its known index, and each interval must
        // contain the known index.
        EXPECT_NEAR(index.s1, s1[i], 0.04) << "x" << i + 1;
        EXPECT_NEAR(index.st, st[i], 0.04) << "x" << i + 1;
        EXPECT_LE(index.s1Low, s1[i]) << "x" << i + 1;
        EXPECT_GE(index.s1High, s1[i]) << "x" << i + 1;
        EXPECT_LE(index.stLow, st[i]) << "x" << i + 1;
        EXPECT_GE(index.stHigh, st[i]) << "x" << i + 1;
        // The intervals are estimates' spreads, not the whole range.
        EXPECT_LT(index.s1High - index.s1Low, 0.1) << "x" << i + 1;
        EXPECT_LT(index.stHigh - index.stLow, 0.1) << "x" << i + 1;
    }
}

TEST_F(Uncertainty, SensitivityIntervalsAreTheSameOnAnyNumberOfThreads) {
    // Rows with a failed evaluation among them, so the rows resampled are not simply 0 .. n − 1;
    // enough rows that the bootstrap is dealt out in many blocks.
    const SaltelliPlan plan = MakeSaltelliPlan(5000, 3, 31);
    std::vector<double> results = EvaluateDesign(plan);
    // row·5 + row % 5 spoils one evaluation in each chosen row, at varying positions: 0 → 0, 17 →
    // 2, 2500 → 0, 4999 → 4. That leaves 4996 rows in use.
    for (const std::size_t row : {0, 17, 2500, 4999})
        results[row * 5 + row % 5] = std::numeric_limits<double>::infinity();
    // The doubles are compared through Hex, so agreement must be bit for bit. The input index
    // keeps the ranking order in the comparison.
    const auto bits = [](const SensitivityEstimate& estimate) {
        std::vector<std::string> out;
        for (const SensitivityIndex& index : estimate.indices)
            for (const double value :
                 {index.s1, index.s1Low, index.s1High, index.st, index.stLow, index.stHigh})
                out.push_back(std::to_string(index.input) + " " + Hex(value));
        return out;
    };
    const SensitivityEstimate alone = EstimateSensitivity(plan, results, 300);
    EXPECT_EQ(alone.rowsUsed, 4996u);
    EXPECT_FALSE(alone.stopped);
    for (const unsigned jobs : {2u, 3u, 8u}) {
        // The fourth argument sets the thread count. Every count must reproduce the single-thread
        // estimate exactly.
        const SensitivityEstimate threaded = EstimateSensitivity(plan, results, 300, {jobs});
        EXPECT_EQ(bits(threaded), bits(alone)) << jobs << " jobs";
        EXPECT_FALSE(threaded.stopped);
    }
    // As the bootstrap has always drawn them for this seed.
    const SensitivityIndex& first = alone.indices.front();
    EXPECT_EQ(first.input, 0u);
    EXPECT_EQ(Hex(first.s1Low), Hex(0x1.301ecc4dbf36ap-2));
    EXPECT_EQ(Hex(first.s1High), Hex(0x1.6b0b1281957b4p-2));
    EXPECT_EQ(Hex(first.stLow), Hex(0x1.11674bbcd3d9bp-1));
    EXPECT_EQ(Hex(first.stHigh), Hex(0x1.37a179948cb99p-1));
}

TEST_F(Uncertainty, AStoppedSensitivityEstimateHasNoIntervals) {
    const SaltelliPlan plan = MakeSaltelliPlan(500, 3, 4);
    const std::vector<double> results = EvaluateDesign(plan);
    std::stop_source stop;
    // Stop is requested before the estimate starts. The rows are still all used, but every
    // interval is NaN and stopped is set.
    stop.request_stop();
    for (const unsigned jobs : {1u, 2u}) {
        const SensitivityEstimate estimate =
            EstimateSensitivity(plan, results, 100, {jobs, stop.get_token()});
        EXPECT_TRUE(estimate.stopped) << jobs << " jobs";
        EXPECT_EQ(estimate.rowsUsed, 500u);
        for (const SensitivityIndex& index : estimate.indices)
            EXPECT_TRUE(std::isnan(index.s1Low) && std::isnan(index.stHigh)) << jobs << " jobs";
    }
}

TEST_F(Uncertainty, SensitivityDesignsAreHeldWithinTheirLimit) {
    // 25 000 000 evaluations at most: 5 000 000 rows of three inputs, 2 083 333 of ten.
    EXPECT_NO_THROW(CheckSensitivitySize(5'000'000, 3));
    EXPECT_NO_THROW(CheckSensitivitySize(2'083'333, 10));
    // Each run count is rows·(spreads + 2): 2 083 333·12 = 24 999 996 and 8 333 333·3 = 24 999
    // 999, both within the limit.
    EXPECT_NO_THROW(CheckSensitivitySize(8'333'333, 1));
    EXPECT_THROW(CheckSensitivitySize(kMaxSamples, 1), StudyUsageError); // 30 000 000
    try {
        CheckSensitivitySize(5'000'001, 3);
        ADD_FAILURE() << "5000001 rows of 3 inputs";
    } catch (const StudyUsageError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "5000001 samples of 3 spreads make 25000005 runs, more than the 25000000 a "
                  "sensitivity study holds (at most 5000000 samples of 3 spreads)");
    }
    // The largest 64-bit count must be refused too, not let through by a product that overflows.
    EXPECT_THROW(CheckSensitivitySize(std::numeric_limits<std::uint64_t>::max(), 1),
                 StudyUsageError);
}

TEST_F(Uncertainty, SensitivityIntervalsCoverIshigamisIndices) {
    // 50 designs of 100 rows: the intervals hold the known indices about 95 % of the time. The
    // percentiles of the resampled estimates held them in 92 % (x3's S1 in 86 %); the
    // studentized bootstrap holds them in 94 %. The slow suite takes 200 designs.
    const ishigami::Coverage coverage = ishigami::MeasureCoverage(100, 50);
    EXPECT_GE(coverage.Pooled(), 0.935);
    EXPECT_LE(coverage.Pooled(), 0.99);
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_GE(coverage.Rate(coverage.s1[i]), 0.88) << "S1 of x" << i + 1;
        EXPECT_GE(coverage.Rate(coverage.st[i]), 0.88) << "ST of x" << i + 1;
    }
}

TEST_F(Uncertainty, FailedEvaluationDropsItsRowFromEverySum) {
    // Row 7 of 301 with one failed evaluation estimates exactly as the 300 rows without it.
    const SaltelliPlan plan = MakeSaltelliPlan(301, 3, 5);
    std::vector<double> results = EvaluateDesign(plan);
    // Evaluation 3 of row 7, the A point with input 2 taken from B, becomes NaN. That alone must
    // drop the whole row.
    results[7 * 5 + 3] = std::numeric_limits<double>::quiet_NaN();
    std::vector<double> without = results;
    // Removing evaluations 35 to 39 leaves the same design as a 300-row plan with the same seed,
    // with every later row moved down one.
    without.erase(without.begin() + std::ptrdiff_t{7} * 5, without.begin() + std::ptrdiff_t{8} * 5);
    const SensitivityEstimate dropped = EstimateSensitivity(plan, results, 200);
    const SensitivityEstimate clean =
        EstimateSensitivity(MakeSaltelliPlan(300, 3, 5), without, 200);
    EXPECT_EQ(dropped.rowsUsed, 300u);
    EXPECT_EQ(dropped.rowsDropped, 1u);
    EXPECT_EQ(clean.rowsDropped, 0u);
    EXPECT_EQ(dropped.variance, clean.variance);
    for (std::size_t i = 0; i < 3; ++i) {
        const SensitivityIndex &a = dropped.indices[i], &b = clean.indices[i];
        EXPECT_EQ(a.input, b.input);
        EXPECT_TRUE(std::isfinite(a.s1) && std::isfinite(a.stLow));
        // The bootstrap intervals must match bit for bit too, so the resampling depends only on
        // the rows used, not on where a dropped row sat.
        EXPECT_EQ((std::array{a.s1, a.s1Low, a.s1High, a.st, a.stLow, a.stHigh}),
                  (std::array{b.s1, b.s1Low, b.s1High, b.st, b.stLow, b.stHigh}));
    }

    // Every row failed, or a result that does not vary: indices that cannot be formed are NaN.
    std::fill(results.begin(), results.end(), std::numeric_limits<double>::quiet_NaN());
    // With every result NaN, all 301 rows are dropped and every index is NaN.
    const SensitivityEstimate none = EstimateSensitivity(plan, results, 10);
    EXPECT_EQ(none.rowsDropped, 301u);
    EXPECT_TRUE(std::isnan(none.indices[0].s1) && std::isnan(none.indices[2].stHigh));
    std::fill(results.begin(), results.end(), 4.0);
    // A constant result has no variance to split among the inputs, so its indices are NaN as well.
    EXPECT_TRUE(std::isnan(EstimateSensitivity(plan, results, 10).indices[1].st));
}

} // namespace
