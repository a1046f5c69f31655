// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Sweeps: rows made from ranges of field values instead of read from a table. A row is made from
// its number when it is needed, so a sweep of ten million rows holds none of them.
#pragma once

#include "sim/start.h"
#include "study/record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The most rows one sweep, all its ranges combined, may make.
inline constexpr std::uint64_t kMaxSweepRows = 10'000'000;

namespace sweep_detail {
__extension__ typedef __int128 Wide;
} // namespace sweep_detail

// One field's values FROM, FROM+STEP, ... up to TO inclusive.
struct SweepAxis {
    std::size_t field = 0;
    long double from = 0, to = 0, step = 1;
    std::uint64_t count = 0;

    // FROM and STEP as typed, in decimal: value i is (first + i·increment)·10^exponent exactly,
    // where `exact`. Not where a text has too many digits for 128-bit integers (more than 30
    // once FROM and STEP have as many decimals).
    bool exact = false;
    sweep_detail::Wide first = 0, increment = 0;
    int exponent = 0;

    // The text value i is typed as, in the current separator. Exact: FROM + i·STEP in decimal,
    // written as std::to_chars writes its shortest texts ("0,9", "1e-05", "0"), so a sweep
    // reaches 0 and its decimals. Otherwise ShortestText of the value below.
    std::u16string Text(std::uint64_t i) const;
    // The double value i stands for: the one Text(i) reads to. Without the exact form, FROM +
    // i·STEP at extended precision, rounded to a double once.
    double Value(std::uint64_t i) const;
};

// "EditK=FROM:TO:STEP" in the current separator. The count holds every i with FROM + i·STEP
// (at extended precision) short of TO by no more than a millionth of STEP. Usage errors: no such
// field, a number that cannot be read, a zero STEP, a STEP leading away from TO, more than
// kMaxSweepRows values.
SweepAxis ParseSweep(std::u16string_view text);
// The same for a field and three texts typed apart; `option` names them in the English message.
SweepAxis MakeSweepAxis(std::size_t field, std::u16string_view from, std::u16string_view to,
                        std::u16string_view step, std::u16string_view option = {});

// Every combination of the axes' values, the last axis varying fastest.
struct SweepPlan {
    std::vector<SweepAxis> axes;
    std::uint64_t rowCount = 1;
};

// Usage errors: a field varied twice, more than kMaxSweepRows rows in all.
SweepPlan MakeSweepPlan(std::vector<SweepAxis> axes);

// One row: the fields the sweep sets, in the order of the axes, with the texts they are typed as.
struct SweepRow {
    std::uint64_t index = 0;
    std::vector<std::pair<std::size_t, std::u16string>> set; // field, SweepAxis::Text
    std::vector<double> values;                              // the values, by axis

    // base with the row's fields set; the views point into this row, so a temporary row has none.
    FieldTexts Apply(const FieldTexts& base) const&;
    FieldTexts Apply(const FieldTexts& base) && = delete;
};

// Row `index` (0 .. rowCount − 1) of the plan.
SweepRow RowAt(const SweepPlan& plan, std::uint64_t index);
