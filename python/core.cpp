// SPDX-FileCopyrightText: 2026 Vektrano developers
// SPDX-License-Identifier: GPL-3.0-or-later

// vektrano._core: the Qt-free core for Python. Field texts in, the stored doubles and the label
// texts out; the keyword names, defaults and the Python exceptions live in vektrano/__init__.py.
// Every computation but one launch runs on a thread of its own with the GIL released, while the
// calling thread looks for Ctrl-C every tenth of a second and stops the study through its token.
#include "numtext/numtext.h"
#include "numtext/table_number.h"
#include "runtime/exceptions.h"
#include "runtime/failure.h"
#include "runtime/fpenv.h"
#include "runtime/utf.h"
#include "sim/fields.h"
#include "sim/flight.h"
#include "sim/start.h"
#include "study/executor.h"
#include "study/fit.h"
#include "study/optimize.h"
#include "study/record.h"
#include "study/saltelli.h"
#include "study/sensitivity.h"
#include "study/solve.h"
#include "study/spread.h"
#include "study/summary.h"
#include "study/sweep.h"
#include "study/text.h"
#include "study/until.h"
#include "table/io.h"
#include "table/measured.h"
#include "table/reader.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <thread>
#include <tuple>
#include <unistd.h>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace {

// The decimal separator is the process's one; every run holds this while it reads it.
std::mutex runMutex;

using Texts = std::vector<std::u16string>; // ten field texts, Edit1 first

// Accepts exactly kFieldCount texts in Edit1-first order and throws ValueError otherwise, so
// callers can index the result by field without further checks.
FieldTexts View(const Texts& texts) {
    if (texts.size() != kFieldCount)
        throw py::value_error("ten field texts wanted");
    FieldTexts view;
    for (std::size_t i = 0; i < kFieldCount; ++i)
        view[i] = texts[i];
    return view;
}

// The separator must be a single UTF-16 unit that IsUsableDecimalSeparator accepts; an empty or
// two-unit string fails the size test before the character test is reached.
char16_t Separator(const std::u16string& separator) {
    if (separator.size() != 1 || !IsUsableDecimalSeparator(separator[0]))
        throw py::value_error("the separator must be one character other than a digit, a sign, "
                              "'E', a space or a control character");
    return separator[0];
}

// The study's state while the GIL is released: the separator set, the environment of a run.
class RunScope {
  public:
    // Holds runMutex for the scope's whole lifetime, so only one run at a time sees the
    // process-wide separator. Every use here builds it after releasing the GIL: a thread waiting
    // on runMutex while holding the GIL would block Interruptible's waiting thread, which takes
    // the GIL while it holds runMutex.
    explicit RunScope(char16_t separator) : lock_(runMutex) { SetDecimalSeparator(separator); }

  private:
    std::unique_lock<std::mutex> lock_;
};

// Runs body(stop) on a thread of its own and waits for it with the GIL released; Ctrl-C (any
// pending Python signal that raises) requests the stop, waits for the body to end and raises.
template <class Body> auto Interruptible(char16_t separator, Body body) {
    using Result = decltype(body(std::declval<const std::stop_token&>()));
    // The worker fills result or failure, and the calling thread reads them only after join(). The
    // join orders those writes before the reads. When the body throws, result stays empty.
    std::optional<Result> result;
    std::exception_ptr failure;
    bool interrupted = false;
    {
        // The GIL is released before RunScope takes runMutex, and both stay in place until the
        // worker has joined. The lock covers the full body run, including the extra time a run
        // needs to notice a stop.
        py::gil_scoped_release release;
        RunScope scope(separator);
        std::stop_source stop;
        std::mutex mutex;
        std::condition_variable ended;
        bool done = false;
        // The floating-point environment belongs to each thread, so the worker sets the run's
        // environment itself. The calling thread keeps its own.
        std::thread worker([&] {
            SetFloatingPointEnvironment();
            try {
                result.emplace(body(stop.get_token()));
            } catch (...) {
                failure = std::current_exception();
            }
            // done is set under the mutex and the notify follows, so the waiting loop cannot miss
            // the end between its predicate check and its wait.
            std::lock_guard lock(mutex);
            done = true;
            ended.notify_all();
        });
        // Each pass waits up to 100 ms for the body to end. On a timeout it releases the mutex
        // first and then takes the GIL to poll signals. A worker that finishes in the meantime can
        // then set done without waiting for Python.
        for (;;) {
            std::unique_lock lock(mutex);
            if (ended.wait_for(lock, std::chrono::milliseconds(100), [&] { return done; }))
                break;
            lock.unlock();
            py::gil_scoped_acquire acquire;
            // A nonzero return leaves the Python exception that the signal handler raised
            // (KeyboardInterrupt for Ctrl-C) pending. The stop is requested and the loop ends, but
            // join() below still waits for the body to return.
            if (PyErr_CheckSignals() != 0) {
                interrupted = true;
                stop.request_stop();
                break;
            }
        }
        // Joining is needed in both the interrupted and the normal case, because the lambda
        // captures locals of this frame by reference.
        worker.join();
    }
    // The interruption takes priority over the body's own failure. The stop_source is local and is
    // requested only here, so the "stopped" error a study throws after a stop never reaches
    // Python. The pending signal exception surfaces in its place.
    if (interrupted)
        throw py::error_already_set();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}

// An explicit 0 is rejected. hardware_concurrency() may report 0 when unknown, so the default is
// clamped to at least 1 thread: a report of 0 gives 1 job, and a report of 8 gives 8.
unsigned Jobs(std::optional<unsigned> jobs) {
    if (jobs && *jobs == 0)
        throw py::value_error("jobs must be at least 1");
    return jobs ? *jobs : std::max(1U, std::thread::hardware_concurrency());
}

// A run's failure as Python sees it: the class of the exception and the error box text.
struct Failure {
    std::string className;
    std::u16string message;
};

// The class name and the message come from two separate calls on the same exception_ptr. The
// message is the text that Python shows as the run's error.
Failure Describe(const std::exception_ptr& failure) {
    Failure described{DescribeFailure(failure).className, {}};
    described.message = RecoverFromFailure(failure);
    return described;
}

// The last step of each phase.
struct StepCounter {
    // Each OnStep overwrites its phase's counter, so after the run each counter holds the last
    // step number reported for that phase. A phase that never stepped stays 0.
    std::int64_t ascent = 0, descent = 0;
    void OnLaunch(const FlightState&) {}
    void OnStep(FlightPhase phase, std::int64_t step, const FlightState&, double) {
        (phase == FlightPhase::Ascent ? ascent : descent) = step;
    }
};

// Only the first run.written entries are copied, so values[i] and texts[i] always pair the same
// written result. The error keys appear only for a failed launch.
py::dict RunDict(const RunRecord& run, const StepCounter& steps, const Failure* failure) {
    py::dict out;
    std::vector<double> values;
    std::vector<std::u16string> texts;
    for (std::size_t i = 0; i < run.written; ++i) {
        values.push_back(run.values[i]);
        texts.push_back(run.texts[i]);
    }
    out["values"] = values;
    out["texts"] = texts;
    out["ascent_steps"] = steps.ascent;
    out["descent_steps"] = steps.descent;
    if (failure) {
        out["error_class"] = failure->className;
        out["error"] = failure->message;
    }
    return out;
}

// One launch on the calling thread, in the run's environment and back to the caller's after.
template <class Observer>
py::dict Launch(const Texts& texts, char16_t separator, Observer& observer) {
    // The texts are checked while the GIL is still held, so a wrong count raises before the GIL is
    // released and the run lock is taken.
    const FieldTexts fields = View(texts);
    py::gil_scoped_release release;
    RunScope scope(separator);
    std::fenv_t caller;
    // The caller's floating-point environment is saved here and restored after the run. The Python
    // thread therefore continues with its own rounding and trap settings, whether the run ends
    // normally or with an exception.
    std::fegetenv(&caller);
    SetFloatingPointEnvironment();
    RunRecord run;
    StepCounter steps;
    // Both forwards every callback to the caller's observer and, for steps, to the local
    // StepCounter first. The step counts are then filled whatever observer the caller passes.
    struct Both {
        Observer& observer;
        StepCounter& steps;
        void OnLaunch(const FlightState& s) { observer.OnLaunch(s); }
        void OnStep(FlightPhase p, std::int64_t n, const FlightState& s, double a) {
            steps.OnStep(p, n, s, a);
            observer.OnStep(p, n, s, a);
        }
    } both{observer, steps};
    std::optional<Failure> failure;
    // Any exception from the run is turned into a Failure and reported in the dict rather than
    // raised. The results written before the failure stay in run and are returned with it.
    try {
        RunStart(
            fields,
            [&run](ResultLabel label, double value, std::u16string_view text) {
                run.Write(label, value, text);
            },
            both);
    } catch (...) {
        failure = Describe(std::current_exception());
    }
    std::fesetenv(&caller);
    // The GIL is taken back here, while runMutex is still held, to build the Python dict.
    // Declaration order then releases the GIL again, unlocks runMutex and finally reacquires the
    // GIL on return.
    py::gil_scoped_acquire acquire;
    return RunDict(run, steps, failure ? &*failure : nullptr);
}

// The trajectory as the batch tool's trajectory table holds it: the launch state as step 0 of the
// ascent, then each phase's first step, every every-th and its last.
struct TrajectoryCollector {
    // The sampling stride: with 1, every step becomes a row. With N, only step numbers divisible
    // by N become rows, plus the forced rows described at OnStep.
    std::int64_t every = 1;
    std::vector<std::uint8_t> phase; // 0 ascent, 1 descent
    std::vector<std::int64_t> step;
    std::vector<double> time, height, speed, acceleration;
    // The counter of the most recent ascent step. It holds the counter at the end of the climb
    // when descent begins, and each descent time is measured from it with FlightTime.
    double climbCounter = 0;
    // The newest step that was skipped by the stride. It is emitted only if it turns out to be the
    // last step of its phase, either when descent begins or through the caller's final Flush.
    struct Pending {
        FlightPhase phase;
        std::int64_t step;
        FlightState state;
        double acceleration;
    } pending{};
    bool hasPending = false;

    // Appends one row to the six parallel columns, so they always have equal length. Ascent times
    // come from ClimbTime of the state's counter, and descent times from FlightTime relative to
    // the last ascent counter.
    void Add(FlightPhase p, std::int64_t n, const FlightState& s, double a) {
        const bool ascent = p == FlightPhase::Ascent;
        phase.push_back(ascent ? 0 : 1);
        step.push_back(n);
        time.push_back(ascent ? ClimbTime(s.counter) : FlightTime(climbCounter, s.counter));
        height.push_back(s.height);
        speed.push_back(s.speed);
        acceleration.push_back(a);
    }
    void Flush() {
        if (hasPending)
            Add(pending.phase, pending.step, pending.state, pending.acceleration);
        hasPending = false;
    }
    // The launch state becomes ascent step 0 with NaN acceleration, because no step has produced
    // an acceleration yet.
    void OnLaunch(const FlightState& s) {
        climbCounter = s.counter;
        Add(FlightPhase::Ascent, 0, s, std::nan(""));
    }
    // When descent step 1 arrives, a pending ascent step is the climb's last step, so it is
    // flushed before the descent rows start. Example with every=10 and the ascent ending at step
    // 37: the rows are 0, 10, 20, 30, then 37, then descent 1.
    void OnStep(FlightPhase p, std::int64_t n, const FlightState& s, double a) {
        if (p == FlightPhase::Ascent)
            climbCounter = s.counter;
        else if (n == 1)
            Flush();
        // Descent step 1 is always kept, and any kept step clears pending. The ascent gets no
        // forced step 1, because its launch row already serves as its start.
        if (every <= 1 || (p == FlightPhase::Descent && n == 1) || n % every == 0) {
            hasPending = false;
            Add(p, n, s, a);
        } else {
            pending = {p, n, s, a};
            hasPending = true;
        }
    }
};

// Copies into a new one-dimensional numpy array of the same length. An empty vector gives an empty
// array.
template <class T> py::array_t<T> Array(const std::vector<T>& values) {
    py::array_t<T> out(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), out.mutable_data());
    return out;
}

// values must hold rows×cols doubles in row-major order; only values.size() of them are copied.
// With zero rows the result is a 0×cols array.
py::array_t<double> Matrix(const std::vector<double>& values, std::size_t rows, std::size_t cols) {
    py::array_t<double> out({static_cast<py::ssize_t>(rows), static_cast<py::ssize_t>(cols)});
    std::copy(values.begin(), values.end(), out.mutable_data());
    return out;
}

// Rows of a study gathered in order: the texts and values of the fields it sets, every label's
// value (NaN where not written or failed) and text, the error text.
struct Rows {
    // The number of fields the study sets per row. It is the column count of inputValues, and the
    // row length of inputTexts.
    std::size_t inputs = 0;
    std::vector<double> inputValues; // rows × inputs
    std::vector<std::u16string> inputTexts;
    std::vector<double> values;        // rows × kResultCount
    std::vector<std::u16string> texts; // rows × kResultCount, the start text where none
    std::vector<std::u16string> errors;
    std::size_t count = 0;

    // Each call appends one row: its set values and texts, then kResultCount values and texts in
    // kResults order, then one error. The flat vectors stay row-major and aligned by count, which
    // Out relies on when it reshapes them.
    void Add(const std::vector<double>& setValues, const std::vector<std::u16string>& setTexts,
             const RunRecord& run) {
        inputValues.insert(inputValues.end(), setValues.begin(), setValues.end());
        inputTexts.insert(inputTexts.end(), setTexts.begin(), setTexts.end());
        for (const ResultDescription& result : kResults) {
            values.push_back(RunResult(run, result.label));
            // A label the run never wrote keeps the results table's start text, so every row has
            // exactly kResultCount texts. Its value comes from RunResult, NaN where nothing was
            // written or the run failed.
            texts.push_back(run.Wrote(result.label) ? run.texts[Index(result.label)]
                                                    : std::u16string(kResultStartText));
        }
        // A successful row gets an empty error string. The until loop in spread relies on that
        // emptiness to tell which rows ran.
        errors.push_back(run.failed ? run.error : std::u16string());
        ++count;
    }

    // Concatenates another block's rows after these. inputs is left unchanged, so both sides must
    // set the same number of fields.
    void Append(const Rows& more) {
        inputValues.insert(inputValues.end(), more.inputValues.begin(), more.inputValues.end());
        inputTexts.insert(inputTexts.end(), more.inputTexts.begin(), more.inputTexts.end());
        values.insert(values.end(), more.values.begin(), more.values.end());
        texts.insert(texts.end(), more.texts.begin(), more.texts.end());
        errors.insert(errors.end(), more.errors.begin(), more.errors.end());
        count += more.count;
    }

    // Reshapes the flat numeric vectors into count×inputs and count×kResultCount arrays. Texts and
    // errors stay flat lists in the same row-major order.
    py::dict Out() const {
        py::dict out;
        out["input_values"] = Matrix(inputValues, count, inputs);
        out["input_texts"] = inputTexts;
        out["values"] = Matrix(values, count, kResultCount);
        out["texts"] = texts;
        out["errors"] = errors;
        return out;
    }
};

struct RowRun {
    std::vector<double> values;
    std::vector<std::u16string> texts;
    RunRecord run;
};

// Runs count rows made by make(i) → (values, texts, FieldTexts) on the execution, in order.
// Rows computed a few at a time, so that RecordRuns steps their flights two in one loop, as the
// batch tool runs its rows; a stop takes effect between chunks, a few milliseconds apart.
inline constexpr std::uint64_t kRowsPerChunk = 8;

// Runs count rows made by make(i, values, texts) → FieldTexts on the execution, in order.
template <class Make>
Rows RunRows(std::uint64_t count, std::size_t inputs, unsigned jobs, const std::stop_token& stop,
             Make make) {
    Rows rows;
    rows.inputs = inputs;
    // Rounds the row count up to whole chunks. For example, count=20 gives 3 chunks covering rows
    // 0–7, 8–15 and 16–19, and count=0 gives no chunks and an empty Rows.
    const std::uint64_t chunks = (count + kRowsPerChunk - 1) / kRowsPerChunk;
    const bool complete = RunOrdered(
        chunks, Execution{jobs, stop},
        [&](std::uint64_t chunk) {
            // The last chunk is cut at count, so make only ever sees indices below count.
            const std::uint64_t first = chunk * kRowsPerChunk;
            const std::uint64_t end = std::min(count, first + kRowsPerChunk);
            std::vector<RowRun> made(end - first);
            std::vector<FieldTexts> fields;
            fields.reserve(made.size());
            for (std::uint64_t i = first; i < end; ++i) {
                RowRun& row = made[i - first];
                // make fills the row's set values and texts in place and returns the full field
                // texts. The RowRun therefore keeps the inputs next to the run that RecordRuns
                // will store beside them.
                fields.push_back(make(i, row.values, row.texts));
            }
            // All field sets of the chunk go to RecordRuns in one call, and runs[k] belongs to
            // made[k].
            std::vector<RunRecord> runs = RecordRuns(fields);
            for (std::size_t k = 0; k < made.size(); ++k)
                made[k].run = std::move(runs[k]);
            return made;
        },
        [&](std::uint64_t, std::vector<RowRun>&& made) {
            for (const RowRun& row : made)
                rows.Add(row.values, row.texts, row.run);
        });
    // A false return means the execution stopped before all chunks were delivered. The partial
    // rows are dropped and the body fails, which Interruptible then replaces with the pending
    // Python exception.
    if (!complete)
        throw std::runtime_error("stopped");
    return rows;
}

// A study's usage error as Python's ValueError, its message the batch tool's.
template <class F> auto Usage(F f) {
    // Only StudyUsageError becomes ValueError, with its message unchanged. Any other exception
    // passes through to pybind11's usual translation.
    try {
        return f();
    } catch (const StudyUsageError& e) {
        throw py::value_error(e.what());
    }
}

// Describes one evaluated point: the field index, the number and text tried there, and the run's
// written results. The error key is always present and is empty for a successful run.
py::dict EvaluationDict(const Evaluation& evaluation) {
    py::dict out;
    out["field"] = evaluation.field;
    out["value"] = evaluation.fieldValue;
    out["text"] = evaluation.fieldText;
    std::vector<double> values;
    std::vector<std::u16string> texts;
    for (std::size_t i = 0; i < evaluation.run.written; ++i) {
        values.push_back(evaluation.run.values[i]);
        texts.push_back(evaluation.run.texts[i]);
    }
    out["values"] = values;
    out["texts"] = texts;
    out["error"] = evaluation.run.failed ? evaluation.run.error : std::u16string();
    return out;
}

// Used inside Interruptible bodies when a study reports that it stopped. Since only a Ctrl-C
// requests the stop, Interruptible raises the pending Python exception in place of this one.
[[noreturn]] void Stopped() {
    throw std::runtime_error("stopped");
}

// A measured flight read as vektrano-batch --measured reads it; OSError and ValueError with its
// messages.
table::MeasuredFlight ReadLog(const std::string& path, std::optional<double> timeOffset) {
    table::MeasuredOptions options;
    options.timeOffset = timeOffset;
    // The number of points kept from the log is capped at kMaxFitPoints, the same cap that fit
    // uses.
    options.maxPoints = kMaxFitPoints;
    try {
        // The GIL is released only around the file reading. The catch clauses below lie outside
        // this scope, so the GIL is held again when they set Python errors.
        py::gil_scoped_release release;
        const int fd = table::OpenForReading(path);
        // The inner try closes fd on both the normal and the throwing path before the exception
        // moves on to the outer handlers.
        try {
            table::LineReader reader(fd, table::QuotedName(path));
            table::MeasuredFlight flight = table::ReadMeasuredFlight(reader, ClimbTime(1), options);
            close(fd);
            return flight;
        } catch (...) {
            close(fd);
            throw;
        }
    } catch (const table::IoError& e) {
        // IoError becomes OSError with its own text. The error is set directly and raised through
        // error_already_set.
        PyErr_SetString(PyExc_OSError, e.what());
        throw py::error_already_set();
    } catch (const table::FormatError& e) {
        // Format errors become ValueError prefixed with "measured flight", the quoted path and a
        // colon, as the batch tool prints them.
        throw py::value_error(std::string("measured flight ") + table::QuotedName(path) + ": " +
                              e.what());
    }
}

} // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The Qt-free core of the Vektrano calculator (use the vektrano package).";

    // FIELDS lists one dict per field in kFields order, so a field's position in this list is the
    // index the other functions take as field and column numbers.
    py::list fields;
    for (const FieldDescription& field : kFields) {
        py::dict d;
        d["name"] = std::string(field.name);
        d["caption"] = std::u16string(field.caption);
        d["unit"] = std::u16string(field.unit);
        d["default"] = std::u16string(field.defaultText);
        d["english"] = std::u16string(field.englishCaption);
        fields.append(d);
    }
    m.attr("FIELDS") = fields;
    py::list results;
    // RESULTS is in kResults order, and label arguments index into it. The result columns of every
    // rows dict follow the same order.
    for (const ResultDescription& result : kResults) {
        py::dict d;
        d["name"] = std::string(result.name);
        d["caption"] = std::u16string(result.caption);
        d["english"] = std::u16string(result.englishTitle);
        results.append(d);
    }
    m.attr("RESULTS") = results;
    m.attr("START_TEXT") = std::u16string(kResultStartText);
    m.attr("DEFAULT_SEED") = kDefaultSeed;
    m.attr("DEFAULT_SAMPLES") = kDefaultSamples;
    m.attr("MAX_SAMPLES") = kMaxSamples;
    m.attr("DEFAULT_GRID_POINTS") = kDefaultGridPoints;

    m.def(
        "shortest_text",
        [](double value, const std::u16string& separator) {
            // Infinities and NaN are rejected before the separator is checked or the run lock is
            // taken.
            if (!std::isfinite(value))
                throw py::value_error("not a finite number");
            const char16_t sep = Separator(separator);
            py::gil_scoped_release release;
            // ShortestText is called inside a RunScope, which sets the process-wide separator
            // under runMutex.
            RunScope scope(sep);
            return ShortestText(value);
        },
        py::arg("value"), py::arg("separator"));

    m.def(
        "default_texts",
        [](const std::u16string& separator) {
            // The separator goes directly to DefaultTexts, so no RunScope or GIL release is used
            // here.
            const DefaultTexts defaults(Separator(separator));
            Texts texts;
            for (std::size_t i = 0; i < kFieldCount; ++i)
                texts.push_back(defaults[i]);
            return texts;
        },
        py::arg("separator"));

    m.def(
        "table_text",
        [](double value, const std::u16string& separator) {
            // The separator is passed to FormatTableNumber as an argument, with no RunScope.
            return FormatTableNumber(value, Separator(separator));
        },
        py::arg("value"), py::arg("separator"));

    m.def(
        "launch",
        [](const Texts& texts, const std::u16string& separator) {
            // NoFlightObserver ignores the flight; Launch still counts the steps of each phase
            // through its own StepCounter.
            NoFlightObserver none;
            return Launch(texts, Separator(separator), none);
        },
        py::arg("texts"), py::arg("separator"));

    m.def(
        "trajectory",
        [](const Texts& texts, const std::u16string& separator, std::int64_t every) {
            // every is checked before the launch, since a stride below 1 is meaningless for the
            // modulo sampling in TrajectoryCollector.
            if (every < 1)
                throw py::value_error("every must be at least 1");
            TrajectoryCollector collector;
            collector.every = every;
            py::dict out = Launch(texts, Separator(separator), collector);
            // The final descent step may still be pending after the run ends, so it is flushed
            // before the columns are copied into arrays.
            collector.Flush();
            out["phase"] = Array(collector.phase);
            out["step"] = Array(collector.step);
            out["time"] = Array(collector.time);
            out["height"] = Array(collector.height);
            out["speed"] = Array(collector.speed);
            out["acceleration"] = Array(collector.acceleration);
            return out;
        },
        py::arg("texts"), py::arg("separator"), py::arg("every"));

    m.def(
        "evaluate",
        [](const Texts& base, const std::vector<std::size_t>& columns,
           const py::array_t<double, py::array::c_style | py::array::forcecast>& x,
           const std::u16string& separator, std::optional<unsigned> jobs) {
            // The base texts are validated and kept as FieldTexts before any row is built. Every
            // row then starts as a copy of them.
            const FieldTexts fields = View(base);
            const std::size_t k = columns.size();
            // x is forced to C-contiguous doubles and read as n rows of k values, one value per
            // entry of columns. Its second dimension is therefore expected to be k.
            const std::size_t n = static_cast<std::size_t>(x.shape(0));
            // The numbers are copied out of the numpy array while the GIL is held. Nothing in the
            // worker touches the Python object afterwards.
            std::vector<double> values(x.data(), x.data() + n * k);
            // The error names the offending row and column. For example, with k=3, flat index 7 is
            // reported as X[2, 1].
            for (std::size_t i = 0; i < values.size(); ++i)
                if (!std::isfinite(values[i]))
                    throw py::value_error("X[" + std::to_string(i / k) + ", " +
                                          std::to_string(i % k) + "] is not a finite number");
            const unsigned threads = Jobs(jobs);
            return Interruptible(Separator(separator),
                                 [&](const std::stop_token& stop) {
                                     return RunRows(n, k, threads, stop,
                                                    [&](std::uint64_t i, std::vector<double>& set,
                                                        std::vector<std::u16string>& texts) {
                                                        // Each row's values are written as shortest texts
                                                        // while the run's separator is set, and those texts
                                                        // replace the chosen columns. The row's input_texts
                                                        // are exactly what the run read.
                                                        FieldTexts row = fields;
                                                        for (std::size_t j = 0; j < k; ++j) {
                                                            set.push_back(values[i * k + j]);
                                                            texts.push_back(
                                                                ShortestText(values[i * k + j]));
                                                        }
                                                        for (std::size_t j = 0; j < k; ++j)
                                                            row[columns[j]] = texts[j];
                                                        return row;
                                                    });
                                 })
                .Out();
        },
        py::arg("base"), py::arg("columns"), py::arg("x"), py::arg("separator"), py::arg("jobs"));

    m.def(
        "sweep",
        [](const Texts& base,
           const std::vector<
               std::tuple<std::size_t, std::u16string, std::u16string, std::u16string>>& axes,
           const std::u16string& separator, std::optional<unsigned> jobs) {
            // The texts and the separator are checked while the GIL is held, so argument errors
            // raise before any work is released to other threads.
            const FieldTexts fields = View(base);
            const char16_t sep = Separator(separator);
            SweepPlan plan;
            {
                // The axes' from, to and step texts are parsed under the run's separator, and a
                // bad axis becomes ValueError through Usage.
                py::gil_scoped_release release;
                RunScope scope(sep);
                plan = Usage([&] {
                    std::vector<SweepAxis> made;
                    made.reserve(axes.size());
                    for (const auto& [field, from, to, step] : axes)
                        made.push_back(MakeSweepAxis(field, from, to, step));
                    return MakeSweepPlan(std::move(made));
                });
            }
            const unsigned threads = Jobs(jobs);
            return Interruptible(sep,
                                 [&](const std::stop_token& stop) {
                                     return RunRows(plan.rowCount, plan.axes.size(), threads, stop,
                                                    [&](std::uint64_t i, std::vector<double>& set,
                                                        std::vector<std::u16string>& texts) {
                                                        // RowAt maps the flat row index to one point of the
                                                        // plan: its numbers and the (field, text) pairs that
                                                        // set it. Each text replaces its field in a copy of
                                                        // the base.
                                                        const SweepRow row = RowAt(plan, i);
                                                        FieldTexts applied = fields;
                                                        set = row.values;
                                                        for (const auto& [field, text] : row.set)
                                                            texts.push_back(text);
                                                        for (std::size_t j = 0; j < texts.size();
                                                             ++j)
                                                            applied[row.set[j].first] = texts[j];
                                                        return applied;
                                                    });
                                 })
                .Out();
        },
        py::arg("base"), py::arg("axes"), py::arg("separator"), py::arg("jobs"));

    // Parses every spread text under the run's separator and builds one plan from them. Usage
    // errors become ValueError, and the plan's spreads define each row's input columns.
    const auto planSpreads = [](const std::vector<std::u16string>& spreads, char16_t sep) {
        py::gil_scoped_release release;
        RunScope scope(sep);
        return Usage([&] {
            std::vector<Spread> parsed;
            parsed.reserve(spreads.size());
            for (const std::u16string& text : spreads)
                parsed.push_back(ParseSpread(text));
            return MakeSpreadPlan(std::move(parsed));
        });
    };

    m.def(
        "spread",
        [planSpreads](const Texts& base, const std::vector<std::u16string>& spreads,
                      std::uint64_t seed, std::uint64_t first, std::uint64_t count,
                      std::optional<std::tuple<std::size_t, int, double>> until,
                      const std::u16string& separator, std::optional<unsigned> jobs) {
            const FieldTexts fields = View(base);
            const char16_t sep = Separator(separator);
            const SpreadPlan plan = planSpreads(spreads, sep);
            const unsigned threads = Jobs(jobs);
            // offset starts at first, and block reads it through its reference capture. Row i of a
            // block is therefore sample offset+i for the given seed, and the until loop moves
            // offset forward after each block.
            std::uint64_t offset = first;
            const auto block = [&](std::uint64_t rows, const std::stop_token& stop) {
                return RunRows(rows, plan.spreads.size(), threads, stop,
                               [&](std::uint64_t i, std::vector<double>& set,
                                   std::vector<std::u16string>& texts) {
                                   const SampleRow row = SampleAt(plan, seed, offset + i);
                                   FieldTexts applied = fields;
                                   set = row.values;
                                   for (const auto& [field, text] : row.set)
                                       texts.push_back(text);
                                   for (std::size_t j = 0; j < texts.size(); ++j)
                                       applied[row.set[j].first] = texts[j];
                                   return applied;
                               });
            };
            bool met = false;
            py::dict out =
                Interruptible(sep, [&](const std::stop_token& stop) {
                    // Without a stopping rule, exactly count samples are drawn, numbered first
                    // through first+count-1.
                    if (!until)
                        return block(count, stop);
                    // As vektrano-batch --until: whole blocks, the label summarised
                    // from its texts.
                    const UntilRule rule{kResults.at(std::get<0>(*until)).label,
                                         static_cast<UntilStatistic>(std::get<1>(*until)),
                                         std::get<2>(*until)};
                    Rows rows;
                    rows.inputs = plan.spreads.size();
                    std::vector<double> values;
                    std::uint64_t failed = 0;
                    // Blocks end at the indices UntilNextCheck chooses. The rule is checked only
                    // after a whole block, so rows already drawn are never dropped, and met stays
                    // false if the count is used up first.
                    while (!met && offset < count) {
                        const std::uint64_t next = UntilNextCheck(offset, count);
                        const Rows drawn = block(next - offset, stop);
                        for (std::size_t r = 0; r < drawn.count; ++r) {
                            // The label is read back from its text as the table shows it. A failed
                            // row, an unparsable text or a non-finite number counts as a failure
                            // in the summary.
                            const std::optional<double> value =
                                drawn.errors[r].empty()
                                    ? ParseTableNumber(
                                          ToUtf8(drawn.texts[r * kResultCount + Index(rule.label)]),
                                          sep)
                                    : std::nullopt;
                            if (value && std::isfinite(*value))
                                values.push_back(*value);
                            else
                                ++failed;
                        }
                        rows.Append(drawn);
                        offset = next;
                        met = UntilMet(rule, Summarize(values, failed));
                    }
                    return rows;
                }).Out();
            // fields gives the field index of each input column, in spread order, so callers can
            // label input_values.
            std::vector<std::size_t> spreadFields;
            for (const Spread& s : plan.spreads)
                spreadFields.push_back(s.field);
            out["fields"] = spreadFields;
            out["met"] = met;
            return out;
        },
        py::arg("base"), py::arg("spreads"), py::arg("seed"), py::arg("first"), py::arg("count"),
        py::arg("until"), py::arg("separator"), py::arg("jobs"));

    m.def(
        "sensitivity",
        [planSpreads](const Texts& base, const std::vector<std::u16string>& spreads,
                      std::uint64_t rows, std::uint64_t seed, const std::u16string& separator,
                      std::optional<unsigned> jobs) {
            const FieldTexts fields = View(base);
            const char16_t sep = Separator(separator);
            const SpreadPlan plan = planSpreads(spreads, sep);
            const unsigned threads = Jobs(jobs);
            SaltelliPlan saltelli;
            try {
                // An invalid row count or input count for the Saltelli design is reported as
                // ValueError with the plan's message.
                saltelli = MakeSaltelliPlan(rows, plan.spreads.size(), seed);
            } catch (const std::invalid_argument& e) {
                throw py::value_error(e.what());
            }
            // Each row: field index, label index, S1, S1Low, S1High, ST, STLow, STHigh.
            using Row = std::tuple<std::size_t, std::size_t, double, double, double, double, double,
                                   double>;
            return Interruptible(sep, [&](const std::stop_token& stop) {
                // An empty result means the design run stopped early.
                const std::optional<SaltelliResults> results =
                    RunSaltelliDesign(plan, saltelli, fields, Execution{threads, stop});
                if (!results)
                    Stopped();
                std::vector<Row> table;
                for (const ResultDescription& result : kResults) {
                    // Indices are estimated separately for each result label with
                    // kDefaultResamples resamples. Each estimate can stop on its own.
                    const SensitivityEstimate estimate =
                        EstimateSensitivity(saltelli, (*results)[Index(result.label)],
                                            kDefaultResamples, Execution{threads, stop});
                    if (estimate.stopped)
                        Stopped();
                    for (const SensitivityIndex& index : estimate.indices)
                        table.emplace_back(plan.spreads[index.input].field, Index(result.label),
                                           index.s1, index.s1Low, index.s1High, index.st,
                                           index.stLow, index.stHigh);
                }
                return table;
            });
        },
        py::arg("base"), py::arg("spreads"), py::arg("rows"), py::arg("seed"), py::arg("separator"),
        py::arg("jobs"));

    m.def(
        "summary",
        [](std::size_t label, const std::vector<double>& values) {
            // As a results table holds the label: its text, read back as the table's number.
            const ResultLabel which = kResults.at(label).label;
            // Each value is formatted as the label's text, then parsed back as a table number with
            // '.'. The summary then sees the rounding a results table would have. NaN and
            // unreadable texts count as failures.
            const auto text = [which](double value) { return LabelText(which, value); };
            py::gil_scoped_release release;
            // The separator is fixed to '.' here, so the texts LabelText writes and the parse
            // below agree, whatever separator a caller uses elsewhere.
            RunScope scope(u'.');
            SummaryAccumulator accumulator;
            for (const double v : values) {
                const std::optional<double> read =
                    std::isnan(v) ? std::nullopt : ParseTableNumber(ToUtf8(text(v)), u'.');
                if (read)
                    accumulator.Add(*read);
                else
                    accumulator.AddFailure();
            }
            const auto numbers = SummaryNumbers(accumulator.Finish());
            return std::vector<double>(numbers.begin(), numbers.end());
        },
        py::arg("label"), py::arg("values"));

    m.def(
        "table_number",
        [](const std::u16string& text, const std::u16string& separator) {
            // Returns None for a text that is not a table number.
            return ParseTableNumber(ToUtf8(text), Separator(separator));
        },
        py::arg("text"), py::arg("separator"));

    // One request for solve and solve_all, read as the batch tool reads --solve.
    const auto solveRequest = [](const Texts& base, std::size_t field, std::size_t label,
                                 double target, const std::u16string& from,
                                 const std::u16string& to, char16_t sep) {
        SolveRequest request;
        request.field = field;
        // kResults.at throws for a label index outside RESULTS. The range texts are parsed under
        // the separator, and usage errors become ValueError.
        request.target = {kResults.at(label).label, target};
        {
            py::gil_scoped_release release;
            RunScope scope(sep);
            request.range = Usage([&] { return MakeRange(from, to); });
        }
        // The base texts are checked only after the range, so a bad range is reported before a
        // wrong number of base texts.
        request.base = View(base);
        return request;
    };
    const auto solveDict = [](const SolveOutcome& outcome, const std::string& report) {
        py::dict out;
        // message and runs are always present. best, the crossing details and the report appear
        // only for a found solution.
        out["found"] = outcome.kind == SolveOutcome::Kind::Found;
        out["message"] = outcome.message;
        out["runs"] = outcome.runs;
        if (outcome.kind == SolveOutcome::Kind::Found) {
            out["best"] = EvaluationDict(outcome.best);
            out["crossings"] = outcome.crossings;
            out["crossing"] = outcome.crossing;
            out["jumps"] = outcome.jumps;
            out["report"] = report;
        }
        return out;
    };

    m.def(
        "solve",
        [solveRequest, solveDict](const Texts& base, std::size_t field, std::size_t label,
                                  double target, const std::u16string& from,
                                  const std::u16string& to, const std::u16string& separator,
                                  std::optional<unsigned> jobs) {
            const char16_t sep = Separator(separator);
            const SolveRequest request = solveRequest(base, field, label, target, from, to, sep);
            const unsigned threads = Jobs(jobs);
            const SolveOutcome outcome = Interruptible(sep, [&](const std::stop_token& stop) {
                SolveOutcome o = Solve(request, Execution{threads, stop});
                // A stopped solve becomes the "stopped" failure. Interruptible then raises the
                // pending Python exception in its place.
                if (o.kind == SolveOutcome::Kind::Stopped)
                    Stopped();
                return o;
            });
            // The report is built only for a found solution, after the GIL is back; other outcomes
            // pass an empty string that solveDict does not use.
            return solveDict(outcome, outcome.kind == SolveOutcome::Kind::Found
                                          ? SolveReport(request, outcome)
                                          : std::string());
        },
        py::arg("base"), py::arg("field"), py::arg("label"), py::arg("target"), py::arg("from_"),
        py::arg("to"), py::arg("separator"), py::arg("jobs"));

    m.def(
        "solve_all",
        [solveRequest, solveDict](const Texts& base, std::size_t field, std::size_t label,
                                  double target, const std::u16string& from,
                                  const std::u16string& to, const std::u16string& separator,
                                  std::optional<unsigned> jobs) {
            const char16_t sep = Separator(separator);
            const SolveRequest request = solveRequest(base, field, label, target, from, to, sep);
            const unsigned threads = Jobs(jobs);
            const std::vector<SolveOutcome> found =
                Interruptible(sep, [&](const std::stop_token& stop) {
                    std::vector<SolveOutcome> all = SolveAll(request, Execution{threads, stop});
                    // A stopped SolveAll is recognized only as a single Stopped outcome.
                    if (all.size() == 1 && all.front().kind == SolveOutcome::Kind::Stopped)
                        Stopped();
                    return all;
                });
            // Whether a report is built depends on the first outcome alone. The same combined
            // report is then stored in every found outcome's dict.
            const bool answered = found.front().kind == SolveOutcome::Kind::Found;
            const std::string report = answered ? SolveAllReport(request, found) : std::string();
            py::list out;
            for (const SolveOutcome& outcome : found)
                out.append(solveDict(outcome, report));
            return out;
        },
        py::arg("base"), py::arg("field"), py::arg("label"), py::arg("target"), py::arg("from_"),
        py::arg("to"), py::arg("separator"), py::arg("jobs"));

    m.def(
        "optimize",
        [](const Texts& base, std::size_t field, std::size_t label, bool maximize,
           const std::u16string& from, const std::u16string& to, std::size_t gridPoints,
           const std::u16string& separator, std::optional<unsigned> jobs) {
            const char16_t sep = Separator(separator);
            // At least two grid points are required, so the grid spans both ends of the range. The
            // check runs before the range texts are parsed.
            if (gridPoints < 2)
                throw py::value_error("grid_points must be at least 2");
            OptimizeRequest request;
            request.field = field;
            request.label = kResults.at(label).label;
            request.goal = maximize ? Goal::Maximize : Goal::Minimize;
            request.gridPoints = gridPoints;
            {
                py::gil_scoped_release release;
                RunScope scope(sep);
                request.range = Usage([&] { return MakeRange(from, to); });
            }
            request.base = View(base);
            const unsigned threads = Jobs(jobs);
            const OptimizeOutcome outcome = Interruptible(sep, [&](const std::stop_token& stop) {
                OptimizeOutcome o = Optimize(request, Execution{threads, stop});
                if (o.kind == OptimizeOutcome::Kind::Stopped)
                    Stopped();
                return o;
            });
            py::dict out;
            out["found"] = outcome.kind == OptimizeOutcome::Kind::Found;
            out["message"] = outcome.message;
            if (outcome.kind == OptimizeOutcome::Kind::Found) {
                out["best"] = EvaluationDict(outcome.refined);
                out["grid_best"] = EvaluationDict(outcome.gridBest);
                // runs counts both the grid evaluations and the refinement evaluations.
                out["runs"] = outcome.gridRuns + outcome.refineRuns;
                out["not_unimodal"] = outcome.notUnimodal;
                out["report"] = OptimizeReport(request, outcome);
            }
            return out;
        },
        py::arg("base"), py::arg("field"), py::arg("label"), py::arg("maximize"), py::arg("from_"),
        py::arg("to"), py::arg("grid_points"), py::arg("separator"), py::arg("jobs"));
    m.def(
        "read_log",
        [](const std::string& path, std::optional<double> timeOffset) {
            table::MeasuredFlight flight = ReadLog(path, timeOffset);
            std::vector<double> time, height;
            std::vector<long long> line;
            // Only the points from launch up to, but not including, landing are returned. Each
            // time is shifted by the flight's offset, and each point keeps its source line number.
            for (std::size_t i = flight.launch; i < flight.landing; ++i) {
                time.push_back(flight.points[i].time + flight.offset);
                height.push_back(flight.points[i].height);
                line.push_back(flight.points[i].line);
            }
            py::dict out;
            out["time"] = Array(time);
            out["height"] = Array(height);
            out["line"] = Array(line);
            out["description"] = flight.Description();
            out["offset"] = flight.offset;
            return out;
        },
        py::arg("path"), py::arg("time_offset"));

    m.def(
        "fit",
        [](const Texts& base, const std::vector<std::size_t>& fitted,
           const std::vector<std::pair<std::u16string, std::u16string>>& ranges,
           const std::string& path, std::optional<double> timeOffset, bool huber,
           const std::u16string& separator, std::optional<unsigned> jobs) {
            const char16_t sep = Separator(separator);
            // One entry of ranges is needed per fitted field, and at most kMaxFitFields fields are
            // accepted.
            if (fitted.empty() || fitted.size() > kMaxFitFields || ranges.size() != fitted.size())
                throw py::value_error("fit one or two fields");
            FitRequest request;
            request.fields = fitted;
            {
                py::gil_scoped_release release;
                RunScope scope(sep);
                for (const auto& range : ranges)
                    request.ranges.push_back(
                        Usage([&] { return MakeRange(range.first, range.second); }));
            }
            // The log is read with the same cap on points as ReadLog sets. SetMeasuredFlight puts
            // its points into request.points, which TooFewPoints reports below.
            SetMeasuredFlight(request, ReadLog(path, timeOffset));
            request.loss = huber ? FitLoss::Huber : FitLoss::Linear;
            request.base = View(base);
            const unsigned threads = Jobs(jobs);
            const std::size_t p = request.fields.size();
            // Index p, one past the fitted fields, names the time offset, so messages can refer to
            // the offset the same way they refer to a field.
            const auto name = [&](std::size_t j) {
                return j < p ? std::string(kFields[request.fields[j]].name)
                             : std::string("the time offset");
            };
            const FitOutcome outcome = Interruptible(sep, [&](const std::stop_token& stop) {
                FitOutcome o = Fit(request, Execution{threads, stop});
                // A stopped fit throws here, so the Stopped case in the switch below is never
                // reached with a result.
                if (o.kind == FitOutcome::Kind::Stopped)
                    Stopped();
                return o;
            });
            py::dict out;
            out["found"] = outcome.kind == FitOutcome::Kind::Found;
            // The batch tool's messages.
            switch (outcome.kind) {
            case FitOutcome::Kind::Found:
            case FitOutcome::Kind::Stopped:
                break;
            case FitOutcome::Kind::OnEdge:
                // An edge at index p is the time offset, which has a window and no range text; any
                // other index quotes that field's range as from:to.
                if (outcome.edgeField == p)
                    out["message"] = "the best time offset lies on the end of its window";
                else
                    out["message"] = "the best " + name(outcome.edgeField) +
                                     " lies on the end of its range " +
                                     ToUtf8(ranges[outcome.edgeField].first) + ":" +
                                     ToUtf8(ranges[outcome.edgeField].second) + ": widen the range";
                break;
            case FitOutcome::Kind::NotConverged:
                out["message"] = "the fit does not converge";
                break;
            case FitOutcome::Kind::RunFailed: {
                std::string at;
                // The failing point is written as name=text pairs joined by ", ", one pair per
                // failed text, with the time offset named as such when it is included.
                for (std::size_t j = 0; j < outcome.failedTexts.size(); ++j)
                    at += (j ? ", " : "") + name(j) + "=" + ToUtf8(outcome.failedTexts[j]);
                out["message"] =
                    "the run at " + at + " fails inside the range: " + ToUtf8(outcome.error);
                break;
            }
            case FitOutcome::Kind::Insensitive:
                out["message"] = "the log does not depend on " + name(outcome.edgeField);
                break;
            case FitOutcome::Kind::Indistinct:
                out["message"] = "the log cannot tell " + name(outcome.edgeField) + " and " +
                                 name(outcome.otherField) + " apart: fit one of them";
                break;
            case FitOutcome::Kind::TooFewPoints:
                out["message"] = table::Points(request.points.size()) + " in the flight: too few";
                break;
            }
            // Outcomes other than Found return only found and message. The fitted values, bounds
            // and fit statistics follow only for a found fit.
            if (outcome.kind != FitOutcome::Kind::Found)
                return out;
            out["values"] = outcome.values;
            out["texts"] = outcome.texts;
            out["low"] = outcome.low;
            out["high"] = outcome.high;
            out["offset"] = outcome.offset;
            out["rms"] = outcome.rms;
            out["max_abs"] = outcome.maxAbs;
            out["used"] = outcome.used;
            out["runs"] = outcome.runs;
            return out;
        },
        py::arg("base"), py::arg("fields"), py::arg("ranges"), py::arg("path"),
        py::arg("time_offset"), py::arg("huber"), py::arg("separator"), py::arg("jobs"));
}
