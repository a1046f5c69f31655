// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "table/replacingfile.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace table {

namespace {

// A name no other process is likely to pick; O_EXCL makes sure.
std::string RandomSuffix(unsigned attempt) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::uint64_t bits = std::uint64_t(now.tv_nsec) * 0x9E3779B97F4A7C15ULL ^
                         std::uint64_t(getpid()) << 32 ^ std::uint64_t(now.tv_sec) ^ attempt;
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 8; ++i) {
        suffix += kDigits[bits % 36];
        bits /= 36;
    }
    return suffix;
}

} // namespace

ReplacingFile::ReplacingFile(const std::string& path) : path_(path), out_(-1, QuotedName(path)) {
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        fd_ = OpenForWriting(path);
        out_ = Output(fd_, QuotedName(path));
        return;
    }
    // A link stays a link: its target is replaced.
    struct stat link {};
    if (lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
        if (char* resolved = realpath(path.c_str(), nullptr)) {
            path_ = resolved;
            std::free(resolved);
        }
    }
    const std::size_t slash = path_.rfind('/');
    const std::string directory = slash == std::string::npos ? "."
                                  : slash == 0               ? "/"
                                                             : path_.substr(0, slash);
    const std::string base = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    for (unsigned attempt = 0; fd_ < 0; ++attempt) {
        std::string name = directory;
        name += "/.";
        name += base;
        name += '.';
        name += RandomSuffix(attempt);
        fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
        } else if (errno != EEXIST || attempt == 100) {
            throw IoError("open", "a temporary file beside " + QuotedName(path), errno);
        }
    }
    // The file it replaces keeps its permissions.
    if (exists)
        fchmod(fd_, status.st_mode & 07777);
    out_ = Output(fd_, QuotedName(path));
}

ReplacingFile::~ReplacingFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!temporary_.empty())
        unlink(temporary_.c_str());
}

void ReplacingFile::Flush() {
    // A file system may accept a write and fail it only when the data reaches the disk (a full
    // disk under delayed allocation, NFS): fsync says so, before the old file is gone. A FIFO or
    // a device written directly has nothing to flush.
    if (flushed_ || temporary_.empty())
        return;
    if (fsync(fd_) != 0)
        throw IoError("write to", out_.Name(), errno);
    flushed_ = true;
}

void ReplacingFile::Commit() {
    Flush();
    if (close(std::exchange(fd_, -1)) != 0)
        throw IoError("write to", out_.Name(), errno);
    if (temporary_.empty())
        return;
    if (rename(temporary_.c_str(), path_.c_str()) != 0)
        throw IoError("rename", QuotedName(temporary_) + " to " + out_.Name(), errno);
    temporary_.clear();
}

void ReplaceFile(const std::string& path, std::string_view bytes) {
    ReplacingFile file(path);
    file.Out().Write(bytes);
    file.Commit();
}

} // namespace table
