// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floating-point environment every run computes in: round to nearest (ties to even), x87
// precision control at the 64-bit significand, SSE without flush-to-zero or denormals-are-zero.
// All hardware exceptions stay masked: faults are found by the checked arithmetic of extended.h,
// so no trap ever fires and a subnormal result stays subnormal.
#pragma once

#include <cfenv>
#include <cstdint>

// Loads the environment and clears every pending flag. Called at the very start of the process and
// again after each fault, so nothing of a failed run reaches the next one.
void SetFloatingPointEnvironment();

// The settings that SetFloatingPointEnvironment loads, for checks.
inline constexpr std::uint16_t kX87ControlWord = 0x037F; // all masked, 64-bit, to nearest
inline constexpr std::uint32_t kMxcsr = 0x1F80;          // all masked, to nearest, no FTZ/DAZ

// The exception mask bits of either unit: invalid, denormal, zero divide, overflow, underflow,
// precision.
inline constexpr std::uint16_t kX87FaultMasks = 0x003F;
inline constexpr std::uint32_t kMxcsrFaultMasks = 0x1F80;

std::uint16_t CurrentX87ControlWord();
std::uint32_t CurrentMxcsr();

// True where no floating-point fault of either unit can trap.
bool AllFloatingPointFaultsMasked();

// For its lifetime no floating-point fault can trap. Where every fault is masked already (the
// environment of every run) it changes nothing, and the flags raised meanwhile stay behind as
// sticky flags, which nothing reads, since faults are found by testing values. Otherwise it holds
// the whole environment (control words and flags) and gives it back at the end.
class ScopedFaultMask {
  public:
    ScopedFaultMask();
    ~ScopedFaultMask();
    ScopedFaultMask(const ScopedFaultMask&) = delete;
    ScopedFaultMask& operator=(const ScopedFaultMask&) = delete;

  private:
    std::fenv_t held_;
    bool holding_;
};
