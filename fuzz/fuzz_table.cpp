// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The table reader on any bytes: only a FormatError may escape, never a crash; the lines of a
// table it accepts, joined again with their line ends, read back to the same lines; and the
// measured-flight reader on the same bytes gives points in time order or a FormatError.
//
// Input: the bytes of a table file.
#include "table/measured.h"
#include "table/reader.h"
#include "table/tables.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "property violated: %s\n", what);
    std::abort();
}

// Every line, or nothing where the table is refused.
bool ReadAll(std::string_view bytes, std::vector<std::string>& lines) {
    table::LineReader reader = table::LineReader::FromBytes(bytes, 4096);
    try {
        std::optional<table::Header> header;
        std::vector<std::string_view> texts;
        while (reader.Next()) {
            lines.emplace_back(reader.line());
            if (!table::IsUtf8(reader.line()))
                Fail("a line that is not UTF-8 was accepted");
            if (!header) {
                header = table::ParseResultsHeader(reader.line());
                continue;
            }
            table::SplitRow(reader.line(), reader.number(), *header, texts);
            if (texts.size() != header->columns.size())
                Fail("a row of another number of fields than the header's");
        }
    } catch (const table::FormatError& error) {
        if (error.line() < 1)
            Fail("a fault without its line");
        return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    if (ReadAll(bytes, lines) && !lines.empty()) {
        // Each line gets back the one carriage return and the first the one byte-order mark that
        // the reader takes away.
        std::string joined = "\xEF\xBB\xBF";
        for (const std::string& line : lines)
            joined += line + "\r\n";
        std::vector<std::string> again;
        if (!ReadAll(joined, again) || again != lines)
            Fail("an accepted table does not read back the same");
    }

    // The times stay the log's own, which rise; the clock's offset is apart from them.
    for (const bool metres : {false, true}) {
        table::LineReader reader = table::LineReader::FromBytes(bytes, 4096);
        table::MeasuredOptions options;
        if (metres)
            options.heightUnit = table::HeightUnit::Metres;
        try {
            const table::MeasuredFlight flight = table::ReadMeasuredFlight(reader, 0.001, options);
            if (flight.FlightPoints() < table::kMinMeasuredPoints ||
                flight.landing > flight.points.size() || flight.launch >= flight.landing)
                Fail("a measured flight of too few points");
            for (std::size_t i = 1; i < flight.points.size(); ++i)
                if (!(flight.points[i].time > flight.points[i - 1].time))
                    Fail("measured times that do not rise");
        } catch (const table::FormatError&) {
        }
    }
    return 0;
}
