# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Vektrano: the vertical flight of a compressed-air rocket, as the calculator computes it.

The same exact core as the calculator and vektrano-batch: every field is typed as a text, a
float as the shortest text that the calculator reads back to that very double, a str as it
stands, and every result is the stored double behind its label, with the label's text.

Fields (keyword, the calculator's field, its caption, unit and default):

{fields}

Results (keyword, the calculator's label, its caption):

{results}
"""

from __future__ import annotations

import inspect
import math
import numbers
from dataclasses import dataclass
from typing import Any, Iterable, Mapping, Sequence

import numpy as np

from . import _core

__all__ = [
    "FIELDS", "RESULTS", "Field", "ResultLabel", "Launch", "Found",
    "Error", "ConvertError", "ZeroDivide", "InvalidOp", "Overflow", "StepLimit", "NoAnswer",
    "launch", "trajectory", "evaluate", "sweep", "spread", "summary", "sensitivity", "solve",
    "solve_all",
    "maximize", "minimize", "fit", "read_log", "MeasuredLog", "Fitted", "shortest_text",
    "table_text",
]

#: The calculator's separator: its window is German.
DEFAULT_SEPARATOR = ","


@dataclass(frozen=True)
class Field:
    """One input field: its keyword, the calculator's name, caption and unit."""

    keyword: str
    name: str  # "Edit1" .. "Edit10"
    caption: str  # the window's German caption
    english: str
    unit: str
    default: float
    default_text: str  # as the window holds it, with a decimal comma


@dataclass(frozen=True)
class ResultLabel:
    """One result: its keyword, the calculator's label and caption."""

    keyword: str
    name: str  # "Label11" ...
    caption: str
    english: str


_FIELD_KEYWORDS = ("chamber_volume_l", "tube_length_cm", "tube_diameter_cm", "pressure_bar",
                   "mass_g", "air_density", "drag_coefficient", "rocket_diameter_cm",
                   "adiabatic_constant", "gravity")
_RESULT_KEYWORDS = ("tube_volume_m3", "energy_j", "launch_speed_m_s", "climb_height_m",
                    "climb_time_s", "flight_time_s", "impact_speed_m_s")

#: The ten fields by keyword, in the calculator's order (Edit1 first).
FIELDS: dict[str, Field] = {
    k: Field(k, f["name"], f["caption"], f["english"], f["unit"],
             float(f["default"].replace(",", ".")), f["default"])
    for k, f in zip(_FIELD_KEYWORDS, _core.FIELDS)
}
#: The seven results by keyword, in the order a launch writes them (Label11 first).
RESULTS: dict[str, ResultLabel] = {
    k: ResultLabel(k, r["name"], r["caption"], r["english"])
    for k, r in zip(_RESULT_KEYWORDS, _core.RESULTS)
}
_FIELD_INDEX = {k: i for i, k in enumerate(FIELDS)}
_FIELD_INDEX.update({f.name: i for i, f in enumerate(FIELDS.values())})
_RESULT_INDEX = {k: i for i, k in enumerate(RESULTS)}
_RESULT_INDEX.update({r.name: i for i, r in enumerate(RESULTS.values())})
_FIELD_LIST = list(FIELDS.values())
_RESULT_LIST = list(RESULTS.values())


class Error(Exception):
    """A launch failed: the message is the calculator's error box text.

    ``result`` holds what the launch wrote before it failed.
    """

    def __init__(self, message: str, result: Launch | None = None) -> None:
        super().__init__(message)
        self.message = message
        self.result = result


class ConvertError(Error, ValueError):
    """A field's text is no number (EConvertError)."""


class ZeroDivide(Error, ZeroDivisionError):
    """A division of a non-zero number by zero (EZeroDivide)."""


class InvalidOp(Error, ArithmeticError):
    """An operation without a result, 0/0 or a root of a negative number (EInvalidOp)."""


class Overflow(Error, OverflowError):
    """A result beyond the range of its format (EOverflow)."""


class StepLimit(Error):
    """The flight needs more than 10000000 steps in one phase."""


class NoAnswer(Error):
    """A search found no answer: no crossing, or a failing run; the batch tool's message."""


_ERRORS = {"EConvertError": ConvertError, "EZeroDivide": ZeroDivide, "EInvalidOp": InvalidOp,
           "EOverflow": Overflow, "EFlightStepLimit": StepLimit}


class Launch:
    """One launch: the stored doubles of the results written, their label texts, step counts.

    Each result is an attribute by its keyword (``climb_height_m``), NaN where not written.
    """

    def __init__(self, values: Sequence[float], texts: Sequence[str], inputs: Mapping[str, str],
                 separator: str, ascent_steps: int | None = None,
                 descent_steps: int | None = None) -> None:
        #: The results by keyword, in the order written.
        self.values: dict[str, float] = dict(zip(RESULTS, values))
        #: The label texts by keyword, with the separator of the launch.
        self.texts: dict[str, str] = dict(zip(RESULTS, texts))
        #: The ten field texts typed, by keyword.
        self.inputs: dict[str, str] = dict(inputs)
        self.separator = separator
        self.ascent_steps = ascent_steps
        self.descent_steps = descent_steps

    def __getattr__(self, name: str) -> float:
        if name in RESULTS:
            return self.values.get(name, math.nan)
        raise AttributeError(name)

    def label_texts(self) -> dict[str, str]:
        """The texts by the calculator's label names ("Label11" ...)."""
        return {RESULTS[k].name: t for k, t in self.texts.items()}

    def __repr__(self) -> str:
        shown = ", ".join(f"{k}={v!r}" for k, v in self.values.items())
        return f"Launch({shown})"


@dataclass
class Found:
    """What a search found: the field's value, the text it was typed as, and its launch."""

    field: str
    value: float
    text: str
    result: Launch
    runs: int
    report: str  # the batch tool's line for standard error
    details: dict[str, Any]


def _typed(name: str, value: Any, separator: str) -> str:
    if isinstance(value, str):
        return value
    if isinstance(value, bool) or not isinstance(value, numbers.Real):
        raise TypeError(f"{name}: wanted a number or a text, got {type(value).__name__} {value!r}")
    number = float(value)
    if not math.isfinite(number):
        raise ValueError(f"{name}: {number!r} is not a finite number")
    return _core.shortest_text(number, separator)


def shortest_text(value: float, separator: str = DEFAULT_SEPARATOR) -> str:
    """The shortest text that the calculator reads back to value itself ("0,33", "1e-05")."""
    return _typed("value", value, separator)


def table_text(value: float, separator: str = DEFAULT_SEPARATOR) -> str:
    """A number as vektrano-batch writes it in its tables (trajectories, summaries): the
    shortest text that reads back to the double by correct rounding."""
    return _core.table_text(float(value), _check_separator(separator))


def _known(kind: str, names: Iterable[str]) -> str:
    return f"the known {kind} are " + ", ".join(names)


def _unknown_keyword(function: str, name: str) -> TypeError:
    return TypeError(f"{function}() got an unexpected keyword argument '{name}'; "
                     + _known("fields", FIELDS))


def _index(kind: str, ref: str, index: Mapping[str, int], names: Iterable[str]) -> int:
    if not isinstance(ref, str):
        raise TypeError(f"a {kind} is named by a text, got {type(ref).__name__}")
    if ref not in index:
        raise ValueError(f"unknown {kind} '{ref}'; " + _known(f"{kind}s", names))
    return index[ref]


def _field_index(ref: str) -> int:
    return _index("field", ref, _FIELD_INDEX, FIELDS)


def _result_index(ref: str) -> int:
    return _index("result", ref, _RESULT_INDEX, RESULTS)


def _check_separator(separator: Any) -> str:
    if not isinstance(separator, str):
        raise TypeError(f"separator: wanted a text, got {type(separator).__name__}")
    return separator


def _base(function: str, fields: Mapping[str, Any], separator: str,
          special: tuple[type, ...] = ()) -> tuple[list[str], dict[int, Any]]:
    """The ten texts of the fields given (the others the window's), and the values of the type
    `special` (the ranges of a sweep, the spreads) by field index, left out of the texts."""
    texts = _core.default_texts(separator)
    held: dict[int, Any] = {}
    for name, value in fields.items():
        if name not in _FIELD_INDEX:
            raise _unknown_keyword(function, name)
        index = _FIELD_INDEX[name]
        if special and isinstance(value, special):
            held[index] = value
        else:
            texts[index] = _typed(name, value, separator)
    return texts, held


def _inputs(texts: Sequence[str]) -> dict[str, str]:
    return dict(zip(FIELDS, texts))


def _launch_of(run: Mapping[str, Any], texts: Sequence[str], separator: str) -> Launch:
    result = Launch(run["values"], run["texts"], _inputs(texts), separator,
                    run["ascent_steps"], run["descent_steps"])
    if "error" in run:
        raise _ERRORS.get(run["error_class"], Error)(run["error"], result)
    return result


def launch(separator: str = DEFAULT_SEPARATOR, **fields: Any) -> Launch:
    _check_separator(separator)
    texts, _ = _base("launch", fields, separator)
    return _launch_of(_core.launch(texts, separator), texts, separator)


_TRAJECTORY_DTYPE = np.dtype([("phase", "U7"), ("step", "i8"), ("time", "f8"), ("height", "f8"),
                              ("speed", "f8"), ("acceleration", "f8")])


def _frame(array: np.ndarray) -> Any:
    try:
        import pandas
    except ImportError as e:  # pandas is optional
        raise ImportError("as_frame=True needs pandas, which is not installed") from e
    return pandas.DataFrame.from_records(array)


def trajectory(every: int = 1, as_frame: bool = False, separator: str = DEFAULT_SEPARATOR,
               **fields: Any) -> Any:
    if isinstance(every, bool) or not isinstance(every, numbers.Integral):
        raise TypeError(f"every: wanted a whole number, got {type(every).__name__}")
    _check_separator(separator)
    texts, _ = _base("trajectory", fields, separator)
    run = _core.trajectory(texts, separator, int(every))
    out = np.empty(len(run["step"]), dtype=_TRAJECTORY_DTYPE)
    out["phase"] = np.where(run["phase"] == 0, "ascent", "descent")
    for name in ("step", "time", "height", "speed", "acceleration"):
        out[name] = run[name]
    try:
        _launch_of(run, texts, separator)
    except Error as e:
        e.trajectory = out  # type: ignore[attr-defined]
        raise
    return _frame(out) if as_frame else out


def _outputs(outputs: str | Sequence[str] | None) -> list[int]:
    if outputs is None:
        return list(range(len(RESULTS)))
    if isinstance(outputs, str):
        outputs = [outputs]
    return [_result_index(o) for o in outputs]


def _jobs(jobs: Any) -> int | None:
    if jobs is None:
        return None
    if isinstance(jobs, bool) or not isinstance(jobs, numbers.Integral):
        raise TypeError(f"jobs: wanted a whole number, got {type(jobs).__name__}")
    if jobs < 1:
        raise ValueError("jobs must be at least 1")
    return int(jobs)


def evaluate(X: Any, fields: str | Sequence[str], outputs: str | Sequence[str] | None = None,
             jobs: int | None = None, errors: bool = False, separator: str = DEFAULT_SEPARATOR,
             **base: Any) -> Any:
    _check_separator(separator)
    if isinstance(fields, str):
        fields = [fields]
    columns = [_field_index(f) for f in fields]
    if len(set(columns)) != len(columns):
        raise ValueError("a field is named twice in fields")
    array = np.asarray(X)
    if array.dtype.kind not in "biuf":
        raise TypeError(f"X holds {array.dtype} values, not numbers")
    if array.ndim != 2 or array.shape[1] != len(columns):
        raise ValueError(f"X has shape {array.shape}, wanted (rows, {len(columns)}) for the "
                         f"{len(columns)} field(s) {', '.join(fields)}")
    chosen = _outputs(outputs)
    texts, _ = _base("evaluate", base, separator)
    rows = _core.evaluate(texts, columns, np.ascontiguousarray(array, dtype=np.float64),
                          separator, _jobs(jobs))
    y = rows["values"][:, chosen]
    if errors:
        return y, np.array(rows["errors"], dtype=object)
    return y


def _table(rows: Mapping[str, Any], input_fields: Sequence[int], outputs: list[int],
           texts: bool, as_frame: bool) -> Any:
    names = [_FIELD_KEYWORDS[i] for i in input_fields] + [_RESULT_KEYWORDS[i] for i in outputs]
    n = rows["values"].shape[0]
    kind = object if texts else "f8"
    out = np.empty(n, dtype=[(name, kind) for name in names] + [("error", object)])
    k = len(input_fields)
    if texts:
        inputs = np.array(rows["input_texts"], dtype=object).reshape(n, k)
        labels = np.array(rows["texts"], dtype=object).reshape(n, len(RESULTS))
    else:
        inputs, labels = rows["input_values"], rows["values"]
    for j in range(k):
        out[names[j]] = inputs[:, j]
    for j, label in enumerate(outputs):
        out[names[k + j]] = labels[:, label]
    out["error"] = rows["errors"]
    return _frame(out) if as_frame else out


def sweep(outputs: str | Sequence[str] | None = None, jobs: int | None = None,
          texts: bool = False, as_frame: bool = False, separator: str = DEFAULT_SEPARATOR,
          **fields: Any) -> Any:
    _check_separator(separator)
    base, ranges = _base("sweep", fields, separator, (tuple, list))
    if not ranges:
        raise ValueError("sweep: give at least one field a range (FROM, TO, STEP)")
    axes = []
    for index, value in ranges.items():
        name = _FIELD_KEYWORDS[index]
        if len(value) != 3:
            raise ValueError(f"{name}: wanted (FROM, TO, STEP), got {len(value)} values")
        axes.append((index, *(_typed(name, v, separator) for v in value)))
    rows = _core.sweep(base, axes, separator, _jobs(jobs))
    return _table(rows, [a[0] for a in axes], _outputs(outputs), texts, as_frame)


_KINDS = {"normal": 2, "uniform": 2, "triangular": 3}


def _spreads(function: str, fields: Mapping[str, Any], separator: str) -> tuple[list[str],
                                                                             list[str]]:
    base, held = _base(function, fields, separator, (tuple, list))
    if not held:
        raise ValueError(f"{function}: give at least one field a spread "
                         "('normal', MEAN, SD), ('uniform', FROM, TO) or "
                         "('triangular', LOW, MODE, HIGH)")
    spreads = []
    for index, value in held.items():
        name = _FIELD_KEYWORDS[index]
        if not value or value[0] not in _KINDS:
            raise ValueError(f"{name}: wanted a spread ('normal', MEAN, SD), ('uniform', FROM, "
                             "TO) or ('triangular', LOW, MODE, HIGH)")
        parameters = [_typed(name, v, separator) for v in value[1:]]
        spreads.append(f"Edit{index + 1}=" + ":".join([value[0], *parameters]))
    return base, spreads


def _whole(name: str, value: Any) -> int:
    if isinstance(value, bool) or not isinstance(value, numbers.Integral):
        raise TypeError(f"{name}: wanted a whole number, got {type(value).__name__}")
    return int(value)


def spread(samples: int = _core.DEFAULT_SAMPLES, seed: int = _core.DEFAULT_SEED,
           sample_range: tuple[int, int] | None = None,
           outputs: str | Sequence[str] | None = None, jobs: int | None = None,
           texts: bool = False, as_frame: bool = False, separator: str = DEFAULT_SEPARATOR,
           until: tuple[str, str, float] | None = None, **fields: Any) -> Any:
    _check_separator(separator)
    samples = _whole("samples", samples)
    seed = _whole("seed", seed)
    if not 1 <= samples <= _core.MAX_SAMPLES:
        raise ValueError(f"samples must lie between 1 and {_core.MAX_SAMPLES}")
    if not 0 <= seed < 2**64:
        raise ValueError("seed must lie between 0 and 2**64 - 1")
    first, count = 0, samples
    if sample_range is not None:
        first, count = (_whole("sample_range", v) for v in sample_range)
        if first < 0 or count < 1 or first + count > samples:
            raise ValueError(f"sample_range {sample_range} reaches past the {samples} samples "
                             f"(0 to {samples - 1})")
    rule = None
    if until is not None:
        if sample_range is not None:
            raise ValueError("until decides how many samples to draw: sample_range does not go "
                             "with it")
        rule = _until(until)
    base, spreads = _spreads("spread", fields, separator)
    rows = _core.spread(base, spreads, seed, first, count, rule, separator, _jobs(jobs))
    return _table(rows, rows["fields"], _outputs(outputs), texts, as_frame)


_UNTIL_STATISTICS = ("mean", "p5", "p50", "p95")


def _until(until: Any) -> tuple[int, int, float]:
    if not isinstance(until, (tuple, list)) or len(until) != 3:
        raise TypeError("until: wanted (RESULT, STATISTIC, WIDTH), for example "
                        "('climb_height_m', 'p50', 0.5)")
    label, statistic, width = until
    if not isinstance(statistic, str) or statistic.lower() not in _UNTIL_STATISTICS:
        raise ValueError(f"until: the statistic is one of {', '.join(_UNTIL_STATISTICS)}")
    if isinstance(width, bool) or not isinstance(width, numbers.Real):
        raise TypeError(f"until: the width is a number, got {type(width).__name__}")
    if not float(width) > 0:
        raise ValueError("until: the width must be above zero")
    return _result_index(label), _UNTIL_STATISTICS.index(statistic.lower()), float(width)


_SUMMARY_COLUMNS = ("n", "failed", "mean", "sd", "min", "p5", "p25", "p50", "p75", "p95", "max",
                    "mean_low", "mean_high", "p5_low", "p5_high", "p50_low", "p50_high",
                    "p95_low", "p95_high")
_SUMMARY_DTYPE = np.dtype([("label", object)] + [(c, "i8" if c in ("n", "failed") else "f8")
                                                 for c in _SUMMARY_COLUMNS])


def summary(data: Any, as_frame: bool = False) -> Any:
    columns = [k for k in RESULTS if k in _column_names(data)]
    if not columns:
        raise ValueError("summary: the data hold no result column; "
                         + _known("results", RESULTS))
    out = np.empty(len(columns), dtype=_SUMMARY_DTYPE)
    for row, keyword in enumerate(columns):
        values = np.asarray(data[keyword], dtype=np.float64)
        numbers_ = _core.summary(_RESULT_INDEX[keyword], values.tolist())
        out[row]["label"] = keyword
        for name, number in zip(_SUMMARY_COLUMNS, numbers_):
            out[row][name] = number
    return _frame(out) if as_frame else out


def _column_names(data: Any) -> Sequence[str]:
    if isinstance(data, np.ndarray) and data.dtype.names:
        return data.dtype.names
    if hasattr(data, "columns"):
        return list(data.columns)
    raise TypeError("summary: wanted the table of spread() or sweep() (a structured array or "
                    f"a DataFrame), got {type(data).__name__}")


_SENSITIVITY_DTYPE = np.dtype([("field", object), ("label", object), ("s1", "f8"),
                               ("s1_low", "f8"), ("s1_high", "f8"), ("st", "f8"),
                               ("st_low", "f8"), ("st_high", "f8")])


def sensitivity(samples: int = _core.DEFAULT_SAMPLES, seed: int = _core.DEFAULT_SEED,
                jobs: int | None = None, as_frame: bool = False,
                separator: str = DEFAULT_SEPARATOR, **fields: Any) -> Any:
    _check_separator(separator)
    samples = _whole("samples", samples)
    seed = _whole("seed", seed)
    base, spreads = _spreads("sensitivity", fields, separator)
    table = _core.sensitivity(base, spreads, samples, seed, separator, _jobs(jobs))
    out = np.empty(len(table), dtype=_SENSITIVITY_DTYPE)
    for i, (field, label, *numbers_) in enumerate(table):
        out[i] = (_FIELD_KEYWORDS[field], _RESULT_KEYWORDS[label], *numbers_)
    return _frame(out) if as_frame else out


def _found(outcome: Mapping[str, Any], base: list[str], separator: str,
           details: dict[str, Any]) -> Found:
    if not outcome["found"]:
        raise NoAnswer(outcome["message"])
    best = outcome["best"]
    texts = list(base)
    texts[best["field"]] = best["text"]
    result = Launch(best["values"], best["texts"], _inputs(texts), separator)
    return Found(_FIELD_KEYWORDS[best["field"]], best["value"], best["text"], result,
                 outcome["runs"], outcome["report"], details)


def _range(name: str, value: Any, separator: str) -> tuple[str, str]:
    if not isinstance(value, (tuple, list)) or len(value) != 2:
        raise TypeError(f"{name}: wanted (FROM, TO)")
    return _typed(name, value[0], separator), _typed(name, value[1], separator)


def _check_target(target: Any) -> None:
    if isinstance(target, bool) or not isinstance(target, numbers.Real):
        raise TypeError(f"target: wanted a number, got {type(target).__name__}")


def solve(field: str, label: str, target: float, range: tuple[float, float],
          jobs: int | None = None, separator: str = DEFAULT_SEPARATOR, **fields: Any) -> Found:
    _check_separator(separator)
    index, label_index = _field_index(field), _result_index(label)
    _check_target(target)
    base, _ = _base("solve", fields, separator)
    outcome = _core.solve(base, index, label_index, float(target),
                          *_range("range", range, separator), separator, _jobs(jobs))
    details = {"crossings": outcome.get("crossings"), "crossing": outcome.get("crossing"),
               "jumps": outcome.get("jumps")}
    return _found(outcome, base, separator, details)


def solve_all(field: str, label: str, target: float, range: tuple[float, float],
              jobs: int | None = None, separator: str = DEFAULT_SEPARATOR,
              **fields: Any) -> list[Found]:
    _check_separator(separator)
    index, label_index = _field_index(field), _result_index(label)
    _check_target(target)
    base, _ = _base("solve_all", fields, separator)
    outcomes = _core.solve_all(base, index, label_index, float(target),
                               *_range("range", range, separator), separator, _jobs(jobs))
    return [_found(outcome, base, separator,
                   {"crossings": outcome.get("crossings"), "crossing": outcome.get("crossing"),
                    "jumps": outcome.get("jumps")})
            for outcome in outcomes]


def _optimize(function: str, maximize_: bool, label: str, field: str,
              range: tuple[float, float], grid_points: int, jobs: int | None, separator: str,
              fields: Mapping[str, Any]) -> Found:
    _check_separator(separator)
    index, label_index = _field_index(field), _result_index(label)
    base, _ = _base(function, fields, separator)
    outcome = _core.optimize(base, index, label_index, maximize_,
                             *_range("range", range, separator),
                             _whole("grid_points", grid_points), separator, _jobs(jobs))
    found = _found(outcome, base, separator, {})
    if outcome["found"]:
        grid = outcome["grid_best"]
        found.details = {"grid_value": grid["value"], "grid_text": grid["text"],
                         "not_unimodal": outcome["not_unimodal"]}
    return found


def maximize(label: str, field: str, range: tuple[float, float],
             grid_points: int = _core.DEFAULT_GRID_POINTS, jobs: int | None = None,
             separator: str = DEFAULT_SEPARATOR, **fields: Any) -> Found:
    return _optimize("maximize", True, label, field, range, grid_points, jobs, separator, fields)


def minimize(label: str, field: str, range: tuple[float, float],
             grid_points: int = _core.DEFAULT_GRID_POINTS, jobs: int | None = None,
             separator: str = DEFAULT_SEPARATOR, **fields: Any) -> Found:
    return _optimize("minimize", False, label, field, range, grid_points, jobs, separator, fields)


@dataclass
class MeasuredLog:
    """A measured flight as read_log() read it, from its launch to its landing: times on the
    model's clock (s), heights above the pad plus the model's start height (m), the line of the
    file each came from, and what was taken."""

    points: np.ndarray  # structured: time, height, line
    description: str  # "columns separated by ';', time in s, height in m (header), ..."
    offset: float  # s added to the log's times: from the launch found, or time_offset
    path: str
    time_offset: float | None

    @property
    def time(self) -> np.ndarray:
        return self.points["time"]

    @property
    def height(self) -> np.ndarray:
        return self.points["height"]


def read_log(path: Any, time_offset: float | None = None) -> MeasuredLog:
    import os
    name = os.fsdecode(os.fspath(path))
    offset = None if time_offset is None else float(time_offset)
    read = _core.read_log(name, offset)
    points = np.empty(len(read["time"]), dtype=[("time", "f8"), ("height", "f8"),
                                                 ("line", "i8")])
    for key in ("time", "height", "line"):
        points[key] = read[key]
    return MeasuredLog(points, read["description"], read["offset"], name, offset)


@dataclass
class Fitted:
    """The fitted fields' values by keyword, the texts they are typed as, each value's 95%
    interval, the clock offset (s), the residuals (m) and the launch at the values."""

    values: dict[str, float]
    texts: dict[str, str]
    low: dict[str, float]
    high: dict[str, float]
    offset: float
    rms: float
    max_abs: float
    used: int
    runs: int
    result: Launch


def fit(log: Any, loss: str = "huber", jobs: int | None = None,
        separator: str = DEFAULT_SEPARATOR, **fields: Any) -> Fitted:
    _check_separator(separator)
    if loss not in ("huber", "linear"):
        raise ValueError("loss is 'huber' or 'linear'")
    if not isinstance(log, MeasuredLog):
        log = read_log(log)
    base, ranges = _base("fit", fields, separator, (tuple, list))
    if not 1 <= len(ranges) <= 2:
        raise ValueError("fit: give one or two fields a range (FROM, TO)")
    indices = list(ranges)
    texts = [_range(_FIELD_KEYWORDS[i], ranges[i], separator) for i in indices]
    outcome = _core.fit(base, indices, texts, log.path, log.time_offset, loss == "huber",
                        separator, _jobs(jobs))
    if not outcome["found"]:
        raise NoAnswer(outcome["message"])
    keys = [_FIELD_KEYWORDS[i] for i in indices]
    launched = list(base)
    for i, text in zip(indices, outcome["texts"]):
        launched[i] = text
    result = launch(separator=separator, **_inputs(launched))
    return Fitted(dict(zip(keys, outcome["values"])), dict(zip(keys, outcome["texts"])),
                  dict(zip(keys, outcome["low"])), dict(zip(keys, outcome["high"])),
                  outcome["offset"], outcome["rms"], outcome["max_abs"], outcome["used"],
                  outcome["runs"], result)


# -- help(): every function names the fields with their captions and units -------------------

def _field_lines() -> str:
    lines = []
    for f in _FIELD_LIST:
        unit = f" [{f.unit}]" if f.unit else ""
        lines.append(f"    {f.keyword:<20} {f.name:<7} {f.caption}{unit} ({f.english}), "
                     f"default {f.default_text}")
    return "\n".join(lines)


def _result_lines() -> str:
    return "\n".join(f"    {r.keyword:<20} {r.name:<8} {r.caption} ({r.english})"
                     for r in _RESULT_LIST)


_FIELDS_TEXT = _field_lines()
_RESULTS_TEXT = _result_lines()
__doc__ = __doc__.format(fields=_FIELDS_TEXT, results=_RESULTS_TEXT)

_DOCS = {
    launch: """One launch, as the calculator's Start button runs it.

Every field is optional, the default the calculator's. A float is typed as the shortest text
that the calculator reads back to that double; a str is typed as it stands, read with
`separator` (so "1,18" behaves as in the window). The label texts use the same separator.
Returns a Launch: the results by keyword (floats, the stored doubles), .texts, .ascent_steps
and .descent_steps. A fault raises ConvertError, ZeroDivide, InvalidOp, Overflow or StepLimit
with the calculator's message. An unknown keyword is a TypeError.""",
    trajectory: """The flight of one launch, step by step: a structured array (phase, step,
time [s], height [m], speed [m/s], acceleration [m/s²]), or a pandas DataFrame with
as_frame=True. Step 0 of the ascent is the launch state (no acceleration); with every > 1 each
phase's first step, every every-th step and its last are kept, as vektrano-batch --every does.""",
    evaluate: """Y = f(X): one launch per row of the 2-D array X, whose columns are `fields`.

Runs on `jobs` threads (every core by default) with the GIL released; Ctrl-C stops it within a
second and raises KeyboardInterrupt. Returns the results `outputs` (default all seven, by
keyword) as an array of shape (rows, outputs), NaN for rows that failed; with errors=True also
an array of the error texts ("" where the row succeeded). Other fields are given by keyword.""",
    sweep: """A sweep, as vektrano-batch --vary: every field given as (FROM, TO, STEP) takes the
values FROM, FROM+STEP, ... up to TO, every combination, the last field varying fastest; other
fields as single values. Returns a structured array (or DataFrame) of the varied fields, the
outputs and the error text; with texts=True the texts the batch tool writes.""",
    spread: """Sampled inputs, as vektrano-batch --spread: every field given as ('normal', MEAN,
SD), ('uniform', FROM, TO) or ('triangular', LOW, MODE, HIGH). Sample i depends on the seed
and i alone, so sample_range=(FIRST, COUNT) gives exact pieces of the same study.
until=(RESULT, STATISTIC, WIDTH), for example ('climb_height_m', 'p50', 0.5), draws the samples
in blocks until the 95% interval of the statistic (mean, p5, p50 or p95) is narrower than WIDTH
or all samples are drawn, as vektrano-batch --until: always the study's first samples.""",
    summary: """The summary of the result columns of spread() or sweep(), as vektrano-batch
--summary computes it from the label texts: n, failed, mean, sd, percentiles and their 95%
intervals.""",
    sensitivity: """Variance-based sensitivity (Saltelli's design, Jansen's estimators), as
vektrano-batch --sensitivity: S1 and ST with 95% bootstrap intervals for each spread field and
label, each label's rows by ST, largest first.""",
    solve: """The value of `field` in `range` at which result `label` reaches `target`, as
vektrano-batch --solve: a grid, then bisection of its first crossing. NoAnswer otherwise.""",
    solve_all: """Every value of `field` in `range` at which result `label` reaches `target`: one
Found for each crossing the grid sees, from the range's lower end, each bisected as solve() bisects
the first, as vektrano-batch --solve writes them. NoAnswer where there is none.""",
    maximize: """The value of `field` in `range` where result `label` is largest, as
vektrano-batch --maximize.""",
    fit: """The values of one or two fields, each given as a range (FROM, TO), whose
trajectory heights come nearest the measured flight's (a read_log() result or a file's path)
in least squares, with 95% intervals, as vektrano-batch --fit. NoAnswer where the best value
lies on an end of its range, the fit does not converge or a run fails inside the ranges.""",
    read_log: """A measured flight (an altimeter's or a phone's export, or typed by hand), read
as vektrano-batch --measured reads it: the launch put on the model's clock, or every time
shifted by time_offset seconds.""",
    minimize: """The value of `field` in `range` where result `label` is smallest, as
vektrano-batch --minimize.""",
}

def _signature(function: Any, leading: Sequence[inspect.Parameter]) -> inspect.Signature:
    parameters = list(leading) + [
        inspect.Parameter(k, inspect.Parameter.KEYWORD_ONLY, default=f.default)
        for k, f in FIELDS.items()]
    return inspect.Signature(parameters)


for _function, _doc in _DOCS.items():
    _own = list(inspect.signature(_function).parameters.values())
    if _own[-1].kind == inspect.Parameter.VAR_KEYWORD:
        _function.__signature__ = _signature(_function, _own[:-1])  # type: ignore[attr-defined]
    _function.__doc__ = (_doc + "\n\nFields (keyword, field, caption [unit], default):\n"
                         + _FIELDS_TEXT + "\n\nResults (keyword, label, caption):\n"
                         + _RESULTS_TEXT + "\n")
del _function, _doc, _own
