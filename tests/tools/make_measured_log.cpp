// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes a measured flight with a known answer (tests/support/measured_logs.h) to standard
// output, in a logger's layout, and its clock offset to standard error.
// Usage: make_measured_log LAYOUT [SEED [SPIKE_M]]
//   LAYOUT: perfectflite stratologger team altos homemade phone signed plain
#include "tests/support/measured_logs.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

int main(int argc, char** argv) {
    using measured_logs::Layout;
    const std::pair<std::string_view, Layout> layouts[] = {
        {"perfectflite", Layout::PerfectFlite},
        {"stratologger", Layout::StratoLogger},
        {"team", Layout::Team},
        {"altos", Layout::AltOS},
        {"homemade", Layout::HomeMade},
        {"phone", Layout::Phone},
        {"signed", Layout::Signed},
        {"plain", Layout::Plain},
    };
    if (argc < 2) {
        std::fputs("usage: make_measured_log LAYOUT [SEED [SPIKE_M]]\n", stderr);
        return 2;
    }
    measured_logs::LogRecipe recipe;
    bool known = false;
    for (const auto& [name, layout] : layouts)
        if (name == argv[1]) {
            recipe.layout = layout;
            known = true;
        }
    if (!known) {
        std::fprintf(stderr, "make_measured_log: unknown layout '%s'\n", argv[1]);
        return 2;
    }
    if (recipe.layout == Layout::AltOS)
        recipe.rate = 10;
    if (recipe.layout == Layout::HomeMade) {
        recipe.baseline = -3.5;
        recipe.noise = 0.3;
        recipe.pad = 4;
    }
    if (recipe.layout == Layout::Phone)
        recipe.baseline = 250;
    if (argc > 2)
        recipe.seed = std::strtoull(argv[2], nullptr, 10);
    if (argc > 3)
        recipe.spike = std::strtod(argv[3], nullptr);
    const measured_logs::Log log = measured_logs::MakeLog(recipe);
    std::fwrite(log.text.data(), 1, log.text.size(), stdout);
    std::fprintf(stderr, "%.17g\n", log.offset);
    return 0;
}
