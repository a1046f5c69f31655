// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/outfile.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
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

// The ending signals blocked while the temporary file is made and recorded as the one to remove.
struct OutputFile::Held {
    SignalsHeld signals;
};

OutputFile::OutputFile(const std::string& path) : held_(std::make_unique<Held>()), file_(path) {
    if (!file_.Temporary().empty())
        SetPending(file_.Temporary());
    held_.reset();
}

OutputFile::~OutputFile() {
    ClearPending();
}

void OutputFile::Commit() {
    // The wait for the disk with the signals free to end the tool; the rename and its record held.
    file_.Flush();
    const SignalsHeld held;
    file_.Commit();
    ClearPending();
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
