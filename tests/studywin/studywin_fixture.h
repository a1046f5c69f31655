// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers of the study window suites: the comma as separator for every test, and waiting for a
// table's runs to end while the event loop turns.
#pragma once

#include "numtext/numtext.h"
#include "studywin/launchtable.h"
#include "tests/support/separator.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

class StudyTest : public CommaSeparatorTest {};

// True when every row is computed within the time.
// A run at the step bound takes half a second optimised, and a minute or more under the
// sanitizers without optimisation.
inline constexpr int kStepBoundWait = 300000;

inline bool WaitUntilComputed(const LaunchTableModel& model, int milliseconds = 20000) {
    QElapsedTimer timer;
    timer.start();
    while (model.ComputingCount() > 0 && timer.elapsed() < milliseconds)
        QTest::qWait(5);
    QCoreApplication::processEvents();
    return model.ComputingCount() == 0;
}

inline LaunchEntry EntryWith(std::initializer_list<std::pair<std::size_t, QString>> changes) {
    LaunchEntry entry{LaunchTableModel::DefaultTexts(), {}};
    for (const auto& [field, text] : changes)
        entry.texts[field] = text;
    return entry;
}
