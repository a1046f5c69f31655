// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Measured flights for the study window: read as vektrano-plot and vektrano-batch read them
// (table/measured.h), with the launch put on the model's clock, and their faults and what was
// taken said in the window's language.
#pragma once

#include "studywin/shownnumber.h"
#include "table/measured.h"

#include <QByteArray>
#include <QString>

#include <optional>

struct MeasuredReadResult {
    std::optional<table::MeasuredFlight> flight;
    QString error; // "line 4: 'x' is not a height"; empty when the flight was read
};

MeasuredReadResult ParseMeasured(const QByteArray& bytes,
                                 const table::MeasuredOptions& options = {});
MeasuredReadResult ReadMeasuredFile(const QString& path,
                                    const table::MeasuredOptions& options = {});

// The reader's verdict on a measured flight's line in the window's language.
QString MeasuredFaultText(const table::FormatError& error);

// What was taken: "141 points; columns separated by “;”, time in s, height in m; time: column 1
// “Zeit (s)”, unit from its name; height: column 2 “Höhe (m)”, unit from its name; lines 1-3
// skipped (before the data); pad baseline 0 m, launch at line 24 (where …), landing at line 160,
// times shifted by 0,001 s", the baseline and the shift on screen as results are shown (12,46 m,
// 0,450 s) or in full.
QString MeasuredDescription(const table::MeasuredFlight& flight, Figures figures = Figures::Shown);
