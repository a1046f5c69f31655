// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs of a study spread over worker threads, their results handed on in index order, so that
// what a study finds never depends on how many threads it ran on.
#pragma once

#include "runtime/fpenv.h"

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <type_traits>
#include <vector>

// How a study runs: on `jobs` threads (1: on the calling thread, which must have the
// floating-point environment loaded, as every thread that runs the Start action), and until
// `stop` is requested (a window's Cancel). The runs read the process-wide decimal separator: a
// front end keeps it unchanged while a study runs (a window re-reads the locale afterwards).
struct Execution {
    unsigned jobs = 1;
    std::stop_token stop = {};
};

namespace study_detail {

// Results wait at most this many per worker for the ones before them: memory stays bounded
// however many rows a sweep has.
inline constexpr std::uint64_t kResultsAheadPerJob = 32;

} // namespace study_detail

// Calls task(i) for every i in [0, count) and sink(i, result) for each in increasing i, on the
// calling thread. Each worker thread loads the floating-point environment before its first run.
// An exception from task or sink stops the rest and is rethrown here. Returns false when stopped
// by a request (the sink has then seen a prefix of the indices).
template <class Task, class Sink>
bool RunOrdered(std::uint64_t count, const Execution& execution, Task&& task, Sink&& sink) {
    using Result = std::invoke_result_t<Task&, std::uint64_t>;
    const std::uint64_t jobs =
        std::min<std::uint64_t>(std::max(execution.jobs, 1u), std::max<std::uint64_t>(count, 1));
    if (jobs == 1) {
        for (std::uint64_t i = 0; i < count; ++i) {
            if (execution.stop.stop_requested())
                return false;
            sink(i, task(i));
        }
        return true;
    }

    const std::uint64_t window = jobs * study_detail::kResultsAheadPerJob;
    std::vector<std::optional<Result>> slots(window);
    std::mutex mutex;
    std::condition_variable changed;
    std::uint64_t next = 0;     // the next index a worker takes
    std::uint64_t consumed = 0; // the sink has seen every index below
    bool abandon = false;
    std::exception_ptr failure;

    const auto work = [&] {
        SetFloatingPointEnvironment();
        for (;;) {
            std::uint64_t index;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock,
                             [&] { return abandon || next >= count || next < consumed + window; });
                if (abandon || next >= count)
                    return;
                index = next++;
            }
            try {
                Result result = task(index);
                std::lock_guard lock(mutex);
                slots[index % window].emplace(std::move(result));
            } catch (...) {
                std::lock_guard lock(mutex);
                if (!failure)
                    failure = std::current_exception();
                abandon = true;
            }
            changed.notify_all();
        }
    };

    std::vector<std::thread> workers;
    workers.reserve(jobs);
    const auto finish = [&] {
        {
            std::lock_guard lock(mutex);
            abandon = true;
        }
        changed.notify_all();
        for (std::thread& worker : workers)
            worker.join();
    };
    bool stopped = false;
    try {
        for (std::uint64_t j = 0; j < jobs; ++j)
            workers.emplace_back(work);
        while (consumed < count) {
            if (execution.stop.stop_requested()) {
                stopped = true;
                break;
            }
            std::optional<Result> result;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return abandon || slots[consumed % window].has_value(); });
                if (abandon)
                    break;
                result.swap(slots[consumed % window]);
            }
            sink(consumed, std::move(*result));
            {
                std::lock_guard lock(mutex);
                ++consumed;
            }
            changed.notify_all();
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
    if (failure)
        std::rethrow_exception(failure);
    return !stopped;
}
