// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// vektrano-plot's work from table text to finished picture: reading, reducing, building the
// charts and painting them at the default size.
#include "chart/charts.h"
#include "chart/render.h"
#include "chart/trajectory.h"
#include "chart/xytable.h"
#include "tests/plot/trajectory_fixture.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <sstream>
#include <string>

namespace {

const QSize kSize(1200, 800);

QImage Picture(const std::string& table) {
    ::table::LineReader reader = ::table::LineReader::FromBytes(table);
    reader.Next();
    const chart::Trajectories trajectories =
        chart::ReadTrajectories(reader, u',', std::size_t(kSize.width()));
    const chart::ChartStyle style{u',', kSize.width()};
    auto height = chart::MakeHeightChart(trajectories, style);
    auto speed = chart::MakeSpeedChart(trajectories, style);
    return chart::RenderImage({height.get(), speed.get()}, kSize);
}

void Run(benchmark::State& state, const std::string& table, long long lines) {
    for (auto _ : state)
        benchmark::DoNotOptimize(Picture(table));
    state.counters["lines"] = double(lines);
    state.counters["lines/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}

long long Lines(const std::vector<fixture::FlightFacts>& facts) {
    long long lines = 0;
    for (const auto& f : facts)
        lines += f.lines;
    return lines;
}

// Twelve rows of flights like the default one (about 13,000 lines each).
void BM_TwelveFlights(benchmark::State& state) {
    static std::string table;
    static long long lines = 0;
    if (table.empty()) {
        std::ostringstream out;
        lines = Lines(fixture::WriteTrajectories(out, 12, {}, u','));
        table = out.str();
    }
    Run(state, table, lines);
}
BENCHMARK(BM_TwelveFlights)->Unit(benchmark::kMillisecond);

// One row that runs each phase to a bound of ten million steps, every 1000th written.
void BM_StepBoundRowEvery1000(benchmark::State& state) {
    static std::string table;
    static long long lines = 0;
    if (table.empty()) {
        fixture::FlightShape shape;
        shape.launchSpeed = 1e6;
        shape.drag = 0;
        shape.every = 1000;
        shape.stepBound = 10'000'000;
        std::ostringstream out;
        lines = Lines(fixture::WriteTrajectories(out, 1, shape, u','));
        table = out.str();
    }
    Run(state, table, lines);
}
BENCHMARK(BM_StepBoundRowEvery1000)->Unit(benchmark::kMillisecond);

// A million lines of one row, every step written: what streaming and reducing cost per line.
void BM_MillionLines(benchmark::State& state) {
    static std::string table;
    static long long lines = 0;
    if (table.empty()) {
        fixture::FlightShape shape;
        shape.launchSpeed = 1e6;
        shape.drag = 0;
        shape.stepBound = 500'000;
        std::ostringstream out;
        lines = Lines(fixture::WriteTrajectories(out, 1, shape, u','));
        table = out.str();
    }
    Run(state, table, lines);
}
BENCHMARK(BM_MillionLines)->Unit(benchmark::kMillisecond);

// A thousand rows of a sweep written every 100th step (about 127,000 lines), as vektrano-plot
// draws them: coloured on the map with its bar beside both panels. What thousands of curves cost.
void BM_ThousandRowsColoured(benchmark::State& state) {
    static std::string table;
    static long long lines = 0;
    if (table.empty()) {
        fixture::FlightShape shape;
        shape.every = 100;
        std::ostringstream out;
        out << fixture::kTrajectoryHeader.substr(0, fixture::kTrajectoryHeader.size() - 1)
            << "\tEdit4\n";
        for (int row = 1; row <= 1000; ++row) {
            fixture::FlightShape each = shape;
            each.launchSpeed = shape.launchSpeed * (0.5 + 0.0005 * row);
            each.inputs = '\t';
            each.inputs += std::to_string(4 + row % 7);
            lines += fixture::WriteFlight(out, row, each, u',').lines;
        }
        table = out.str();
    }
    for (auto _ : state) {
        ::table::LineReader reader = ::table::LineReader::FromBytes(table);
        reader.Next();
        const chart::Trajectories trajectories =
            chart::ReadTrajectories(reader, u',', std::size_t(kSize.width()));
        auto charts = chart::MakeFlightCharts(trajectories, {u',', kSize.width()});
        benchmark::DoNotOptimize(chart::RenderImage({charts[0].get(), charts[1].get()}, kSize));
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ThousandRowsColoured)->Unit(benchmark::kMillisecond);

// 10,000 curves of a study over --x/--y (10,000 masses at 11 pressures), as one item on the map.
void BM_TenThousandStudyCurves(benchmark::State& state) {
    static std::string table;
    if (table.empty()) {
        table = "Edit5\tEdit4\tLabel14\tError\n";
        for (int mass = 20; mass < 10020; ++mass)
            for (int pressure = 5; pressure <= 15; ++pressure)
                table += std::to_string(mass) + "\t" + std::to_string(pressure) + "\t" +
                         std::to_string(100 + pressure * pressure + mass / 100) + "\t\n";
    }
    for (auto _ : state) {
        ::table::LineReader reader = ::table::LineReader::FromBytes(table);
        reader.Next();
        const chart::XYTable xy =
            chart::ReadXYTable(reader, "Edit4", "Label14", u',', std::size_t(kSize.width()));
        auto made = chart::MakeXYChart(xy, {u',', kSize.width()});
        benchmark::DoNotOptimize(chart::RenderImage({made.get()}, kSize));
    }
    state.counters["curves/s"] =
        benchmark::Counter(10000.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_TenThousandStudyCurves)->Unit(benchmark::kMillisecond);

// --band over 200 rows written every 10th step (about 270,000 lines): the streaming grid and the
// percentiles per time, then the two charts.
void BM_BandOf200Rows(benchmark::State& state) {
    static std::string table;
    static long long lines = 0;
    if (table.empty()) {
        fixture::FlightShape shape;
        shape.every = 10;
        std::ostringstream out;
        out << fixture::kTrajectoryHeader;
        for (int row = 1; row <= 200; ++row) {
            fixture::FlightShape each = shape;
            each.launchSpeed = shape.launchSpeed * (0.9 + 0.001 * row);
            lines += fixture::WriteFlight(out, row, each, u',').lines;
        }
        table = out.str();
    }
    for (auto _ : state) {
        ::table::LineReader reader = ::table::LineReader::FromBytes(table);
        reader.Next();
        const chart::Bands bands = chart::ReadBands(reader, u',', std::size_t(kSize.width()));
        auto charts = chart::MakeBandCharts(bands, {u',', kSize.width()});
        benchmark::DoNotOptimize(chart::RenderImage({charts[0].get(), charts[1].get()}, kSize));
    }
    state.counters["lines/s"] =
        benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BandOf200Rows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
