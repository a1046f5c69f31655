// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The columns of a table as its user arranges them: the header's context menu shows and hides
// each, and its sections are dragged into another order (results beside the inputs they follow).
#pragma once

class QHeaderView;
class QMenu;
class QWidget;

// A checkable entry per column, checked while it shows (the last one shown cannot be hidden),
// and one that shows them all.
QMenu* MakeColumnMenu(QHeaderView* header, QWidget* parent);

// Movable sections and the menu on a right click on the header.
void ArrangeableColumns(QHeaderView* header);
