# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""vektrano.evaluate: the batch tool's rows as an array, on any number of threads, stoppable."""

import os
import signal
import subprocess
import sys
import textwrap
import time

import numpy as np

import vektrano

FIELDS = ["mass_g", "pressure_bar", "drag_coefficient"]


def design(n, seed=3):
    rng = np.random.default_rng(seed)
    x = np.column_stack([rng.uniform(-5, 120, n), rng.uniform(1, 20, n), rng.uniform(0, 1, n)])
    x[::17, 0] = 0  # some rows fail: a zero mass divides by zero
    return x


def test_rows_equal_the_batch_tools_rows(batch):
    x = design(300)
    y, errors = vektrano.evaluate(x, FIELDS, errors=True, jobs=3)
    table = "Edit5\tEdit4\tEdit7\n" + "".join(
        "\t".join(vektrano.shortest_text(v) for v in row) + "\n" for row in x)
    lines = batch("--separator", ",", "-", input=table.encode()).decode().splitlines()[1:]
    assert len(lines) == len(x)
    for i, line in enumerate(lines):
        texts = line.split("\t")
        assert errors[i] == texts[7], f"row {i}"
        if errors[i]:
            assert np.isnan(y[i]).all()
            continue
        result = vektrano.launch(**{f: vektrano.shortest_text(v) for f, v in zip(FIELDS, x[i])})
        assert list(result.texts.values()) == texts[:7], f"row {i}"
        assert y[i].tobytes() == np.array(list(result.values.values())).tobytes(), f"row {i}"
    assert 0 < sum(1 for e in errors if e) < len(x)


def test_threads_change_nothing_and_outputs_choose_columns():
    x = design(120)
    one = vektrano.evaluate(x, FIELDS, jobs=1)
    many = vektrano.evaluate(x, FIELDS, jobs=4)
    assert one.tobytes() == many.tobytes()
    assert one.shape == (120, 7)
    two = vektrano.evaluate(x, FIELDS, outputs=["Label14", "flight_time_s"])
    assert two.tobytes() == one[:, [3, 5]].copy().tobytes()


def test_other_fields_by_keyword():
    x = np.array([[50.0]])
    y = vektrano.evaluate(x, "mass_g", outputs="climb_height_m", pressure_bar=5)
    assert y[0, 0] == vektrano.launch(mass_g=50, pressure_bar=5).climb_height_m


def test_ctrl_c_stops_a_long_evaluate_within_a_second(tmp_path):
    # A child evaluates far more rows than it could finish; SIGINT must end it at once.
    script = textwrap.dedent("""
        import sys, time, numpy as np, vektrano
        x = np.full((2_000_000, 1), 50.0)
        print("start", flush=True)
        try:
            vektrano.evaluate(x, "mass_g", jobs=2)
        except KeyboardInterrupt:
            print("interrupted", flush=True)
            sys.exit(0)
        print("finished", flush=True)
    """)
    child = subprocess.Popen([sys.executable, "-c", script], stdout=subprocess.PIPE, text=True,
                             env=os.environ)
    try:
        assert child.stdout.readline().strip() == "start"
        time.sleep(1.0)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        out, _ = child.communicate(timeout=30)
        elapsed = time.monotonic() - sent
    finally:
        if child.poll() is None:
            child.kill()
            child.wait()
    assert out.strip() == "interrupted"
    assert child.returncode == 0
    assert elapsed < 1.0, f"{elapsed:.2f} s after the signal"


def test_python_threads_run_while_evaluate_computes():
    import threading
    x = np.full((4000, 1), 50.0)
    done = threading.Event()
    counted = 0

    def compute():
        vektrano.evaluate(x, "mass_g", jobs=1)
        done.set()

    worker = threading.Thread(target=compute)
    worker.start()
    while not done.is_set():
        counted += 1  # this loop needs the GIL that evaluate has released
    worker.join()
    assert counted > 1000
