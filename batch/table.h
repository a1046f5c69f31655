// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The tab-separated input of the batch tool: a header naming input fields, then one row of field
// texts per line.
#pragma once

#include "sim/fields.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

struct Header {
    std::vector<std::size_t>
        fields; // indices into kFields (0 is Edit1), in the order of the columns
};

// A header line, or the reason it is none ("unknown field 'X'", "field 'Edit3' named twice").
struct HeaderResult {
    std::optional<Header> header;
    std::string error;
};
HeaderResult ParseHeader(std::string_view line);

// A row's texts, one per column of the header, or the reason it does not fit it
// ("3 fields, the header names 2"). An empty line is a row of empty texts.
struct RowResult {
    std::optional<std::vector<std::string_view>> texts;
    std::string error;
};
RowResult SplitRow(std::string_view line, const Header& header);

// The line without its final carriage return, so files written on Windows read the same.
std::string_view WithoutCarriageReturn(std::string_view line);

// The line without a UTF-8 byte-order mark at its start, as spreadsheets write before the header.
std::string_view WithoutByteOrderMark(std::string_view line);

} // namespace batch
