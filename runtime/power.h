// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The power routine of the launch model, with its rules tested in a fixed order:
//   1. exponent 0 gives 1 for every base, 0 included;
//   2. base 0 with a positive exponent gives 0;
//   3. a whole exponent of magnitude up to 2147483647 is done by squaring at extended precision,
//      a negative one as 1 divided by the product (so base 0 is a division by zero);
//   4. otherwise exp(exponent * ln(base)): a negative base is an invalid operation, base 0 a
//      division by zero.
#pragma once

#include "runtime/extended.h"

Ext Power(Ext base, Ext exponent);

// The steps behind rule 4, each checked.
Ext Ln(Ext x);
Ext Exp(Ext x);
