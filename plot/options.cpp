// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "plot/options.h"

#include "numtext/numtext.h"
#include "platform/cli.h"
#include "runtime/version.h"

#include <QCommandLineParser>
#include <QRegularExpression>

#include <vector>

namespace plot {

namespace {

// Each side of --size lies from 16 to 8000 pixels, both ends included.
constexpr int kSmallest = 16;
constexpr int kLargest = 8000;

// Every option of the tool and the parser that knows them, made afresh for each ParseOptions call
// so no value of an earlier parse is kept.
struct Parser {
    Parser() {
        parser.addOptions(
            {help, version, output, format, size, x, y, hist, band, measured, separator});
        // The measured-log options shared with the batch tool are added by name from
        // table::kMeasuredOptionNames, each taking a value; log keeps them so their values can be
        // asked for below.
        for (const char* name : table::kMeasuredOptionNames) {
            log.emplace_back(QString::fromLatin1(name), QString(), QStringLiteral("value"));
            parser.addOption(log.back());
        }
    }
    // The help text is written out (HelpText): Qt's would list --x as -x, and its --help-all
    // Qt's own options, which this tool never reads. The descriptions here are never shown.
    QCommandLineOption help{{QStringLiteral("h"), QStringLiteral("help")},
                            QStringLiteral("Displays this help.")};
    QCommandLineOption version{{QStringLiteral("v"), QStringLiteral("version")},
                               QStringLiteral("Displays version information.")};
    // Both -o and --output; names().back() gives "output" for the messages.
    QCommandLineOption output{{QStringLiteral("o"), QStringLiteral("output")},
                              QStringLiteral("Picture <file>, .png or .svg (default: flight.png)."),
                              QStringLiteral("file")};
    QCommandLineOption format{QStringLiteral("format"),
                              QStringLiteral("Picture format where the name has no suffix."),
                              QStringLiteral("png|svg")};
    QCommandLineOption size{QStringLiteral("size"),
                            QStringLiteral("Picture size in pixels (default: 1200x800)."),
                            QStringLiteral("WxH")};
    QCommandLineOption x{QStringLiteral("x"), QStringLiteral("Column along the x axis."),
                         QStringLiteral("column")};
    QCommandLineOption y{QStringLiteral("y"), QStringLiteral("Column along the y axis."),
                         QStringLiteral("column")};
    QCommandLineOption hist{QStringLiteral("hist"), QStringLiteral("Histogram of a column."),
                            QStringLiteral("column")};
    // A flag: it takes no value.
    QCommandLineOption band{QStringLiteral("band"), QStringLiteral("Median and P5-P95 band.")};
    QCommandLineOption measured{QStringLiteral("measured"),
                                QStringLiteral("A measured flight over the height chart."),
                                QStringLiteral("file")};
    QCommandLineOption separator{
        QStringLiteral("separator"),
        QStringLiteral("Decimal separator <c> of the table, one character (default: the "
                       "locale's)."),
        QStringLiteral("c")};
    // One entry per name of kMeasuredOptionNames, each with that single name.
    std::vector<QCommandLineOption> log;
    QCommandLineParser parser;
};

// Parsing stops at the first failure; the error text is the message UsageError prints.
ParseResult Failure(const std::string& error) {
    return {Action::Fail, error};
}

// The format a name's suffix gives ("png", "svg"), empty for none; a suffix alone is no name.
std::string Suffix(const QString& file) {
    // Case-insensitive: "Flight.SVG" gives svg. The size test refuses ".png" alone, which has
    // exactly four characters, while "a.png" with five is a name.
    for (const char* format : {"png", "svg"})
        if (file.size() > 4 &&
            file.endsWith(QLatin1Char('.') + QLatin1String(format), Qt::CaseInsensitive))
            return format;
    return {};
}

} // namespace

// Fills options as parsing goes, so on a failure some of them may already be changed; main uses
// them only after Draw.
ParseResult ParseOptions(const QStringList& arguments, Options& options) {
    Parser p;
    // Unknown options and an option missing its value fail here, with the message Qt's parser
    // gives.
    if (!p.parser.parse(arguments))
        return Failure(p.parser.errorText().toStdString());
    // Once parsing succeeds, help and version come before every other check: --help --size 1x1
    // prints the help, and so does --help --version.
    if (p.parser.isSet(p.help))
        return {Action::Help, {}};
    if (p.parser.isSet(p.version))
        return {Action::Version, {}};

    // An option that takes a value takes one: given twice, which one was meant is not known.
    for (const QCommandLineOption* option :
         {&p.output, &p.format, &p.size, &p.x, &p.y, &p.hist, &p.measured, &p.separator})
        if (p.parser.values(*option).size() > 1)
            return Failure(cli::GivenTwice("--" + option->names().back().toStdString()));
    for (const QCommandLineOption& option : p.log)
        if (p.parser.values(option).size() > 1)
            return Failure(cli::GivenTwice("--" + option.names().back().toStdString()));

    const QStringList positional = p.parser.positionalArguments();
    // A second file name is refused rather than ignored.
    if (positional.size() > 1)
        return Failure("one input file at most");
    if (!positional.isEmpty())
        options.input = positional.front().toLocal8Bit().toStdString();

    std::string format;
    if (p.parser.isSet(p.format)) {
        format = p.parser.value(p.format).toStdString();
        if (format != "png" && format != "svg")
            return Failure("--format takes png or svg");
        // --format alone picks the default name: --format svg writes flight.svg.
        options.output = "flight." + format;
    }
    if (p.parser.isSet(p.output)) {
        const QString file = p.parser.value(p.output);
        const std::string suffix = Suffix(file);
        // -o needs a known suffix or --format: -o pic fails, -o pic --format svg writes SVG to
        // pic.
        if (suffix.empty() && format.empty())
            return Failure("-o takes a file name ending in .png or .svg, or --format png or svg");
        // --format png with -o a.svg is refused; --format svg with -o a.SVG passes, as Suffix
        // gives svg.
        if (!suffix.empty() && !format.empty() && suffix != format)
            return Failure("--format " + format + " and a name ending in ." + suffix +
                           ": one format");
        options.output = file.toLocal8Bit().toStdString();
        // Where --format was not given the suffix decides; with neither option format stays empty
        // and the picture is PNG.
        if (format.empty())
            format = suffix;
    }
    options.svg = format == "svg";

    if (p.parser.isSet(p.size)) {
        // At most five digits a side, so toInt cannot overflow; a text that does not match leaves
        // 0, which the range test refuses. 1200x800 passes, 12x800 and 99999x800 do not.
        static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
        const QRegularExpressionMatch match = pattern.match(p.parser.value(p.size));
        const int width = match.hasMatch() ? match.captured(1).toInt() : 0;
        const int height = match.hasMatch() ? match.captured(2).toInt() : 0;
        if (width < kSmallest || width > kLargest || height < kSmallest || height > kLargest)
            return Failure("--size takes WIDTHxHEIGHT, each from " + std::to_string(kSmallest) +
                           " to " + std::to_string(kLargest) + " pixels");
        options.size = QSize(width, height);
    }

    if (p.parser.isSet(p.x) != p.parser.isSet(p.y))
        return Failure("--x and --y go together");
    // Counted as ints: at most one of --x, --hist and --band; --y is settled by the test above.
    if (int(p.parser.isSet(p.x)) + int(p.parser.isSet(p.hist)) + int(p.parser.isSet(p.band)) > 1)
        return Failure(
            "--x and --y, --hist and --band each draw a picture of their own: one of them");
    if (p.parser.isSet(p.hist)) {
        options.histColumn = p.parser.value(p.hist).toStdString();
        // An empty value, as --hist= gives, is refused.
        if (options.histColumn.empty())
            return Failure("--hist takes a column name, such as Label14");
    }
    options.band = p.parser.isSet(p.band);
    if (p.parser.isSet(p.measured)) {
        // Tested once --hist and --band are known; --x stands for the x-y picture, which --y
        // always accompanies by now.
        if (options.band || !options.histColumn.empty() || p.parser.isSet(p.x))
            return Failure("--measured goes with a trajectory's height chart");
        options.measured = p.parser.value(p.measured).toLocal8Bit().toStdString();
        if (options.measured.empty())
            return Failure("--measured takes a file name");
    }
    // Each log option given needs --measured; its value goes to table::SetMeasuredOption with
    // options.log, which answers with an error text or nothing.
    for (const QCommandLineOption& option : p.log) {
        if (!p.parser.isSet(option))
            continue;
        // A log option has one name, so front() is the name the user typed after "--".
        const std::string name = option.names().front().toStdString();
        if (options.measured.empty())
            return Failure("--" + name + " goes with --measured");
        const std::string error = table::SetMeasuredOption(
            name, p.parser.value(option).toLocal8Bit().toStdString(), options.log);
        if (!error.empty())
            return Failure(error);
    }
    // The columns are taken only after every conflict above is ruled out.
    if (p.parser.isSet(p.x)) {
        options.xColumn = p.parser.value(p.x).toStdString();
        options.yColumn = p.parser.value(p.y).toStdString();
    }

    // The same test the locale's separator passes in SeparatorFromLocaleText, except that here an
    // unusable character is refused instead of replaced by '.'; a character outside the Basic
    // Multilingual Plane has size 2 and is refused.
    if (p.parser.isSet(p.separator)) {
        const QString separator = p.parser.value(p.separator);
        if (separator.size() != 1 || !IsUsableDecimalSeparator(separator.at(0).unicode()))
            return Failure("--separator takes one character other than a digit, '+', '-', 'E', "
                           "'e', a space, a tab or a control character");
        options.separator = separator.at(0).unicode();
    }
    // Draw means every option read has been checked and stored in options.
    return {Action::Draw, {}};
}

// Written by hand, not by Qt's parser: an option added to Parser needs its lines here too.
std::string HelpText() {
    return "Usage: vektrano-plot [-o FILE.png|FILE.svg] [--size WxH]\n"
           "                     [--x COLUMN --y COLUMN | --hist COLUMN | --band |\n"
           "                      --measured LOG [LOG OPTION]...]\n"
           "                     [--format png|svg] [--separator C] [FILE]\n"
           "Draws a trajectory table of vektrano-batch (height and speed over time, one\n"
           "curve per row, and an angled flight's path, its height over X) or, with --x\n"
           "and --y, any two columns of a table (one curve per value of the other varied\n"
           "input columns) as a PNG or SVG picture.\n"
           "The table is read from FILE, or from standard input if FILE is absent or '-'.\n"
           "\n"
           "Options:\n"
           "  -o, --output FILE  picture to write, .png or .svg (default: flight.png); a\n"
           "                     file is replaced whole, a link's target beside it, a FIFO\n"
           "                     or a device written directly, /dev/stdout through\n"
           "                     standard output itself\n"
           "  --format png|svg   the picture's format, for a name that ends in neither\n"
           "                     .png nor .svg (-o /dev/stdout --format svg); without\n"
           "                     -o the picture is flight.png or flight.svg\n"
           "  --size WxH         picture size in pixels (default: 1200x800)\n"
           "  --x COLUMN         column along the x axis\n"
           "  --y COLUMN         column along the y axis\n"
           "  --hist COLUMN      histogram of a column of a results table (Label14), with\n"
           "                     P5, P50 and P95 (numpy's default percentiles); bins by\n"
           "                     Freedman-Diaconis from 30 values on, by Sturges below or\n"
           "                     where the quartiles coincide\n"
           "  --band             median and P5-P95 band of a trajectory table's rows over\n"
           "                     the model's clock, height above and speed below; more\n"
           "                     than 512 rows are drawn from a fixed sample of 512\n"
           "  --measured LOG     draw a measured flight (time and height, as\n"
           "                     vektrano-batch --fit reads it) over the height chart,\n"
           "                     its launch on the model's clock; where the log does not\n"
           "                     say, --time-column NAME|N, --height-column NAME|N,\n"
           "                     --time-unit s|ms, --height-unit m|ft, --rate HZ and\n"
           "                     --time-offset S as for vektrano-batch --fit\n"
           "  --separator C      decimal separator of the table (default: the locale's)\n"
           "  -h, --help         display this help and exit\n"
           "  -v, --version      display version information and exit\n";
}

// The qualified name calls the project-wide VersionText of runtime/version.h, which this
// function's own name would otherwise hide.
std::string VersionText() {
    return ::VersionText("vektrano-plot");
}

} // namespace plot
