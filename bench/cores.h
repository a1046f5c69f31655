// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The thread counts a scaling benchmark runs at.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <thread>

// 1, 2, 4, … threads, and the machine's cores last, as bench/scaling.sh counts them.
inline void OneToEveryCore(benchmark::internal::Benchmark* benchmark) {
    const auto cores = static_cast<std::int64_t>(std::max(std::thread::hardware_concurrency(), 1u));
    for (std::int64_t n = 1; n < cores; n *= 2)
        benchmark->Arg(n);
    benchmark->Arg(cores);
}
