// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Number texts beside the standard library's bare conversions of the same values: reading the
// ten default field texts, and laying out the seven results of the default run.
#include "numtext/numtext.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstdlib>
#include <string>

namespace {

// The default field texts, as the window holds them (comma separator) and as strtold reads them.
const std::u16string kFieldTexts[] = {u"2",   u"50",      u"5",    u"10",   u"50",
                                      u"1,4", u"9,80665", u"1,18", u"0,33", u"4,4"};
const char* const kCTexts[] = {"2", "50", "5", "10", "50", "1.4", "9.80665", "1.18", "0.33", "4.4"};

// The results of the default run and the places their labels show; the climb time (5.301) is
// the one label in the general format.
const double kResults[] = {0.000981747704246810, 458.5926, 134.7129, 211.39, 5.301, 13.28, 39.0};
const int kPlaces[] = {8, 2, 2, 2, 2, 2, 2};

void BM_ParseNumberText_Defaults(benchmark::State& state) {
    SetDecimalSeparator(u',');
    for (auto _ : state)
        for (const auto& text : kFieldTexts)
            benchmark::DoNotOptimize(ParseNumberText(text));
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_ParseNumberText_Defaults);

void BM_strtold_Defaults(benchmark::State& state) {
    for (auto _ : state)
        for (const char* text : kCTexts) {
            char* end = nullptr;
            benchmark::DoNotOptimize(std::strtold(text, &end));
            benchmark::DoNotOptimize(end);
        }
    state.SetItemsProcessed(state.iterations() * 10);
}
BENCHMARK(BM_strtold_Defaults);

// As the labels use them: precision 10, the places of each label.
void BM_FormatFixed_Results(benchmark::State& state) {
    SetDecimalSeparator(u',');
    for (auto _ : state)
        for (int i = 0; i < 7; ++i)
            benchmark::DoNotOptimize(FormatFixed(kResults[i], 10, kPlaces[i]));
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_FormatFixed_Results);

void BM_to_chars_Fixed_Results(benchmark::State& state) {
    char buf[64];
    for (auto _ : state)
        for (int i = 0; i < 7; ++i) {
            const auto r = std::to_chars(buf, buf + sizeof buf, kResults[i],
                                         std::chars_format::fixed, kPlaces[i]);
            benchmark::DoNotOptimize(r.ptr);
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_to_chars_Fixed_Results);

void BM_FormatGeneral_Results(benchmark::State& state) {
    SetDecimalSeparator(u',');
    for (auto _ : state)
        for (double v : kResults)
            benchmark::DoNotOptimize(FormatGeneral(v));
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_FormatGeneral_Results);

void BM_to_chars_General15_Results(benchmark::State& state) {
    char buf[64];
    for (auto _ : state)
        for (double v : kResults) {
            const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
            benchmark::DoNotOptimize(r.ptr);
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_to_chars_General15_Results);

// The 18-digit string both layouts start from, alone.
void BM_to_chars_Scientific17_Results(benchmark::State& state) {
    char buf[64];
    for (auto _ : state)
        for (double v : kResults) {
            const auto r =
                std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific, 17);
            benchmark::DoNotOptimize(r.ptr);
            benchmark::ClobberMemory();
        }
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_to_chars_Scientific17_Results);

void BM_MakeDecimalForm_Results(benchmark::State& state) {
    for (auto _ : state)
        for (double v : kResults)
            benchmark::DoNotOptimize(MakeDecimalForm(v, 15, kNoPlaceLimit));
    state.SetItemsProcessed(state.iterations() * 7);
}
BENCHMARK(BM_MakeDecimalForm_Results);

// A text past the exact fast path: 25 significant digits, through strtold.
void BM_ParseNumberText_LongDigits(benchmark::State& state) {
    SetDecimalSeparator(u',');
    const std::u16string text = u"3,141592653589793238462643";
    for (auto _ : state)
        benchmark::DoNotOptimize(ParseNumberText(text));
}
BENCHMARK(BM_ParseNumberText_LongDigits);

void BM_strtold_LongDigits(benchmark::State& state) {
    const char* text = "3.141592653589793238462643";
    for (auto _ : state) {
        char* end = nullptr;
        benchmark::DoNotOptimize(std::strtold(text, &end));
        benchmark::DoNotOptimize(end);
    }
}
BENCHMARK(BM_strtold_LongDigits);

} // namespace

BENCHMARK_MAIN();
