// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/options.h"

#include "numtext/numtext.h"
#include "platform/cli.h"
#include "runtime/utf.h"
#include "study/spread.h"

#include <algorithm>
#include <charconv>
#include <getopt.h>
#include <set>
#include <string_view>

namespace batch {

namespace {

// The options' codes for getopt_long: the short ones are their letters.
enum Code : int {
    // Short options use their own letter as their code, so getopt_long returns the same value for
    // "-h" and "--help", and one switch case serves both spellings.
    kHelp = 'h',
    kVersion = 'v',
    kJobs = 'j',
    // Long-only codes start at 256, above any byte value. None can collide with a short letter or
    // with getopt_long's own returns (1 for a file, '?' and ':' for refusals). The codes after it
    // count up from 256 in the order listed.
    kSeparator = 256,
    kNoHeader,
    kTrajectory,
    kEvery,
    kInputs,
    kClosedForm,
    kVary,
    kSolve,
    kTarget,
    kRange,
    kMaximize,
    kMinimize,
    kOver,
    kSpread,
    kSamples,
    kSeed,
    kSampleRange,
    kUntil,
    kSummary,
    kSensitivity,
    kSummarize,
    kFit,
    kMeasured,
    kTimeOffset,
    kTimeColumn,
    kHeightColumn,
    kTimeUnit,
    kHeightUnit,
    kRate,
    kLoss,
};

// The options that add a group of result columns; the help lists the group's columns after the
// words given here, so a column added to the group is in --help as it is in the output.
struct GroupOption {
    // Must equal the val of a no_argument entry in kLongOptions; ReadOption's default case finds
    // the group by this code.
    int code;
    std::string_view name;
    table::ResultGroup group;
    std::string_view help;
};
// The option's name and code must also appear in kLongOptions, or getopt_long never returns the
// code and the entry only shows up in the help.
constexpr GroupOption kGroupOptions[] = {
    {kClosedForm, "closed-form", table::ResultGroup::ClosedForm,
     "add the exact solution of the same launch: columns"},
};

// "  --name" and its help, the words wrapped at 80 columns under the help column.
std::string GroupOptionsHelp() {
    // Column 21 is where the help words of the fixed text start ("  --separator C" plus its
    // padding is 21 characters), so the generated lines line up with the written ones. No line
    // grows past 80 unless a single word is wider.
    constexpr std::size_t kIndent = 21, kWidth = 80;
    std::string help;
    for (const GroupOption& option : kGroupOptions) {
        std::string words(option.help);
        // The first column name follows the help words after a plain space; each later one comes
        // after ", ", giving "...: columns A, B, C".
        const char* between = " ";
        for (const table::ResultColumn& column : table::ColumnsOf(option.group)) {
            words += between;
            words += column.name;
            between = ", ";
        }
        std::string line = "  --" + std::string(option.name);
        // Pads the option name out to the help column, with at least one space even when the name
        // reaches past it. For example, "  --closed-form" (15 characters) becomes 21.
        line.resize(std::max(line.size() + 1, kIndent), ' ');
        std::size_t start = 0;
        // Splits the words at single spaces. A word that would pass column 80 starts a new line
        // indented to the help column.
        while (start < words.size()) {
            std::size_t end = words.find(' ', start);
            if (end == std::string::npos)
                end = words.size();
            const std::string_view word = std::string_view(words).substr(start, end - start);
            // A line that holds nothing past the indent always takes the word. A word wider than
            // the space left is therefore placed whole on a fresh line rather than looping
            // forever.
            if (line.size() > kIndent && line.size() + 1 + word.size() > kWidth) {
                help += line + '\n';
                line.assign(kIndent, ' ');
            }
            if (line.size() > kIndent)
                line += ' ';
            line += word;
            // At the last word, end is words.size(), so start goes past the end and the loop
            // stops.
            start = end + 1;
        }
        help += line + '\n';
    }
    return help;
}

} // namespace

// Joined from the fixed text, the distribution forms that SpreadForms() gives and the group
// options' lines. Because of this, --help shows whatever forms and columns the code accepts.
const std::string kHelpText =
    std::string("Usage: vektrano-batch [OPTION]... [FILE]\n"
                "Runs the Vektrano rocket calculator once per row of a tab-separated table.\n"
                "The header names input fields (Edit1 to Edit10); each output line holds\n"
                "the seven result texts and the error text. FILE absent or '-': standard input.\n"
                "A flight at an angle: columns Angle (degrees, default 90), Wind (m/s, 0),\n"
                "ChuteDiameter (cm, 0: no parachute), ChuteCw (1) and ChuteDelay (s after the\n"
                "summit, 0), in a table or a study, add the results Range, SummitHeight,\n"
                "TimeAloft, ImpactAngle, Drift and ChuteRate after the labels.\n"
                "A line of the table may hold at most 1048576 bytes.\n"
                "\n"
                "  --separator C      decimal separator, one character (default: the locale's)\n"
                "  -j, --jobs N       compute rows on N threads (default: one per core; also -jN,\n"
                "                     --jobs=N);\n"
                "                     the output keeps the input's order\n"
                "  --no-header        leave out the output header\n"
                "  --trajectory FILE  write every step of every row's flight to FILE\n"
                "  --every N          with --trajectory: only every N-th step, and each\n"
                "                     phase's first and last\n"
                "\n"
                "Studies (instead of an input table; numbers in the decimal separator):\n"
                "  --vary EditK=FROM:TO:STEP   rows of FROM, FROM+STEP, ... TO, added in\n"
                "                     decimal as typed; given again,\n"
                "                     every combination, the last varying fastest\n"
                "  --solve EditK --target LabelN=VALUE --range FROM:TO\n"
                "                     the field's value whose result comes nearest VALUE,\n"
                "                     one row for each crossing, in the order of the range\n"
                "  --maximize LabelN --over EditK=FROM:TO   (or --minimize) the field's value\n"
                "                     with the largest (smallest) result\n"
                "  --spread EditK=") +
    SpreadForms() +
    "\n"
    "                     rows of samples drawn from the distribution; given\n"
    "                     again, for another field\n"
    "  --samples N        with --spread: N samples (default 1000, at most 10000000)\n"
    "  --seed S           with --spread: the generator's seed (default 12345)\n"
    "  --sample-range FIRST:COUNT  only samples FIRST (from 0) to FIRST+COUNT-1,\n"
    "                     the same as in the whole run, so pieces can be joined\n"
    "  --until LABEL:STAT±WIDTH  with --spread: draw samples in blocks until the\n"
    "                     95% interval of the label's STAT (Mean, P5, P50, P95) is\n"
    "                     narrower than WIDTH, or all --samples are drawn\n"
    "  --summary          with --spread: one row per result label (N, Failed, Mean,\n"
    "                     SD, Min, percentiles, 95% intervals) instead of the rows\n"
    "  --sensitivity      with --spread: first-order and total indices of each\n"
    "                     spread field for each label, from N*(k+2) runs\n"
    "  --summarize FILE   the summary of a results table (the rows of --spread)\n"
    "  --fit EditK --range FROM:TO --measured FILE   the field's value whose\n"
    "                     heights come nearest a measured flight's, with the\n"
    "                     offset of the log's clock; --fit and --range again for a\n"
    "                     second field; at most 1000000 points\n"
    "  --time-offset S    with --fit: the log's clock plus S is the model's (fixed,\n"
    "                     instead of fitted from the launch found)\n"
    "  --time-column NAME|N, --height-column NAME|N   with --fit: the log's columns\n"
    "                     by name or number (from 1), where the names do not say\n"
    "  --time-unit s|ms, --height-unit m|ft   with --fit: the units where the log\n"
    "                     does not say them\n"
    "  --rate HZ          with --fit: a log without a time column, HZ points a second\n"
    "  --loss huber|linear  with --fit: robust to spikes (default) or least squares\n"
    "  --inputs           write the input columns a row sets before the results\n"
    "                     and at the end of each line of --trajectory\n" +
    GroupOptionsHelp() +
    "\n"
    "  -h, --help         display this help and exit\n"
    "  -v, --version      display the version and exit\n"
    "\n"
    "Exit status: 0 every row was run (whatever its own error), 1 a read or write\n"
    "failure, 2 a usage error or malformed input, 3 a study without an answer.\n"
    "A reader that goes away ends the tool by SIGPIPE, as any filter.\n";

namespace {

// The whole text must be digits that fit an int64_t and give at least 1. "8" gives 8, while "0",
// "-3", "+3", " 8", "8x" and an overflowing number all give nothing; from_chars takes no leading
// plus or space.
std::optional<std::int64_t> PositiveNumber(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 1)
        return std::nullopt;
    return value;
}

// With flag nullptr, getopt_long returns val for each option, and that val is one of the Code
// values. The all-zero entry ends the table for getopt_long; Name and TakesOneValue skip it by its
// null name.
constexpr option kLongOptions[] = {
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"jobs", required_argument, nullptr, kJobs},
    {"separator", required_argument, nullptr, kSeparator},
    {"no-header", no_argument, nullptr, kNoHeader},
    {"trajectory", required_argument, nullptr, kTrajectory},
    {"every", required_argument, nullptr, kEvery},
    {"inputs", no_argument, nullptr, kInputs},
    {"closed-form", no_argument, nullptr, kClosedForm},
    {"vary", required_argument, nullptr, kVary},
    {"solve", required_argument, nullptr, kSolve},
    {"target", required_argument, nullptr, kTarget},
    {"range", required_argument, nullptr, kRange},
    {"maximize", required_argument, nullptr, kMaximize},
    {"minimize", required_argument, nullptr, kMinimize},
    {"over", required_argument, nullptr, kOver},
    {"spread", required_argument, nullptr, kSpread},
    {"samples", required_argument, nullptr, kSamples},
    {"seed", required_argument, nullptr, kSeed},
    {"sample-range", required_argument, nullptr, kSampleRange},
    {"until", required_argument, nullptr, kUntil},
    {"summary", no_argument, nullptr, kSummary},
    {"sensitivity", no_argument, nullptr, kSensitivity},
    {"summarize", required_argument, nullptr, kSummarize},
    {"fit", required_argument, nullptr, kFit},
    {"measured", required_argument, nullptr, kMeasured},
    {"time-offset", required_argument, nullptr, kTimeOffset},
    {"time-column", required_argument, nullptr, kTimeColumn},
    {"height-column", required_argument, nullptr, kHeightColumn},
    {"time-unit", required_argument, nullptr, kTimeUnit},
    {"height-unit", required_argument, nullptr, kHeightUnit},
    {"rate", required_argument, nullptr, kRate},
    {"loss", required_argument, nullptr, kLoss},
    {nullptr, 0, nullptr, 0},
};

// The long name of an option's code, as messages name it.
std::string Name(int code) {
    // The short options have long entries too, so 'j' is named "--jobs". Only a code absent from
    // the table falls back to "-" and its letter.
    for (const option& o : kLongOptions)
        if (o.name && o.val == code)
            return std::string("--") + o.name;
    return std::string("-") + static_cast<char>(code);
}

// What a missing value says, per option.
std::string MissingValue(int code) {
    // ReadOption also returns these texts for values that fail their checks, so each names what
    // the option accepts rather than only that a value is missing.
    switch (code) {
    case kSeparator:
        return "option '--separator' needs a character";
    case kJobs:
        return "option '--jobs' takes a number from 1 to 1024";
    case kTrajectory:
        return "option '--trajectory' needs a file name";
    case kEvery:
        return "option '--every' takes a whole number above 0";
    default:
        return "option '" + Name(code) + "' needs a value";
    }
}

std::string ReadSeparator(std::string_view text, Options& o) {
    // The separator is decoded to UTF-16 and must be exactly one code unit. A single non-ASCII
    // letter is accepted, but a character outside the basic plane decodes to two units and is
    // refused, as is malformed UTF-8.
    const std::optional<std::u16string> decoded = FromUtf8(text);
    if (!decoded || decoded->size() != 1 || !IsUsableDecimalSeparator((*decoded)[0]))
        return "--separator takes one character other than a digit, '+', '-', 'E', 'e', a space, "
               "a tab or another control character";
    o.separator = (*decoded)[0];
    return {};
}

// A text kept for the study module, which reads it.
std::string Keep(std::string_view text, std::optional<std::string>& slot) {
    // Stores the text unchecked and always succeeds; the study module parses and judges it. An
    // empty value is kept as an empty string and still counts as given.
    slot = std::string(text);
    return {};
}

// An option with a value that is not a list: given again, it is a usage error rather than a
// silent choice of one of the two.
bool TakesOneValue(int code) {
    // --vary, --spread, --range and --fit are lists and may repeat. Otherwise only options with a
    // required value are single-valued; flags such as --inputs or --summary may be given again
    // with no effect.
    if (code == kVary || code == kSpread || code == kRange || code == kFit)
        return false;
    for (const option& o : kLongOptions)
        if (o.name && o.val == code)
            return o.has_arg == required_argument;
    return false;
}

// One option with its value (if it takes one); a usage error's message, or empty.
std::string ReadOption(int code, std::string_view text, Options& o) {
    // Flags ignore text. Options that take values get the empty string when none came, and only
    // --trajectory, --measured and --summarize refuse that outright.
    switch (code) {
    case kHelp:
        o.help = true;
        return {};
    case kVersion:
        o.version = true;
        return {};
    case kNoHeader:
        o.noHeader = true;
        return {};
    case kInputs:
        o.inputs = true;
        return {};
    case kSummary:
        o.summary = true;
        return {};
    case kSensitivity:
        o.sensitivity = true;
        return {};
    case kSeparator:
        return ReadSeparator(text, o);
    case kJobs: {
        const std::optional<std::int64_t> jobs = PositiveNumber(text);
        // Accepts 1 to 1024; "0", "2000" or "four" all give the --jobs message.
        if (!jobs || *jobs > 1024)
            return MissingValue(kJobs);
        o.jobs = static_cast<unsigned>(*jobs);
        return {};
    }
    case kEvery: {
        const std::optional<std::int64_t> every = PositiveNumber(text);
        if (!every)
            return MissingValue(kEvery);
        o.every = *every;
        return {};
    }
    case kTrajectory:
        // Reached with "--trajectory=", which getopt_long passes as an empty value.
        if (text.empty())
            return MissingValue(kTrajectory);
        // Standard output already carries the result table, so "-" cannot also mean it here.
        if (text == "-")
            return "option '--trajectory': '-' would be standard output, which carries the "
                   "results (a file named '-': './-')";
        o.trajectory = std::string(text);
        return {};
    case kVary:
        o.vary.emplace_back(text);
        return {};
    case kSpread:
        o.spread.emplace_back(text);
        return {};
    case kSolve:
        return Keep(text, o.solve);
    case kTarget:
        return Keep(text, o.target);
    case kRange:
        o.ranges.emplace_back(text);
        return {};
    case kFit:
        // A third --fit is refused here. Whether each fit has its --range is checked later in
        // CheckStudies, once all options are read.
        if (o.fits.size() == 2)
            return "option '--fit' takes one or two fields";
        o.fits.emplace_back(text);
        return {};
    case kMeasured:
        if (text.empty())
            return "option '--measured' needs a file name";
        return Keep(text, o.measured);
    case kTimeOffset:
        return Keep(text, o.timeOffset);
    case kTimeColumn:
        return Keep(text, o.log.timeColumn);
    case kHeightColumn:
        return Keep(text, o.log.heightColumn);
    case kTimeUnit:
        return Keep(text, o.log.timeUnit);
    case kHeightUnit:
        return Keep(text, o.log.heightUnit);
    case kRate:
        return Keep(text, o.log.rate);
    case kLoss:
        return Keep(text, o.log.loss);
    case kMaximize:
        return Keep(text, o.maximize);
    case kMinimize:
        return Keep(text, o.minimize);
    case kOver:
        return Keep(text, o.over);
    case kSamples:
        return Keep(text, o.samples);
    case kSeed:
        return Keep(text, o.seed);
    case kSampleRange:
        return Keep(text, o.sampleRange);
    case kUntil:
        return Keep(text, o.until);
    case kSummarize:
        if (text.empty())
            return "option '--summarize' needs a file name";
        return Keep(text, o.summarize);
    default:
        // Options that add a result group share this path: each sets its group in columns, so
        // giving one twice changes nothing.
        for (const GroupOption& group : kGroupOptions) {
            if (group.code == code) {
                o.columns.Set(group.group);
                return {};
            }
        }
        return "unknown option";
    }
}

// What getopt_long refused: argument is the word it stopped at.
std::string Refusal(int result, int code, std::string_view argument) {
    // A ':' means a required value was absent. Otherwise getopt_long returned '?', for an unknown
    // option or for a value given to a flag.
    if (result == ':')
        return MissingValue(code);
    // For a long option, getopt_long leaves optopt at the option's val when it refused a value to
    // a flag, and at 0 when the name is unknown. So "--inputs=3" says the option takes no value,
    // while "--bogus=3" and "--bogus" are both unknown "--bogus".
    std::string_view name = argument;
    if (name.starts_with("--")) {
        const std::size_t equals = name.find('=');
        if (code != 0 && equals != std::string_view::npos)
            return "option " + QuotedText(name.substr(0, equals)) + " takes no value";
        return "unknown option " + QuotedText(name.substr(0, equals));
    }
    // Built whole: "-" + std::string(1, c) trips GCC 12's -Wrestrict (a false positive).
    return "unknown option " + QuotedText(std::string{'-', static_cast<char>(code)});
}

// The options that only make sense together, or apart; and the one mode they give.
std::string CheckStudies(Options& o) {
    // Any fit-only option marks the run as a fit. A stray --rate therefore leads to the demand for
    // --fit and --measured, not to silence.
    const bool fitting = !o.fits.empty() || o.measured || o.timeOffset || o.log.Any();
    // --solve and --fit both take --range, so --range without any fit option counts as solving.
    const bool solving = o.solve || o.target || (!o.ranges.empty() && !fitting);
    const bool optimizing = o.maximize || o.minimize || o.over;
    const bool spreading = !o.spread.empty();
    if (solving && !(o.solve && o.target && !o.ranges.empty()))
        return "'--solve', '--target' and '--range' go together";
    if (solving && o.ranges.size() > 1)
        return cli::GivenTwice("--range");
    if (fitting && (o.fits.empty() || !o.measured))
        return "'--fit' and '--measured' go together";
    if (fitting && o.ranges.size() != o.fits.size())
        return "'--fit' takes one '--range' for each field it fits";
    if (optimizing && !((o.maximize || o.minimize) && o.over))
        return "'--maximize' or '--minimize' goes with '--over'";
    if (o.maximize && o.minimize)
        return "'--maximize' and '--minimize' exclude each other";
    // Each study kind counts once. --sensitivity and --summary are not counted, since they refine
    // --spread.
    if (int(!o.vary.empty()) + int(solving) + int(optimizing) + int(spreading) +
            int(o.summarize.has_value()) + int(fitting) >
        1)
        return "one study at a time: '--vary', '--spread', '--solve', '--maximize'/'--minimize', "
               "'--fit' or '--summarize'";
    // With at most one study left, the order only picks Sensitivity over Spread. When no study is
    // given, the rows come from the input table.
    o.mode = !o.vary.empty() ? Mode::Sweep
             : spreading     ? (o.sensitivity ? Mode::Sensitivity : Mode::Spread)
             : solving       ? Mode::Solve
             : optimizing    ? Mode::Optimize
             : fitting       ? Mode::Fit
             : o.summarize   ? Mode::Summarize
                             : Mode::Table;
    // These options change only how --spread draws or reports. They are checked after the mode is
    // known, so "--samples 10" without --spread is named as the fault.
    for (const auto& [given, name] : {std::pair{o.samples.has_value(), "--samples"},
                                      {o.seed.has_value(), "--seed"},
                                      {o.sampleRange.has_value(), "--sample-range"},
                                      {o.until.has_value(), "--until"},
                                      {o.summary, "--summary"},
                                      {o.sensitivity, "--sensitivity"}})
        if (given && !spreading)
            return "option '" + std::string(name) + "' goes with '--spread'";
    if (o.summary && o.sensitivity)
        return "'--summary' and '--sensitivity' exclude each other";
    if (o.until && (o.sampleRange || o.sensitivity))
        return "'--until' decides how many samples to draw: '--sample-range' and "
               "'--sensitivity' do not go with it";
    if (o.sensitivity && o.sampleRange)
        return "'--sensitivity' needs every sample: '--sample-range' does not go with it";
    // Comparing with a default-made ResultGroups catches any group option, such as --closed-form.
    if ((o.summary || o.sensitivity || o.summarize) &&
        (o.inputs || o.columns != table::ResultGroups() || o.trajectory))
        return "'--summary', '--sensitivity' and '--summarize' write no rows: '--inputs', "
               "'--closed-form' and '--trajectory' do not go with them";
    if (o.mode != Mode::Table && o.input)
        return "a study makes its own rows: no input table goes with it";
    return {};
}

} // namespace

// Stops at the first usage error, leaving the options partly filled. An empty error means every
// option was read and CheckStudies passed.
ParsedOptions ParseOptions(int argc, char** argv) {
    ParsedOptions parsed;
    Options& o = parsed.options;
    std::vector<std::string> files;
    // Codes of the single-valued options seen so far, so a second one is refused before ReadOption
    // could overwrite the first.
    std::set<int> given;
    // "-": files in their place among the options, whatever POSIXLY_CORRECT says; ":": no
    // messages of getopt's own, and ':' for a missing value.
    static constexpr char kShort[] = "-:hvj:";
    // glibc treats an optind of 0 as a full restart and scans again from argv[1], so ParseOptions
    // can run more than once in a process.
    optind = 0; // glibc: start afresh
    opterr = 0;
    for (;;) {
        // optind before this call, kept to find the word that getopt_long refused.
        const int previous = optind;
        const int result = getopt_long(argc, argv, kShort, kLongOptions, nullptr);
        if (result == -1)
            break;
        if (result == 1) {
            files.emplace_back(optarg);
            continue;
        }
        if (result == '?' || result == ':') {
            // When getopt_long moved past the word, the word is at optind - 1. Inside a bundle of
            // short letters such as "-xh", optind has not moved yet, so the word is still at
            // previous.
            const int at = optind > previous ? optind - 1 : previous;
            parsed.error = Refusal(result, optopt, at < argc && argv[at] ? argv[at] : "");
            return parsed;
        }
        // Checked before ReadOption, so a repeated single-valued option is an error even when both
        // values are the same.
        if (TakesOneValue(result) && !given.insert(result).second) {
            parsed.error = cli::GivenTwice(Name(result));
            return parsed;
        }
        // Flags have no optarg; they get the empty text, which their cases ignore.
        parsed.error = ReadOption(result, optarg ? optarg : "", o);
        if (!parsed.error.empty())
            return parsed;
    }
    // After "--", every word is a file.
    for (int i = optind; i < argc; ++i)
        files.emplace_back(argv[i] ? argv[i] : "");
    // Counts files given both among the options and after "--".
    if (files.size() > 1) {
        parsed.error = "one input file at most";
        return parsed;
    }
    if (!files.empty())
        o.input = files.front();
    // --every keeps its default of 1 unless given, so any other value needs --trajectory. When
    // this fails, CheckStudies is skipped and the mode stays Table.
    if (o.every != 1 && !o.trajectory)
        parsed.error = "option '--every' goes with '--trajectory'";
    else
        parsed.error = CheckStudies(o);
    return parsed;
}

} // namespace batch
