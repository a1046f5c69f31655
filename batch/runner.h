// The batch run: every row of a table typed into the form in its start-up state, Start pressed,
// and the results written as one line. Needs the Application and Form1 to exist.
#pragma once

#include <functional>
#include <istream>
#include <string>

class TForm1;

namespace batch {

inline constexpr int kExitMalformedInput = 2;
inline constexpr int kExitUnreadable = 1;

inline constexpr const char* kOutputHeader =
    "Label11\tLabel8\tLabel9\tLabel14\tLabel20\tLabel22\tLabel24\tError";

using LineWriter = std::function<void(const std::string& line)>;

// Writes the output header, then one line per row. Returns 0 when every row was run, or
// kExitMalformedInput with `diagnostic` naming the line ("line 7: 3 fields, the header names 2");
// the rows before it have been written.
int ProcessTable(TForm1& form, std::istream& input, const LineWriter& write,
                 std::string& diagnostic);

} // namespace batch
