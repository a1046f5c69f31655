// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The distribution of one column of a results table (the samples of a spread study): its values,
// bins by a stated rule and the P5, P50 and P95 percentiles.
#pragma once

#include "table/reader.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <vector>

namespace chart {

struct ColumnValues {
    std::string column;
    std::vector<double> values;    // in table order; 8 bytes a row
    long long skippedNoNumber = 0; // rows without a number in the column
    long long skippedError = 0;    // rows with a text in the Error column
};

// Reads every line after the header (which `reader` has just read). A malformed line, an unknown
// or twice named column, and fewer than two numbers throw table::FormatError.
ColumnValues ReadColumnValues(table::LineReader& reader, const std::string& column,
                              char16_t separator);

// Freedman–Diaconis (width 2·IQR/∛n) from kFreedmanDiaconisFrom values on with a nonzero IQR, else
// Sturges (⌈log₂ n⌉ + 1 bins); the bins span [min, max] in equal widths, the last one closed.
enum class BinRule { FreedmanDiaconis, Sturges };
inline constexpr std::size_t kFreedmanDiaconisFrom = 30;

struct Histogram {
    std::size_t n = 0;
    BinRule rule = BinRule::Sturges;
    double low = 0, width = 1;       // bin i is [low + i·width, low + (i + 1)·width)
    std::vector<long long> counts;   // one per bin
    double min = 0, max = 0;         // of the values
    double p5 = 0, p50 = 0, p95 = 0; // numpy's default percentiles (SortedQuantile)
    // low + i·width, within a double's range even where i·width alone is not.
    double edge(std::size_t i) const {
        constexpr double kLargest = std::numeric_limits<double>::max();
        const double at = low + width * double(i);
        if (std::isfinite(at))
            return at;
        return std::clamp((low / 2 + width / 2 * double(i)) * 2, -kLargest, kLargest);
    }
    double high() const { return edge(counts.size()); }
};

// At most `mostBins` bins (a rule asking for more gets that many): a bin is never narrower than a
// few pixels; but two at least where the values span more than a double holds (-1e308 to 1e308),
// so that a bin's width is one. Needs two finite values at least.
Histogram MakeHistogram(std::vector<double> values, std::size_t mostBins);

} // namespace chart
