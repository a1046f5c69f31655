// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The launch model: the adiabatic expansion of the chamber air into the launch tube gives the
// rocket its energy and its launch speed. Field units in, SI inside, doubles out.
#pragma once

// The seven launch fields as read, each already stored as a double, in the units typed.
struct LaunchInput {
    double pressureBar;
    double chamberVolumeLitre;
    double tubeLengthCm;
    double tubeDiameterCm;
    double massGram;
    double kappa;   // adiabatic constant
    double gravity; // m/s²
};

struct LaunchResult {
    double tubeVolume;  // Vt, m³
    double energy;      // E, J
    double launchSpeed; // vs, m/s
    double mass;        // m, kg: taken over by the flight
    double gravity;     // g, m/s²: taken over by the flight
};

// Raises EInvalidOp, EZeroDivide or EOverflow at the first faulting operation.
LaunchResult ComputeLaunch(const LaunchInput& input);
