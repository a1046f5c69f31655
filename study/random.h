// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Random numbers for sampled studies, counter-based: every value is a pure function of the seed
// and of where it is used (sample, stream, draw), so sample i draws the same values whichever
// thread computes it, in whatever order, and a study repeats exactly from its seed.
//
// The function is Philox4x32-10 (Salmon, Moraes, Dror, Shaw: "Parallel random numbers: as easy as
// 1, 2, 3", SC 2011), a keyed bijection of 128-bit counters that passes TestU01's BigCrush for
// any key and counter pattern. The key is the seed (its low 32 bits first), the counter is
// (sample low 32 bits, sample high 32 bits, stream, draw). Ten rounds, each two 32×32→64-bit
// products whose halves are crossed with the other words and the key; the key steps by the Weyl
// constants between rounds. The first two output words, high first, make the 64-bit value.
#pragma once

#include <array>
#include <cstdint>

namespace random_detail {

inline constexpr std::uint32_t kPhiloxM0 = 0xD2511F53, kPhiloxM1 = 0xCD9E8D57;
inline constexpr std::uint32_t kPhiloxW0 = 0x9E3779B9, kPhiloxW1 = 0xBB67AE85;

} // namespace random_detail

// Philox4x32-10 of one counter under one key.
constexpr std::array<std::uint32_t, 4> Philox4x32(std::array<std::uint32_t, 4> counter,
                                                  std::array<std::uint32_t, 2> key) {
    using namespace random_detail;
    for (int round = 0; round < 10; ++round) {
        if (round > 0) {
            key[0] += kPhiloxW0;
            key[1] += kPhiloxW1;
        }
        const std::uint64_t p0 = std::uint64_t{kPhiloxM0} * counter[0];
        const std::uint64_t p1 = std::uint64_t{kPhiloxM1} * counter[2];
        counter = {static_cast<std::uint32_t>(p1 >> 32) ^ counter[1] ^ key[0],
                   static_cast<std::uint32_t>(p1),
                   static_cast<std::uint32_t>(p0 >> 32) ^ counter[3] ^ key[1],
                   static_cast<std::uint32_t>(p0)};
    }
    return counter;
}

// The uniform 64-bit value of (seed, sample, stream, draw). A study gives each of its uses its
// own stream (a field's index, a matrix column, the bootstrap), and `draw` tells apart several
// values one sample needs from one stream.
constexpr std::uint64_t RandomBits(std::uint64_t seed, std::uint64_t sample, std::uint32_t stream,
                                   std::uint32_t draw) {
    const std::array<std::uint32_t, 4> out =
        Philox4x32({static_cast<std::uint32_t>(sample), static_cast<std::uint32_t>(sample >> 32),
                    stream, draw},
                   {static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)});
    return std::uint64_t{out[0]} << 32 | out[1];
}

// The top 52 bits k of `bits` as (k + ½)·2⁻⁵²: evenly spaced doubles from 2⁻⁵³ to 1 − 2⁻⁵³, each
// exact, so the value is never 0 or 1 and an inverse distribution function never sees its poles.
constexpr double UnitFromBits(std::uint64_t bits) {
    return (static_cast<double>(bits >> 12) + 0.5) * 0x1p-52;
}

// A uniform double in the open interval (0, 1).
constexpr double RandomUnit(std::uint64_t seed, std::uint64_t sample, std::uint32_t stream,
                            std::uint32_t draw) {
    return UnitFromBits(RandomBits(seed, sample, stream, draw));
}
