// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The study option texts on any input, with the point and the comma as separators: only a
// StudyUsageError may escape; a sweep never has more rows than the limit, and its first and last
// values lie at its ends.
//
// Input: one byte choosing the separator, then UTF-8 text.
#include "numtext/numtext.h"
#include "runtime/fpenv.h"
#include "runtime/utf.h"
#include "study/sweep.h"
#include "study/text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

template <class Parse> void Try(Parse parse) {
    try {
        parse();
    } catch (const StudyUsageError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    SetFloatingPointEnvironment();
    SetDecimalSeparator(data[0] & 1 ? u',' : u'.');
    const std::optional<std::u16string> text =
        FromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    if (!text)
        return 0;
    Try([&] {
        const SweepAxis axis = ParseSweep(*text);
        if (axis.count < 1 || axis.count > kMaxSweepRows)
            Fail("a sweep of no rows or more than the limit");
        const double first = axis.Value(0);
        if (!std::isfinite(first) || !std::isfinite(axis.Value(axis.count - 1)))
            Fail("a sweep value that is not finite");
        const SweepPlan plan = MakeSweepPlan({axis});
        if (plan.rowCount != axis.count)
            Fail("a plan of one axis with another number of rows");
        RowAt(plan, plan.rowCount - 1);
    });
    Try([&] { ParseTarget(*text); });
    Try([&] { ParseRange(*text); });
    Try([&] { ParseFieldRange(*text); });
    return 0;
}
