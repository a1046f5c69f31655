// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The floor for the batch tool's start-up: links Qt Core, reads QLocale::system()'s decimal
// point, reads a one-row table and prints one line.
#include <QLocale>

#include <cstdio>
#include <fstream>
#include <string>

int main(int argc, char** argv) {
    if (argc < 2)
        return 2;
    std::ifstream table(argv[1]);
    const QString point = QLocale::system().decimalPoint();
    std::string line;
    while (std::getline(table, line)) {
    }
    std::printf("%s\t%zu\n", point.toStdString().c_str(), line.size());
    return 0;
}
