// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "batch/pipeline.h"

#include "runtime/fpenv.h"

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace batch {

namespace {

struct Slot {
    RowInput input;
    RowOutput output;
    std::exception_ptr failure;
    bool done = false;
};

// One reader thread fills the window from the source, the workers compute the rows, and the
// calling thread hands them on in order; the reader has a thread of its own so that a row that
// is done is written even while the next line has not yet arrived.
class Window {
  public:
    Window(const RowSource& source, unsigned jobs, const RowComputation& compute)
        : source_(source), compute_(compute), capacity_(4 * static_cast<std::size_t>(jobs)) {
        reader_ = std::thread([this] { Read(); });
        for (unsigned i = 0; i < jobs; ++i)
            workers_.emplace_back([this] { Work(); });
    }

    // Reached when every row is handed on or the source has failed: the reader has ended.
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

    // The next row in order, or nothing once the source has ended and every row is handed on.
    std::unique_ptr<Slot> Next() {
        std::unique_lock lock(mutex_);
        headReady_.wait(lock, [this] {
            return (!slots_.empty() && slots_.front()->done) || (slots_.empty() && sourceEnded_);
        });
        if (slots_.empty()) {
            if (sourceFailure_)
                std::rethrow_exception(std::exchange(sourceFailure_, nullptr));
            return nullptr;
        }
        std::unique_ptr<Slot> slot = std::move(slots_.front());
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
            std::optional<RowInput> input;
            std::exception_ptr failure;
            try {
                input = source_();
            } catch (...) {
                failure = std::current_exception();
            }
            std::unique_lock lock(mutex_);
            if (!input) {
                sourceFailure_ = failure;
                sourceEnded_ = true;
                lock.unlock();
                headReady_.notify_one();
                return;
            }
            // A full window is refilled once half of it is written, not row by row: every wake-up
            // of the reader takes a core from a row's computation.
            if (slots_.size() >= capacity_) {
                readerWaits_ = true;
                roomReady_.wait(lock, [this] { return stop_ || slots_.size() <= capacity_ / 2; });
                readerWaits_ = false;
            }
            if (stop_)
                return;
            auto slot = std::make_unique<Slot>();
            slot->input = std::move(*input);
            pending_.push_back(slot.get());
            slots_.push_back(std::move(slot));
            lock.unlock();
            workReady_.notify_one();
        }
    }

    void Work() {
        SetFloatingPointEnvironment();
        for (;;) {
            Slot* slot = nullptr;
            {
                std::unique_lock lock(mutex_);
                workReady_.wait(lock, [this] { return stop_ || !pending_.empty(); });
                if (stop_)
                    return;
                slot = pending_.front();
                pending_.pop_front();
            }
            try {
                slot->output = compute_(slot->input);
            } catch (...) {
                slot->failure = std::current_exception();
            }
            slot->input = RowInput(); // its texts are no longer needed
            bool head = false;
            {
                std::lock_guard lock(mutex_);
                slot->done = true;
                head = slots_.front().get() == slot;
            }
            // Only the row at the head lets the writer go on.
            if (head)
                headReady_.notify_one();
        }
    }

    const RowSource& source_;
    const RowComputation& compute_;
    const std::size_t capacity_;
    std::mutex mutex_;
    // Each waits for one thing: the workers for a row to compute, the writer for the row at the
    // head to be done (or the end), the reader for room in the window.
    std::condition_variable workReady_, headReady_, roomReady_;
    std::deque<std::unique_ptr<Slot>> slots_; // in input order
    std::deque<Slot*> pending_;               // not yet taken by a worker
    bool sourceEnded_ = false, stop_ = false, readerWaits_ = false;
    std::exception_ptr sourceFailure_;
    std::thread reader_;
    std::vector<std::thread> workers_;
};

} // namespace

void RunInOrder(const RowSource& source, unsigned jobs, const RowComputation& compute,
                const RowSink& sink, FatalHandler fatal, bool sourceMayWait) {
    const auto runHere = [&](const RowSource& rows) {
        while (std::optional<RowInput> input = rows()) {
            RowOutput output = compute(*input);
            sink(output);
        }
    };
    if (jobs <= 1)
        return runHere(source);

    std::deque<RowInput> ahead;
    if (!sourceMayWait) {
        std::optional<RowInput> first = source();
        if (!first)
            return;
        std::optional<RowInput> second;
        try {
            second = source();
        } catch (...) {
            runHere([&first] { return std::exchange(first, std::nullopt); });
            throw;
        }
        if (!second)
            return runHere([&first] { return std::exchange(first, std::nullopt); });
        ahead.push_back(std::move(*first));
        ahead.push_back(std::move(*second));
    }
    const RowSource rows = [&]() -> std::optional<RowInput> {
        if (ahead.empty())
            return source();
        RowInput input = std::move(ahead.front());
        ahead.pop_front();
        return input;
    };
    Window window(rows, jobs, compute);
    while (std::unique_ptr<Slot> slot = window.Next()) {
        try {
            if (slot->failure)
                std::rethrow_exception(slot->failure);
            sink(slot->output);
        } catch (...) {
            fatal(std::current_exception());
            std::terminate(); // fatal must not return
        }
    }
}

} // namespace batch
