// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Many trajectories as one band: at each time of a grid over the model's clock, the median and
// the P5–P95 envelope of the height and of the speed across the rows that fly at that time.
//
// Rows are aligned by the clock, not by Phase and Step: the ascent's step s is at the same time
// in every row, but the descent's clock goes on from each row's own summit, so its step s is a
// different time per row. Each row's value at a grid time is interpolated between its two lines
// around it, which also lines up rows written with --every.
//
// Streaming, in bounded memory whatever the table's length, standard input included: the grid
// holds between `columns` and 2·`columns` times (at most 2·kBandColumns), multiples of 1 ms
// doubling their spacing as the flights get longer (a coarser grid keeps every other time, so
// nothing is merged or estimated); per grid time it keeps one height and one speed for each of
// at most kBandSample rows. A table of more rows is drawn from a fixed random sample of
// kBandSample of its rows (reservoir sampling with a fixed seed: the same table gives the same
// picture), whole rows, so the band stays one smooth set of flights. The count of rows that fly
// at each time is kept for all rows.
#pragma once

#include "table/reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace chart {

inline constexpr std::size_t kBandSample = 512;
inline constexpr std::size_t kBandColumns = 1024;

struct BandQuantity {
    std::vector<double> p5, p50, p95; // one per time
};

struct Bands {
    std::vector<double> time;          // the grid times some sampled row flies at, increasing
    std::vector<std::uint64_t> flying; // rows (of all) whose lines span each time
    BandQuantity height, speed;
    std::uint64_t rows = 0;    // rows in the table
    std::uint64_t sampled = 0; // rows the percentiles are over: all, or kBandSample of them
    double timeMin = 0, timeMax = 0, heightMin = 0, heightMax = 0, speedMin = 0, speedMax = 0;
};

// The bands of flights given line by line, as ReadBands makes them of a table's lines: the study
// window feeds it the lines of its samples' flights without writing them out.
class BandBuilder {
  public:
    explicit BandBuilder(std::size_t columns);
    ~BandBuilder();
    BandBuilder(const BandBuilder&) = delete;
    BandBuilder& operator=(const BandBuilder&) = delete;

    // A line that breaks the order of the lines is not taken.
    enum class Order { Taken, RowBefore, TimeBefore };
    // Each row's lines together, the rows in increasing order, each row's times never decreasing.
    Order Add(long long row, double time, double height, double speed);
    bool Empty() const;
    // The bands of the lines given; no times where no row flies 1 ms.
    Bands Finish();

  private:
    struct State;
    std::unique_ptr<State> state_;
};

// Reads every line after the header (which `reader` has just read) and checks each as
// ReadTrajectories does; each row's lines must come together, rows in increasing order, each
// row's times never decreasing. Throws table::FormatError for a fault and for a table without a
// line. `columns`: about the picture's width.
Bands ReadBands(table::LineReader& reader, char16_t separator, std::size_t columns);

} // namespace chart
