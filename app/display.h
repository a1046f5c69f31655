// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Opening the window system: Qt's application object, or one line and exit code 1 where there is
// no display to open the window on.
#pragma once

#include <QApplication>

#include <memory>

// Makes the QApplication. Where Qt can open no platform (DISPLAY unset or wrong, no Wayland
// socket, a platform plugin that does not load), Qt would print its advice to reinstall and
// abort; instead this prints one line naming what is missing and ends the process with exit
// code 1. Qt's own messages while it starts are held back and passed on once it has started.
std::unique_ptr<QApplication> OpenDisplay(int& argc, char** argv);
