// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// An output file that is either complete or as it was: a regular file (or a new one) is written
// under a temporary name beside it, flushed to the disk and renamed over it only once every byte
// is written, so a full disk, a failed write or a killed run never leaves a file that looks whole
// and never destroys the old one. A FIFO or a device is written directly.
#pragma once

#include "table/io.h"

#include <string>
#include <string_view>

namespace table {

class ReplacingFile {
  public:
    // IoError "cannot open 'x': …", or "cannot open a temporary file beside 'x': …".
    explicit ReplacingFile(const std::string& path);
    // Removes the temporary file if Commit() was not reached or failed.
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;

    Output& Out() { return out_; }
    // The name being written until Commit(); empty when the file is written directly.
    const std::string& Temporary() const { return temporary_; }
    // Waits until the bytes are on the disk; an IoError when the system says they cannot be.
    // Commit() does it where it has not been done.
    void Flush();
    // Flushes, closes the file and gives it its name; an IoError when any of that fails, the old
    // file then untouched.
    void Commit();

  private:
    std::string path_;      // the name asked for (a symbolic link's target where it is one)
    std::string temporary_; // empty when written directly
    int fd_ = -1;
    bool flushed_ = false;
    Output out_;
};

// All of bytes into path through a ReplacingFile; IoError as its steps give them.
void ReplaceFile(const std::string& path, std::string_view bytes);

} // namespace table
