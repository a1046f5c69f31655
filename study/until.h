// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A spread study that stops when it is sure enough: samples are drawn in blocks until the 95%
// interval of one statistic of one label is narrower than a width. The blocks end at the same
// sample counts whatever the threads, so the rows drawn are always the same first samples.
#pragma once

#include "sim/fields.h"
#include "study/summary.h"

#include <cstdint>
#include <string_view>

// The statistics that have a 95% interval.
enum class UntilStatistic { Mean, P5, P50, P95 };

struct UntilRule {
    ResultLabel label = ResultLabel::Label14;
    UntilStatistic statistic = UntilStatistic::P50;
    double width = 0;
};

// "LABEL:STAT±WIDTH" ("Label14:P50±0,5"), STAT one of Mean, P5, P50, P95, WIDTH a number above
// zero in the current separator. Usage error otherwise.
UntilRule ParseUntil(std::u16string_view text);

// The first check comes after this many samples, and every block is at least as long.
inline constexpr std::uint64_t kUntilBlock = 100;

// The sample count of the next check after `drawn` samples of `samples`: a block of kUntilBlock
// or a tenth of those drawn (in whole blocks), whichever is more, so the summaries cost a tenth
// more than one at most; never past `samples`.
std::uint64_t UntilNextCheck(std::uint64_t drawn, std::uint64_t samples);

// The rule's interval of the summary, and whether it is narrower than the width (never where
// the interval is not there yet).
struct UntilInterval {
    double low, high;
};
UntilInterval RuleInterval(const UntilRule& rule, const Summary& summary);
bool UntilMet(const UntilRule& rule, const Summary& summary);
