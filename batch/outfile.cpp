// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/outfile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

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

// The signals whose default action ends the tool and that a user, a pipe or a limit sends, as
// sort(1) catches them; SIGKILL and SIGSTOP cannot be caught, and a fault of the tool's own
// (SIGSEGV, SIGABRT) leaves the file for the post-mortem.
constexpr int kEndingSignals[] = {SIGALRM, SIGHUP,  SIGINT,  SIGPIPE,   SIGPOLL, SIGPROF, SIGQUIT,
                                  SIGTERM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGXCPU, SIGXFSZ};

// The ending signals blocked in this thread for the object's lifetime.
class SignalsHeld {
  public:
    SignalsHeld() {
        sigset_t set;
        sigemptyset(&set);
        for (const int signal : kEndingSignals)
            sigaddset(&set, signal);
        pthread_sigmask(SIG_BLOCK, &set, &previous_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

  private:
    sigset_t previous_{};
};

// Async-signal-safe: unlink, then the signal again with its default action (the handler was
// reset on entry, SA_RESETHAND), unblocked so that it ends the process at once.
void OnSignal(int signal) {
    const int savedErrno = errno;
    RemovePendingOutput();
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    raise(signal);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    errno = savedErrno;
}

} // namespace

OutputFile::OutputFile(const std::string& path) : path_(path), out_(-1, table::QuotedName(path)) {
    struct stat status {};
    const bool exists = stat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        fd_ = table::OpenForWriting(path);
        out_ = table::Output(fd_, table::QuotedName(path));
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
        // No ending signal between the file's making and its becoming the one to remove.
        const SignalsHeld held;
        fd_ = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            temporary_ = std::move(name);
            SetPending(temporary_);
        } else if (errno != EEXIST || attempt == 100) {
            throw table::IoError("open", "a temporary file beside " + table::QuotedName(path),
                                 errno);
        }
    }
    // The file it replaces keeps its permissions.
    if (exists)
        fchmod(fd_, status.st_mode & 07777);
    out_ = table::Output(fd_, table::QuotedName(path));
}

OutputFile::~OutputFile() {
    if (fd_ >= 0)
        close(fd_);
    if (!temporary_.empty()) {
        ClearPending();
        unlink(temporary_.c_str());
    }
}

void OutputFile::Commit() {
    const int fd = std::exchange(fd_, -1);
    if (close(fd) != 0)
        throw table::IoError("write to", out_.Name(), errno);
    if (temporary_.empty())
        return;
    const SignalsHeld held;
    if (rename(temporary_.c_str(), path_.c_str()) != 0)
        throw table::IoError("rename", table::QuotedName(temporary_) + " to " + out_.Name(), errno);
    ClearPending();
    temporary_.clear();
}

void RemovePendingOutput() noexcept {
    if (gHasPending.exchange(false))
        unlink(gPending);
}

void RemovePendingOutputOnSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    action.sa_flags = SA_RESETHAND;
    // While one handler runs, no other ending signal interrupts it.
    sigemptyset(&action.sa_mask);
    for (const int signal : kEndingSignals)
        sigaddset(&action.sa_mask, signal);
    for (const int signal : kEndingSignals) {
        struct sigaction old {};
        // A signal the caller ignores (nohup, trap '' PIPE) stays ignored.
        if (sigaction(signal, nullptr, &old) == 0 && old.sa_handler == SIG_IGN)
            continue;
        sigaction(signal, &action, nullptr);
    }
}

std::string SameFileProblem(const std::string& path, int inputFd,
                            const std::optional<std::string>& measured) {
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
    if (measured) {
        const int fd = open(measured->c_str(), O_RDONLY | O_CLOEXEC);
        const bool isMeasured = same(fd);
        if (fd >= 0)
            close(fd);
        if (isMeasured)
            return "option '--trajectory': " + table::QuotedName(path) + " is the measured flight";
    }
    if (same(STDOUT_FILENO))
        return "option '--trajectory': " + table::QuotedName(path) + " is also standard output";
    return {};
}

} // namespace batch
