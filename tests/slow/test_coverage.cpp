// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The coverage of the sensitivity intervals over 200 seeded designs of Ishigami's function, too
// long for every build (about 15 s): label "slow", run by `ctest --preset slow`.
#include "tests/support/ishigami.h"

#include <gtest/gtest.h>

namespace {

TEST(SlowCoverage, SensitivityIntervalsHoldIshigamisIndicesOverTwoHundredSeeds) {
    // 1200 intervals a size: a 95 % rate lies above 0.93 by more than three standard errors.
    // Each index alone has 200, whose standard error is 0.015: at least 0.90.
    for (const std::uint64_t rows : {100u, 1000u}) {
        const ishigami::Coverage coverage = ishigami::MeasureCoverage(rows, 200);
        EXPECT_GE(coverage.Pooled(), 0.93) << rows << " rows";
        EXPECT_LE(coverage.Pooled(), 0.98) << rows << " rows";
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_GE(coverage.Rate(coverage.s1[i]), 0.90) << rows << " rows, S1 of x" << i + 1;
            EXPECT_GE(coverage.Rate(coverage.st[i]), 0.90) << rows << " rows, ST of x" << i + 1;
        }
        RecordProperty("pooled_" + std::to_string(rows), std::to_string(coverage.Pooled()));
    }
}

} // namespace
