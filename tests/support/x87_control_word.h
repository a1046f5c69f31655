// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Loading an x87 control word of a test's choosing, such as one that unmasks faults or changes the
// rounding; the environment's own settings are loaded by runtime/fpenv.
#pragma once

#include <cstdint>

// Clears the pending x87 flags first, so unmasking a fault cannot make a flag raised earlier trap.
inline void LoadX87ControlWord(std::uint16_t controlWord) {
    asm volatile("fnclex\n\tfldcw %0" : : "m"(controlWord));
}
