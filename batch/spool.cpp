// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/spool.h"

#include <cerrno>
#include <unistd.h>

namespace batch {

namespace {
constexpr std::string_view kTemporary = "a temporary file";
}

void Spool::Drain() {
    if (direct_) {
        direct_->Write(buffer_);
    } else {
        if (!file_) {
            file_.reset(std::tmpfile());
            if (!file_)
                throw table::IoError("open", kTemporary, errno);
        }
        table::Output(fileno(file_.get()), std::string(kTemporary)).Write(buffer_);
    }
    buffer_.clear();
}

void Spool::WriteTo(table::Output& out) {
    if (file_) {
        const int fd = fileno(file_.get());
        if (lseek(fd, 0, SEEK_SET) < 0)
            throw table::IoError("read", kTemporary, errno);
        std::string chunk(kBufferSize, '\0');
        for (;;) {
            const ssize_t n = read(fd, chunk.data(), chunk.size());
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                throw table::IoError("read", kTemporary, errno);
            if (n == 0)
                break;
            out.Write(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
        }
        file_.reset();
    }
    out.Write(buffer_);
    buffer_.clear();
}

} // namespace batch
