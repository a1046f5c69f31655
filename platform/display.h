// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening the window system: Qt's application object, or one line and exit code 1 where there is
// no display to open the window on.
#pragma once

#include <memory>

namespace platform_detail {
// Qt's messages are held back from here on; a fatal one about the platform plugin ends the
// process with the one line.
void BeginOpeningDisplay();
// Passes the held messages on, as Qt would have printed them.
void EndOpeningDisplay();
} // namespace platform_detail

// Makes the application object (QGuiApplication or QApplication). Where Qt can open no platform
// (DISPLAY unset or wrong, no Wayland socket, a platform plugin that does not load), Qt would print
// its advice to reinstall and abort; instead this prints one line naming what is missing and ends
// the process with exit code 1. Qt's own messages while it starts are passed on once it has.
template <class Application> std::unique_ptr<Application> OpenDisplay(int& argc, char** argv) {
    platform_detail::BeginOpeningDisplay();
    auto application = std::make_unique<Application>(argc, argv);
    platform_detail::EndOpeningDisplay();
    return application;
}
