// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one ordered executor: items pulled from a source, computed on worker threads and handed on
// in the source's order, each as soon as it and every item before it are done, with a bounded
// number in flight however many items there are. Table rows, sweeps and searches all run on it,
// so what they find never depends on how many threads they ran on.
#pragma once

#include "runtime/fpenv.h"

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

// How a computation runs: on `jobs` threads (1: on the calling thread, which must have the
// floating-point environment loaded, as every thread that runs the Start action), and until
// `stop` is requested. The runs read the process-wide decimal separator: a front end keeps it
// unchanged while they run.
struct Execution {
    unsigned jobs = 1;
    std::stop_token stop = {};
};

// Ends the process after a failure of the sink or of a computation: a source that may wait (a
// pipe) cannot be interrupted, so there is no orderly way back. Must not return.
using FatalHandler = void (*)(const std::exception_ptr& failure);

struct SourceTraits {
    // The source may block for long (a pipe, a terminal): it gets a reader thread of its own, so
    // an item that is done is handed on even while the next has not arrived. Otherwise (a regular
    // file, numbered items) the source is read ahead by two before any thread starts, so one item
    // starts no thread at all.
    bool mayWait = true;
    // Where the failure of a computation or of the sink goes when the source may wait; without
    // one, such a failure leaves RunInOrder as an exception once the reader has stopped.
    FatalHandler fatal = nullptr;
};

namespace executor_detail {

// Items in flight per worker: enough that a slow item does not starve the others, few enough that
// memory stays bounded.
inline constexpr std::size_t kItemsPerJob = 4;

template <class Item, class Result> struct Slot {
    std::optional<Item> item;
    std::optional<Result> result;
    std::exception_ptr failure;
    bool done = false;
};

// One reader thread fills the window from the source, the workers compute the items, and the
// calling thread hands them on in order.
template <class Item, class Result, class Source, class Compute> class Window {
  public:
    using SlotType = Slot<Item, Result>;

    Window(Source& source, unsigned jobs, Compute& compute)
        : source_(source), compute_(compute), capacity_(kItemsPerJob * std::size_t(jobs)) {
        reader_ = std::thread([this] { Read(); });
        for (unsigned i = 0; i < jobs; ++i)
            workers_.emplace_back([this] { Work(); });
    }

    // The reader ends after its current pull from the source.
    ~Window() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        workReady_.notify_all();
        roomReady_.notify_all();
        for (std::thread& worker : workers_)
            worker.join();
        reader_.join();
    }

    // The next item in order, or nothing once the source has ended and every item is handed on.
    // A failure of the source leaves here once the items before it are handed on.
    std::unique_ptr<SlotType> Next() {
        std::unique_lock lock(mutex_);
        headReady_.wait(lock, [this] {
            return (!slots_.empty() && slots_.front()->done) || (slots_.empty() && sourceEnded_);
        });
        if (slots_.empty()) {
            if (sourceFailure_)
                std::rethrow_exception(std::exchange(sourceFailure_, nullptr));
            return nullptr;
        }
        std::unique_ptr<SlotType> slot = std::move(slots_.front());
        slots_.pop_front();
        const bool wakeReader = readerWaits_ && slots_.size() <= capacity_ / 2;
        lock.unlock();
        if (wakeReader)
            roomReady_.notify_one();
        return slot;
    }

  private:
    void Read() {
        for (;;) {
            std::optional<Item> item;
            std::exception_ptr failure;
            try {
                item = source_();
            } catch (...) {
                failure = std::current_exception();
            }
            std::unique_lock lock(mutex_);
            if (!item || stop_) {
                sourceFailure_ = failure;
                sourceEnded_ = true;
                lock.unlock();
                headReady_.notify_one();
                return;
            }
            // A full window is refilled once half of it is handed on, not item by item: every
            // wake-up of the reader takes a core from a computation.
            if (slots_.size() >= capacity_) {
                readerWaits_ = true;
                roomReady_.wait(lock, [this] { return stop_ || slots_.size() <= capacity_ / 2; });
                readerWaits_ = false;
            }
            if (stop_)
                return;
            auto slot = std::make_unique<SlotType>();
            slot->item.emplace(std::move(*item));
            pending_.push_back(slot.get());
            slots_.push_back(std::move(slot));
            lock.unlock();
            workReady_.notify_one();
        }
    }

    void Work() {
        SetFloatingPointEnvironment();
        for (;;) {
            SlotType* slot = nullptr;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [this] { return stop_ || !pending_.empty(); });
                if (stop_)
                    return;
                slot = pending_.front();
                pending_.pop_front();
            }
            try {
                slot->result.emplace(compute_(*slot->item));
            } catch (...) {
                slot->failure = std::current_exception();
            }
            slot->item.reset(); // its inputs are no longer needed
            bool head = false;
            {
                std::lock_guard lock(mutex_);
                slot->done = true;
                head = slots_.front().get() == slot;
            }
            // Only the item at the head lets the caller go on.
            if (head)
                headReady_.notify_one();
        }
    }

    Source& source_;
    Compute& compute_;
    const std::size_t capacity_;
    std::mutex mutex_;
    // Each waits for one thing: the workers for an item to compute, the caller for the item at the
    // head to be done (or the end), the reader for room in the window.
    std::condition_variable workReady_, headReady_, roomReady_;
    std::deque<std::unique_ptr<SlotType>> slots_; // in source order
    std::deque<SlotType*> pending_;               // not yet taken by a worker
    bool sourceEnded_ = false, stop_ = false, readerWaits_ = false;
    std::exception_ptr sourceFailure_;
    std::thread reader_;
    std::vector<std::thread> workers_;
};

} // namespace executor_detail

// Pulls items from source() (std::optional<Item>, nothing at the end) and calls sink(result) with
// compute(item) for each, in the source's order, on the calling thread. jobs 1 does all of it in
// turn on the calling thread. Every failure leaves as an exception, the source's once the items
// before it are handed on, except that with a source that may wait a failure of compute or sink
// goes to traits.fatal where there is one. Returns false when stopped by a request (the sink has
// then seen a prefix of the items).
template <class Source, class Compute, class Sink>
bool RunInOrder(Source&& source, const Execution& execution, Compute&& compute, Sink&& sink,
                SourceTraits traits = {}) {
    using Item = typename std::invoke_result_t<Source&>::value_type;
    using Result = std::invoke_result_t<Compute&, Item&>;
    const auto runHere = [&](auto& pull) {
        for (;;) {
            if (execution.stop.stop_requested())
                return false;
            std::optional<Item> item = pull();
            if (!item)
                return true;
            Result result = compute(*item);
            sink(result);
        }
    };
    if (execution.jobs <= 1)
        return runHere(source);

    std::deque<Item> ahead;
    auto replay = [&]() -> std::optional<Item> {
        if (ahead.empty())
            return std::nullopt;
        Item first = std::move(ahead.front());
        ahead.pop_front();
        return first;
    };
    if (!traits.mayWait) {
        // Two items at least, or no thread is worth starting.
        for (int i = 0; i < 2; ++i) {
            std::optional<Item> item;
            try {
                item = source();
            } catch (...) {
                runHere(replay);
                throw;
            }
            if (!item)
                return runHere(replay);
            ahead.push_back(std::move(*item));
        }
    }
    auto pull = [&]() -> std::optional<Item> {
        if (ahead.empty())
            return source();
        Item item = std::move(ahead.front());
        ahead.pop_front();
        return item;
    };
    using WindowType =
        executor_detail::Window<Item, Result, decltype(pull), std::remove_reference_t<Compute>>;
    const FatalHandler fatal = traits.mayWait ? traits.fatal : nullptr;
    std::exception_ptr failure;
    bool complete = true;
    {
        WindowType window(pull, std::max(execution.jobs, 1u), compute);
        while (std::unique_ptr<typename WindowType::SlotType> slot = window.Next()) {
            try {
                if (slot->failure)
                    std::rethrow_exception(slot->failure);
                sink(*slot->result);
            } catch (...) {
                if (fatal) {
                    fatal(std::current_exception());
                    std::terminate(); // fatal must not return
                }
                failure = std::current_exception();
                break;
            }
            if (execution.stop.stop_requested()) {
                complete = false;
                break;
            }
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    return complete;
}

// A source of up to `size` items at a time pulled from `source`, in its order. A failure of
// `source` comes as the pull after the items before it.
template <class Source> auto Chunked(Source& source, std::size_t size) {
    using Item = typename std::invoke_result_t<Source&>::value_type;
    return [&source, size, ended = false,
            failure = std::exception_ptr()]() mutable -> std::optional<std::vector<Item>> {
        if (failure)
            std::rethrow_exception(std::exchange(failure, nullptr));
        std::vector<Item> chunk;
        while (!ended && chunk.size() < size) {
            std::optional<Item> item;
            try {
                item = source();
            } catch (...) {
                if (chunk.empty())
                    throw;
                failure = std::current_exception();
                break;
            }
            if (!item)
                ended = true;
            else
                chunk.push_back(std::move(*item));
        }
        if (chunk.empty())
            return std::nullopt;
        return chunk;
    };
}

// Calls task(i) for every i in [0, count) and sink(i, result) for each in increasing i, on the
// calling thread: RunInOrder over the numbers.
template <class Task, class Sink>
bool RunOrdered(std::uint64_t count, const Execution& execution, Task&& task, Sink&& sink) {
    std::uint64_t next = 0;
    using Result = std::invoke_result_t<Task&, std::uint64_t>;
    struct Numbered {
        std::uint64_t index;
        Result result;
    };
    Execution capped = execution;
    capped.jobs = unsigned(
        std::min<std::uint64_t>(std::max(execution.jobs, 1u), std::max<std::uint64_t>(count, 1)));
    return RunInOrder(
        [&]() -> std::optional<std::uint64_t> {
            if (next == count)
                return std::nullopt;
            return next++;
        },
        capped,
        [&](std::uint64_t& i) {
            return Numbered{i, task(i)};
        },
        [&](Numbered& done) { sink(done.index, std::move(done.result)); },
        SourceTraits{false, nullptr});
}
