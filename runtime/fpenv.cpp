// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runtime/fpenv.h"

// fldcw and ldmxcsr read only memory operands, hence the locals; the six flag bits of kMxcsr are
// zero, so loading it clears the SSE flags too.
void SetFloatingPointEnvironment() {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::uint16_t cw = kX87ControlWord;
    asm volatile("fldcw %0" : : "m"(cw));
    std::uint32_t csr = kMxcsr;
    asm volatile("ldmxcsr %0" : : "m"(csr));
}

std::uint16_t CurrentX87ControlWord() {
    std::uint16_t cw = 0;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
}

std::uint32_t CurrentMxcsr() {
    std::uint32_t csr = 0;
    asm volatile("stmxcsr %0" : "=m"(csr));
    return csr & ~0x3FU; // without the sticky flag bits
}

bool AllFloatingPointFaultsMasked() {
    return (CurrentX87ControlWord() & kX87FaultMasks) == kX87FaultMasks &&
           (CurrentMxcsr() & kMxcsrFaultMasks) == kMxcsrFaultMasks;
}

// feholdexcept saves the environment, clears the flags and installs non-stop mode; the
// destructor's fesetenv restores the saved environment, and flags raised in the meantime are
// dropped.
ScopedFaultMask::ScopedFaultMask() : held_(), holding_(!AllFloatingPointFaultsMasked()) {
    if (holding_)
        std::feholdexcept(&held_);
}

ScopedFaultMask::~ScopedFaultMask() {
    if (holding_)
        std::fesetenv(&held_);
}
