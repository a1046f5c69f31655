// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A row's ten texts in one buffer: each field reads back as it was set, whatever its neighbours
// hold; copies own their characters; the views run the Start action as the texts would.
#include "sim/rowtexts.h"
#include "study/record.h"
#include "tests/support/separator.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RowTextsTest : public CommaSeparatorTest {};

TEST_F(RowTextsTest, EachFieldReadsBackAsSetWhateverItsNeighboursHold) {
    const std::u16string_view texts[] = {u"", u"7", u"ä", u"123456789012345", u"\U0001F680 x"};
    RowTexts row;
    for (std::size_t f = 0; f < kFieldCount; ++f)
        EXPECT_TRUE(row[f].empty()) << f;
    // Every field takes every text, in an order that grows and shrinks the others around it.
    for (const std::u16string_view text : texts)
        for (std::size_t f = 0; f < kFieldCount; ++f) {
            const std::u16string_view other = texts[(f * 3 + text.size()) % std::size(texts)];
            row.Set(f, text);
            row.Set((f + 1) % kFieldCount, other);
            EXPECT_EQ(row[f], text) << f;
            EXPECT_EQ(row[(f + 1) % kFieldCount], other) << f;
        }
    std::size_t held = 0;
    for (std::size_t f = 0; f < kFieldCount; ++f)
        held += row[f].size();
    EXPECT_EQ(row.HeldChars(), held);
}

TEST_F(RowTextsTest, ACopyOwnsItsTextsAndCompares) {
    RowTexts row = RowTexts::Defaults();
    const RowTexts copy = row;
    EXPECT_EQ(copy, row);
    row.Set(3, u"8");
    EXPECT_EQ(copy[3], u"10");
    EXPECT_FALSE(copy == row);
    RowTexts assigned;
    assigned = row;
    row.Set(3, u"9");
    EXPECT_EQ(assigned[3], u"8");
    RowTexts moved = std::move(assigned);
    EXPECT_EQ(moved[3], u"8");
    EXPECT_EQ(moved[9], u"9,80665");
}

TEST_F(RowTextsTest, DefaultsAndViewsAreTheStartActionsTexts) {
    const DefaultTexts defaults(u'.');
    const RowTexts row = RowTexts::Defaults(u'.');
    for (std::size_t f = 0; f < kFieldCount; ++f)
        EXPECT_EQ(row[f], defaults[f]) << f;
    EXPECT_EQ(RowTexts(DefaultFieldTexts()), RowTexts::Defaults());

    // The views are FieldTexts with the angled fields unset: the run of the ten texts.
    const RowTexts commas = RowTexts::Defaults();
    const FieldTexts views = commas.Views();
    for (std::size_t f = kFieldCount; f < kAllFieldCount; ++f)
        EXPECT_TRUE(views[f].empty()) << f;
    const RunRecord fromRow = RecordRun(views);
    const RunRecord fromFields = RecordRun(DefaultFieldTexts());
    ASSERT_EQ(fromRow.written, kResultCount);
    EXPECT_EQ(fromRow.values, fromFields.values);
    EXPECT_EQ(fromRow.texts, fromFields.texts);
}

} // namespace
