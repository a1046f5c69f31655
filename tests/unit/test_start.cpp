// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The Start action without a window: the order of its writes, the values behind the texts, and
// which fault ends a run when several operations would fault.
#include "runtime/exceptions.h"
#include "runtime/utf.h"
#include "sim/start.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class StartAction : public CommaSeparatorTest {};

struct Write {
    ResultLabel label;
    double value;
    std::string text;
};

// Runs the texts of a fresh window with `changes` (field number, text) typed in; the failure's
// message, if any, goes to `message`.
std::vector<Write> RunFields(std::initializer_list<std::pair<int, std::u16string_view>> changes,
                             std::string* message = nullptr) {
    FieldTexts fields = DefaultFieldTexts();
    for (const auto& [number, text] : changes)
        fields[static_cast<std::size_t>(number - 1)] = text;
    std::vector<Write> writes;
    try {
        RunStart(fields, [&](ResultLabel label, double value, std::u16string_view text) {
            writes.push_back({label, value, ToUtf8(text)});
        });
    } catch (const Exception& e) {
        if (message)
            *message = e.what();
    }
    return writes;
}

TEST_F(StartAction, WritesEveryLabelInTheWindowsOrderWithTheValueBehindIt) {
    const std::vector<Write> writes = RunFields({});
    const char* const texts[] = {"0,00098175", "458,59", "134,71", "211,39",
                                 "5,301",      "13,28",  "39,00"};
    ASSERT_EQ(writes.size(), kResultCount);
    for (std::size_t i = 0; i < kResultCount; ++i) {
        EXPECT_EQ(writes[i].label, kResults[i].label);
        EXPECT_EQ(writes[i].text, texts[i]);
    }
    const LaunchResult launch = ComputeLaunch({10, 2, 50, 5, 50, 1.4, 9.80665});
    Flight flight(launch, {1.18, 0.33, 4.4});
    flight.Ascend();
    flight.Descend();
    const double values[] = {launch.tubeVolume,    launch.energy,      launch.launchSpeed,
                             flight.ClimbHeight(), flight.ClimbTime(), flight.FlightTime(),
                             flight.ImpactSpeed()};
    for (std::size_t i = 0; i < kResultCount; ++i)
        EXPECT_EQ(writes[i].value, values[i]) << kResults[i].name;
}

TEST_F(StartAction, FieldsAreReadInTheWindowsOrder) {
    // Two bad fields: the one read first is reported (Edit4 before Edit1, Edit6 before Edit8).
    std::string message;
    RunFields({{1, u"x1"}, {4, u"x4"}}, &message);
    EXPECT_EQ(message, "'x4' is not a valid floating point value");
    RunFields({{8, u"x8"}, {6, u"x6"}}, &message);
    EXPECT_EQ(message, "'x6' is not a valid floating point value");
}

// Where a quotient's dividend and divisor would both fault, the dividend is formed first.
struct OrderCase {
    const char* name;
    std::u16string_view volume, length, diameter, kappa;
    const char* message;
};

void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.name;
}

class FirstFault : public StartAction, public ::testing::WithParamInterface<OrderCase> {};

TEST_P(FirstFault, IsTheOneReported) {
    const OrderCase& c = GetParam();
    std::string message;
    const std::vector<Write> writes =
        RunFields({{1, c.volume}, {2, c.length}, {3, c.diameter}, {9, c.kappa}}, &message);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(message, c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Launch, FirstFault,
    ::testing::Values(
        // power(V1, κ) of a zero volume divides by zero before power(V2, κ) of a negative one
        // would be invalid.
        OrderCase{"PressureDividend", u"0", u"-50", u"5", u"-1,5",
                  "Floating point division by zero"},
        OrderCase{"PressureDividendOverflows", u"1E300", u"-50", u"1E154", u"20,5",
                  "Floating point overflow"},
        OrderCase{"RatioDividendOverflows", u"3E-297", u"-2,546479089470325E-294", u"1", u"-15,5",
                  "Floating point overflow"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

TEST_F(StartAction, FailureInTheDescentLeavesTheClimbWritten) {
    std::string message;
    const std::vector<Write> writes = RunFields({{7, u"1000"}}, &message);
    EXPECT_EQ(message, "Floating point overflow");
    ASSERT_EQ(writes.size(), 5U);
    EXPECT_EQ(writes.back().label, ResultLabel::Label20);
    EXPECT_EQ(writes.back().text, "0,002");
}

TEST(Fields, NamesLookUpTheirIndex) {
    for (std::size_t i = 0; i < kFieldCount; ++i)
        EXPECT_EQ(FieldIndex(kFields[i].name), i);
    for (const char* name : {"Edit0", "Edit01", "Edit11", "edit1", "Edit", "Label11", ""})
        EXPECT_FALSE(FieldIndex(name)) << name;
    for (const ResultDescription& result : kResults)
        EXPECT_EQ(ResultByName(result.name), result.label);
    EXPECT_FALSE(ResultByName("Label1"));
}

} // namespace

// The label texts a table keeps only as doubles are made again from them: they must be the texts
// the run wrote, for runs that end anywhere in the sequence.
TEST_F(StartAction, ALabelsTextIsMadeAgainFromItsValue) {
    const std::initializer_list<std::pair<int, std::u16string_view>> rows[] = {
        {},
        {{4, u"3"}},
        {{5, u"7"}, {7, u"1,1"}},
        {{1, u"0,35"}, {2, u"123,4"}},
        {{10, u"1,6"}},
        {{6, u"0"}},
        {{4, u"0"}}};
    for (const auto& changes : rows) {
        const std::vector<Write> writes = RunFields(changes);
        for (const Write& write : writes)
            EXPECT_EQ(ToUtf8(LabelText(write.label, write.value)), write.text)
                << "value " << std::hexfloat << write.value;
    }
}
