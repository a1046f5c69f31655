// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Rows computed on several threads and handed on in input order, each as soon as it and every row
// before it are done, with a bounded number of rows in flight however long the input.
#pragma once

#include "batch/row.h"

#include <functional>
#include <optional>

namespace batch {

// Gives the rows in order; nothing at the end. May throw (a malformed row, a failed read): the rows
// before it are still handed on, then the exception leaves RunInOrder.
using RowSource = std::function<std::optional<RowInput>()>;
// Computes a row; called on the worker threads, each of which has its own floating-point
// environment set up.
using RowComputation = std::function<RowOutput(const RowInput&)>;
// Takes each finished row, in order, on the calling thread.
using RowSink = std::function<void(RowOutput&)>;

// Ends the process after a failure of the sink or of a computation (a failed write, no memory):
// the reader may be waiting on an input that never ends, so there is no orderly way back.
using FatalHandler = void (*)(const std::exception_ptr& failure);

// jobs 1 reads, computes and hands on each row in turn on the calling thread, and every failure
// leaves as an exception. With more jobs a failure of the source does too, once the rows before it
// are handed on; any other goes to `fatal`, which must not return. A source that never waits (a
// regular file) is read ahead by one row: a table of one row then starts no thread at all.
void RunInOrder(const RowSource& source, unsigned jobs, const RowComputation& compute,
                const RowSink& sink, FatalHandler fatal, bool sourceMayWait = true);

} // namespace batch
