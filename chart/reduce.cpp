// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/reduce.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace chart {

namespace {

// (a - b) / width, also where a - b lies beyond a double's range (from -1e308 to 1e308): from
// the halves then, which are exact there.
double Intervals(double a, double b, double width) {
    const double difference = a - b;
    if (std::isfinite(difference))
        return difference / width;
    // Only where a - b overflows: for a = 1e308 and b = -1e308 the difference is infinite, while
    // 5e307 - (-5e307) = 1e308 over width / 2 gives the same quotient without leaving the range.
    return (a / 2 - b / 2) / (width / 2);
}

} // namespace

void Cell::Add(double x, double y, std::uint64_t order) {
    const Kept point{x, y, order};
    // count_ is read before it rises, so the first point fills all four slots, and a later one
    // replaces a slot only by strictly beating it.
    if (count_++ == 0) {
        first_ = last_ = low_ = high_ = point;
        return;
    }
    if (order < first_.order)
        first_ = point;
    if (order > last_.order)
        last_ = point;
    // Strict comparisons keep the earlier of equal y, since every caller in this file adds points
    // in rising order: with y 3, 1, 1 the low is the second point.
    if (y < low_.y)
        low_ = point;
    if (y > high_.y)
        high_ = point;
}

void Cell::Merge(const Cell& other) {
    if (other.count_ == 0)
        return;
    if (count_ == 0) {
        *this = other;
        return;
    }
    count_ += other.count_;
    if (other.first_.order < first_.order)
        first_ = other.first_;
    if (other.last_.order > last_.order)
        last_ = other.last_;
    // Ties keep the earlier point, as Add does.
    if (other.low_.y < low_.y || (other.low_.y == low_.y && other.low_.order < low_.order))
        low_ = other.low_;
    if (other.high_.y > high_.y || (other.high_.y == high_.y && other.high_.order < high_.order))
        high_ = other.high_;
}

void Cell::AppendTo(std::vector<Point>& out) const {
    if (count_ == 0)
        return;
    // The four slots can name one point several times; sorting by order and skipping repeated
    // orders gives one to four points: a lone point once, a rising run only its first and last.
    std::array<Kept, 4> kept{first_, low_, high_, last_};
    std::sort(kept.begin(), kept.end(),
              [](const Kept& a, const Kept& b) { return a.order < b.order; });
    for (std::size_t i = 0; i < kept.size(); ++i)
        if (i == 0 || kept[i].order != kept[i - 1].order)
            out.push_back({kept[i].x, kept[i].y});
}

StreamingReducer::StreamingReducer(std::size_t columns)
    : columns_(std::max<std::size_t>(columns, 1)) {}

void StreamingReducer::Add(double x, double y) {
    const std::uint64_t order = order_++;
    if (grid_) {
        Place(x, y, order);
        return;
    }
    raw_.push_back({x, y});
    // With 100 columns the grid starts at the 400th point; until then Points returns the raw
    // points as they came.
    if (raw_.size() >= 4 * columns_)
        StartGrid();
}

void StreamingReducer::StartGrid() {
    const auto [lowest, highest] = std::minmax_element(
        raw_.begin(), raw_.end(), [](const Point& a, const Point& b) { return a.x < b.x; });
    // Points all at one x give no width to divide, so they collapse to one cell's four points at
    // most in raw_, which then keeps collecting until it fills again.
    if (!(highest->x > lowest->x)) {
        // All at one x so far: one interval's worth of points is all there is to keep.
        Cell cell;
        const std::uint64_t first = order_ - raw_.size();
        for (std::size_t i = 0; i < raw_.size(); ++i)
            cell.Add(raw_[i].x, raw_[i].y, first + i);
        raw_.clear();
        cell.AppendTo(raw_);
        return;
    }
    grid_ = true;
    origin_ = lowest->x;
    // The extent over columns: x from 0 to 10 with 10 columns gives width 1, and x = 10 falls at
    // index 10, hence columns + 1 cells.
    width_ = Intervals(highest->x, lowest->x, static_cast<double>(columns_));
    low_ = 0;
    cells_.assign(columns_ + 1, Cell{});
    const std::uint64_t first = order_ - raw_.size();
    for (std::size_t i = 0; i < raw_.size(); ++i)
        Place(raw_[i].x, raw_[i].y, first + i);
    raw_.clear();
    raw_.shrink_to_fit();
}

void StreamingReducer::Place(double x, double y, std::uint64_t order) {
    const std::size_t limit = 2 * columns_;
    for (;;) {
        // The interval index from origin_, negative left of it; kept as a double, so a far x
        // cannot overflow an integer before the span check.
        const double at = std::floor(Intervals(x, origin_, width_));
        const double lowest = std::min(at, static_cast<double>(low_));
        const double highest =
            std::max(at, static_cast<double>(low_) + static_cast<double>(cells_.size()) - 1);
        // More than 2 * columns cells would be needed, so the width doubles and the point is
        // placed again. With 10 columns, cells 0 to 10 of width 1 and x = 25: 26 cells exceed 20;
        // after one coarsening the cells run 0 to 5 and x falls at 12, 13 cells.
        if (highest - lowest + 1 > static_cast<double>(limit)) {
            Coarsen();
            continue;
        }
        const auto index = static_cast<long long>(at);
        if (index < low_) {
            cells_.insert(cells_.begin(), static_cast<std::size_t>(low_ - index), Cell{});
            low_ = index;
        } else if (index >= low_ + static_cast<long long>(cells_.size())) {
            cells_.resize(static_cast<std::size_t>(index - low_ + 1));
        }
        cells_[static_cast<std::size_t>(index - low_)].Add(x, y, order);
        return;
    }
}

// Interval i of width w lies wholly in interval floor(i / 2) of width 2w, so merging is exact.
void StreamingReducer::Coarsen() {
    // Halving that rounds down: -1 goes to -1 and -3 to -2, where plain / would give 0 and -1.
    const auto half = [](long long i) { return i >= 0 ? i / 2 : -((-i + 1) / 2); };
    const long long newLow = half(low_);
    const long long newHigh = half(low_ + static_cast<long long>(cells_.size()) - 1);
    std::vector<Cell> merged(static_cast<std::size_t>(newHigh - newLow + 1));
    for (std::size_t i = 0; i < cells_.size(); ++i)
        merged[static_cast<std::size_t>(half(low_ + static_cast<long long>(i)) - newLow)].Merge(
            cells_[i]);
    cells_ = std::move(merged);
    low_ = newLow;
    // origin_ stays, so each doubled interval starts at the same x as the halves merged into it.
    width_ *= 2;
}

std::vector<Point> StreamingReducer::Points() const {
    if (!grid_)
        return raw_;
    std::vector<Point> out;
    out.reserve(cells_.size() * 4);
    for (const Cell& cell : cells_)
        cell.AppendTo(out);
    return out;
}

PathReducer::PathReducer(std::size_t columns) : columns_(std::max<std::size_t>(columns, 1)) {}

void PathReducer::Add(double x, double y) {
    last_ = {x, y};
    // order_ before its rise is this point's index; only multiples of stride_ are kept.
    if (order_++ % stride_ != 0)
        return;
    // With 2 columns, indices 0 to 3 fill kept_ at stride 1; index 4 then halves it to 0 and 2,
    // the stride becomes 2, and 4 is kept on it.
    if (kept_.size() == 2 * columns_) {
        // Every other kept point: those at the doubled stride, which the next one continues.
        for (std::size_t i = 0; 2 * i < kept_.size(); ++i)
            kept_[i] = kept_[2 * i];
        kept_.resize(columns_);
        stride_ *= 2;
        if ((order_ - 1) % stride_ != 0)
            return;
    }
    kept_.push_back(last_);
}

std::vector<Point> PathReducer::Points() const {
    // At stride 2, after indices 0 to 4 the last, 4, is already kept; after 0 to 5 index 5 is
    // appended.
    std::vector<Point> out = kept_;
    // The last point, unless it is the last kept.
    if (order_ > 0 && (order_ - 1) % stride_ != 0)
        out.push_back(last_);
    return out;
}

std::vector<Point> ReduceToColumns(const std::vector<Point>& points, double xMin, double xMax,
                                   std::size_t columns) {
    columns = std::max<std::size_t>(columns, 1);
    // Too few points to gain from cells, or an empty, reversed or NaN range: the points come back
    // unchanged.
    if (points.size() <= 4 * columns || !(xMax > xMin))
        return points;
    std::vector<Cell> cells(columns);
    const double scale = static_cast<double>(columns) / (xMax - xMin);
    const double width = Intervals(xMax, xMin, static_cast<double>(columns));
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double at = std::floor(scale > 0 ? (points[i].x - xMin) * scale
                                               : Intervals(points[i].x, xMin, width));
        // Clamping counts points left of xMin to the first interval and those at or beyond xMax to
        // the last.
        const auto index =
            static_cast<std::size_t>(std::clamp(at, 0.0, static_cast<double>(columns - 1)));
        cells[index].Add(points[i].x, points[i].y, i);
    }
    std::vector<Point> out;
    out.reserve(columns * 4);
    for (const Cell& cell : cells)
        cell.AppendTo(out);
    return out;
}

std::vector<Point> Simplify(const std::vector<Point>& points, double xTolerance,
                            double yTolerance) {
    if (points.size() <= 2 || !(xTolerance > 0) || !(yTolerance > 0))
        return points;
    // In units of the tolerance, where "within" is a distance of at most 1.
    const auto scaled = [&](const Point& p) { return Point{p.x / xTolerance, p.y / yTolerance}; };
    std::vector<bool> keep(points.size(), false);
    keep.front() = keep.back() = true;
    // Spans wait on an explicit stack, not in recursion, so a long curve split many times does not
    // deepen the call stack.
    std::vector<std::pair<std::size_t, std::size_t>> spans{{0, points.size() - 1}};
    while (!spans.empty()) {
        const auto [first, last] = spans.back();
        spans.pop_back();
        if (last - first < 2)
            continue;
        const Point a = scaled(points[first]);
        const Point b = scaled(points[last]);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        double farthest = 0;
        std::size_t at = first;
        for (std::size_t i = first + 1; i < last; ++i) {
            const Point p = scaled(points[i]);
            // The distance to the chord, or to its one point where the ends coincide.
            const double distance = length > 0
                                        ? std::abs(dx * (a.y - p.y) - dy * (a.x - p.x)) / length
                                        : std::hypot(p.x - a.x, p.y - a.y);
            if (!(distance <= farthest)) { // a NaN is kept
                farthest = distance;
                at = i;
            }
        }
        // Only a point beyond one tolerance unit splits the span, both halves sharing it as an
        // end. With tolerances 1 and 0.1, a point 0.25 above a flat chord lies 2.5 units off and
        // is kept.
        if (farthest > 1 || std::isnan(farthest)) {
            keep[at] = true;
            spans.emplace_back(first, at);
            spans.emplace_back(at, last);
        }
    }
    std::vector<Point> out;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (keep[i])
            out.push_back(points[i]);
    return out;
}

} // namespace chart
