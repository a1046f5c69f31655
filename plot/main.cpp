// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vektrano-plot: draws a trajectory or a study table of the batch tool as a PNG or SVG picture.
#include "chart/charts.h"
#include "chart/language.h"
#include "chart/render.h"
#include "chart/trajectory.h"
#include "chart/xytable.h"
#include "numtext/numtext.h"
#include "platform/cli.h"
#include "platform/display.h"
#include "platform/separator.h"
#include "platform/startup.h"
#include "plot/options.h"
#include "sim/flight.h"
#include "table/io.h"
#include "table/measured.h"
#include "table/reader.h"
#include "table/tables.h"

#include <QApplication>
#include <QLocale>

#include <algorithm>

#include <memory>
#include <string>
#include <unistd.h>

namespace {

constexpr std::string_view kProgram = "vektrano-plot";

// Says the message and passes the code through, so a failure reads return Fail(code, message);
// called with 0 it is a notice only.
int Fail(int code, const std::string& message) {
    cli::Say(kProgram, message);
    return code;
}

// Qt's own notes (the offscreen platform's, fonts') are not the tool's output.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    // Only critical and fatal messages reach standard error, without the program prefix; debug,
    // info and warning notes are dropped.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        cli::WriteAll(STDERR_FILENO, message.toStdString() + "\n");
}

// Singular only for one: Rows(1) gives "1 row", Rows(0) "0 rows", Rows(3) "3 rows".
std::string Rows(long long count) {
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

// Each nonzero count is its own notice on standard error; neither changes the exit code.
void SaySkipped(long long noNumber, long long error, const std::string& columns) {
    if (noNumber > 0)
        Fail(0, Rows(noNumber) + " skipped: no number in " + columns);
    if (error > 0)
        Fail(0, Rows(error) + " skipped: a text in 'Error'");
}

// Of a log far denser than the picture's columns, the lowest and the highest point of each
// column: the same dots drawn, in time linear in the points.
std::vector<chart::Point> ThinForDrawing(std::vector<chart::Point> points, std::size_t columns) {
    // At most four points a column are drawn as they are; columns == 0 returns here too, keeping
    // columns - 1 below from wrapping round.
    if (points.size() <= 4 * columns || columns == 0)
        return points;
    const double from = points.front().x, span = points.back().x - from;
    std::vector<chart::Point> kept;
    std::size_t low = 0, high = 0, column = 0;
    // Writes the column's lowest and highest point in the order they came, and once only where a
    // single point is both.
    const auto flush = [&] {
        kept.push_back(points[std::min(low, high)]);
        if (low != high)
            kept.push_back(points[std::max(low, high)]);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Point i's column, its x scaled from the first point's: with from 0, span 10 and 100
        // columns, x 2.55 falls in column 25; the last point gives columns itself and is clamped.
        const auto at =
            std::min(columns - 1, std::size_t((points[i].x - from) / span * double(columns)));
        if (i == 0 || at != column) {
            if (i > 0)
                flush();
            column = at;
            low = high = i;
        }
        if (points[i].y < points[low].y)
            low = i;
        if (points[i].y > points[high].y)
            high = i;
    }
    // The last column has no later change to write it out; the result holds at most two points a
    // column.
    flush();
    return kept;
}

// --measured: the log's points on the model's clock, and the height chart's ranges widened to them.
struct MeasuredDots {
    // Thinned for the picture's width, so it may hold fewer points than count.
    std::vector<chart::Point> points; // to draw
    // Before thinning; handed to chart::MeasuredName for the series' name.
    std::size_t count = 0;            // in the log
};

MeasuredDots ReadMeasured(const plot::Options& options, chart::Trajectories& trajectories,
                          std::size_t columns) {
    MeasuredDots dots;
    if (options.measured.empty())
        return dots;
    const int fd = table::OpenForReading(options.measured);
    table::MeasuredFlight flight;
    // The descriptor is closed on both paths: by the handler before the exception goes on, or
    // after a complete read.
    try {
        table::LineReader reader(fd, table::QuotedName(options.measured));
        flight = table::ReadMeasuredFlight(reader, ClimbTime(1), options.log);
    } catch (...) {
        close(fd);
        throw;
    }
    close(fd);
    cli::Say(kProgram, "measured flight " + table::QuotedName(options.measured) + ": " +
                           flight.Description());
    dots.count = flight.points.size();
    std::vector<chart::Point> points;
    points.reserve(flight.points.size());
    for (const table::MeasuredPoint& point : flight.points) {
        // Each log time is moved by the flight's offset onto the model's clock, and the chart's
        // ranges grow to take in every point, so no measured dot falls outside the axes.
        points.push_back({point.time + flight.offset, point.height});
        trajectories.timeMin = std::min(trajectories.timeMin, point.time + flight.offset);
        trajectories.timeMax = std::max(trajectories.timeMax, point.time + flight.offset);
        trajectories.heightMin = std::min(trajectories.heightMin, point.height);
        trajectories.heightMax = std::max(trajectories.heightMax, point.height);
    }
    // Frees the flight's copy of the points before thinning allocates its result.
    flight = {};
    dots.points = ThinForDrawing(std::move(points), columns);
    return dots;
}

// The whole table is read and checked before anything is drawn.
std::vector<std::unique_ptr<QChart>> ReadCharts(table::LineReader& reader,
                                                const plot::Options& options) {
    // The first line is read here and is the current line the header check tests; with no line at
    // all the input is empty.
    if (!reader.Next())
        throw table::EmptyInput();
    const chart::ChartStyle style{options.separator, options.size.width()};
    std::vector<std::unique_ptr<QChart>> charts;
    if (!options.histColumn.empty()) {
        const chart::ColumnValues values =
            chart::ReadColumnValues(reader, options.histColumn, options.separator);
        SaySkipped(values.skippedNoNumber, values.skippedError, "'" + options.histColumn + "'");
        // A bin no narrower than about four pixels.
        const chart::Histogram histogram = chart::MakeHistogram(
            values.values, static_cast<std::size_t>(std::max(options.size.width() / 4, 1)));
        charts.push_back(chart::MakeHistogramChart(histogram, options.histColumn, style));
        return charts;
    }
    // Reached only without --hist; --band and the trajectory charts need the trajectory header,
    // and only an x-y table may lack it.
    if (options.xColumn.empty() && !table::IsTrajectoryHeader(reader.line()))
        throw table::FormatError(1, "no trajectory header (Row, Phase, Step, Time, Height, "
                                    "Speed, Acceleration); name the columns with --x and --y");
    if (options.band) {
        const chart::Bands bands = chart::ReadBands(reader, options.separator,
                                                    static_cast<std::size_t>(options.size.width()));
        return chart::MakeBandCharts(bands, style);
    }
    if (options.xColumn.empty()) {
        chart::Trajectories trajectories = chart::ReadTrajectories(
            reader, options.separator, static_cast<std::size_t>(options.size.width()));
        // After the trajectories, so the ranges they set are the ones the measured points widen.
        const MeasuredDots measured =
            ReadMeasured(options, trajectories, static_cast<std::size_t>(options.size.width()));
        return chart::MakeFlightCharts(trajectories, style, measured.points,
                                       chart::MeasuredName(measured.count));
    }
    const chart::XYTable xy =
        chart::ReadXYTable(reader, options.xColumn, options.yColumn, options.separator,
                           static_cast<std::size_t>(options.size.width()));
    SaySkipped(xy.skippedNoNumber, xy.skippedError,
               "'" + options.xColumn + "' or '" + options.yColumn + "'");
    charts.push_back(chart::MakeXYChart(xy, style));
    return charts;
}

std::vector<std::unique_ptr<QChart>> ReadInput(const plot::Options& options) {
    int fd = STDIN_FILENO;
    std::string name = "standard input";
    // "-" and an absent name both mean standard input, which is read but never closed here.
    if (!options.input.empty() && options.input != "-") {
        fd = table::OpenForReading(options.input);
        name = table::QuotedName(options.input);
    }
    table::LineReader reader(fd, name);
    std::vector<std::unique_ptr<QChart>> charts = ReadCharts(reader, options);
    if (fd != STDIN_FILENO)
        close(fd);
    return charts;
}

} // namespace

int main(int argc, char** argv) {
    // First of all, before Qt or the input opens anything, so no file can take descriptor 0, 1 or
    // 2.
    cli::GuardStandardDescriptors();
    // Qt's own options are not ours: Qt sees the program path only.
    QtStartup startup(argc, argv, "vektrano-plot");
    // Nothing is shown on a screen; the user sets nothing for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Installed before the application object: OpenDisplay holds Qt's messages while it starts,
    // puts this handler back and replays what it held through it.
    qInstallMessageHandler(QuietQtMessages);

    // The full command line, taken from argv because Qt is given the program path alone.
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::unique_ptr<QApplication> application =
        OpenDisplay<QApplication>(startup.QtArgc(), startup.QtArgv());
    cli::UseEnglishSystemReasons();

    plot::Options options;
    // The locale's separator becomes options' default; --separator, parsed next, may replace it.
    ReadDecimalSeparator();
    options.separator = DecimalSeparator();
    chart::InstallChartTranslations(QLocale::system());
    // Help and version end the run with exit 0 or 1 before any input is opened; a parse failure
    // exits with 2.
    const plot::ParseResult parsed = plot::ParseOptions(arguments, options);
    if (parsed.action == plot::Action::Help)
        return cli::WriteInformation(kProgram, plot::HelpText());
    if (parsed.action == plot::Action::Version)
        return cli::WriteInformation(kProgram, plot::VersionText());
    if (parsed.action == plot::Action::Fail)
        return cli::UsageError(kProgram, parsed.error);
    // The input texts a trajectory carries are read as the batch tool read them.
    SetDecimalSeparator(options.separator);

    std::vector<std::unique_ptr<QChart>> charts;
    try {
        // A format error ends with exit 2 and a read or write error with 1; other exceptions are
        // not caught here.
        charts = ReadInput(options);
    } catch (const table::FormatError& error) {
        return Fail(cli::kExitUsage, error.what());
    } catch (const table::IoError& error) {
        return Fail(cli::kExitReadWrite, error.what());
    }

    std::vector<QChart*> shown;
    shown.reserve(charts.size());
    for (const auto& c : charts)
        shown.push_back(c.get());
    QString error;
    const QString output = QString::fromLocal8Bit(options.output.c_str());
    const bool written = options.svg ? chart::WriteSvg(shown, options.size, output, error)
                                     : chart::WritePng(shown, options.size, output, error);
    if (!written)
        return Fail(cli::kExitReadWrite,
                    "cannot write '" + options.output + "': " + error.toStdString());
    return cli::kExitSuccess;
}
