// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The rule of a spread study that stops when it is sure enough: its text, its blocks, its test.

#include "study/summary.h"
#include "study/text.h"
#include "study/until.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Tests the rule that stops a spread study once it is sure enough, in three parts. ParseUntil
// turns a "LABEL:STAT±WIDTH" text into an UntilRule, or throws StudyUsageError with a message
// naming what is wrong. UntilNextCheck gives the sample count of the next check. UntilMet decides
// from a Summary whether the chosen statistic's interval is narrower than the width. Under this
// fixture the first parse case expects "0,5" to read as 0.5.
class Until : public CommaSeparatorTest {};

TEST_F(Until, ReadsLabelStatisticAndWidth) {
    const struct {
        std::u16string text;
        ResultLabel label;
        UntilStatistic statistic;
        double width;
    } cases[] = {
        {u"Label14:P50±0,5", ResultLabel::Label14, UntilStatistic::P50, 0.5},
        {u"Label24:Mean±2", ResultLabel::Label24, UntilStatistic::Mean, 2},
        {u"Label8:P5±1e-3", ResultLabel::Label8, UntilStatistic::P5, 1e-3},
        {u"Label22:P95±10", ResultLabel::Label22, UntilStatistic::P95, 10},
    };
    for (const auto& c : cases) {
        const UntilRule rule = ParseUntil(c.text);
        EXPECT_EQ(rule.label, c.label);
        EXPECT_EQ(rule.statistic, c.statistic);
        // The width is compared exactly, so the parsed double must equal the literal, e.g. "1e-3"
        // and 1e-3.
        EXPECT_EQ(rule.width, c.width);
    }
}

TEST_F(Until, RefusesWhatIsNoRule) {
    const struct {
        std::u16string text;
        std::string message;
    } cases[] = {
        {u"Label14:P50", "LABEL:STAT±WIDTH wanted"},
        {u"Label14±1:P50", "LABEL:STAT±WIDTH wanted"},
        {u"Label99:P50±1", "unknown result label 'Label99'"},
        {u"Label14:P25±1", "the statistic is one of Mean, P5, P50, P95"},
        {u"Label14:p50±1", "the statistic is one of Mean, P5, P50, P95"},
        {u"Label14:P50±0", "WIDTH must be above zero"},
        {u"Label14:P50±-1", "WIDTH must be above zero"},
        {u"Label14:P50±x", "'x'"},
    };
    // Each text must throw StudyUsageError whose message contains the fragment; a text that parses
    // is reported as a failure.
    for (const auto& c : cases) {
        try {
            ParseUntil(c.text);
            ADD_FAILURE() << "accepted " << std::string(c.message);
        } catch (const StudyUsageError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

// Blocks of 100, then a tenth of the samples drawn in whole hundreds, never past the samples.
TEST_F(Until, ChecksAtTheSameCountsWhateverRunsThem) {
    EXPECT_EQ(UntilNextCheck(0, 1000), 100U);
    EXPECT_EQ(UntilNextCheck(100, 1000), 200U);
    // The step stays 100 up to 1999 (1999 → 2099); at 2000 a tenth, 200, takes over, and at 15000
    // it is 1500.
    EXPECT_EQ(UntilNextCheck(1999, 100000), 2099U);
    EXPECT_EQ(UntilNextCheck(2000, 100000), 2200U);
    EXPECT_EQ(UntilNextCheck(15000, 100000), 16500U);
    // Capped at the samples: 950 + 100 would pass 1000, and 0 + 100 would pass 30.
    EXPECT_EQ(UntilNextCheck(950, 1000), 1000U);
    EXPECT_EQ(UntilNextCheck(0, 30), 30U);
}

TEST_F(Until, MetOnlyByAnIntervalNarrowerThanTheWidth) {
    std::vector<double> values;
    values.reserve(1000);
    // The values 0 to 99, ten times over, give a P50 interval of nonzero width.
    for (int i = 0; i < 1000; ++i)
        values.push_back(i % 100);
    const Summary summary = Summarize(values, 0);
    const double width = summary.p50High - summary.p50Low;
    ASSERT_GT(width, 0);
    EXPECT_TRUE(UntilMet({ResultLabel::Label14, UntilStatistic::P50, width * 1.01}, summary));
    // A width equal to the interval is not met: the interval must be strictly narrower.
    EXPECT_FALSE(UntilMet({ResultLabel::Label14, UntilStatistic::P50, width}, summary));
    // Five values have no 95% interval of the median yet, nor any of P5.
    const Summary few = Summarize({1, 2, 3, 4, 5}, 0);
    EXPECT_FALSE(UntilMet({ResultLabel::Label14, UntilStatistic::P50, 1e300}, few));
    EXPECT_FALSE(UntilMet({ResultLabel::Label14, UntilStatistic::P5, 1e300}, few));
    // The Mean is met for the 1000 values even by a huge width, unlike P50 and P5 for five values.
    EXPECT_TRUE(UntilMet({ResultLabel::Label14, UntilStatistic::Mean, 1e300}, summary));
}

} // namespace
