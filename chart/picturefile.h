// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Putting a finished picture where -o names it, without ever replacing what is not a file: a
// regular file (or a name not yet taken) is written under a temporary name beside it, flushed to
// the disk and renamed over it when complete, so it is whole or untouched; a symbolic link is
// followed to its target, which is replaced beside it the same way, so the link stays a link; a
// FIFO or a device is written directly, and a name of one of the process's own descriptors
// (/dev/stdout, /dev/fd/N, or a link to one) through that descriptor. Qt-free.
#pragma once

#include <string>
#include <string_view>

namespace chart {

// Empty on success; otherwise the system's reason ("No such file or directory"), and no file or
// temporary file left behind.
std::string WritePictureFile(const std::string& path, std::string_view bytes);

} // namespace chart
