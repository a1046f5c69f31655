// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Measured flights with a known answer: the model's own flight (Cw 0,41 unless told), written as
// the altimeters, loggers and phones write theirs: pad time with noise, the launch between two
// samples, feet rounded to whole feet, metadata, summary lines, spikes.
#pragma once

#include "runtime/utf.h"
#include "sim/flight.h"
#include "study/fit.h"
#include "study/probability.h"
#include "study/random.h"
#include "tests/support/separator.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace measured_logs {

enum class Layout {
    PerfectFlite, // .pf2: key lines, "Data: (…)", ", " between, feet (the ' of the key lines)
    StratoLogger, // Time⇥Altitude⇥Temp.⇥Voltage, feet said nowhere
    Team,         // time_s,altitude_ft,… with a dip before the rise
    AltOS,        // "#version,serial,…", 69 fields, times from below 0, repeated packets
    HomeMade,     // prose, one value per line with a trailing comma, summary lines
    Phone,        // quoted names, E notation, NaN cells
    Signed,       // label/value rows, a blank row, the names
    Plain,        // "Time (s)\tHeight (m)"
};

struct LogRecipe {
    Layout layout = Layout::Plain;
    double rate = 20;       // Hz
    double pad = 2;         // s on the pad before the launch
    double fraction = 0.37; // where between two samples the launch falls
    double noise = 1;       // m, the standard deviation (feet layouts: 0,3 m before rounding)
    double baseline = 0;    // m, what the logger reads on the pad
    double ground = 2;      // s on the ground after the landing
    double cw = 0.41;
    std::uint64_t seed = 1;
    double spike = 0; // m added to one sample near the apogee
};

struct Log {
    std::string text;
    double offset = 0;         // the model's clock is the log's plus this
    std::size_t points = 0;    // the samples written (repeats and NaN rows included)
    std::size_t padPoints = 0; // of them before the launch
};

inline bool InFeet(Layout layout) {
    return layout == Layout::PerfectFlite || layout == Layout::StratoLogger ||
           layout == Layout::Team || layout == Layout::Signed;
}

inline std::string Format(const char* format, double a, double b = 0, double c = 0) {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

inline Log MakeLog(const LogRecipe& recipe) {
    // The default texts are typed with the comma.
    const SeparatorScope comma(u',');
    FieldTexts fields = DefaultFieldTexts();
    const std::u16string cw = ShortestText(recipe.cw); // the fields are views
    fields[6] = cw;
    const double step = 1 / recipe.rate;
    // The log's clock: 0 at its first sample (AltOS: 0 at the launch, negative before).
    const double start = recipe.layout == Layout::AltOS ? -recipe.pad : 0;
    const double launch = start + (std::floor(recipe.pad * recipe.rate) + recipe.fraction) * step;
    Log log;
    log.offset = ClimbTime(1) - launch;
    std::vector<double> times;
    // AltOS steps 1 s on the pad and on the ground, 0,1 s in the air.
    const long every = std::lround(recipe.rate);
    for (long k = 0;; ++k) {
        const double t = start + double(k) * step;
        const double model = t + log.offset;
        if (model > 14 + recipe.ground)
            break;
        const bool slow = recipe.layout == Layout::AltOS && (t < launch - 1 || model > 13);
        if (!slow || k % every == 0)
            times.push_back(t);
    }
    std::vector<double> model(times.size());
    for (std::size_t i = 0; i < times.size(); ++i)
        model[i] = times[i] + log.offset;
    const ModelHeights heights = HeightsAt(fields, model);
    if (heights.run.failed) {
        std::fprintf(stderr, "%s\n", ToUtf8(heights.run.error).c_str());
        std::abort();
    }
    std::size_t apogee = 0;
    for (std::size_t i = 0; i < times.size(); ++i)
        if (heights.heights[i] > heights.heights[apogee])
            apogee = i;
    std::vector<double> h(times.size());
    for (std::size_t i = 0; i < times.size(); ++i) {
        const double noise = InverseNormalCdf(RandomUnit(recipe.seed, i, 0, 0));
        h[i] = heights.heights[i] - kStartHeight + recipe.baseline +
               (InFeet(recipe.layout) ? 0.3 : recipe.noise) * noise;
        if (i == apogee)
            h[i] += recipe.spike;
        if (times[i] < launch)
            ++log.padPoints;
    }
    log.points = times.size();
    const auto feet = [&](std::size_t i) { return std::round(h[i] / 0.3048) + 0.0; }; // no -0
    std::string& out = log.text;
    switch (recipe.layout) {
    case Layout::PerfectFlite:
        out = "PerfectFlite SL100\r\nSerial Number: 23817\r\nFlight Number: 7\r\n"
              "Apogee: 603' AGL\r\nGround Elevation: -199' MSL\r\n" +
              Format("NumSamps: %.0f\r\n", double(times.size())) +
              "Sample Rate: 20 Samples/Second\r\nDrogue At: 5.20 Seconds\r\nMain At: 0'\r\n"
              "Battery: 9.20 Volts\r\nTemperature: 93 F\r\nDate: 05/16/2026\r\nComments: \r\n"
              "\r\nData: (Time, Altitude, Velocity, Temperature (F), Voltage)\r\n";
        for (std::size_t i = 0; i < times.size(); ++i)
            out += Format("%.2f, %.0f, -7, 93.24, 9.20\r\n", times[i], feet(i));
        break;
    case Layout::StratoLogger:
        out = "Time\tAltitude\tTemp.\tVoltage\r\n";
        for (std::size_t i = 0; i < times.size(); ++i)
            out += Format("%.2f\t%.0f\t58.7F\t9.6\r\n", times[i], feet(i));
        break;
    case Layout::Team:
        out = "time_s,altitude_ft,temperature,voltage\n";
        for (std::size_t i = 0; i < times.size(); ++i) {
            // The blast's pressure at the launch reads as a dip of a few feet.
            const double dip = times[i] < launch && times[i] > launch - 2 * step ? -4 : 0;
            out += Format("%.2f,%.0f,76.7F,7.9\n", times[i], feet(i) + dip);
        }
        break;
    case Layout::AltOS: {
        out = "#version,serial,flight,call,time,rssi,lqi,state,state_name,acceleration,"
              "pressure,altitude,height,speed,temperature,drogue_voltage,main_voltage,"
              "battery_voltage";
        for (int extra = 18; extra < 67; ++extra)
            out += ",gps_" + std::to_string(extra);
        out += ",altitude,pad_altitude\n"; // 69 names; the GPS altitude again
        for (std::size_t i = 0; i < times.size(); ++i) {
            std::string row = Format("    4, 3617,  12,N0CALL,%8.3f,  -62,  103,", times[i]);
            row += times[i] < launch ? "    2,      pad," : "    3,    boost,";
            row += Format("   0.00,  98300.0,%8.1f,%8.1f,", h[i] + 352, h[i]);
            row += "  12.3,  21.0,  3.70,  3.70,  3.90";
            for (int extra = 18; extra < 67; ++extra)
                row += ",     0";
            row += Format(",%8.1f,  352.0\n", h[i] + 350);
            out += row;
            if (i % 7 == 3)
                out += row; // the same packet heard twice
        }
        break;
    }
    case Layout::HomeMade:
        out = "Samples are Altitude in Meters - Sample Rate is 20Hz (20 Samples / Second)\n"
              "Logger v2 by the Rocket Club\n\n";
        for (std::size_t i = 0; i < times.size(); ++i)
            out += Format("%.1f,\n", h[i]);
        out += "\nMaximum Height: 14.0 m\nFlight Time: 12.4 s\n";
        break;
    case Layout::Phone:
        out = "\"Time (s)\",\"Pressure (hPa)\",\"Altitude (m)\",\"Time (velocity) (s)\","
              "\"Velocity (m/s)\"\n";
        for (std::size_t i = 0; i < times.size(); ++i) {
            if (i % 11 == 5)
                out += Format("%.9E,NaN,NaN,NaN,NaN\n", times[i]);
            else
                out += Format("%.9E,%.9E,%.9E,NaN,NaN\n", times[i], 1013.25 - h[i] / 8.3, h[i]);
        }
        break;
    case Layout::Signed:
        out = "Altimeter,Quark\nSerial,4711\nFirmware,1.07\n"
              "Signature,5f3a9c0b7e2d41a8\n\nTime (s),Altitude (ft)\n";
        for (std::size_t i = 0; i < times.size(); ++i)
            out += Format("%.2f,%.0f\n", times[i], feet(i));
        break;
    case Layout::Plain:
        out = "Time (s)\tHeight (m)\n";
        for (std::size_t i = 0; i < times.size(); ++i)
            out += Format("%.4f\t%.3f\n", times[i], h[i]);
        break;
    }
    return log;
}

} // namespace measured_logs
