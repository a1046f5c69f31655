// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A plain C++ program reading a one-row table and printing one line: the machine's own floor.
#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::ifstream table(argv[1]);
    std::string line;
    while (std::getline(table, line)) {
    }
    std::printf("%zu\n", line.size());
    return 0;
}
