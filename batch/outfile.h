// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An output file that is either complete or absent (table::ReplacingFile), whose temporary file
// is also removed when a signal ends the tool.
#pragma once

#include "table/replacingfile.h"

#include <memory>
#include <optional>
#include <string>

namespace batch {

class OutputFile {
  public:
    // IoError "cannot open 'x': …", or "cannot open a temporary file beside 'x': …".
    explicit OutputFile(const std::string& path);
    // Removes the temporary file if Commit() was not reached.
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    table::Output& Out() { return file_.Out(); }
    // Flushes and closes the file and gives it its name; IoError when that fails.
    void Commit();

  private:
    struct Held;
    std::unique_ptr<Held> held_; // made first: the signals held until the file is recorded
    table::ReplacingFile file_;
};

// Removes the temporary file of an OutputFile not yet committed; async-signal-safe, for a fatal
// failure's exit and for the signals that end the tool.
void RemovePendingOutput() noexcept;
// Catches every signal that ends the tool and can be caught (SIGINT, SIGTERM, SIGHUP, SIGPIPE,
// SIGQUIT, SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ …) but those the caller ignores, to remove
// the temporary file; then the tool dies of the same signal.
void RemovePendingOutputOnSignals();

// Refuses, as a usage error's text, an output file that is the same file as one the tool reads or
// writes otherwise (the input table, the measured flight of a fit, standard output): writing it
// would destroy what is read or mix two tables. Empty where path is none of them (or not a
// regular file).
std::string SameFileProblem(const std::string& path, int inputFd,
                            const std::optional<std::string>& measured = {});

} // namespace batch
