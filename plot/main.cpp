// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vektrano-plot: draws a trajectory or a study table of the batch tool as a PNG or SVG picture.
#include "chart/charts.h"
#include "chart/render.h"
#include "chart/trajectory.h"
#include "chart/tsv.h"
#include "chart/xytable.h"
#include "numtext/numtext.h"
#include "plot/options.h"
#include "toolkit/separator.h"
#include "toolkit/startup.h"

#include <QApplication>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

namespace {

int Fail(int code, const std::string& message) {
    std::cerr << "vektrano-plot: " << message << '\n';
    return code;
}

// Qt's own notes (the offscreen platform's, fonts') are not the tool's output.
void QuietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::cerr << message.toStdString() << '\n';
}

std::string Rows(long long count) {
    return std::to_string(count) + (count == 1 ? " row" : " rows");
}

// The whole table is read and checked before anything is drawn.
std::vector<std::unique_ptr<QChart>> ReadCharts(std::istream& input, const plot::Options& options) {
    chart::LineReader reader(input);
    if (!reader.Next())
        throw chart::TableError(1, "no header line");
    const chart::ChartStyle style{options.separator, options.size.width()};
    std::vector<std::unique_ptr<QChart>> charts;
    if (options.xColumn.empty()) {
        if (!chart::IsTrajectoryHeader(reader.line()))
            throw chart::TableError(1, "no trajectory header (Row, Phase, Step, Time, Height, "
                                       "Speed, Acceleration); name the columns with --x and --y");
        const chart::Trajectories trajectories = chart::ReadTrajectories(
            reader, options.separator, static_cast<std::size_t>(options.size.width()));
        charts.push_back(chart::MakeHeightChart(trajectories, style));
        charts.push_back(chart::MakeSpeedChart(trajectories, style));
        return charts;
    }
    const chart::XYTable table =
        chart::ReadXYTable(reader, options.xColumn, options.yColumn, options.separator);
    if (table.skippedNoNumber > 0)
        Fail(0, Rows(table.skippedNoNumber) + " skipped: no number in '" + options.xColumn +
                    "' or '" + options.yColumn + "'");
    if (table.skippedError > 0)
        Fail(0, Rows(table.skippedError) + " skipped: a text in 'Error'");
    charts.push_back(chart::MakeXYChart(table, style));
    return charts;
}

} // namespace

int main(int argc, char** argv) {
    // Qt's own options are not ours: Qt sees the program path only.
    TStartup startup(argc, argv, "vektrano-plot");
    // Nothing is shown on a screen; the user sets nothing for that.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietQtMessages);
    std::ios::sync_with_stdio(false);

    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    QApplication application(startup.QtArgc(), startup.QtArgv());

    plot::Options options;
    ReadDecimalSeparator();
    options.separator = DecimalSeparator();
    const plot::ParseResult parsed = plot::ParseOptions(arguments, options);
    if (parsed.action == plot::Action::Help) {
        std::cout << plot::HelpText() << std::flush;
        return 0;
    }
    if (parsed.action == plot::Action::Version) {
        std::cout << plot::VersionText() << std::flush;
        return 0;
    }
    if (parsed.action == plot::Action::Fail)
        return Fail(plot::kExitUsage, parsed.error);

    std::ifstream file;
    std::istream* input = &std::cin;
    if (!options.input.empty() && options.input != "-") {
        errno = 0;
        std::error_code ignored;
        if (std::filesystem::is_directory(options.input, ignored))
            return Fail(plot::kExitReadWrite,
                        "cannot open '" + options.input + "': " + std::strerror(EISDIR));
        file.open(options.input, std::ios::binary);
        if (!file)
            return Fail(plot::kExitReadWrite,
                        "cannot open '" + options.input + "': " + std::strerror(errno));
        input = &file;
    }

    std::vector<std::unique_ptr<QChart>> charts;
    try {
        charts = ReadCharts(*input, options);
    } catch (const chart::TableError& error) {
        return Fail(plot::kExitUsage, error.what());
    } catch (const chart::InputError& error) {
        return Fail(plot::kExitReadWrite, error.what());
    }

    std::vector<QChart*> shown;
    for (const auto& c : charts)
        shown.push_back(c.get());
    QString error;
    const QString output = QString::fromLocal8Bit(options.output.c_str());
    const bool written = options.svg ? chart::WriteSvg(shown, options.size, output, error)
                                     : chart::WritePng(shown, options.size, output, error);
    if (!written)
        return Fail(plot::kExitReadWrite,
                    "cannot write '" + options.output + "': " + error.toStdString());
    return 0;
}
