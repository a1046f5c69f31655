// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/band.h"

#include "chart/trajectory.h"
#include "study/probability.h"
#include "table/tables.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <random>
#include <string>

namespace chart {

namespace {

// The model's clock ticks in milliseconds: grid times on its ticks meet the ascent's lines.
constexpr double kClock = 0.001;
// Times read from text lie within rounding of a tick; so may the grid's products.
constexpr double kSlack = 1e-9;
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Rounds i/2 down for either sign, where plain division would truncate toward zero: 5 gives 2, −3
// gives −((3 + 1) / 2) = −2, and −4 gives −2.
long long HalfDown(long long i) {
    return i >= 0 ? i / 2 : -((-i + 1) / 2);
}
// Rounds i/2 up by negating around HalfDown: 3 gives 2 and −3 gives −1. Coarsen uses it for the
// first even index kept, and Add uses it for a row's next unfilled time after a doubling.
long long HalfUp(long long i) {
    return -HalfDown(-i);
}

// Appends one value to each of the three lists, so they stay one entry per kept time. Finish calls
// it only with a sorted, non-empty list.
void Percentiles(const std::vector<double>& sorted, BandQuantity& band) {
    band.p5.push_back(SortedQuantile(sorted, 0.05));
    band.p50.push_back(SortedQuantile(sorted, 0.50));
    band.p95.push_back(SortedQuantile(sorted, 0.95));
}

// Grid times k·width for k in [low, low + points): per sampled row (slot) one height and one
// speed each, NaN where the row does not fly; and the count of all rows flying there, as a
// difference array (+1 at a row's first time, −1 after its last).
class Grid {
  public:
    // The budget is the columns clamped to [16, kBandColumns]: 0 columns gives 16 and 5000 gives
    // 1024, so Hold never lets the grid pass 2048 times.
    explicit Grid(std::size_t columns)
        : budget_(std::clamp<std::size_t>(columns, 16, kBandColumns)) {}

    // The slack may take a time just past the largest double: the one inside then.
    long long First(double t) const {
        // The smallest k whose time is at or after t, less the slack. At 1 ms, t = 0.0025 gives
        // ceil(2.5 − 1e-9) = 3, and t = 0.0030000000001 still gives 3.
        const auto k = static_cast<long long>(std::ceil(t / width_ - kSlack));
        return std::isfinite(Time(k)) ? k : k + 1;
    }
    long long Last(double t) const {
        // The mirror of First: the largest k at or before t, plus the slack. At 1 ms, 0.0025 gives
        // 2.
        const auto k = static_cast<long long>(std::floor(t / width_ + kSlack));
        return std::isfinite(Time(k)) ? k : k - 1;
    }
    // k need not lie in the held range, so First and Last can test times outside it.
    double Time(long long k) const { return double(k) * width_; }
    // Counts the doublings of the width; each Row compares this count with its own to renumber its
    // next index.
    unsigned generation() const { return generation_; }

    // Makes the grid hold every time of [from, to], coarser where it would otherwise span more
    // than twice the budget.
    void Hold(double from, double to) {
        // Retries after each doubling, since a wider spacing changes both the indices of from and
        // to and the span their union would need.
        for (;;) {
            // Grid indices stay whole doubles, far within a long long, whatever the times.
            if (std::max(std::abs(from), std::abs(to)) / width_ > 0x1p52) {
                Coarsen();
                continue;
            }
            const long long a = First(from), b = Last(to);
            // With no grid time inside [from, to], as for a short span falling between two ticks,
            // nothing needs holding.
            if (b < a)
                return;
            if (points_ > 0 && a >= low_ && b < low_ + points())
                return;
            // The union of the held range and [a, b], or just [a, b] on an empty grid.
            const long long low = points_ == 0 ? a : std::min(a, low_);
            const long long high = points_ == 0 ? b : std::max(b, low_ + points() - 1);
            // At 1 ms with budget 1024, holding 0..3000 needs 3001 > 2048 times. The width doubles
            // to 2 ms, and the retry needs 0..1500, which is 1501 times.
            if (high - low + 1 > 2 * static_cast<long long>(budget_)) {
                Coarsen();
                continue;
            }
            // An empty grid starts at the new range with cover_ as only its trailing entry, so
            // Extend adds every point after it.
            if (points_ == 0) {
                low_ = low;
                cover_.assign(1, 0);
            }
            // On an empty grid, before is 0 and after is high − low + 1, the whole range;
            // otherwise they are the counts of times missing on each side.
            Extend(low_ - low, high - (low_ + points() - 1));
            return;
        }
    }

    // k must lie in [low_, low_ + points_), which Add ensures by holding the row's span before
    // writing.
    double* Value(std::size_t slot, int quantity, long long k) {
        return &Slot(slot, quantity)[static_cast<std::size_t>(k - low_)];
    }

    // Wipes a slot when a newly sampled row takes it, so nothing of the row it replaces is left
    // behind.
    void ClearSlot(std::size_t slot) {
        for (int q = 0; q < 2; ++q)
            std::fill(Slot(slot, q).begin(), Slot(slot, q).end(), kNone);
    }

    // Counts a finished row's span, sampled or not. Hold comes first, so an unsampled row can also
    // widen or coarsen the grid; then +1 goes at its first time and −1 one past its last, which
    // cover_'s extra entry always has room for.
    void Cover(double from, double to) {
        Hold(from, to);
        const long long a = First(from), b = Last(to);
        if (b < a)
            return;
        ++cover_[static_cast<std::size_t>(a - low_)];
        --cover_[static_cast<std::size_t>(b + 1 - low_)];
    }

    Bands Finish(std::uint64_t rows, std::size_t slots) const {
        Bands bands;
        bands.rows = rows;
        bands.sampled = slots;
        std::vector<double> heights, speeds;
        long long flying = 0;
        for (std::size_t p = 0; p < points_; ++p) {
            // Summed before the empty check below, so a time without sampled values still passes
            // its count on to the next time.
            flying += cover_[p];
            heights.clear();
            speeds.clear();
            for (std::size_t s = 0; s < slots; ++s) {
                // Add writes a slot's speed wherever it writes its height, so the height alone
                // decides whether that row flies here.
                const double h = values_[s][0][p];
                if (!std::isnan(h)) {
                    heights.push_back(h);
                    speeds.push_back(values_[s][1][p]);
                }
            }
            if (heights.empty())
                continue;
            // Heights and speeds are sorted apart, so the median height and the median speed may
            // come from different rows.
            std::sort(heights.begin(), heights.end());
            std::sort(speeds.begin(), speeds.end());
            bands.time.push_back(Time(low_ + static_cast<long long>(p)));
            bands.flying.push_back(static_cast<std::uint64_t>(std::max(flying, 0LL)));
            Percentiles(heights, bands.height);
            Percentiles(speeds, bands.speed);
        }
        return bands;
    }

  private:
    long long points() const { return static_cast<long long>(points_); }

    // Grows values_ on a slot's first use; lists made by that resize start empty, so each is
    // padded with NaN to the grid's length.
    std::vector<double>& Slot(std::size_t slot, int quantity) {
        if (slot >= values_.size())
            values_.resize(slot + 1);
        std::vector<double>& values = values_[slot][std::size_t(quantity)];
        values.resize(points_, kNone);
        return values;
    }

    // Resizing each list first brings slots that were never written to the grid's length, so every
    // list stays aligned with low_ after the NaN padding.
    void Extend(long long before, long long after) {
        for (auto& slot : values_)
            for (auto& values : slot) {
                values.resize(points_, kNone);
                values.insert(values.begin(), std::size_t(before), kNone);
                values.insert(values.end(), std::size_t(after), kNone);
            }
        cover_.insert(cover_.begin(), std::size_t(before), 0);
        cover_.insert(cover_.end(), std::size_t(after), 0);
        low_ -= before;
        points_ += std::size_t(before + after);
    }

    // Keeps the even times, renumbered k/2: each is the same time at the doubled width.
    void Coarsen() {
        // Rows compare their generation with this, halving their next index once per doubling.
        ++generation_;
        width_ *= 2;
        if (points_ == 0)
            return;
        const long long high = low_ + points() - 1;
        // Example: low_ −3 and high 4 give newLow −1 and newHigh 2, keeping old indices −2, 0, 2
        // and 4 as −1, 0, 1 and 2.
        const long long newLow = HalfUp(low_), newHigh = HalfDown(high);
        const std::size_t kept = newHigh >= newLow ? std::size_t(newHigh - newLow + 1) : 0;
        for (auto& slot : values_)
            for (auto& values : slot) {
                values.resize(points_, kNone);
                std::vector<double> even(kept);
                for (std::size_t m = 0; m < kept; ++m)
                    even[m] = values[std::size_t(2 * (newLow + static_cast<long long>(m)) - low_)];
                values = std::move(even);
            }
        const auto old = [&](long long j) {
            return j >= low_ && j <= high + 1 ? cover_[std::size_t(j - low_)] : 0;
        };
        // The new difference at k sums the old ones at 2k−1 and 2k: a row starting on the dropped
        // time 2k−1 now starts at new k, and a −1 after old 2k−2 lands after new k−1. old() reads
        // zero outside the old list, which includes its trailing entry high + 1.
        std::vector<long long> cover(kept + 1);
        for (std::size_t m = 0; m <= kept; ++m) {
            const long long k = newLow + static_cast<long long>(m);
            cover[m] = old(2 * k - 1) + old(2 * k);
        }
        // With no even time left, the grid is empty as a fresh one is, and Hold starts it over.
        if (kept == 0)
            cover.clear();
        cover_ = std::move(cover);
        low_ = newLow;
        points_ = kept;
    }

    std::size_t budget_;
    // Always 1 ms times a power of two.
    double width_ = kClock;
    unsigned generation_ = 0;
    // The index of the first held time; Coarsen renumbers it.
    long long low_ = 0;
    std::size_t points_ = 0;
    std::vector<std::array<std::vector<double>, 2>> values_; // slot -> height, speed
    std::vector<long long> cover_;                           // points_ + 1
};

// The row being read: where its interpolation stands.
struct Row {
    long long number = 0;
    bool sampled = false;
    std::size_t slot = 0;
    // Cover counts the row over [first, last], its first and latest lines' times.
    double first = 0, last = 0; // times
    // The latest line's values: the left end of the next interpolation.
    double height = 0, speed = 0;
    long long next = 0; // the first grid time not yet given a value
    // The grid generation next was numbered in.
    unsigned generation = 0;
};

} // namespace

struct BandBuilder::State {
    explicit State(std::size_t columns) : grid(columns) {}
    Grid grid;
    // A fixed seed, so the same lines give the same sample every run.
    std::mt19937_64 random{20260101};
    // Rows seen so far, sampled or not; the reservoir's chance of taking a row depends on it.
    std::uint64_t rows = 0;
    // Rises with the first rows to kBandSample, then stays there.
    std::size_t slots = 0;
    Row row;
    bool inRow = false;
};

BandBuilder::BandBuilder(std::size_t columns) : state_(std::make_unique<State>(columns)) {}
BandBuilder::~BandBuilder() = default;

// The first line is always taken, so this holds only before any Add.
bool BandBuilder::Empty() const {
    return !state_->inRow;
}

BandBuilder::Order BandBuilder::Add(long long number, double time, double height, double speed) {
    State& s = *state_;
    Grid& grid = s.grid;
    Row& row = s.row;
    // A new row number ends the current row. A smaller one is refused before anything changes.
    if (!s.inRow || number != row.number) {
        if (s.inRow && number < row.number)
            return Order::RowBefore;
        if (s.inRow)
            grid.Cover(row.first, row.last);
        // Reservoir sampling of whole rows: each row is in the sample with equal chance.
        row = Row{number, false, 0, time, time, height, speed, 0, 0};
        // Rows 0 to 511 take slots in order. A later row, the r-th counting from 0, draws j from 0
        // to r and replaces slot j when j < 512, so row 1000 gets in with chance 512/1001.
        if (s.rows < kBandSample) {
            row.sampled = true;
            row.slot = s.slots++;
        } else if (const std::uint64_t j = s.random() % (s.rows + 1); j < kBandSample) {
            row.sampled = true;
            row.slot = std::size_t(j);
        }
        ++s.rows;
        s.inRow = true;
        if (row.sampled) {
            // Every slot holds a value per grid time from its row's first line on, even where
            // that line is off the grid and gives it none.
            grid.ClearSlot(row.slot);
            // Held first, so next and generation are taken at the width the grid has once this
            // time is on it.
            grid.Hold(time, time);
            row.next = grid.First(time);
            row.generation = grid.generation();
        }
    } else if (time < row.last) {
        return Order::TimeBefore;
    }
    if (row.sampled) {
        // Holds from the row's first time, so every grid time the row has crossed is on the grid,
        // including those after an off-grid first line.
        grid.Hold(row.first, time);
        // Next 7 at 1 ms is 7 ms; after one doubling, the first 2 ms time not yet filled is 8 ms,
        // index HalfUp(7) = 4.
        for (; row.generation < grid.generation(); ++row.generation)
            row.next = HalfUp(row.next);
        const double span = time - row.last;
        for (long long k = row.next; k <= grid.Last(time); ++k) {
            // From 10 ms at height 100 to 14 ms at 140, grid time 12 ms gets share 0.5 and height
            // 120. With span 0, on a first line or a repeated time, the line's own values are
            // used.
            const double share =
                span > 0 ? std::clamp((grid.Time(k) - row.last) / span, 0.0, 1.0) : 1.0;
            *grid.Value(row.slot, 0, k) = row.height + (height - row.height) * share;
            *grid.Value(row.slot, 1, k) = row.speed + (speed - row.speed) * share;
            row.next = k + 1;
        }
    }
    // Kept whether or not the row is sampled, since Cover needs its last time.
    row.last = time;
    row.height = height;
    row.speed = speed;
    return Order::Taken;
}

Bands BandBuilder::Finish() {
    State& s = *state_;
    // The last row is counted only here, since each row is counted when the next one begins.
    if (s.inRow)
        s.grid.Cover(s.row.first, s.row.last);
    Bands bands = s.grid.Finish(s.rows, s.slots);
    // With no kept time, the ranges stay at zero.
    if (bands.time.empty())
        return bands;
    bands.timeMin = bands.time.front();
    bands.timeMax = bands.time.back();
    // The ranges span the P5 and P95 envelopes, the outermost lines of the band.
    bands.heightMin = *std::min_element(bands.height.p5.begin(), bands.height.p5.end());
    bands.heightMax = *std::max_element(bands.height.p95.begin(), bands.height.p95.end());
    bands.speedMin = *std::min_element(bands.speed.p5.begin(), bands.speed.p5.end());
    bands.speedMax = *std::max_element(bands.speed.p95.begin(), bands.speed.p95.end());
    return bands;
}

Bands ReadBands(table::LineReader& reader, char16_t separator, std::size_t columns) {
    BandBuilder builder(columns);
    // The previous line's row number, used in the out-of-order message.
    long long lastRow = 0;
    const std::size_t inputCount = HeaderColumnsAfterSeven(reader);
    while (reader.Next()) {
        const TrajectoryLine line = ReadTrajectoryLine(reader, separator, inputCount);
        switch (builder.Add(line.row, line.time, line.height, line.speed)) {
        case BandBuilder::Order::Taken:
            break;
        case BandBuilder::Order::RowBefore:
            throw table::BadValueError(reader.number(), "Row", reader.Fields()[0],
                                       "comes after row " + std::to_string(lastRow) +
                                           ": a band needs each row's lines together, the "
                                           "rows in increasing order");
        case BandBuilder::Order::TimeBefore:
            throw table::BadValueError(reader.number(), "Time", reader.Fields()[3],
                                       "is earlier than the line before");
        }
        lastRow = line.row;
    }
    // Only when no line follows the header, since the first line is always taken.
    if (builder.Empty())
        throw table::FormatError(reader.number() + 1, table::Fault::NoRows,
                                 "the table has no lines after the header");
    Bands bands = builder.Finish();
    // Lines were read, but no sampled row has a value at any grid time.
    if (bands.time.empty())
        throw table::FormatError(reader.number() + 1, table::Fault::NoRows,
                                 "no row flies long enough for a band (1 ms)");
    return bands;
}

} // namespace chart
