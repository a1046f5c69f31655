// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The decimal separator in tests: set explicitly and put back afterwards, so no test depends on
// the machine's locale or on the test before it.
#pragma once

#include "numtext/numtext.h"

#include <gtest/gtest.h>

// Sets the decimal separator for its lifetime.
class SeparatorScope {
  public:
    explicit SeparatorScope(char16_t separator) : previous_(DecimalSeparator()) {
        SetDecimalSeparator(separator);
    }
    ~SeparatorScope() { SetDecimalSeparator(previous_); }
    SeparatorScope(const SeparatorScope&) = delete;
    SeparatorScope& operator=(const SeparatorScope&) = delete;

  private:
    char16_t previous_;
};

// Every test of a suite with the comma, as the calculator's default texts are typed; a case may
// name another separator, and the one before the test is put back afterwards.
class CommaSeparatorTest : public ::testing::Test {
  protected:
    void SetUp() override { SetDecimalSeparator(u','); }
    void TearDown() override { SetDecimalSeparator(saved_); }

  private:
    char16_t saved_ = DecimalSeparator();
};
