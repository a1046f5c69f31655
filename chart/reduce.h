// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Reducing a curve of millions of points to what a picture can show: of every narrow x interval
// only its first, last, lowest and highest point, in the order they came. A line through those
// looks the same at the picture's resolution, peaks included.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace chart {

struct Point {
    double x;
    double y;
};

// The kept points of one x interval, at most four.
class Cell {
  public:
    void Add(double x, double y, std::uint64_t order);
    void Merge(const Cell& other);
    bool empty() const { return count_ == 0; }
    // Distinct kept points in arrival order.
    void AppendTo(std::vector<Point>& out) const;

  private:
    struct Kept {
        double x;
        double y;
        std::uint64_t order;
    };
    Kept first_{}, last_{}, low_{}, high_{};
    std::uint64_t count_ = 0;
};

// Takes a stream of points whose x extent is not known in advance, in bounded memory: raw points
// until there are many, then a grid of x intervals that doubles its width whenever the points
// would span more than 2 * columns of them, so at least `columns` intervals cover the extent.
class StreamingReducer {
  public:
    explicit StreamingReducer(std::size_t columns);
    void Add(double x, double y);
    std::vector<Point> Points() const;
    std::uint64_t added() const { return order_; }

  private:
    void StartGrid();
    void Place(double x, double y, std::uint64_t order);
    void Coarsen();

    std::size_t columns_;
    std::uint64_t order_ = 0;
    std::vector<Point> raw_;
    bool grid_ = false;
    double origin_ = 0;
    double width_ = 0;
    long long low_ = 0; // index of cells_[0]
    std::vector<Cell> cells_;
};

// Takes a stream of points whose x may turn back (a path in the plane, where the intervals of x
// would join its way out and back), in bounded memory: every stride-th point in arrival order and
// the last, the stride doubling whenever more than 2 * columns would be kept, so at most
// 2 * columns + 1 points, and at least `columns` once there were as many.
class PathReducer {
  public:
    explicit PathReducer(std::size_t columns);
    void Add(double x, double y);
    std::vector<Point> Points() const;

  private:
    std::size_t columns_;
    std::uint64_t stride_ = 1, order_ = 0;
    std::vector<Point> kept_;
    Point last_{};
};

// The points reduced to `columns` equal intervals of [xMin, xMax] (points outside count to the end
// intervals): at most four points per interval, in their order.
std::vector<Point> ReduceToColumns(const std::vector<Point>& points, double xMin, double xMax,
                                   std::size_t columns);

// The polyline with the points left out that lie within (xTolerance, yTolerance) of the line
// through those kept either side (Douglas–Peucker): a smooth curve of thousands of points becomes
// tens, while every peak and corner larger than the tolerance stays. The ends always stay.
std::vector<Point> Simplify(const std::vector<Point>& points, double xTolerance, double yTolerance);

} // namespace chart
