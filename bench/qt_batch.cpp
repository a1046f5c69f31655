// The batch tool's cost per row: a table of default rows run through the real form offscreen,
// beside the Start computation alone, so the difference is the tool's own overhead.
#include "batch/runner.h"
#include "numtext/numtext.h"
#include "sim/flight.h"
#include "sim/launch.h"
#include "toolkit/application.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>

namespace {

constexpr int kRows = 1000;

std::string DefaultTable() {
    std::string table = "Edit1\tEdit4\tEdit9\n";
    for (int i = 0; i < kRows; ++i)
        table += "2\t10\t1,4\n";
    return table;
}

void BatchRows(benchmark::State& state) {
    const std::string table = DefaultTable();
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::istringstream input(table);
        std::string diagnostic;
        batch::ProcessTable(
            *Form1, input, [&bytes](const std::string& line) { bytes += line.size(); }, diagnostic);
    }
    benchmark::DoNotOptimize(bytes);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BatchRows)->Unit(benchmark::kMillisecond);

// The same rows' computation alone: launch and flight, no fields, no labels.
void ComputationRows(benchmark::State& state) {
    for (auto _ : state) {
        for (int i = 0; i < kRows; ++i) {
            const LaunchResult launch = ComputeLaunch({10, 2, 50, 5, 50, 1.4, 9.80665});
            Flight flight(launch, {1.18, 0.33, 4.4});
            flight.Ascend();
            flight.Descend();
            benchmark::DoNotOptimize(flight.ImpactSpeed());
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(ComputationRows)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QApplication qtApplication(qtArgc, argv);
    SetDecimalSeparator(u',');
    TApplication application(QCoreApplication::applicationFilePath());
    application.CreateForm(Form1);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
