// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Conversions between the UTF-16 that texts are held in and the UTF-8 of byte streams, for the
// places that need bytes: what(), standard error, files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// A lone surrogate becomes U+FFFD.
std::string ToUtf8(std::u16string_view text);

// Strict: an overlong form, a surrogate, a value above U+10FFFF or a cut sequence gives nothing,
// so a text is never silently changed on its way in.
std::optional<std::u16string> FromUtf8(std::string_view bytes);

// A text as a message quotes it: in single quotes, each control byte shown as an escape (\0, \t,
// \n, \r, \x1b …) so that no NUL cuts the message and no CR or escape sequence rewrites the
// terminal; every other byte as it is (a file name need not be UTF-8).
std::string QuotedText(std::string_view bytes);
// The same without the quotes, appended.
void AppendVisible(std::string& to, std::string_view bytes);
