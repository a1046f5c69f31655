// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The conventions every command-line program of the project keeps: its exit codes, its messages
// on standard error ("program: message"), and --help and --version output that is written in full
// or reported as failed. Qt-free, so the batch tool shares it without Qt Gui.
#pragma once

#include <string>
#include <string_view>

namespace cli {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitReadWrite = 1; // a read or write failure
inline constexpr int kExitUsage = 2;     // a usage error or malformed input
inline constexpr int kExitNoAnswer = 3;  // a study without an answer

// Opens a descriptor 0 to 2 that is closed on /dev/null the wrong way round (standard input for
// writing only, the outputs for reading only), so that nothing the tool opens later takes its
// place and each still fails as a closed one does: reading a closed input and writing a closed
// output are failures with the system's reason (EBADF), never an empty input.
void GuardStandardDescriptors();

// The system's reasons (strerror) in English, as every message of the tools is, whatever the
// locale: the C locale for LC_MESSAGES. Called once the application object (which sets the
// locale from the environment) exists, before the first message.
void UseEnglishSystemReasons();

// Every byte of text to fd, retrying on EINTR; false when a write fails.
bool WriteAll(int fd, std::string_view text);

// "program: message" and a line feed on standard error; nothing more can be done when that fails.
void Say(std::string_view program, std::string_view message);

// The usage error of a single-valued option given twice: "option '--jobs' given twice". Options
// meant to repeat (a list of values) are not refused.
std::string GivenTwice(std::string_view option);

// The message, then "Try 'program --help' for more information."; returns kExitUsage.
int UsageError(std::string_view program, std::string_view message);

// Writes --help's or --version's text to standard output: kExitSuccess when all of it was
// written, else kExitReadWrite after saying why ("cannot write to standard output: ...").
int WriteInformation(std::string_view program, std::string_view text);

} // namespace cli
