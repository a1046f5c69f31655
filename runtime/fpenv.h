// The floating-point environment every run computes in: round to nearest (ties to even), x87
// precision control at the 64-bit significand, SSE without flush-to-zero or denormals-are-zero.
// All hardware exceptions stay masked: faults are found by the checked arithmetic of extended.h,
// so no trap ever fires and a subnormal result stays subnormal.
#pragma once

#include <cstdint>

// Loads the environment and clears every pending flag. Called at the very start of the process and
// again after each fault, so nothing of a failed run reaches the next one.
void SetFloatingPointEnvironment();

// The settings that SetFloatingPointEnvironment loads, for checks.
inline constexpr std::uint16_t kX87ControlWord = 0x037F; // all masked, 64-bit, to nearest
inline constexpr std::uint32_t kMxcsr = 0x1F80;          // all masked, to nearest, no FTZ/DAZ

std::uint16_t CurrentX87ControlWord();
std::uint32_t CurrentMxcsr();
