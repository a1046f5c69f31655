// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/reader.h"

#include "table/io.h"

#include "runtime/utf.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <unistd.h>

namespace table {

namespace {

// A long value keeps at most this many bytes in a message, fewer where the cut is moved back to
// the start of a UTF-8 character.
constexpr std::size_t kQuotedHead = 40;
// The buffer starts at 64 KiB; Fill doubles it only when a single unfinished line fills it.
constexpr std::size_t kReadChunk = std::size_t(1) << 16;

std::string LineMessage(long long line, const std::string& reason) {
    return "line " + std::to_string(line) + ": " + reason;
}

// Where a cut at `at` would split a UTF-8 sequence, the cut moves back to its start.
std::size_t Utf8Boundary(std::string_view text, std::size_t at) {
    // Continuation bytes are 10xxxxxx. For "é" (C3 A9), a cut that falls on A9 moves back to C3,
    // so the whole character is dropped rather than half of it kept.
    while (at > 0 && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
        --at;
    return at;
}

} // namespace

FormatError::FormatError(long long line, Fault fault, std::string reason)
    : std::runtime_error(LineMessage(line, reason)), line_(line), fault_(fault),
      reason_(std::move(reason)) {}

FormatError EmptyInput() {
    return FormatError(1, Fault::Empty, "the input is empty: it has no header line");
}

FormatError FieldCountError(long long line, std::size_t count, std::size_t expected) {
    FormatError error(line, Fault::FieldCount,
                      std::to_string(count) + (count == 1 ? " field" : " fields") +
                          ", the header names " + std::to_string(expected));
    error.count = count;
    error.expected = expected;
    return error;
}

void CheckFieldCount(long long line, std::size_t count, std::size_t expected) {
    if (count != expected)
        throw FieldCountError(line, count, expected);
}

FormatError BadValueError(long long line, std::string_view column, std::string_view value,
                          std::string_view why) {
    FormatError error(line, Fault::BadValue,
                      std::string(column) + " " + QuoteHead(value) + " " + std::string(why));
    error.name = column;
    // The particular is cut like the quoted head, so neither the message nor the field holding the
    // value grows with a huge value.
    error.text = value.substr(0, Utf8Boundary(value, std::min(value.size(), kQuotedHead)));
    return error;
}

std::string QuoteHead(std::string_view text) {
    if (text.size() <= kQuotedHead)
        return QuotedText(text);
    // Counts characters, not bytes, by skipping continuation bytes, so the length shown matches
    // what a reader sees.
    const auto characters = std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    });
    // Appended piece by piece: GCC 12 warns (-Wrestrict, falsely) on "literal" + std::string.
    std::string quoted(1, '\'');
    AppendVisible(quoted, text.substr(0, Utf8Boundary(text, kQuotedHead)));
    quoted += "\xE2\x80\xA6' (" + std::to_string(characters) + " characters)";
    return quoted;
}

bool IsUtf8(std::string_view bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // ASCII runs are the common case: eight bytes at a time.
        while (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            if (word & 0x8080808080808080ULL)
                break;
            p += 8;
        }
        if (p == end)
            break;
        const unsigned char c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        std::size_t length;
        // The lead byte narrows the second byte's range. E0 needs A0..BF, so a three-byte form of
        // a code point below U+0800 is refused. C0, C1 and F5..FF fall to the else branch and are
        // refused.
        unsigned char low = 0x80, high = 0xBF; // the second byte's range
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0; // no overlong form
            else if (c == 0xED)
                high = 0x9F; // no surrogate
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F; // nothing above U+10FFFF
        } else {
            return false;
        }
        // The length check comes first, so p[1] and later bytes are never read past the end of a
        // truncated sequence.
        if (std::size_t(end - p) < length || p[1] < low || p[1] > high)
            return false;
        for (std::size_t i = 2; i < length; ++i)
            if ((p[i] & 0xC0) != 0x80)
                return false;
        p += length;
    }
    return true;
}

// An empty line gives one empty field, and "a\t\tb" gives three with an empty middle. The views
// point into `line`, so they are valid only while its bytes are.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields) {
    fields.clear();
    for (;;) {
        const std::size_t tab = line.find('\t');
        fields.push_back(line.substr(0, tab));
        if (tab == std::string_view::npos)
            return;
        line.remove_prefix(tab + 1);
    }
}

LineReader::LineReader(int fd, std::string name, std::size_t maxLine)
    : fd_(fd), name_(std::move(name)), maxLine_(maxLine), buffer_(kReadChunk) {}

LineReader LineReader::FromBytes(std::string_view bytes, std::size_t maxLine) {
    LineReader reader(-1, "the table", maxLine);
    reader.buffer_.assign(bytes.begin(), bytes.end());
    reader.buffer_.resize(std::max(bytes.size(), std::size_t(1)));
    reader.end_ = bytes.size();
    // Because atEnd_ is set, Fill returns at once and never reads from the descriptor -1.
    reader.atEnd_ = true;
    reader.sawBytes_ = !bytes.empty();
    return reader;
}

bool LineReader::Fill() {
    if (atEnd_)
        return false;
    // Bytes of lines already returned are dropped first. The buffer then holds only the unfinished
    // line, so it grows only when that line outgrows it.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    if (end_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2);
    for (;;) {
        const ssize_t n = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0) {
            // A read interrupted by a signal is retried. Any other failure becomes an IoError
            // naming the input.
            if (errno == EINTR)
                continue;
            throw IoError("read", name_, errno);
        }
        if (n == 0) {
            atEnd_ = true;
            return false;
        }
        sawBytes_ = true;
        end_ += static_cast<std::size_t>(n);
        return true;
    }
}

bool LineReader::Next() {
    // After each Fill only the new bytes are searched, so a long line is not scanned again from
    // its start.
    std::size_t searched = 0; // bytes after begin_ known to hold no line feed
    std::size_t stop = 0;
    bool found = false;
    for (;;) {
        const char* from = buffer_.data() + begin_ + searched;
        if (const void* lf = std::memchr(from, '\n', end_ - begin_ - searched)) {
            stop = static_cast<std::size_t>(static_cast<const char*>(lf) - buffer_.data());
            found = true;
            break;
        }
        searched = end_ - begin_;
        // A line longer than the limit (its carriage return aside) is refused before it is all in
        // memory.
        if (searched > maxLine_ + 1)
            break;
        if (!Fill()) {
            // The end with nothing left ends the reading. A last line without a line feed is still
            // returned, ending at end_.
            if (begin_ == end_)
                return false;
            stop = end_;
            break;
        }
    }
    ++number_;
    std::string_view line(buffer_.data() + begin_, (found ? stop : end_) - begin_);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    if (line.size() > maxLine_) {
        FormatError error(number_, Fault::LineTooLong,
                          "longer than " + std::to_string(maxLine_) + " bytes");
        error.count = maxLine_;
        throw error;
    }
    // line_ stays valid only until the next call, because Fill may move or grow the buffer under
    // it.
    begin_ = found ? stop + 1 : end_;
    // Only the first line may begin with a byte-order mark. It is removed before the UTF-8 check.
    if (number_ == 1 && line.starts_with("\xEF\xBB\xBF"))
        line.remove_prefix(3);
    if (!IsUtf8(line))
        throw FormatError(number_, Fault::NotUtf8, "not valid UTF-8");
    line_ = line;
    // The fields are split lazily by Fields, at most once for each line.
    split_ = false;
    return true;
}

const std::vector<std::string_view>& LineReader::Fields() {
    if (!split_) {
        SplitFields(line_, fields_);
        split_ = true;
    }
    return fields_;
}

} // namespace table
