// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/launch.h"

#include "runtime/extended.h"
#include "runtime/power.h"

// Each formula is written in its exact order of operations: the last bits of the stored doubles,
// and so the displayed digits near a rounding boundary, depend on it.
LaunchResult ComputeLaunch(const LaunchInput& in) {
    // SI units; divisions, not multiplications by 0.001 or 0.01.
    const Ext p1 = Store(Ext(in.pressureBar) * 100000);
    const Ext V1 = Store(Ext(in.chamberVolumeLitre) / 1000);
    const Ext L = Store(Ext(in.tubeLengthCm) / 100);
    const Ext d = Store(Ext(in.tubeDiameterCm) / 100);
    const Ext m = Store(Ext(in.massGram) / 1000);
    const Ext kappa = in.kappa;
    const Ext g = in.gravity;

    const Ext Vt = Store((((d / 2) * Pi) * (d / 2)) * L);

    // p·V^κ is kept from V1 to V2 = V1 + Vt. The dividend is formed before the divisor: C++ leaves
    // the order of a quotient's operands open, and where both would fault the first one is
    // reported.
    const Ext pV = Power(V1, kappa) * p1;
    const Ext p2 = Store(pV / Power(V1 + Vt, kappa));

    // The work of the expansion from V2 to V3 = V1 + 2·Vt, starting at p2. Each volume is raised
    // to κ − 1 on its own; the volume ratio is never formed.
    const Ext powerV2 = Power(V1 + Vt, kappa - 1);
    const Ext ratio = powerV2 / Power((V1 + Vt) + Vt, kappa - 1);
    const Ext E = Store((1 - ratio) * (((V1 + Vt) * p2) / (kappa - 1)));

    // g × L, not m × g × L.
    const Ext vs = Store(Sqrt(((E - g * L) * 2) / m));

    return LaunchResult{static_cast<double>(Vt.Value()), static_cast<double>(E.Value()),
                        static_cast<double>(vs.Value()), static_cast<double>(m.Value()),
                        in.gravity};
}
