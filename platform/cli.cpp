// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/cli.h"

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace cli {

void GuardStandardDescriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) != -1 || errno != EBADF)
            continue;
        // open() returns the lowest free descriptor, which is this one. Open the wrong way round,
        // it fails every read or write with EBADF, as the closed descriptor would have.
        const int opened = open("/dev/null", fd == STDIN_FILENO ? O_WRONLY : O_RDONLY);
        if (opened != fd && opened >= 0)
            close(opened);
    }
}

void UseEnglishSystemReasons() {
    std::setlocale(LC_MESSAGES, "C");
}

bool WriteAll(int fd, std::string_view text) {
    while (!text.empty()) {
        const ssize_t n = write(fd, text.data(), text.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        text.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

void Say(std::string_view program, std::string_view message) {
    std::string line(program);
    line += ": ";
    line += message;
    line += '\n';
    WriteAll(STDERR_FILENO, line);
}

std::string GivenTwice(std::string_view option) {
    std::string message = "option '";
    message += option;
    message += "' given twice";
    return message;
}

int UsageError(std::string_view program, std::string_view message) {
    Say(program, message);
    Say(program, "Try '" + std::string(program) + " --help' for more information.");
    return kExitUsage;
}

int WriteInformation(std::string_view program, std::string_view text) {
    if (WriteAll(STDOUT_FILENO, text))
        return kExitSuccess;
    Say(program, std::string("cannot write to standard output: ") + std::strerror(errno));
    return kExitReadWrite;
}

} // namespace cli
