# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""vektrano.launch and trajectory against the batch tool's texts, byte for byte."""

import math
import struct

import numpy as np
import pytest

import vektrano
from conftest import CASES, read_table

FIELD_BY_NAME = {f.name: k for k, f in vektrano.FIELDS.items()}


def results_line(fields, separator):
    """The batch tool's results line for a row of texts: the seven label texts (the start text
    where none was written) and the error text."""
    try:
        result = vektrano.launch(separator=separator, **fields)
        error = ""
    except vektrano.Error as e:
        result, error = e.result, e.message
    texts = [result.texts.get(k, "0") for k in vektrano.RESULTS]
    return "\t".join(texts + [error])


# Each case table with the separator its expected output was made with.
TABLES = [("cases.tsv", "cases.expected", ","), ("point.tsv", "point.expected", ".")]


@pytest.mark.parametrize("table,expected,separator", TABLES)
def test_every_row_gives_the_batch_tools_line(table, expected, separator):
    header, rows = read_table(CASES / table)
    wanted = (CASES / expected).read_text(encoding="utf-8").splitlines()[1:]
    assert len(rows) == len(wanted)
    for number, (row, line) in enumerate(zip(rows, wanted), start=1):
        fields = {FIELD_BY_NAME[name]: text for name, text in zip(header, row)}
        assert results_line(fields, separator) == line, f"row {number}: {row}"


@pytest.mark.parametrize("table,expected,separator", TABLES)
def test_the_batch_tool_itself_agrees(batch, table, expected, separator):
    out = batch("--separator", separator, str(CASES / table))
    assert out == (CASES / expected).read_bytes()


def bits(x):
    return struct.pack("<d", x)


def test_defaults_are_the_windows_and_floats_type_their_shortest_text():
    plain = vektrano.launch()
    typed = vektrano.launch(air_density=1.18, drag_coefficient="0,33", pressure_bar=10)
    assert plain.texts == typed.texts
    assert [bits(v) for v in plain.values.values()] == [bits(v) for v in typed.values.values()]
    assert plain.texts["climb_height_m"] == "211,39"
    assert plain.inputs["air_density"] == "1,18"
    assert typed.inputs["pressure_bar"] == "10"
    assert vektrano.launch(drag_coefficient=0.1).inputs["drag_coefficient"] == "0,1"
    assert vektrano.launch(mass_g=np.float32(0.5)).inputs["mass_g"] == "0,5"
    assert plain.climb_height_m == plain.values["climb_height_m"]
    assert plain.ascent_steps > 0 and plain.descent_steps > 0


def test_the_separator_reads_the_texts_and_writes_the_labels():
    point = vektrano.launch(separator=".", air_density="1.18")
    assert point.texts["climb_height_m"] == "211.39"
    assert point.inputs["gravity"] == "9.80665"
    with pytest.raises(vektrano.ConvertError, match=r"^'1,18' is not a valid floating point"):
        vektrano.launch(separator=".", air_density="1,18")


ERRORS = [
    (dict(pressure_bar="abc"), vektrano.ConvertError, "'abc' is not a valid floating point value."),
    (dict(mass_g=0), vektrano.ZeroDivide, "Floating point division by zero."),
    (dict(mass_g=-50), vektrano.InvalidOp, "Invalid floating point operation."),
    (dict(drag_coefficient=1000), vektrano.Overflow, "Floating point overflow."),
    (dict(gravity=0, drag_coefficient=0), vektrano.StepLimit,
     "Flight simulation exceeds 10000000 steps."),
]


@pytest.mark.parametrize("fields,kind,message", ERRORS)
def test_faults_raise_the_calculators_class_and_message(fields, kind, message):
    with pytest.raises(kind) as caught:
        vektrano.launch(**fields)
    assert str(caught.value) == message
    assert isinstance(caught.value, vektrano.Error)


def test_a_failure_keeps_what_was_written_before_it():
    with pytest.raises(vektrano.Error) as caught:
        vektrano.launch(rocket_diameter_cm="x")
    assert list(caught.value.result.texts) == ["tube_volume_m3", "energy_j", "launch_speed_m_s"]
    assert math.isnan(caught.value.result.climb_height_m)


def test_trajectory_matches_the_batch_tools_table(batch, tmp_path):
    path = tmp_path / "t.tsv"
    batch("--separator", ",", "--vary", "Edit4=10:10:1", "--trajectory", str(path),
          "--every", "100")
    lines = path.read_text(encoding="utf-8").splitlines()[1:]
    steps = vektrano.trajectory(every=100)
    assert len(steps) == len(lines)
    for line, step in zip(lines, steps):
        acceleration = "" if math.isnan(step["acceleration"]) else vektrano.table_text(
            step["acceleration"])
        mine = "\t".join(["1", step["phase"], str(step["step"])]
                         + [vektrano.table_text(step[q]) for q in ("time", "height", "speed")]
                         + [acceleration])
        assert mine == line


def test_trajectory_ends_where_the_labels_say():
    result = vektrano.launch()
    steps = vektrano.trajectory()
    ascent = steps[steps["phase"] == "ascent"]
    assert len(ascent) == result.ascent_steps + 1
    assert len(steps) == result.ascent_steps + result.descent_steps + 1
    assert bits(ascent["height"][-1]) == bits(result.climb_height_m)
    assert bits(ascent["time"][-1]) == bits(result.climb_time_s)
    assert bits(steps["time"][-1]) == bits(result.flight_time_s)
    assert bits(abs(steps["speed"][-1])) == bits(result.impact_speed_m_s)


def test_trajectory_as_frame_only_with_pandas():
    try:
        import pandas  # noqa: F401
    except ImportError:
        with pytest.raises(ImportError, match="needs pandas"):
            vektrano.trajectory(as_frame=True)
    else:
        frame = vektrano.trajectory(as_frame=True, every=1000)
        assert list(frame.columns) == ["phase", "step", "time", "height", "speed", "acceleration"]
        # A study's frame holds the array's numbers and its summary is the array's.
        spread = dict(samples=50, mass_g=("normal", 50, 2))
        rows, frame = vektrano.spread(**spread), vektrano.spread(as_frame=True, **spread)
        assert list(frame.columns) == list(rows.dtype.names)
        assert frame["climb_height_m"].to_numpy().tobytes() == rows["climb_height_m"].tobytes()
        summary = vektrano.summary(frame, as_frame=True)
        assert summary["p50"].to_numpy().tobytes() == vektrano.summary(rows)["p50"].tobytes()


def test_pandas_is_neither_imported_nor_required(monkeypatch):
    import subprocess
    import sys
    loaded = subprocess.run([sys.executable, "-c", "import sys, vektrano; "
                             "print(sorted({'pandas', 'matplotlib', 'dask'} & set(sys.modules)))"],
                            capture_output=True, text=True, check=True).stdout
    assert loaded.strip() == "[]"
    monkeypatch.setitem(sys.modules, "pandas", None)  # as if it were not installed
    assert len(vektrano.trajectory(every=1000)) > 0
    with pytest.raises(ImportError, match="as_frame=True needs pandas"):
        vektrano.trajectory(as_frame=True)


def test_help_names_every_field_with_caption_and_unit():
    for function in (vektrano.launch, vektrano.evaluate, vektrano.sweep, vektrano.spread,
                     vektrano.trajectory, vektrano.solve, vektrano.maximize, vektrano.minimize,
                     vektrano.solve_all, vektrano.summary, vektrano.sensitivity,
                     vektrano.read_log, vektrano.fit):
        doc = function.__doc__
        for keyword, field in vektrano.FIELDS.items():
            assert keyword in doc and field.caption in doc and field.name in doc
        assert "Luftdichte [kg/m³]" in doc and "Gravitation [m/s²]" in doc
    import inspect
    assert inspect.signature(vektrano.launch).parameters["gravity"].default == 9.80665


def test_the_stub_types_every_function_with_its_parameters():
    import ast
    import inspect
    import pathlib
    stub = ast.parse((pathlib.Path(vektrano.__file__).with_suffix(".pyi")).read_text())
    typed = {}
    for node in stub.body:
        if isinstance(node, ast.FunctionDef):
            a = node.args
            typed.setdefault(node.name, [p.arg for p in a.args + a.kwonlyargs])
    for name in vektrano.__all__:
        item = getattr(vektrano, name)
        if inspect.isfunction(item):
            assert name in typed, name
            assert typed[name] == list(inspect.signature(item).parameters), name
