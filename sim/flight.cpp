// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "sim/flight.h"

namespace {

constexpr long double kQuarterPi = Pi / 4;

} // namespace

Flight::Flight(const LaunchResult& launch, const FlightInput& input)
    : rho_(input.airDensity), cw_(input.dragCoefficient), m_(launch.mass), g_(launch.gravity),
      h_(kStartHeight), v_(launch.launchSpeed) {
    // The diameter is turned from cm into metres and stored before use; the area is π/4 times D
    // times D at extended precision, then stored.
    const Ext D = Store(Ext(input.rocketDiameterCm) / 100);
    area_ = Store((Ext(kQuarterPi) * D) * D);
}
