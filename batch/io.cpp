// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/io.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace batch {

// Builds the message from its parts as given, so any quotes must already be in name: verb "write
// to" and name "standard output" give "cannot write to standard output: " followed by strerror's
// text for the error.
void RaiseIoError(std::string_view verb, std::string_view name, int error) {
    std::string message = "cannot ";
    message += verb;
    message += ' ';
    message += name;
    message += ": ";
    message += std::strerror(error);
    throw IoError(message);
}

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        // F_GETFD fails with EBADF only for a closed descriptor; an open one, or any other
        // failure, is left alone.
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() returns the lowest free descriptor, which is this one.
        const int opened = open("/dev/null", O_RDONLY);
        // Closes the new descriptor if open took some other number; a failed open leaves this one
        // closed.
        if (opened != fd && opened >= 0)
            close(opened);
    }
}

namespace {
std::string Quoted(const std::string& path) {
    return "'" + path + "'";
}
} // namespace

int OpenForReading(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        RaiseIoError("open", Quoted(path), errno);
    return fd;
}

int OpenForWriting(const std::string& path) {
    // O_TRUNC empties an existing file; a new file gets 0666 less the process umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        RaiseIoError("open", Quoted(path), errno);
    return fd;
}

void Output::Write(std::string_view bytes) {
    // write may take fewer bytes than asked, so the loop writes the rest; EINTR retries the same
    // call.
    while (!bytes.empty()) {
        const ssize_t n = write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseIoError("write to", name_, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

bool LineReader::Fill() {
    if (atEnd_)
        return false;
    // Moves the unread bytes to the front, so a line's start stays at index 0 across refills.
    if (begin_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
        end_ -= begin_;
        begin_ = 0;
    }
    // Doubles only when a single unfinished line fills the whole buffer: 65536 bytes become
    // 131072.
    if (end_ == buffer_.size())
        buffer_.resize(buffer_.size() * 2);
    for (;;) {
        const ssize_t n = read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            RaiseIoError("read", name_, errno);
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

bool LineReader::Next(std::string& line) {
    std::size_t searched = begin_;
    for (;;) {
        const void* found = std::memchr(buffer_.data() + searched, '\n', end_ - searched);
        if (found) {
            const auto stop =
                static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
            line.assign(buffer_.data() + begin_, stop - begin_);
            begin_ = stop + 1;
            return true;
        }
        // Rescans only bytes after those already searched, not the whole line.
        searched = end_ - begin_; // offset after Fill() moves the unread bytes to the front
        if (!Fill()) {
            // Leftover bytes at end of input are a last line without line feed: "a\nb" gives "a",
            // then "b", then false.
            if (begin_ == end_)
                return false;
            line.assign(buffer_.data() + begin_, end_ - begin_);
            begin_ = end_;
            return true;
        }
    }
}

} // namespace batch
