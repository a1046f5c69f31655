// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Powers of ten for reading: as 64-bit integers for joining digits, and as extended values for the
// exact fast path. Both are made at compile time, by multiplications by ten that are all exact.
#pragma once

#include <array>
#include <cfloat>
#include <cstddef>
#include <cstdint>

static_assert(LDBL_MANT_DIG == 64, "numbers are read into the x87 80-bit extended format");

namespace numtext {

template <class T, std::size_t count> constexpr std::array<T, count> PowersOfTen() {
    std::array<T, count> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < count; ++i)
        powers[i] = powers[i - 1] * 10;
    return powers;
}

// 10^0 .. 10^19: every one below 2^64.
inline constexpr std::size_t kMaxJoinedDigits = 19;
inline constexpr auto kSmallPowers = PowersOfTen<std::uint64_t, kMaxJoinedDigits + 1>();

// 10^0 .. 10^27, each exact in the 64-bit significand (5^27 < 2^64), so no product rounds.
inline constexpr int kMaxExactPower = 27;
inline constexpr auto kExactPowers = PowersOfTen<long double, kMaxExactPower + 1>();

static_assert(kSmallPowers[kMaxJoinedDigits] == 10'000'000'000'000'000'000ULL);
static_assert(kExactPowers[kMaxJoinedDigits] == 1e19L);
static_assert(kExactPowers[kMaxExactPower] == 1e27L);

} // namespace numtext
