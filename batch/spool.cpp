// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/spool.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <unistd.h>
#include <utility>

namespace batch {

namespace {

// A chunk with no slot is either still in memory or has already been loaded back and freed.
constexpr std::size_t kNoSlot = std::numeric_limits<std::size_t>::max();

std::string TemporaryName(const std::string& directory) {
    return "a temporary file in " + table::QuotedName(directory);
}

} // namespace

std::string TemporaryDirectory() {
    // An empty TMPDIR counts as unset.
    const char* directory = std::getenv("TMPDIR");
    return directory && *directory ? directory : "/tmp";
}

// O_TMPFILE gives a file with no name, which disappears on close. If the file system refuses it,
// mkostemp makes a named file and unlink removes the name at once, so nothing stays behind either
// way. A failed unlink is ignored.
int OpenTemporaryFile(const std::string& directory) {
#ifdef O_TMPFILE
    const int fd = open(directory.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0)
        return fd;
    // Only a file system without unnamed files is a reason to try a name.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)
        throw table::IoError("open", TemporaryName(directory), errno);
#endif
    std::string path = directory + "/vektrano-batch-XXXXXX";
    const int named = mkostemp(path.data(), O_CLOEXEC);
    if (named < 0)
        throw table::IoError("open", TemporaryName(directory), errno);
    unlink(path.c_str());
    return named;
}

// An empty directory means TemporaryDirectory. No file is opened here: File opens it on the first
// Store.
SpoolStore::SpoolStore(std::size_t budget, std::string directory)
    : budget_(budget), directory_(directory.empty() ? TemporaryDirectory() : std::move(directory)) {
}

SpoolStore::~SpoolStore() {
    if (fd_ >= 0)
        close(fd_);
}

// Adds `bytes` to held_ with a compare-and-swap loop; a failed swap reloads held and checks again.
// force skips the budget check, so held_ can go past the budget: with the budget full, only a
// forced reserve succeeds.
bool SpoolStore::Reserve(std::size_t bytes, bool force) {
    std::size_t held = held_.load(std::memory_order_relaxed);
    do {
        if (!force && held + bytes > budget_)
            return false;
    } while (!held_.compare_exchange_weak(held, held + bytes, std::memory_order_relaxed));
    return true;
}

std::string SpoolStore::Name() const {
    return TemporaryName(directory_);
}

// Called with mutex_ held. After one failed open, the stored errno is thrown again without another
// open.
int SpoolStore::File() {
    if (fd_ >= 0)
        return fd_;
    // One failure is enough: the other rows would only fail the same way.
    if (openError_)
        throw table::IoError("open", Name(), openError_);
    try {
        fd_ = OpenTemporaryFile(directory_);
    } catch (const table::IoError& e) {
        openError_ = e.error();
        throw;
    }
    return fd_;
}

// Only the choice of slot is made under the lock. The write happens outside it, since each slot
// has its own kSpoolChunk bytes in the file. A freed slot is used again before the file grows.
std::size_t SpoolStore::Store(std::string_view bytes) {
    int fd = -1;
    std::size_t slot = 0;
    {
        std::lock_guard lock(mutex_);
        fd = File();
        if (free_.empty()) {
            slot = slots_++;
        } else {
            slot = free_.back();
            free_.pop_back();
        }
    }
    // Slot 3 starts 3·kSpoolChunk bytes into the file.
    off_t at = static_cast<off_t>(slot * kSpoolChunk);
    while (!bytes.empty()) {
        const ssize_t n = pwrite(fd, bytes.data(), bytes.size(), at);
        // Short writes and EINTR loop until every byte is written. On a real error the slot goes
        // back to the free list before the throw.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            const int error = errno;
            Free(slot);
            throw table::IoError("write to", Name(), error);
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
        at += n;
    }
    return slot;
}

// The slot has to hold a stored chunk, so the file is already open. A pread that returns 0 means
// end of file and is reported as EIO. After a full read the slot is freed for reuse.
void SpoolStore::Load(std::size_t slot, std::size_t size, char* into) {
    int fd = -1;
    {
        std::lock_guard lock(mutex_);
        fd = fd_;
    }
    off_t at = static_cast<off_t>(slot * kSpoolChunk);
    while (size > 0) {
        const ssize_t n = pread(fd, into, size, at);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw table::IoError("read", Name(), n < 0 ? errno : EIO);
        into += n;
        size -= static_cast<std::size_t>(n);
        at += n;
    }
    Free(slot);
}

void SpoolStore::Free(std::size_t slot) {
    std::lock_guard lock(mutex_);
    free_.push_back(slot);
}

std::size_t SpoolStore::Slots() const {
    std::lock_guard lock(mutex_);
    return slots_;
}

// The source keeps no chunks and no reservation, so its own Clear or destructor cannot free slots
// or release budget a second time.
Spool::Spool(Spool&& other) noexcept
    : store_(other.store_), direct_(other.direct_), chunks_(std::move(other.chunks_)),
      reserved_(std::exchange(other.reserved_, 0)), failure_(std::move(other.failure_)) {
    other.chunks_.clear();
}

Spool& Spool::operator=(Spool&& other) noexcept {
    if (this != &other) {
        // This spool's own slots and reservation are given back before it takes over the other's.
        Clear();
        store_ = other.store_;
        direct_ = other.direct_;
        chunks_ = std::move(other.chunks_);
        other.chunks_.clear();
        reserved_ = std::exchange(other.reserved_, 0);
        failure_ = std::move(other.failure_);
    }
    return *this;
}

// A failure sticks: after one, every Append and Close rethrows the same exception.
void Spool::Append(std::string_view bytes) {
    if (failure_)
        std::rethrow_exception(failure_);
    try {
        AppendChecked(bytes);
    } catch (...) {
        failure_ = std::current_exception();
        throw;
    }
}

void Spool::AppendChecked(std::string_view bytes) {
    while (!bytes.empty()) {
        // A new chunk is needed when there is none yet, when the tail has been spilled and has no
        // buffer, or when the tail is full.
        if (chunks_.empty() || !chunks_.back().bytes || chunks_.back().size == kSpoolChunk)
            NewChunk();
        Chunk& tail = chunks_.back();
        const std::size_t n = std::min(bytes.size(), kSpoolChunk - tail.size);
        std::memcpy(tail.bytes.get() + tail.size, bytes.data(), n);
        tail.size += n;
        bytes.remove_prefix(n);
    }
}

void Spool::NewChunk() {
    // With a direct output, the one chunk is written out and reused in place, so this spool never
    // holds more than one chunk.
    if (direct_ && !chunks_.empty()) {
        Chunk& tail = chunks_.back();
        direct_->Write(std::string_view(tail.bytes.get(), tail.size));
        tail.size = 0;
        return;
    }
    std::unique_ptr<char[]> buffer;
    if (store_) {
        // Past the budget this spool's memory goes to the file, and the new piece is the one it
        // may hold beyond the budget while it is being written.
        if (!store_->Reserve(kSpoolChunk)) {
            buffer = Spill();
            store_->Reserve(kSpoolChunk, true);
        }
        reserved_ += kSpoolChunk;
    }
    if (!buffer)
        buffer = std::make_unique_for_overwrite<char[]>(kSpoolChunk);
    chunks_.push_back({std::move(buffer), 0, kNoSlot});
}

// Every chunk still in memory is written to its slot, and its share of the budget is released.
// Only the last freed buffer is returned; the others are destroyed, and with none in memory the
// result is null. If Store throws, the chunks spilled before it stay on file.
std::unique_ptr<char[]> Spool::Spill() {
    std::unique_ptr<char[]> freed;
    for (Chunk& chunk : chunks_) {
        if (!chunk.bytes)
            continue;
        chunk.slot = store_->Store(std::string_view(chunk.bytes.get(), chunk.size));
        freed = std::move(chunk.bytes);
        store_->Release(kSpoolChunk);
        reserved_ -= kSpoolChunk;
    }
    return freed;
}

void Spool::Close() {
    if (failure_)
        std::rethrow_exception(failure_);
    // A finished spool spills once the store is over budget, so rows waiting in line give their
    // memory back.
    if (store_ && store_->OverBudget()) {
        try {
            Spill();
        } catch (...) {
            failure_ = std::current_exception();
            throw;
        }
    }
}

// Writes the chunks in order, reading file chunks back through one scratch buffer. The slot is set
// to kNoSlot before Load, which frees it, so Clear does not free it a second time. Clear then
// releases the reservation.
void Spool::WriteTo(table::Output& out) {
    std::unique_ptr<char[]> scratch;
    for (Chunk& chunk : chunks_) {
        if (chunk.bytes) {
            out.Write(std::string_view(chunk.bytes.get(), chunk.size));
            continue;
        }
        if (chunk.slot == kNoSlot)
            continue;
        if (!scratch)
            scratch = std::make_unique_for_overwrite<char[]>(kSpoolChunk);
        const std::size_t slot = std::exchange(chunk.slot, kNoSlot);
        store_->Load(slot, chunk.size, scratch.get());
        out.Write(std::string_view(scratch.get(), chunk.size));
    }
    Clear();
}

void Spool::Clear() {
    // Only chunks still on file have a slot to free; chunks in memory just count toward reserved_.
    for (const Chunk& chunk : chunks_)
        if (!chunk.bytes && chunk.slot != kNoSlot)
            store_->Free(chunk.slot);
    chunks_.clear();
    if (store_)
        store_->Release(std::exchange(reserved_, 0));
}

} // namespace batch
