// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The calculator's ten input fields and seven result labels: names, captions, units and the
// texts a fresh window holds, in one place for the window, the batch tool and the tests.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

inline constexpr std::size_t kFieldCount = 10;
inline constexpr std::size_t kResultCount = 7;

struct FieldDescription {
    std::string_view name;       // "Edit1" .. "Edit10"
    std::u16string_view caption; // the label beside the field
    std::u16string_view unit; // the unit label right of the field; empty where the caption names it
    std::u16string_view defaultText; // as the window's layout holds it, whatever the separator
};

// Indexed by field number − 1: kFields[0] is Edit1.
inline constexpr std::array<FieldDescription, kFieldCount> kFields{{
    {"Edit1", u"Druckkammer Volumen in Liter", u"", u"2"},
    {"Edit2", u"Startrohr Länge in cm", u"", u"50"},
    {"Edit3", u"Startrohrdurchmesser in cm", u"", u"5"},
    {"Edit4", u"Druck in Druckkammer in Bar", u"", u"10"},
    {"Edit5", u"Rakete Masse in Gramm", u"", u"50"},
    {"Edit6", u"Luftdichte", u"kg/m³", u"1,18"},
    {"Edit7", u"Cw Wert", u"", u"0,33"},
    {"Edit8", u"Raketendurchmesser", u"cm", u"4,4"},
    {"Edit9", u"Adiabatenkonstante", u"", u"1,4"},
    {"Edit10", u"Gravitation", u"m/s²", u"9,80665"},
}};

// The result labels in the order a run writes them.
enum class ResultLabel { Label11, Label8, Label9, Label14, Label20, Label22, Label24 };

struct ResultDescription {
    ResultLabel label;
    std::string_view name;       // "Label11" ...
    std::u16string_view caption; // the label beside it, colon included
};

// Indexed by static_cast<std::size_t>(ResultLabel).
inline constexpr std::array<ResultDescription, kResultCount> kResults{{
    {ResultLabel::Label11, "Label11", u"Volumen Startrohr in m³:"},
    {ResultLabel::Label8, "Label8", u"Energie der Rakete in Joule:"},
    {ResultLabel::Label9, "Label9", u"Startgeschwindigkeit in m/s:"},
    {ResultLabel::Label14, "Label14", u"Steighöhe in m:"},
    {ResultLabel::Label20, "Label20", u"Steigzeit in s:"},
    {ResultLabel::Label22, "Label22", u"Flugzeit in s:"},
    {ResultLabel::Label24, "Label24", u"Auftrittsgeschwindigkeit in m/s:"},
}};

// What every result label shows before the first run.
inline constexpr std::u16string_view kResultStartText = u"0";

constexpr std::size_t Index(ResultLabel label) {
    return static_cast<std::size_t>(label);
}

// "Edit1" .. "Edit10" to 0 .. 9; nothing for any other name ("Edit01", "edit1", "Edit11").
constexpr std::optional<std::size_t> FieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < kFieldCount; ++i)
        if (kFields[i].name == name)
            return i;
    return std::nullopt;
}

constexpr std::optional<ResultLabel> ResultByName(std::string_view name) {
    for (const ResultDescription& result : kResults)
        if (result.name == name)
            return result.label;
    return std::nullopt;
}

// "Rakete Masse in Gramm", "Luftdichte in kg/m³": the caption with its unit where the caption does
// not name one, as column headers, axis titles and field choosers show a field.
inline std::u16string CaptionWithUnit(const FieldDescription& field) {
    std::u16string text(field.caption);
    if (!field.unit.empty()) {
        text += u" in ";
        text += field.unit;
    }
    return text;
}

// "Steighöhe in m": a result's caption without its colon.
constexpr std::u16string_view ResultTitle(const ResultDescription& result) {
    std::u16string_view title = result.caption;
    if (title.ends_with(u':'))
        title.remove_suffix(1);
    return title;
}

// The quantities of a flight's trajectory, by their column names, as chart axes name them.
struct FlightQuantityTitle {
    std::string_view name;
    std::u16string_view title;
};
inline constexpr std::array<FlightQuantityTitle, 3> kFlightQuantities{{
    {"Time", u"Zeit in s"},
    {"Height", u"Höhe in m"},
    {"Speed", u"Geschwindigkeit in m/s"},
}};
