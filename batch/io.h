// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Checked byte streams over file descriptors: every failed read or write is an IoError whose
// message names the stream and the system's reason, so no failure can pass for success.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

class IoError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// "cannot <verb> '<name>': <reason of errno>"
[[noreturn]] void RaiseIoError(std::string_view verb, std::string_view name, int error);

// Opens a descriptor 0 to 2 that is closed on /dev/null for reading only, so that nothing the tool
// opens later takes its place: a closed input reads as empty, a closed output fails to write.
void GuardStandardDescriptors();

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

  private:
    int fd_;
    std::string name_;
};

// Lines without their line feed; the last line may lack one.
class LineReader {
  public:
    LineReader(int fd, std::string name) : fd_(fd), name_(std::move(name)) {}
    // False at the end of the input; IoError when reading fails.
    bool Next(std::string& line);
    // Has anything at all been read? An input without a single byte has not even a header.
    bool SawBytes() const { return sawBytes_; }

  private:
    bool Fill();

    int fd_;
    std::string name_;
    std::vector<char> buffer_ = std::vector<char>(1 << 16);
    std::size_t begin_ = 0, end_ = 0;
    bool atEnd_ = false, sawBytes_ = false;
};

} // namespace batch
