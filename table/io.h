// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Checked byte streams over file descriptors: every failed open, read or write is an IoError that
// names the stream and carries the system's reason, so no failure can pass for success.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace table {

class IoError : public std::runtime_error {
  public:
    // what(): "cannot <verb> <name>: <reason of error>"
    IoError(std::string_view verb, std::string_view name, int error);
    const std::string& verb() const { return verb_; }
    const std::string& name() const { return name_; }
    int error() const { return error_; } // the errno value

  private:
    std::string verb_, name_;
    int error_;
};

// The name of a file as messages quote it: 'results.tsv' (control bytes as escapes, QuotedText).
std::string QuotedName(std::string_view path);

// Opens a file by its name's bytes; IoError "cannot open 'x': No such file or directory".
int OpenForReading(const std::string& path);
int OpenForWriting(const std::string& path);

class Output {
  public:
    // name: how messages call the stream ("standard output", or the file's name in quotes).
    Output(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    // All the bytes or an IoError.
    void Write(std::string_view bytes);
    int Descriptor() const { return fd_; }
    const std::string& Name() const { return name_; }

  private:
    int fd_;
    std::string name_;
};

} // namespace table
