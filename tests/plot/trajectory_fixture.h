// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Trajectory tables in the batch tool's format, made up for tests and benchmarks: a vertical shot
// against gravity and quadratic drag at 1 ms steps, shaped like the calculator's flights without
// depending on its model. Qt-free.
#pragma once

#include "numtext/table_number.h"
#include "table/tables.h"

#include <cmath>
#include <ostream>
#include <string>
#include <vector>

namespace fixture {

inline constexpr std::string_view kTrajectoryHeader = table::kTrajectoryHeader;

struct FlightShape {
    double launchSpeed = 134.71; // m/s
    double drag = 0.0006;        // 1/m: deceleration per speed squared
    long long every = 1;         // every how many steps a line is written
    long long stepBound = -1;    // end each phase after this many steps (-1: none)
    std::string inputs;          // the row's input texts, each after a tab, ending every line
    bool withX = false;          // an angled flight's X column after Acceleration
    double horizontalSpeed = 0;  // m/s, constant: X = speed × the time since the launch
};

struct FlightFacts {
    double climbTime = 0; // time of the last ascent line
    double climbHeight = 0;
    long long lines = 0;
};

// Writes one row's lines; the launch state is step 0 at t = 0.001 s and 2 m, as the batch tool's.
inline FlightFacts WriteFlight(std::ostream& out, int row, const FlightShape& shape,
                               char16_t separator) {
    const double g = 9.80665, dt = 0.001;
    FlightFacts facts;
    double t = 0.001, h = 2, v = shape.launchSpeed;
    const std::string prefix = std::to_string(row) + '\t';
    auto line = [&](const char* phase, long long step, double a, bool launch) {
        out << prefix << phase << '\t' << step << '\t' << FormatTableNumber(t, separator) << '\t'
            << FormatTableNumber(h, separator) << '\t' << FormatTableNumber(v, separator) << '\t'
            << (launch ? std::string() : FormatTableNumber(a, separator));
        if (shape.withX)
            out << '\t' << FormatTableNumber(shape.horizontalSpeed * (t - 0.001), separator);
        out << shape.inputs << '\n';
        ++facts.lines;
    };
    line("ascent", 0, 0, true);
    long long step = 0;
    while (v > 0 && step != shape.stepBound) {
        const double a = -g - shape.drag * v * v;
        v += a * dt;
        h += v * dt;
        t += dt;
        ++step;
        if (step % shape.every == 0 || v <= 0)
            line("ascent", step, a, false);
        if (h > facts.climbHeight) {
            facts.climbHeight = h;
            facts.climbTime = t;
        }
    }
    v = 0;
    step = 0;
    while (h > 0 && step != shape.stepBound) {
        const double a = -g + shape.drag * v * v;
        v += a * dt;
        h += v * dt;
        t += dt;
        ++step;
        if (step % shape.every == 0 || h <= 0)
            line("descent", step, a, false);
    }
    return facts;
}

// Rows with launch speeds falling from the default's, as a study of the mass would give.
inline std::vector<FlightFacts> WriteTrajectories(std::ostream& out, int rows,
                                                  const FlightShape& shape, char16_t separator) {
    if (shape.withX)
        out << kTrajectoryHeader.substr(0, kTrajectoryHeader.size() - 1) << "\tX\n";
    else
        out << kTrajectoryHeader;
    std::vector<FlightFacts> facts;
    for (int row = 1; row <= rows; ++row) {
        FlightShape each = shape;
        each.launchSpeed = shape.launchSpeed * (1.0 - 0.06 * (row - 1));
        facts.push_back(WriteFlight(out, row, each, separator));
    }
    return facts;
}

} // namespace fixture
