// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a row's trajectory goes while the row is computed: straight to the trajectory file when
// rows run one after another, or held until the rows before it are written. Held trajectories
// share one memory budget (a SpoolStore); past it their pieces go to one unnamed temporary file,
// so memory stays flat however many rows are in flight and however long their flights.
#pragma once

#include "table/io.h"

#include <atomic>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace batch {

// The bytes a held piece of a trajectory holds: the unit of the budget and of the temporary file.
inline constexpr std::size_t kSpoolChunk = std::size_t(64) << 10;
// The memory all held trajectories of a run may take together before they spill.
inline constexpr std::size_t kSpoolBudget = std::size_t(64) << 20;

// The shared budget and the temporary file, in slots of kSpoolChunk bytes reused once read back.
// Thread-safe.
class SpoolStore {
  public:
    // The file is made, on first need, in `directory` (TemporaryDirectory() if empty).
    explicit SpoolStore(std::size_t budget = kSpoolBudget, std::string directory = {});
    ~SpoolStore();
    SpoolStore(const SpoolStore&) = delete;
    SpoolStore& operator=(const SpoolStore&) = delete;

    // Takes bytes from the budget; false (and nothing taken) where that would exceed it, unless
    // forced.
    bool Reserve(std::size_t bytes, bool force = false);
    void Release(std::size_t bytes) { held_.fetch_sub(bytes, std::memory_order_relaxed); }
    bool OverBudget() const { return held_.load(std::memory_order_relaxed) > budget_; }
    std::size_t Held() const { return held_.load(std::memory_order_relaxed); }

    // A free slot holding `bytes`; IoError naming the directory.
    std::size_t Store(std::string_view bytes);
    // Reads slot back into `into` (kSpoolChunk bytes) and frees it.
    void Load(std::size_t slot, std::size_t size, char* into);
    void Free(std::size_t slot);
    // The slots the file has ever had at once: its size in chunks.
    std::size_t Slots() const;

  private:
    int File(); // under mutex_
    std::string Name() const;

    const std::size_t budget_;
    std::string directory_;
    std::atomic<std::size_t> held_{0};
    mutable std::mutex mutex_;
    int fd_ = -1;
    int openError_ = 0;
    std::size_t slots_ = 0;
    std::vector<std::size_t> free_;
};

// $TMPDIR where it is set and not empty, else /tmp.
std::string TemporaryDirectory();

// An unnamed file (mode 0600) in directory, gone once closed: O_TMPFILE, or where the file
// system lacks it a unique name removed at once. IoError "cannot open a temporary file in 'D'".
int OpenTemporaryFile(const std::string& directory);

class Spool {
  public:
    // Held in memory only, without bound (a single row's, for tests and tools).
    Spool() = default;
    // Held in the store's memory and file.
    explicit Spool(SpoolStore* store) : store_(store) {}
    // Every byte goes to `direct`, in pieces of kSpoolChunk.
    explicit Spool(table::Output* direct) : direct_(direct) {}
    ~Spool() { Clear(); }
    Spool(Spool&& other) noexcept;
    Spool& operator=(Spool&& other) noexcept;

    // A failure to hold or write the bytes is kept and thrown on: it ends the row's run, and
    // Close() throws it again, since the run record takes whatever ends a run for the row's own
    // fault.
    void Append(std::string_view bytes);
    // The row's trajectory is complete: a store over its budget takes its last piece too. Throws
    // the failure of any Append.
    void Close();
    // Writes what is held to `out` (direct: what is still buffered to its own output).
    void WriteTo(table::Output& out);

  private:
    struct Chunk {
        std::unique_ptr<char[]> bytes; // null once in the store's file
        std::size_t size = 0;
        std::size_t slot = 0;
    };
    void AppendChecked(std::string_view bytes);
    void NewChunk();
    // Moves every piece held in memory to the store's file; returns one freed buffer for reuse.
    std::unique_ptr<char[]> Spill();
    void Clear();

    SpoolStore* store_ = nullptr;
    table::Output* direct_ = nullptr;
    std::vector<Chunk> chunks_;
    std::size_t reserved_ = 0; // bytes of the store's budget this spool's memory takes
    std::exception_ptr failure_;
};

} // namespace batch
