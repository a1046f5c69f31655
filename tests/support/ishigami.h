// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Ishigami's function, whose sensitivity indices are known exactly, on the Saltelli design, and
// how often the sensitivity intervals of many seeded designs hold those indices.
#pragma once

#include "study/sensitivity.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace ishigami {

// a = 7, b = 0.1 on [−π, π]³: S1 = ((bπ⁴/5 + b²π⁸/50 + ½), a²/8, 0) / V and
// ST = (S1₁ + (8b²π⁸/225)/V, S1₂, (8b²π⁸/225)/V), V = a²/8 + bπ⁴/5 + b²π⁸/18 + ½.
inline constexpr std::array<double, 3> kS1{0.31390519114781145, 0.44241114479004081, 0};
inline constexpr std::array<double, 3> kST{0.55758885520995919, 0.44241114479004081,
                                           0.24368366406214773};

// The function of a point of the unit cube.
inline double Value(const std::vector<double>& u) {
    constexpr double pi = std::numbers::pi;
    const double x1 = -pi + 2 * pi * u[0], x2 = -pi + 2 * pi * u[1], x3 = -pi + 2 * pi * u[2];
    return std::sin(x1) + 7 * std::sin(x2) * std::sin(x2) + 0.1 * std::pow(x3, 4) * std::sin(x1);
}

// Every evaluation of a design of three inputs, by j.
inline std::vector<double> EvaluateDesign(const SaltelliPlan& plan) {
    std::vector<double> results(plan.EvaluationCount());
    for (std::uint64_t j = 0; j < results.size(); ++j)
        results[j] = Value(SaltelliPoint(plan, j));
    return results;
}

// Of `seeds` designs of `rows` rows (seeds 1, 2, …), how many intervals hold each index.
struct Coverage {
    int seeds = 0;
    std::array<int, 3> s1{}, st{};

    double Rate(int hits) const { return static_cast<double>(hits) / seeds; }
    // Over all six intervals of every design.
    double Pooled() const {
        int hits = 0;
        for (std::size_t i = 0; i < 3; ++i)
            hits += s1[i] + st[i];
        return static_cast<double>(hits) / (6.0 * seeds);
    }
};

inline Coverage MeasureCoverage(std::uint64_t rows, int seeds) {
    Coverage coverage;
    coverage.seeds = seeds;
    for (int seed = 1; seed <= seeds; ++seed) {
        const SaltelliPlan plan = MakeSaltelliPlan(rows, 3, static_cast<std::uint64_t>(seed));
        const SensitivityEstimate estimate = EstimateSensitivity(plan, EvaluateDesign(plan));
        for (const SensitivityIndex& index : estimate.indices) {
            const std::size_t i = index.input;
            coverage.s1[i] += index.s1Low <= kS1[i] && kS1[i] <= index.s1High;
            coverage.st[i] += index.stLow <= kST[i] && kST[i] <= index.stHigh;
        }
    }
    return coverage;
}

} // namespace ishigami
