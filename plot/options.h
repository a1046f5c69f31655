// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line of vektrano-plot: what to draw, into which file, at what size.
#pragma once

#include "table/measured.h"

#include <QSize>
#include <QStringList>

#include <string>

namespace plot {

struct Options {
    std::string input; // empty or "-": standard input
    std::string output = "flight.png";
    bool svg = false;
    QSize size{1200, 800};
    std::string xColumn, yColumn; // both empty: a trajectory
    std::string histColumn;       // a histogram of this column
    bool band = false;            // the median and P5–P95 of a trajectory's rows
    std::string measured;         // a measured flight drawn over the height chart
    table::MeasuredOptions log;   // how to read it where it does not say
    char16_t separator = u'.';    // the locale's unless --separator names one
};

enum class Action { Draw, Help, Version, Fail };

struct ParseResult {
    Action action = Action::Draw;
    std::string error;
};

// arguments[0] is the program. Fills `options` from the arguments.
ParseResult ParseOptions(const QStringList& arguments, Options& options);

std::string HelpText();
std::string VersionText();

} // namespace plot
