// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The tab-separated tables the tools exchange: lines split into fields without copying, numbers as
// the shortest round-trip text with the table's decimal separator, and the fault of a malformed
// line with its number.
#pragma once

#include "numtext/table_number.h"

#include <istream>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace chart {

// Table numbers are the core's (numtext/table_number.h).
using ::FormatTableNumber;
using ::ParseTableNumber;

// A line of the input that cannot be drawn from; what() is "line N: <reason>".
class TableError : public std::runtime_error {
  public:
    TableError(long long line, const std::string& reason);
    long long line() const { return line_; }

  private:
    long long line_;
};

// The input failed while it was read (not its contents).
class InputError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads a table line by line into one reused buffer, so a table of millions of lines holds none.
class LineReader {
  public:
    explicit LineReader(std::istream& input) : input_(input) {}
    // The next line without its line feed and a final carriage return; false at the end.
    // InputError when the stream fails.
    bool Next();
    std::string_view line() const { return view_; }
    // 1 for the header.
    long long number() const { return number_; }
    // The fields of the current line, split at every tab.
    const std::vector<std::string_view>& Fields();

  private:
    std::istream& input_;
    std::string buffer_;
    std::string_view view_;
    std::vector<std::string_view> fields_;
    long long number_ = 0;
};

void SplitFields(std::string_view line, std::vector<std::string_view>& fields);

// "3 fields, the header names 7" when the count is not the header's.
void CheckFieldCount(const LineReader& reader, std::size_t count, std::size_t headerCount);

// The separator as UTF-8, for building texts.
std::string SeparatorText(char16_t separator);

} // namespace chart
