// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/picturefile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace chart {

namespace {

std::string Reason(int error) {
    return std::strerror(error);
}

std::string Folder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The file a chain of symbolic links ends at, by their texts; the name itself where it is none.
std::string LinkTarget(std::string path) {
    for (int hop = 0; hop < 40; ++hop) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return path;
        std::string text(4096, '\0');
        const ssize_t length = readlink(path.c_str(), text.data(), text.size());
        if (length <= 0 || std::size_t(length) >= text.size())
            return path;
        text.resize(std::size_t(length));
        if (text.front() == '/') {
            path = text;
        } else {
            std::string joined = Folder(path);
            joined += '/';
            joined += text;
            path = std::move(joined);
        }
    }
    return path;
}

std::string WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return Reason(errno);
        }
        bytes.remove_prefix(std::size_t(written));
    }
    return {};
}

std::string WriteDirectly(const std::string& path, std::string_view bytes, int flags) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | flags);
    if (fd < 0)
        return Reason(errno);
    std::string error = WriteAll(fd, bytes);
    if (close(fd) != 0 && error.empty())
        error = Reason(errno);
    return error;
}

int OpenTemporary(const std::string& target, std::string& name) {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device device;
    std::mt19937 random(device());
    const std::size_t slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = folder;
        name += '.';
        name += base;
        name += '.';
        for (int i = 0; i < 8; ++i)
            name += kLetters[random() % (sizeof kLetters - 1)];
        // 0666: the user's umask decides, as for any file the tool creates.
        const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    errno = EEXIST;
    return -1;
}

} // namespace

std::string WritePictureFile(const std::string& path, std::string_view bytes) {
    struct stat named {};
    const bool exists = stat(path.c_str(), &named) == 0;
    if (exists && S_ISDIR(named.st_mode))
        return Reason(EISDIR);
    if (exists && !S_ISREG(named.st_mode))
        return WriteDirectly(path, bytes, 0);

    const std::string target = LinkTarget(path);
    struct stat found {};
    const bool same = lstat(target.c_str(), &found) == 0
                          ? exists && found.st_dev == named.st_dev && found.st_ino == named.st_ino
                          : !exists;
    // A link the text does not lead along (/proc/self/fd/1 of a deleted file): through it.
    if (!same)
        return WriteDirectly(path, bytes, O_TRUNC);

    std::string temporary;
    const int fd = OpenTemporary(target, temporary);
    if (fd < 0)
        return Reason(errno);
    std::string error = WriteAll(fd, bytes);
    if (error.empty() && exists && fchmod(fd, named.st_mode & 07777) != 0)
        error = Reason(errno);
    if (close(fd) != 0 && error.empty())
        error = Reason(errno);
    if (error.empty() && rename(temporary.c_str(), target.c_str()) != 0)
        error = Reason(errno);
    if (!error.empty())
        unlink(temporary.c_str());
    return error;
}

} // namespace chart
