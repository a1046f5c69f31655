// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What --version of every command-line program prints. The version comes from the project's one
// definition (the vektrano_version target).
#pragma once

#include <string>
#include <string_view>

#ifndef VEKTRANO_VERSION
#error "link the vektrano_version target"
#endif

inline std::string VersionText(std::string_view program) {
    std::string text(program);
    text += " " VEKTRANO_VERSION "\n"
            "Copyright (C) 2026 Vektrano developers\n"
            "License GPL-3.0-or-later <https://www.gnu.org/licenses/gpl-3.0.html>.\n"
            "This is free software: you are free to change and redistribute it.\n"
            "There is NO WARRANTY, to the extent permitted by law.\n";
    return text;
}
