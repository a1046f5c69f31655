// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Computed figures on screen: as the labels show results, or to the digits their interval
// supports, with the full text (the shortest that reads back) in the tooltip.
#include "chart/language.h"
#include "study/text.h"
#include "studywin/fitpanel.h"
#include "studywin/measuredfile.h"
#include "studywin/shownnumber.h"
#include "studywin/u16.h"
#include "studywin_fixture.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace {

QString Full(double value) {
    return FromView(ShortestText(value));
}

TEST_F(StudyTest, ANumberIsShownAsTheLabelsShowResults) {
    const struct {
        double value;
        const char* shown;
    } cases[] = {
        {52.83168221266802, "52,83"},
        {12.455309999999999, "12,46"},
        {0.44997913197292466, "0,450"},
        {0.0012345678, "0,00123"},
        {-3.14159265, "-3,14"},
        {0.35, "0,35"}, // no longer in full: as it is
        {20, "20"},
        {0.001, "0,001"},
        {0, "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShownNumber(c.value), QString::fromUtf8(c.shown)) << c.value;
    EXPECT_EQ(ShownText(QStringLiteral("226,84871"), 2), QStringLiteral("226,85"));
    EXPECT_EQ(ShownText(QStringLiteral("–"), 2), QStringLiteral("–"));
}

// The fit's figures to two digits of their intervals' half widths, the residuals to three; the
// tooltip holds each in full.
TEST_F(StudyTest, TheFitPanelShowsFiguresToTheirIntervalsAndInFullInItsTooltip) {
    FitReport report;
    report.fields = {6};
    report.ranges = {{0.2L, 0.8L}};
    report.baseRow = 0;
    FitOutcome& outcome = report.outcome;
    outcome.values = {0.44997913197292466};
    outcome.texts = {ShortestText(outcome.values[0])};
    outcome.low = {0.44318221266802};
    outcome.high = {0.45677605127782932};
    outcome.offset = 0.30292651;
    outcome.offsetLow = 0.29623019619;
    outcome.offsetHigh = 0.309622803;
    outcome.rms = 0.98765432101;
    outcome.maxAbs = 1.8765432101;
    outcome.used = 47;
    FitPanel panel;
    panel.ShowFit(report, 1, {u',', 600});
    const QString cw = chart::FieldTitle(6);
    EXPECT_EQ(panel.summary()->text(),
              QStringLiteral("Fit from row 1, added as row 2:\n"
                             "%1 = 0,4500 (95% interval 0,4432 to 0,4568)\n"
                             "Time offset = 0,3029 s (95% interval 0,2962 to 0,3096 s)\n"
                             "Residuals: RMS 0,988 m, largest 1,88 m\n"
                             "47 points used")
                  .arg(cw));
    EXPECT_EQ(panel.summary()->toolTip(),
              QStringLiteral("Fit from row 1, added as row 2:\n"
                             "%1 = %2 (95% interval %3 to %4)\n"
                             "Time offset = %5 s (95% interval %6 to %7 s)\n"
                             "Residuals: RMS %8 m, largest %9 m\n"
                             "47 points used")
                  .arg(cw, Full(outcome.values[0]), Full(outcome.low[0]), Full(outcome.high[0]),
                       Full(outcome.offset), Full(outcome.offsetLow), Full(outcome.offsetHigh),
                       Full(outcome.rms), Full(outcome.maxAbs)));
}

// What a measured flight took: its pad's baseline as heights are shown, its clock's shift to the
// millisecond, each in full for the tooltip.
TEST_F(StudyTest, AMeasuredFlightsBaselineAndShiftAreShownAsResultsAre) {
    table::MeasuredFlight flight;
    flight.points = {{0, 2, 2}, {0.5, 10, 3}, {1, 2, 4}};
    flight.columnSeparator = ';';
    flight.padFound = true;
    flight.launch = 0;
    flight.landing = 3;
    flight.baseline = 12.455309999999999;
    flight.offset = 0.44997913197292466;
    const QString shown = MeasuredDescription(flight);
    EXPECT_TRUE(shown.contains(QStringLiteral("pad baseline 12,46 m, launch at line 2")))
        << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("times shifted by 0,450 s"))) << shown.toStdString();
    const QString full = MeasuredDescription(flight, Figures::Full);
    EXPECT_TRUE(full.contains(QStringLiteral("pad baseline %1 m").arg(Full(flight.baseline))))
        << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("times shifted by %1 s").arg(Full(flight.offset))))
        << full.toStdString();
}

} // namespace
