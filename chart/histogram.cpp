// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/histogram.h"

#include "numtext/table_number.h"
#include "study/probability.h"
#include "table/tables.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace chart {

ColumnValues ReadColumnValues(table::LineReader& reader, const std::string& column,
                              char16_t separator) {
    // The header is copied into owned strings because it is compared against after the reader has
    // moved on to later lines.
    const std::vector<std::string> header(reader.Fields().begin(), reader.Fields().end());
    std::optional<std::size_t> index, errorIndex;
    for (std::size_t i = 0; i < header.size(); ++i) {
        // A name equal to any earlier header field throws NamedTwice before any matching is done,
        // so a duplicated wanted column or Error column is refused too.
        if (std::find(header.begin(), header.begin() + static_cast<long>(i), header[i]) !=
            header.begin() + static_cast<long>(i))
            throw table::FormatError(reader.number(), table::Fault::NamedTwice,
                                     "column " + table::QuoteHead(header[i]) + " named twice");
        if (header[i] == column)
            index = i;
        if (header[i] == table::kErrorColumn)
            errorIndex = i;
    }
    if (!index)
        throw table::FormatError(reader.number(), "no column " + table::QuoteHead(column));

    ColumnValues read;
    read.column = column;
    while (reader.Next()) {
        const std::vector<std::string_view>& f = reader.Fields();
        table::CheckFieldCount(reader.number(), f.size(), header.size());
        // A row with any text in the Error column is counted and left out before its number is
        // read, even when that number would parse.
        if (errorIndex && !f[*errorIndex].empty()) {
            ++read.skippedError;
            continue;
        }
        const std::optional<double> value = ParseTableNumber(f[*index], separator);
        if (!value) {
            ++read.skippedNoNumber;
            continue;
        }
        read.values.push_back(*value);
    }
    // The error points at the line after the last one read, since a shortage of numbers shows only
    // at the end of the table.
    if (read.values.size() < 2)
        throw table::FormatError(
            reader.number() + 1, table::Fault::NoRows,
            (read.values.empty() ? std::string("no row has") : std::string("only one row has")) +
                " a number in '" + column + "': a histogram needs two at least");
    return read;
}

Histogram MakeHistogram(std::vector<double> values, std::size_t mostBins) {
    // Sorting first lets min and max be read off the ends and the quantiles be read by position.
    std::sort(values.begin(), values.end());
    Histogram h;
    h.n = values.size();
    h.min = values.front();
    h.max = values.back();
    h.p5 = SortedQuantile(values, 0.05);
    h.p50 = SortedQuantile(values, 0.50);
    h.p95 = SortedQuantile(values, 0.95);
    mostBins = std::max<std::size_t>(mostBins, 1);
    // Reached when all values are equal. Example: all 50 gives width 5 and low 47.5, one bin
    // holding all n. The clamp keeps low + width finite near the largest doubles.
    if (!(h.max > h.min)) {
        // One value throughout: one bin around it, within a double's range.
        h.width = std::max(std::abs(h.min), 1.0) * 0.1;
        h.low = std::clamp(h.min - h.width / 2, -std::numeric_limits<double>::max(),
                           std::numeric_limits<double>::max() - h.width);
        h.counts.assign(1, static_cast<long long>(h.n));
        return h;
    }
    // A span beyond a double's range (-1e308 to 1e308) is taken from the halves of the values,
    // which are exact there.
    const double scale = std::isfinite(h.max - h.min) ? 1 : 0.5;
    const double span = h.max * scale - h.min * scale;
    const double iqr = SortedQuantile(values, 0.75) * scale - SortedQuantile(values, 0.25) * scale;
    std::size_t bins = 0;
    if (h.n >= kFreedmanDiaconisFrom && iqr > 0) {
        h.rule = BinRule::FreedmanDiaconis;
        // Example: n = 64, IQR 2 and span 20 give a width of 2·2/4 = 1, so 20 bins, capped at
        // mostBins.
        const double wanted = std::ceil(span / (2 * iqr / std::cbrt(double(h.n))));
        bins = wanted >= double(mostBins) ? mostBins : std::size_t(std::max(wanted, 1.0));
    } else {
        h.rule = BinRule::Sturges;
        // Example: n = 10 gives ⌈3.32⌉ + 1 = 5 bins.
        bins = std::size_t(std::ceil(std::log2(double(h.n)))) + 1;
    }
    bins = std::min(bins, mostBins);
    // With halved values, one bin would need a width of twice the halved span, which overflows.
    // Two bins give a width equal to the halved span, which is finite.
    if (scale < 1)
        bins = std::max<std::size_t>(bins, 2);
    // A span of a few subnormals has no narrower bins.
    if (!(span / double(bins) > 0))
        bins = 1;
    h.low = h.min;
    h.width = span / double(bins) / scale;
    h.counts.assign(bins, 0);
    for (const double v : values) {
        // The index is worked out on the scaled values so the difference stays finite. A value
        // equal to max gives at = bins and is counted in the last bin, which closes it; rounding
        // below low falls into bin 0. Example: low 0, width 2, 10 bins, v = 20 gives at = 10, so
        // bin 9.
        const double at = std::floor((v * scale - h.low * scale) / (h.width * scale));
        ++h.counts[at >= double(bins - 1) ? bins - 1 : at > 0 ? std::size_t(at) : 0];
    }
    return h;
}

} // namespace chart
