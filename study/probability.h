// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The distribution functions the sampled studies need, in double precision.
#pragma once

#include <cstdint>
#include <span>

// P(Z ≤ x) for a standard normal Z.
double NormalCdf(double x);

// The x with P(Z ≤ x) = p: −∞ at 0, +∞ at 1, NaN outside [0, 1]. Within 3 units in the last place
// for p from 1e-300 to 1 − 2⁻⁵³; below 1e-300 about 1e-9 relative.
double InverseNormalCdf(double p);

// The t with P(T ≤ t) = p for Student's t with `dof` ≥ 1 degrees of freedom, p in (0, 1).
// Within about 1e-14 relative where the tail probability is at least 1e-6.
double StudentTQuantile(double p, std::uint64_t dof);

// The percentile of sorted values at p in [0, 1] as numpy's default (Hyndman and Fan type 7):
// h = (n − 1)·p, and between the values at ⌊h⌋ and ⌈h⌉ linearly. NaN for no values.
double SortedQuantile(std::span<const double> sorted, double p);
