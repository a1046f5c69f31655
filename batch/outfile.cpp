// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/outfile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace batch {

namespace {

// The one temporary file not yet renamed, for a handler that may not allocate.
char gPending[PATH_MAX + 1];
std::atomic<bool> gHasPending{false};

void SetPending(const std::string& path) {
    if (path.size() > PATH_MAX)
        return;
    std::memcpy(gPending, path.c_str(), path.size() + 1);
    gHasPending.store(true);
}

void ClearPending() {
    gHasPending.store(false);
}

void OnSignal(int signal) {
    RemovePendingOutput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace

OutputFile::OutputFile(const std::string& path) : file_(path) {
    if (!file_.Temporary().empty())
        SetPending(file_.Temporary());
}

OutputFile::~OutputFile() {
    ClearPending();
}

void OutputFile::Commit() {
    file_.Commit();
    ClearPending();
}

void RemovePendingOutput() noexcept {
    if (gHasPending.exchange(false))
        unlink(gPending);
}

void RemovePendingOutputOnSignals() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        struct sigaction old {};
        // A signal the caller ignores (nohup) stays ignored.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        sigaction(signal, &action, nullptr);
    }
}

std::string SameFileProblem(const std::string& path, int inputFd) {
    struct stat file {};
    if (stat(path.c_str(), &file) != 0 || !S_ISREG(file.st_mode))
        return {};
    const auto same = [&](int fd) {
        struct stat other {};
        return fd >= 0 && fstat(fd, &other) == 0 && other.st_dev == file.st_dev &&
               other.st_ino == file.st_ino;
    };
    if (same(inputFd))
        return "option '--trajectory': " + table::QuotedName(path) + " is the input table";
    if (same(STDOUT_FILENO))
        return "option '--trajectory': " + table::QuotedName(path) + " is also standard output";
    return {};
}

} // namespace batch
