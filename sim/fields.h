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
    std::u16string_view defaultText;    // as the window's layout holds it, whatever the separator
    std::u16string_view englishCaption; // the tools' English for the caption, unit as above
};

// Indexed by field number − 1: kFields[0] is Edit1.
inline constexpr std::array<FieldDescription, kFieldCount> kFields{{
    {"Edit1", u"Druckkammer Volumen in Liter", u"", u"2", u"Chamber volume in litres"},
    {"Edit2", u"Startrohr Länge in cm", u"", u"50", u"Launch tube length in cm"},
    {"Edit3", u"Startrohrdurchmesser in cm", u"", u"5", u"Launch tube diameter in cm"},
    {"Edit4", u"Druck in Druckkammer in Bar", u"", u"10", u"Chamber pressure in bar"},
    {"Edit5", u"Rakete Masse in Gramm", u"", u"50", u"Rocket mass in grams"},
    {"Edit6", u"Luftdichte", u"kg/m³", u"1,18", u"Air density"},
    {"Edit7", u"Cw Wert", u"", u"0,33", u"Drag coefficient Cw"},
    {"Edit8", u"Raketendurchmesser", u"cm", u"4,4", u"Rocket diameter"},
    {"Edit9", u"Adiabatenkonstante", u"", u"1,4", u"Adiabatic constant"},
    {"Edit10", u"Gravitation", u"m/s²", u"9,80665", u"Gravity"},
}};

// A field's default value typed with `separator`: the layout's text with its decimal comma (its
// only character that is not a digit) replaced. What a study or a table leaves unset holds this in
// every tool; the calculator window keeps the layout's own texts.
inline std::u16string DefaultText(const FieldDescription& field, char16_t separator) {
    std::u16string text(field.defaultText);
    for (char16_t& c : text)
        if (c == u',')
            c = separator;
    return text;
}

// The inputs of a flight in the vertical plane (sim/flight2d.h), beyond the calculator's ten: the
// tools' columns; their defaults make the vertical flight in still air without a parachute.
inline constexpr std::size_t kAngledFieldCount = 5;
inline constexpr std::array<FieldDescription, kAngledFieldCount> kAngledFields{{
    {"Angle", u"Startwinkel in Grad", u"", u"90", u"Launch angle in degrees"},
    {"Wind", u"Wind", u"m/s", u"0", u"Wind"},
    {"ChuteDiameter", u"Fallschirmdurchmesser", u"cm", u"0", u"Parachute diameter"},
    {"ChuteCw", u"Cw Wert des Fallschirms", u"", u"1", u"Parachute drag coefficient Cw"},
    {"ChuteDelay", u"Fallschirm öffnet nach dem Gipfel", u"s", u"0",
     u"Parachute opens after the summit"},
}};

constexpr std::optional<std::size_t> AngledFieldIndex(std::string_view name) {
    for (std::size_t i = 0; i < kAngledFieldCount; ++i)
        if (kAngledFields[i].name == name)
            return i;
    return std::nullopt;
}

// The tools number the fields on: 0 .. 9 the calculator's, then kFieldCount + i the angled ones.
inline constexpr std::size_t kAllFieldCount = kFieldCount + kAngledFieldCount;

constexpr const FieldDescription& FieldAt(std::size_t index) {
    return index < kFieldCount ? kFields[index] : kAngledFields[index - kFieldCount];
}

constexpr bool IsAngledField(std::size_t index) {
    return index >= kFieldCount;
}

// Whether a table's input columns (or a study's fields) name an angled field: its results then
// have the angled results after the labels, its trajectory the horizontal position.
template <class Fields> constexpr bool NamesAngledField(const Fields& fields) {
    for (const std::size_t field : fields)
        if (IsAngledField(field))
            return true;
    return false;
}

// The result labels in the order a run writes them; after them the results of a flight in the
// vertical plane (sim/angledstart.h), which only that run writes, in its order.
enum class ResultLabel {
    Label11,
    Label8,
    Label9,
    Label14,
    Label20,
    Label22,
    Label24,
    Range,
    SummitHeight,
    TimeAloft,
    ImpactAngle,
    Drift,
    ChuteRate
};
inline constexpr std::size_t kAngledResultCount = 6;
inline constexpr std::size_t kAllResultCount = kResultCount + kAngledResultCount;

struct ResultDescription {
    ResultLabel label;
    std::string_view name;            // "Label11" ...
    std::u16string_view caption;      // the label beside it, colon included
    std::u16string_view englishTitle; // the tools' English for the caption, without the colon
};

// Indexed by static_cast<std::size_t>(ResultLabel). The angled results have no label in the
// window; their captions are written as a label's would be.
inline constexpr std::array<ResultDescription, kAllResultCount> kAllResults{{
    {ResultLabel::Label11, "Label11", u"Volumen Startrohr in m³:", u"Launch tube volume in m³"},
    {ResultLabel::Label8, "Label8", u"Energie der Rakete in Joule:", u"Rocket energy in J"},
    {ResultLabel::Label9, "Label9", u"Startgeschwindigkeit in m/s:", u"Launch speed in m/s"},
    {ResultLabel::Label14, "Label14", u"Steighöhe in m:", u"Climb height in m"},
    {ResultLabel::Label20, "Label20", u"Steigzeit in s:", u"Climb time in s"},
    {ResultLabel::Label22, "Label22", u"Flugzeit in s:", u"Flight time in s"},
    {ResultLabel::Label24, "Label24", u"Auftrittsgeschwindigkeit in m/s:", u"Impact speed in m/s"},
    {ResultLabel::Range, "Range", u"Flugweite in m:", u"Range in m"},
    {ResultLabel::SummitHeight, "SummitHeight", u"Gipfelhöhe in m:", u"Summit height in m"},
    {ResultLabel::TimeAloft, "TimeAloft", u"Flugdauer in s:", u"Time aloft in s"},
    {ResultLabel::ImpactAngle, "ImpactAngle", u"Auftreffwinkel in Grad:",
     u"Impact angle in degrees"},
    {ResultLabel::Drift, "Drift", u"Abdrift durch den Wind in m:", u"Wind drift in m"},
    {ResultLabel::ChuteRate, "ChuteRate", u"Sinkgeschwindigkeit am Fallschirm in m/s:",
     u"Descent rate under the parachute in m/s"},
}};

namespace fields_detail {
template <std::size_t count>
constexpr std::array<ResultDescription, count> ResultsFrom(std::size_t first) {
    std::array<ResultDescription, count> results{};
    for (std::size_t i = 0; i < count; ++i)
        results[i] = kAllResults[first + i];
    return results;
}
} // namespace fields_detail

// The calculator's seven labels, and the angled flight's results.
inline constexpr std::array<ResultDescription, kResultCount> kResults =
    fields_detail::ResultsFrom<kResultCount>(0);
inline constexpr std::array<ResultDescription, kAngledResultCount> kAngledResults =
    fields_detail::ResultsFrom<kAngledResultCount>(kResultCount);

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

// Any field's name to its number in the tools' numbering.
constexpr std::optional<std::size_t> AnyFieldIndex(std::string_view name) {
    if (const std::optional<std::size_t> field = FieldIndex(name))
        return field;
    if (const std::optional<std::size_t> angled = AngledFieldIndex(name))
        return kFieldCount + *angled;
    return std::nullopt;
}

constexpr const ResultDescription& ResultOf(ResultLabel label) {
    return kAllResults[Index(label)];
}

constexpr bool IsAngledResult(ResultLabel label) {
    return Index(label) >= kResultCount;
}

// A label's name or an angled result's ("Range" ...).
constexpr std::optional<ResultLabel> ResultByName(std::string_view name) {
    for (const ResultDescription& result : kAllResults)
        if (result.name == name)
            return result.label;
    return std::nullopt;
}

// The calculator speaks German only; the tools around it speak the user's language, one of these.
enum class Language { German, English };

constexpr std::u16string_view Caption(const FieldDescription& field, Language language) {
    return language == Language::German ? field.caption : field.englishCaption;
}

// "Rakete Masse in Gramm", "Luftdichte in kg/m³": the caption with its unit where the caption does
// not name one, as column headers, axis titles and field choosers show a field.
inline std::u16string CaptionWithUnit(const FieldDescription& field,
                                      Language language = Language::German) {
    std::u16string text(Caption(field, language));
    if (!field.unit.empty()) {
        text += u" in ";
        text += field.unit;
    }
    return text;
}

// "Steighöhe in m": a result's caption without its colon.
constexpr std::u16string_view ResultTitle(const ResultDescription& result,
                                          Language language = Language::German) {
    if (language == Language::English)
        return result.englishTitle;
    std::u16string_view title = result.caption;
    if (title.ends_with(u':'))
        title.remove_suffix(1);
    return title;
}

// The quantities of a flight's trajectory, by their column names, as chart axes name them.
struct FlightQuantityTitle {
    std::string_view name;
    std::u16string_view title;
    std::u16string_view englishTitle;
};
inline constexpr std::array<FlightQuantityTitle, 4> kFlightQuantities{{
    {"Time", u"Zeit in s", u"Time in s"},
    {"Height", u"Höhe in m", u"Height in m"},
    {"Speed", u"Geschwindigkeit in m/s", u"Speed in m/s"},
    {"X", u"Weite in m", u"Distance in m"}, // an angled flight's
}};
