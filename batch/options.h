// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The command line of vektrano-batch, read by getopt_long as other filters read theirs (short
// forms, --name=value, options after the file): Qt's own options are not ours, and file names
// stay the bytes they were given as.
#pragma once

#include "table/tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace batch {

// How a measured flight is read and fitted (--fit), as given.
struct LogOptions {
    std::optional<std::string> timeColumn, heightColumn, timeUnit, heightUnit, rate, loss;
    bool Any() const {
        return timeColumn || heightColumn || timeUnit || heightUnit || rate || loss;
    }
};

// What a run does, decided once from the options before anything is read. Only Table reads
// standard input for rows (and Summarize where its file is "-"); every study makes its own.
enum class Mode { Table, Sweep, Spread, Sensitivity, Solve, Optimize, Fit, Summarize };

struct Options {
    Mode mode = Mode::Table;
    bool help = false;
    bool version = false;
    std::optional<char16_t> separator; // --separator, checked
    unsigned jobs = 0;                 // 0: one per core
    bool noHeader = false;
    std::optional<std::string> trajectory; // file name
    std::int64_t every = 1;
    std::optional<std::string> input; // file name; none or "-" is standard input

    // Studies (study/): the option texts as given, read by the study module.
    bool inputs = false;         // the input columns the rows set, before the results
    table::ResultGroups columns; // the result columns asked for (--closed-form)
    std::vector<std::string> vary;
    std::optional<std::string> solve, target;
    std::vector<std::string> ranges; // --range: one for --solve, one per --fit
    std::vector<std::string> fits;   // --fit EditK, once or twice
    std::optional<std::string> measured, timeOffset;
    LogOptions log;
    std::optional<std::string> maximize, minimize, over;
    std::vector<std::string> spread;
    std::optional<std::string> samples, seed, sampleRange;
    std::optional<std::string> until; // LABEL:STAT±WIDTH
    bool summary = false, sensitivity = false;
    std::optional<std::string> summarize; // a results table's file name, "-" standard input
};

struct ParsedOptions {
    Options options;
    std::string error; // a usage error, if not empty
};

ParsedOptions ParseOptions(int argc, char** argv);

// The usage text of --help.
extern const std::string kHelpText;

} // namespace batch
