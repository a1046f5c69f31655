// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "study/until.h"

#include "runtime/utf.h"
#include "study/text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {

// Pairs a statistic's text in a rule with its enumerator; kStatistics below lists the four, and a
// name must match one of them exactly, case included.
struct StatisticName {
    std::u16string_view name;
    UntilStatistic statistic;
};
constexpr std::array<StatisticName, 4> kStatistics{{{u"Mean", UntilStatistic::Mean},
                                                    {u"P5", UntilStatistic::P5},
                                                    {u"P50", UntilStatistic::P50},
                                                    {u"P95", UntilStatistic::P95}}};

} // namespace

// Splits at the first ':' and the first '±', which must come after it: the label is before the
// colon, the statistic between the two, the width after. For "Label14:P50±0,5" the colon is at 7
// and '±' at 11, so the statistic is the 3 characters from 8, "P50", and the width text is "0,5".
UntilRule ParseUntil(std::u16string_view text) {
    const std::string quoted = study_detail::Quoted(text);
    const std::size_t colon = text.find(u':');
    const std::size_t plusMinus = text.find(u'±');
    if (colon == std::u16string_view::npos || plusMinus == std::u16string_view::npos ||
        plusMinus < colon)
        throw StudyUsageError(quoted + ": LABEL:STAT±WIDTH wanted, for example Label14:P50±0,5");
    UntilRule rule;
    rule.label = ParseLabelName(text.substr(0, colon));
    const std::u16string_view statistic = text.substr(colon + 1, plusMinus - colon - 1);
    const auto* found = std::find_if(kStatistics.begin(), kStatistics.end(),
                                     [&](const StatisticName& s) { return s.name == statistic; });
    if (found == kStatistics.end())
        throw StudyUsageError(quoted + ": the statistic is one of Mean, P5, P50, P95");
    rule.statistic = found->statistic;
    rule.width = double(ParseOptionNumber(text.substr(plusMinus + 1), text, "WIDTH"));
    // Written as a negation so that a NaN width, for which every comparison is false, is refused
    // along with zero and below.
    if (!(rule.width > 0))
        throw StudyUsageError(quoted + ": WIDTH must be above zero");
    return rule;
}

// Depends on drawn alone, never on the threads. Traced: drawn 0 gives a block of 100 and a check
// at 100; drawn 2500 gives 2500 / 10 = 250, cut to whole blocks 200, so the next check is at 2700,
// or at samples if that is less.
std::uint64_t UntilNextCheck(std::uint64_t drawn, std::uint64_t samples) {
    const std::uint64_t block = std::max(kUntilBlock, drawn / 10 / kUntilBlock * kUntilBlock);
    return std::min(samples, drawn + block);
}

UntilInterval RuleInterval(const UntilRule& rule, const Summary& summary) {
    switch (rule.statistic) {
    case UntilStatistic::Mean:
        return {summary.meanLow, summary.meanHigh};
    case UntilStatistic::P5:
        return {summary.p5Low, summary.p5High};
    case UntilStatistic::P50:
        return {summary.p50Low, summary.p50High};
    case UntilStatistic::P95:
        return {summary.p95Low, summary.p95High};
    }
    // Reached only for a value outside the four enumerators; both ends are kNone.
    return {Summary::kNone, Summary::kNone};
}

// Met only when the interval is strictly narrower than rule.width; an interval exactly as wide as
// the width is not met.
bool UntilMet(const UntilRule& rule, const Summary& summary) {
    const UntilInterval interval = RuleInterval(rule, summary);
    return interval.high - interval.low < rule.width; // false for NaN
}
