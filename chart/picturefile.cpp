// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "chart/picturefile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <random>
#include <string>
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

// The name a symbolic link's text leads to; nothing where the name is no link.
std::optional<std::string> Followed(const std::string& path) {
    struct stat status {};
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return std::nullopt;
    std::string text(4096, '\0');
    const ssize_t length = readlink(path.c_str(), text.data(), text.size());
    if (length <= 0 || std::size_t(length) >= text.size())
        return std::nullopt;
    text.resize(std::size_t(length));
    return text.front() == '/' ? text : Folder(path) + '/' + text;
}

constexpr int kMostHops = 40;

// The file a chain of symbolic links ends at, by their texts; the name itself where it is none.
std::string LinkTarget(std::string path) {
    for (int hop = 0; hop < kMostHops; ++hop) {
        std::optional<std::string> next = Followed(path);
        if (!next)
            return path;
        path = std::move(*next);
    }
    return path;
}

// The descriptor of this process that a name, or a link along its chain, opens again
// (/dev/stdout, /dev/fd/1, /proc/self/fd/1): -1 where it is none, or not open.
int OwnDescriptor(std::string path) {
    char* own = realpath(("/proc/" + std::to_string(getpid()) + "/fd").c_str(), nullptr);
    if (own == nullptr)
        return -1;
    const std::string descriptors = own;
    std::free(own);
    for (int hop = 0; hop < kMostHops; ++hop) {
        const std::string name = path.substr(path.rfind('/') + 1);
        char* folder = realpath(Folder(path).c_str(), nullptr);
        const bool inDescriptors = folder != nullptr && folder == descriptors;
        std::free(folder);
        if (inDescriptors && !name.empty() && name.size() < 10 &&
            name.find_first_not_of("0123456789") == std::string::npos) {
            const int fd = std::stoi(name);
            return fcntl(fd, F_GETFD) != -1 ? fd : -1;
        }
        std::optional<std::string> next = Followed(path);
        if (!next)
            return -1;
        path = std::move(*next);
    }
    return -1;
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
    // Written through the descriptor itself, not opened again: a standard output that was closed
    // (and so holds /dev/null, read only) fails to take the picture instead of swallowing it.
    if (const int fd = OwnDescriptor(path); fd >= 0)
        return WriteAll(fd, bytes);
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
    // On the disk before the rename: otherwise a crash soon after can leave the new name empty
    // and the old picture gone.
    if (error.empty() && fsync(fd) != 0)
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
