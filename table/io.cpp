// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/io.h"

#include "runtime/utf.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace table {

namespace {
// Builds what() as "cannot <verb> <name>: <reason>", the reason being std::strerror's text for the
// errno value, so open of 'x.tsv' failing with ENOENT gives "cannot open 'x.tsv': " followed by
// that text.
std::string IoMessage(std::string_view verb, std::string_view name, int error) {
    std::string message = "cannot ";
    message += verb;
    message += ' ';
    message += name;
    message += ": ";
    message += std::strerror(error);
    return message;
}
} // namespace

IoError::IoError(std::string_view verb, std::string_view name, int error)
    : std::runtime_error(IoMessage(verb, name, error)), verb_(verb), name_(name), error_(error) {}

std::string QuotedName(std::string_view path) {
    return QuotedText(path);
}

int OpenForReading(const std::string& path) {
    // O_CLOEXEC keeps the descriptor from passing into programs this process later execs.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw IoError("open", QuotedName(path), errno);
    return fd;
}

int OpenForWriting(const std::string& path) {
    // Creates the file or truncates it; the 0666 mode is narrowed further by the process umask.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        throw IoError("open", QuotedName(path), errno);
    return fd;
}

void Output::Write(std::string_view bytes) {
    // write may take fewer bytes than asked, so the loop drops what was written and writes the
    // rest until nothing is left.
    while (!bytes.empty()) {
        const ssize_t n = write(fd_, bytes.data(), bytes.size());
        if (n < 0) {
            // An interrupting signal is no failure: the same bytes are written again.
            if (errno == EINTR)
                continue;
            throw IoError("write to", name_, errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

} // namespace table
