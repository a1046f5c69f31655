// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "study/probability.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <limits>
#include <numbers>

namespace {

constexpr double kSqrt2 = std::numbers::sqrt2;
constexpr double kPi = std::numbers::pi;

// The lower half, p in (0, ½]: Acklam's rational approximations (relative error below 1.15e-9),
// then one Halley step on Φ(x) − p, which converges cubically and leaves the last bits to the
// accuracy of erf/erfc. Near the centre Φ(x) − p is formed as ½·erf(x/√2) − (p − ½), both exact
// in their smallness where ½·erfc would round to the spacing of ½.
double LowerInverseNormal(double p) {
    static constexpr double a[] = {-3.969683028665376e+01, 2.209460984245205e+02,
                                   -2.759285104469687e+02, 1.383577518672690e+02,
                                   -3.066479806614716e+01, 2.506628277459239e+00};
    static constexpr double b[] = {-5.447609879822406e+01, 1.615858368580409e+02,
                                   -1.556989798598866e+02, 6.680131188771972e+01,
                                   -1.328068155288572e+01};
    static constexpr double c[] = {-7.784894002430293e-03, -3.223964580411365e-01,
                                   -2.400758277161838e+00, -2.549732539343734e+00,
                                   4.374664141464968e+00,  2.938163982698783e+00};
    static constexpr double d[] = {7.784695709041462e-03, 3.224671290700398e-01,
                                   2.445134137142996e+00, 3.754408661907416e+00};
    constexpr double kLowTail = 0.02425;

    double x;
    if (p < kLowTail) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else {
        const double q = p - 0.5; // exact for p in [¼, ½]; close enough below
        const double r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    }
    // Below 1e-300 the density exp(−x²/2) leaves the normal range; the approximation stands.
    if (p < 1e-300)
        return x;
    const double e =
        p > 0.25 ? 0.5 * std::erf(x / kSqrt2) - (p - 0.5) : 0.5 * std::erfc(-x / kSqrt2) - p;
    const double u = e * std::sqrt(2 * kPi) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

// P(T > t) for t ≥ 0 from the finite series in θ = atan(t/√ν) (Abramowitz and Stegun 26.7.3,
// 26.7.4): P(|T| ≤ t) is s·Σ a_j y^j (ν even) or (2/π)(θ + s·c·Σ b_j y^j) (ν odd), s = sin θ,
// c = cos θ, y = c², a_j = (2j − 1)!!/(2j)!!, b_j = (2j)!!/(2j + 1)!!, j below ⌊ν/2⌋ or (ν − 1)/2.
// In extended precision: y's rounding error grows j-fold in y^j, which in double would reach
// 1e-14 within the thousands of terms a large ν needs.
long double StudentTail(double t, std::uint64_t dof) {
    constexpr long double pi = std::numbers::pi_v<long double>;
    const long double root = std::sqrt(static_cast<long double>(dof));
    const long double r = std::hypot(root, static_cast<long double>(t));
    const long double s = t / r, c = root / r, y = c * c;
    const bool odd = dof % 2 == 1;
    const std::uint64_t terms = odd ? (dof - 1) / 2 : dof / 2;
    long double coefficient = 1, power = 1;
    const auto step = [&](std::uint64_t j) {
        const long double twice = 2 * static_cast<long double>(j);
        coefficient *= odd ? twice / (twice + 1) : (twice - 1) / twice;
        power *= y;
    };
    long double sum = 0;
    for (std::uint64_t j = 0; j < terms; ++j) {
        if (j > 0)
            step(j);
        sum += coefficient * power;
    }
    const long double inside =
        odd ? 2 / pi * (std::atan2(static_cast<long double>(t), root) + s * c * sum) : s * sum;
    if (inside <= 0.98L)
        return (1 - inside) / 2;
    // Far out, 1 − P(|T| ≤ t) would cancel. The infinite series sum to 1/s (even) and
    // (π/2 − θ)/(s·c) (odd), so the complement is their remainder, summed on from j = terms with
    // all terms positive: it keeps its relative accuracy however small the tail.
    long double rest = 0;
    for (std::uint64_t j = terms;; ++j) {
        if (j > 0)
            step(j);
        const long double term = coefficient * power;
        rest += term;
        if (term <= rest * 1e-20L)
            break;
    }
    return odd ? s * c * rest / pi : s * rest / 2;
}

// Above this many degrees of freedom the quantile comes from the expansion in 1/ν, whose first
// left-out term is below 1e-14 of t there for tails down to 1e-7; below it, from the series.
constexpr std::uint64_t kExpansionDof = 3000;

// Cornish–Fisher expansion of the upper quantile about the normal one (Abramowitz and Stegun
// 26.7.5), through ν⁻⁴.
double StudentExpansion(double z, double nu) {
    const double z2 = z * z;
    const double g1 = (z2 + 1) * z / 4;
    const double g2 = ((5 * z2 + 16) * z2 + 3) * z / 96;
    const double g3 = (((3 * z2 + 19) * z2 + 17) * z2 - 15) * z / 384;
    const double g4 = ((((79 * z2 + 776) * z2 + 1482) * z2 - 1920) * z2 - 945) * z / 92160;
    return z + (g1 + (g2 + (g3 + g4 / nu) / nu) / nu) / nu;
}

// The positive t with P(T > t) = tail, tail in (0, ½): a bisection over the bit patterns of the
// positive doubles, which order as the doubles do, so 63 halvings find neighbouring doubles.
double UpperStudentQuantile(double tail, std::uint64_t dof) {
    std::uint64_t low = std::bit_cast<std::uint64_t>(0.0);
    std::uint64_t high = std::bit_cast<std::uint64_t>(DBL_MAX);
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        if (StudentTail(std::bit_cast<double>(middle), dof) > tail)
            low = middle;
        else
            high = middle;
    }
    const double lowT = std::bit_cast<double>(low), highT = std::bit_cast<double>(high);
    return std::fabs(StudentTail(lowT, dof) - tail) < std::fabs(StudentTail(highT, dof) - tail)
               ? lowT
               : highT;
}

} // namespace

double NormalCdf(double x) {
    return 0.5 * std::erfc(-x / kSqrt2);
}

double InverseNormalCdf(double p) {
    if (!(p >= 0 && p <= 1))
        return std::numeric_limits<double>::quiet_NaN();
    if (p == 0)
        return -std::numeric_limits<double>::infinity();
    if (p == 1)
        return std::numeric_limits<double>::infinity();
    // By symmetry from the lower half, where 1 − p is exact.
    return p > 0.5 ? -LowerInverseNormal(1 - p) : LowerInverseNormal(p);
}

double StudentTQuantile(double p, std::uint64_t dof) {
    if (!(p > 0 && p < 1) || dof == 0)
        return std::numeric_limits<double>::quiet_NaN();
    if (p == 0.5)
        return 0;
    const double tail = p > 0.5 ? 1 - p : p; // exact either way
    const double t = dof > kExpansionDof
                         ? StudentExpansion(-InverseNormalCdf(tail), static_cast<double>(dof))
                         : UpperStudentQuantile(tail, dof);
    return p > 0.5 ? t : -t;
}

double SortedQuantile(std::span<const double> sorted, double p) {
    if (sorted.empty())
        return std::numeric_limits<double>::quiet_NaN();
    const double h = static_cast<double>(sorted.size() - 1) * p;
    const double below = std::floor(h);
    const std::size_t i = static_cast<std::size_t>(below);
    if (i + 1 >= sorted.size())
        return sorted.back();
    return std::lerp(sorted[i], sorted[i + 1], h - below);
}
