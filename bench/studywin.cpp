// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The study window's responsiveness: one edited row of a 20-row table recomputed and its chart
// drawn anew, 1,000 selected rows' flights charted and painted; a table of 10,000 rows opened and
// all its results there, on every core, beside vektrano-batch --jobs 2 on the same file; and what
// a row of a table of a million costs in memory.

#include "cores.h"
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "studywin/studycontroller.h"
#include "studywin/studywindow.h"
#include "studywin/tablefile.h"

#include <QApplication>
#include <QChartView>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <string>
#include <unistd.h>

namespace {

// rows rows of all ten fields, pressure and mass varied, as a user's table would be.
QByteArray LaunchTable(int rows) {
    QByteArray table = "Edit1\tEdit2\tEdit3\tEdit4\tEdit5\tEdit6\tEdit7\tEdit8\tEdit9\tEdit10\n";
    table.reserve(qsizetype(rows) * 40);
    for (int i = 0; i < rows; ++i)
        table += "2\t50\t5\t" + QByteArray::number(5 + i % 10) + "\t" +
                 QByteArray::number(20 + i % 200) + "\t1,18\t0,33\t4,4\t1,4\t9,80665\n";
    return table;
}

// The table in a file for as long as the benchmark runs.
struct TableFile {
    explicit TableFile(int rows) : path(dir.filePath(QStringLiteral("launches.tsv"))) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(LaunchTable(rows)) < 0)
            std::abort();
    }
    QTemporaryDir dir;
    QString path;
};

// The heap in use and the resident set, in bytes.
std::size_t HeapInUse() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}
std::size_t ResidentBytes() {
    std::ifstream status("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    status >> pages >> resident;
    return resident * std::size_t(sysconf(_SC_PAGESIZE));
}

// Blocks in an event loop as the window does (processEvents with a time limit would spin a core
// that the runs need).
void WaitComputed(const LaunchTableModel& model) {
    if (model.ComputingCount() == 0)
        return;
    QEventLoop loop;
    QObject::connect(&model, &LaunchTableModel::ComputingCountChanged, &loop, [&loop](int count) {
        if (count == 0)
            loop.quit();
    });
    loop.exec();
}

void BM_EditRowAndRedrawChart(benchmark::State& state) {
    StudyWindow window;
    window.show();
    std::vector<LaunchEntry> rows(20, LaunchEntry{LaunchTableModel::DefaultTexts(), {}});
    window.model()->ReplaceAll(rows);
    WaitComputed(*window.model());
    window.table()->selectRow(3);
    QSignalSpy redrawn(&window, &StudyWindow::ChartRedrawn);
    redrawn.wait(5000);
    int mass = 40;
    for (auto _ : state) {
        redrawn.clear();
        window.model()->setData(window.model()->index(3, 4), QString::number(mass++ % 80 + 20),
                                Qt::EditRole);
        WaitComputed(*window.model());
        // The chart is drawn once the row's curves are back.
        while (window.chartView()->chart()->series().isEmpty() || redrawn.count() < 1)
            if (!redrawn.wait(5000))
                break;
    }
    window.model()->undoStack()->setClean();
}
BENCHMARK(BM_EditRowAndRedrawChart)->Unit(benchmark::kMillisecond)->UseRealTime();

// 1,000 rows of different masses selected: their flights (computed once, before the timing) made
// into the chart and painted. Each iteration selects all rows but one, a different one each time,
// so the chart is made anew from the kept flights.
void BM_Select1000RowsAndRedrawChart(benchmark::State& state) {
    constexpr int kRows = 1000;
    StudyWindow window;
    window.resize(1366, 768);
    window.show();
    std::vector<LaunchEntry> rows;
    for (int i = 0; i < kRows; ++i) {
        RowTexts texts = LaunchTableModel::DefaultTexts();
        texts.Set(4, QString::number(20 + i % 200).toStdU16String());
        texts.Set(3, QString::number(3 + i / 200).toStdU16String());
        rows.push_back({texts, {}});
    }
    window.model()->ReplaceAll(rows);
    WaitComputed(*window.model());
    QSignalSpy redrawn(&window, &StudyWindow::ChartRedrawn);
    const auto selectAllBut = [&window](int left) {
        QItemSelection selection;
        if (left > 0)
            selection.select(window.model()->index(0, 0), window.model()->index(left - 1, 0));
        if (left + 1 < kRows)
            selection.select(window.model()->index(left + 1, 0),
                             window.model()->index(kRows - 1, 0));
        window.table()->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect |
                                                                QItemSelectionModel::Rows);
    };
    // Every flight computed and kept: the chart is drawn again as each arrives, until the last.
    selectAllBut(kRows - 1);
    redrawn.wait(60000);
    while (redrawn.wait(3000)) {
    }
    selectAllBut(0);
    while (redrawn.wait(3000)) {
    }
    int left = 0;
    for (auto _ : state) {
        redrawn.clear();
        selectAllBut(++left % kRows);
        if (!redrawn.wait(60000))
            state.SkipWithError("no chart");
        benchmark::DoNotOptimize(window.chartView()->grab());
    }
    state.counters["curves"] = double(kRows - 1);
}
BENCHMARK(BM_Select1000RowsAndRedrawChart)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Open10000Rows(benchmark::State& state) {
    const QByteArray table = LaunchTable(10000);
    for (auto _ : state) {
        LaunchTableModel model;
        const TableReadResult read = ParseTable(table);
        model.ReplaceAll(read.entries);
        WaitComputed(model);
        benchmark::DoNotOptimize(model.LabelText(9999, 6));
    }
}
BENCHMARK(BM_Open10000Rows)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A series of 100,000 rows (the most one adds) from 5 to 15 bar, as bench/scaling.sh times the
// batch tool's table, on 1, 2, 4, … threads: its time, and its speed-up over one thread as a
// share of the threads.
void BM_Series100000Rows(benchmark::State& state) {
    static double oneThread = 0;
    const auto jobs = static_cast<unsigned>(state.range(0));
    LaunchTableModel model;
    model.SetJobs(jobs);
    StudyController controller(&model);
    const SweepPlan plan = MakeSweepPlan({MakeSweepAxis(3, u"5", u"14,9999", u"0,0001")});
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        controller.AddSeries(plan, ResultLabel::Label14, -1);
        WaitComputed(model);
        seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.PauseTiming();
        model.ReplaceAll({});
        state.ResumeTiming();
    }
    if (jobs == 1)
        oneThread = seconds;
    state.counters["rows"] = double(plan.rowCount);
    state.counters["speed-up"] = oneThread / seconds;
    state.counters["share"] = oneThread / seconds / jobs;
}
BENCHMARK(BM_Series100000Rows)
    ->Apply(OneToEveryCore)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// What the user waits for: File ▸ Open of a file of rows rows in the window until every row has
// its results; and the batch tool on the same file with two threads, the whole process.
void BM_WindowOpensAndComputes(benchmark::State& state) {
    const TableFile file(int(state.range(0)));
    StudyWindow window;
    window.show();
    for (auto _ : state) {
        if (!window.OpenFile(file.path))
            state.SkipWithError("not opened");
        WaitComputed(*window.model());
    }
    window.model()->undoStack()->setClean();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WindowOpensAndComputes)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

void BM_BatchJobs2(benchmark::State& state) {
    const TableFile file(int(state.range(0)));
    for (auto _ : state) {
        QProcess batch;
        batch.setStandardOutputFile(QProcess::nullDevice());
        batch.start(QStringLiteral(VEKTRANO_BATCH_PATH),
                    {QStringLiteral("--separator"), QStringLiteral(","), QStringLiteral("--jobs"),
                     QStringLiteral("2"), file.path});
        if (!batch.waitForFinished(-1) || batch.exitCode() != 0)
            state.SkipWithError("vektrano-batch failed");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BatchJobs2)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// A table of a million rows opened in the window: the heap and the resident set it adds, per row,
// once the rows are in the table (their runs waiting) and once every row is computed. Run alone
// under /usr/bin/time -v for the process's peak:
//   bench_studywin --benchmark_filter=BM_MemoryPerRow
void BM_MemoryPerRow(benchmark::State& state) {
    const int rows = int(state.range(0));
    const TableFile file(rows);
    for (auto _ : state) {
        auto window = std::make_unique<StudyWindow>();
        window->show();
        QCoreApplication::processEvents();
        malloc_trim(0);
        const std::size_t heap = HeapInUse(), resident = ResidentBytes();
        if (!window->OpenFile(file.path))
            state.SkipWithError("not opened");
        state.counters["opened_heap_per_row"] = double(HeapInUse() - heap) / rows;
        state.counters["opened_rss_per_row"] = double(ResidentBytes() - resident) / rows;
        WaitComputed(*window->model());
        malloc_trim(0);
        state.counters["computed_heap_per_row"] = double(HeapInUse() - heap) / rows;
        state.counters["computed_rss_per_row"] = double(ResidentBytes() - resident) / rows;
        window->model()->undoStack()->setClean();
    }
}
BENCHMARK(BM_MemoryPerRow)->Arg(1000000)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    SetFloatingPointEnvironment();
    SetDecimalSeparator(u',');
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qtArgc = 1;
    QApplication application(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
