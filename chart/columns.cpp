// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/columns.h"

#include <array>
#include <utility>

namespace chart {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 20> kTitles{{
    {"Edit1", "Druckkammer Volumen in Liter"},
    {"Edit2", "Startrohr Länge in cm"},
    {"Edit3", "Startrohrdurchmesser in cm"},
    {"Edit4", "Druck in Druckkammer in Bar"},
    {"Edit5", "Rakete Masse in Gramm"},
    {"Edit6", "Luftdichte in kg/m³"},
    {"Edit7", "Cw Wert"},
    {"Edit8", "Raketendurchmesser in cm"},
    {"Edit9", "Adiabatenkonstante"},
    {"Edit10", "Gravitation in m/s²"},
    {"Label11", "Volumen Startrohr in m³"},
    {"Label8", "Energie der Rakete in Joule"},
    {"Label9", "Startgeschwindigkeit in m/s"},
    {"Label14", "Steighöhe in m"},
    {"Label20", "Steigzeit in s"},
    {"Label22", "Flugzeit in s"},
    {"Label24", "Auftrittsgeschwindigkeit in m/s"},
    {"Time", "Zeit in s"},
    {"Height", "Höhe in m"},
    {"Speed", "Geschwindigkeit in m/s"},
}};

} // namespace

std::string ColumnTitle(std::string_view name) {
    for (const auto& [column, title] : kTitles)
        if (column == name)
            return std::string(title);
    return std::string(name);
}

bool IsInputColumn(std::string_view name) {
    for (int field = 1; field <= 10; ++field)
        if (name == "Edit" + std::to_string(field))
            return true;
    return false;
}

} // namespace chart
