// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Reading a tab-separated table line by line into one reused buffer, so a table of millions of
// lines holds none of them: a byte-order mark before the header is skipped, a final carriage
// return dropped, every line checked to be UTF-8 and no longer than a limit, and every fault of a
// line raised with its number.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace table {

// The longest line a table may have, line feed excluded: a longer one is a fault of the table
// found while it is read, not a reason to hold gigabytes.
inline constexpr std::size_t kMaxLineBytes = std::size_t(1) << 20;

// What is wrong with a line, so each front end can say it in its own words.
enum class Fault {
    Empty,         // the input has no header line
    LineTooLong,   // count: the limit
    NotUtf8,       //
    UnknownField,  // name: the header's word (an input table's column)
    UnknownColumn, // name: the header's word (a results table's column)
    NamedTwice,    // name
    FieldCount,    // count: the line's fields, expected: the header's
    NoRows,        // the table has no line after the header
    BadValue,      // name: the column, text: the value, reason: why
    Malformed,     // reason: what the line lacks
};

// A line that does not fit the table; what() is "line N: <reason in English>".
class FormatError : public std::runtime_error {
  public:
    FormatError(long long line, Fault fault, std::string reason);
    FormatError(long long line, std::string reason)
        : FormatError(line, Fault::Malformed, std::move(reason)) {}
    long long line() const { return line_; }
    Fault fault() const { return fault_; }
    const std::string& reason() const { return reason_; }
    // The fault's particulars (see Fault).
    std::string name, text;
    std::size_t count = 0, expected = 0;

  private:
    long long line_;
    Fault fault_;
    std::string reason_;
};

// The faults with their English reasons.
FormatError EmptyInput();
FormatError FieldCountError(long long line, std::size_t count, std::size_t expected);
// Throws FieldCountError where the line's count of fields is not the header's.
void CheckFieldCount(long long line, std::size_t count, std::size_t expected);
FormatError BadValueError(long long line, std::string_view column, std::string_view value,
                          std::string_view why);

// A text for a message: quoted, and cut to a short head with its length where it is long
// ("'xxxxxxxx…' (5000000 characters)"), so a huge field never makes a huge message; control bytes
// shown as escapes (QuotedText).
std::string QuoteHead(std::string_view text);

// Strict UTF-8: no overlong form, no surrogate, nothing above U+10FFFF.
bool IsUtf8(std::string_view bytes);

void SplitFields(std::string_view line, std::vector<std::string_view>& fields);

class LineReader {
  public:
    // Reads from fd; `name` says which input an IoError names ("standard input", "'t.tsv'").
    LineReader(int fd, std::string name, std::size_t maxLine = kMaxLineBytes);
    // Reads the bytes given, as a file holding them.
    static LineReader FromBytes(std::string_view bytes, std::size_t maxLine = kMaxLineBytes);

    // The next line without its line feed and a final carriage return (and for the first, a
    // byte-order mark); false at the end. IoError when reading fails, FormatError when the line is
    // too long or not UTF-8.
    bool Next();
    std::string_view line() const { return line_; }
    // 1 for the header.
    long long number() const { return number_; }
    // The fields of the current line, split at every tab.
    const std::vector<std::string_view>& Fields();
    // Has anything at all been read? An input without a single byte has not even a header.
    bool SawBytes() const { return sawBytes_; }

  private:
    bool Fill();

    int fd_;
    std::string name_;
    std::size_t maxLine_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;
    bool atEnd_ = false, sawBytes_ = false, split_ = false;
    std::string_view line_;
    std::vector<std::string_view> fields_;
    long long number_ = 0;
};

} // namespace table
