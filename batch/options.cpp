// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/options.h"

#include "numtext/numtext.h"
#include "runtime/utf.h"

#include <charconv>
#include <string_view>

namespace batch {

const char* const kHelpText =
    "Usage: vektrano-batch [OPTION]... [FILE]\n"
    "Runs the Vektrano rocket calculator once per row of a tab-separated table.\n"
    "The header names input fields (Edit1 to Edit10); each output line holds\n"
    "the seven result texts and the error text. FILE absent or '-': standard input.\n"
    "\n"
    "  --separator C      decimal separator, one character (default: the locale's)\n"
    "  -j, --jobs N       compute rows on N threads (default: one per core);\n"
    "                     the output keeps the input's order\n"
    "  --no-header        leave out the output header\n"
    "  --trajectory FILE  write every step of every row's flight to FILE\n"
    "  --every N          with --trajectory: only every N-th step, and each\n"
    "                     phase's first and last\n"
    "\n"
    "Studies (instead of an input table; numbers in the decimal separator):\n"
    "  --vary EditK=FROM:TO:STEP   rows of FROM, FROM+STEP, ... TO; given again,\n"
    "                     every combination, the last varying fastest\n"
    "  --solve EditK --target LabelN=VALUE --range FROM:TO\n"
    "                     the field's value whose result comes nearest VALUE\n"
    "  --maximize LabelN --over EditK=FROM:TO   (or --minimize) the field's value\n"
    "                     with the largest (smallest) result\n"
    "  --inputs           write the input columns a row sets before the results\n"
    "  --closed-form      add the exact solution of the same launch: columns\n"
    "                     ClosedClimbHeight, ClosedClimbTime, ClosedFlightTime,\n"
    "                     ClosedImpactSpeed\n"
    "\n"
    "  -h, --help         display this help and exit\n"
    "  -v, --version      display the version and exit\n"
    "\n"
    "Exit status: 0 every row was run (whatever its own error), 1 a read or write\n"
    "failure, 2 a usage error or malformed input, 3 a study without an answer.\n";

namespace {

std::optional<std::int64_t> PositiveNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

} // namespace

ParsedOptions ParseOptions(int argc, char** argv) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    std::vector<std::string> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i] ? argv[i] : "";
        if (optionsEnded || argument == "-" || !argument.starts_with('-')) {
            files.emplace_back(argument);
            continue;
        }
        if (argument == "--") {
            optionsEnded = true;
            continue;
        }
        // --name=value or --name value
        std::string_view name = argument;
        std::optional<std::string_view> attached;
        if (const auto equals = argument.find('=');
            argument.starts_with("--") && equals != std::string_view::npos) {
            name = argument.substr(0, equals);
            attached = argument.substr(equals + 1);
        }
        const auto value = [&](std::string_view& out) {
            if (attached) {
                out = *attached;
                return true;
            }
            if (i + 1 >= argc)
                return false;
            out = argv[++i];
            return true;
        };
        const auto flag = [&] {
            if (attached)
                parsed.error = "option '" + std::string(name) + "' takes no value";
        };
        std::string_view text;
        if (name == "-h" || name == "--help") {
            flag();
            o.help = true;
        } else if (name == "-v" || name == "--version") {
            flag();
            o.version = true;
        } else if (name == "--no-header") {
            flag();
            o.noHeader = true;
        } else if (name == "--separator") {
            if (!value(text)) {
                parsed.error = "option '--separator' needs a character";
            } else {
                const std::optional<std::u16string> decoded = FromUtf8(text);
                if (!decoded || decoded->size() != 1 || !IsUsableDecimalSeparator((*decoded)[0]))
                    parsed.error = "--separator takes one character other than a digit, '+', '-', "
                                   "'E', 'e', a space, a tab or another control character";
                else
                    o.separator = (*decoded)[0];
            }
        } else if (name == "-j" || name == "--jobs") {
            const std::optional<std::int64_t> jobs =
                value(text) ? PositiveNumber(text) : std::nullopt;
            if (!jobs || *jobs > 1024)
                parsed.error = "option '--jobs' takes a number from 1 to 1024";
            else
                o.jobs = static_cast<unsigned>(*jobs);
        } else if (name == "--trajectory") {
            if (!value(text) || text.empty())
                parsed.error = "option '--trajectory' needs a file name";
            else
                o.trajectory = std::string(text);
        } else if (name == "--every") {
            const std::optional<std::int64_t> every =
                value(text) ? PositiveNumber(text) : std::nullopt;
            if (!every)
                parsed.error = "option '--every' takes a whole number above 0";
            else
                o.every = *every;
        } else if (name == "--inputs") {
            flag();
            o.inputs = true;
        } else if (name == "--closed-form") {
            flag();
            o.closedForm = true;
        } else if (name == "--vary" || name == "--solve" || name == "--target" ||
                   name == "--range" || name == "--maximize" || name == "--minimize" ||
                   name == "--over") {
            if (!value(text)) {
                parsed.error = "option '" + std::string(name) + "' needs a value";
            } else if (name == "--vary") {
                o.vary.emplace_back(text);
            } else {
                std::optional<std::string>& slot = name == "--solve"      ? o.solve
                                                   : name == "--target"   ? o.target
                                                   : name == "--range"    ? o.range
                                                   : name == "--maximize" ? o.maximize
                                                   : name == "--minimize" ? o.minimize
                                                                          : o.over;
                if (slot)
                    parsed.error = "option '" + std::string(name) + "' given twice";
                slot = std::string(text);
            }
        } else {
            parsed.error = "unknown option '" + std::string(name) + "'";
        }
        if (!parsed.error.empty())
            return parsed;
    }
    if (files.size() > 1) {
        parsed.error = "one input file at most";
    } else if (!files.empty()) {
        o.input = files.front();
    }
    if (o.every != 1 && !o.trajectory)
        parsed.error = "option '--every' goes with '--trajectory'";
    const bool solving = o.solve || o.target || o.range;
    const bool optimizing = o.maximize || o.minimize || o.over;
    if (solving && !(o.solve && o.target && o.range))
        parsed.error = "'--solve', '--target' and '--range' go together";
    else if (optimizing && !((o.maximize || o.minimize) && o.over))
        parsed.error = "'--maximize' or '--minimize' goes with '--over'";
    else if (o.maximize && o.minimize)
        parsed.error = "'--maximize' and '--minimize' exclude each other";
    else if (int(!o.vary.empty()) + int(solving) + int(optimizing) > 1)
        parsed.error = "one study at a time: '--vary', '--solve' or '--maximize'/'--minimize'";
    else if ((!o.vary.empty() || solving || optimizing) && o.input)
        parsed.error = "a study makes its own rows: no input table goes with it";
    return parsed;
}

} // namespace batch
