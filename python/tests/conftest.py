# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""What the suites share: the batch tool of the same build, the project's case tables."""

import os
import pathlib
import subprocess

import pytest

SOURCE = pathlib.Path(os.environ.get("VEKTRANO_SOURCE", pathlib.Path(__file__).parents[2]))
CASES = SOURCE / "tests" / "batch"


@pytest.fixture(scope="session")
def batch():
    """Runs vektrano-batch with the arguments given; returns its standard output as bytes."""
    tool = os.environ.get("VEKTRANO_BATCH")
    if not tool:
        pytest.skip("VEKTRANO_BATCH names no batch tool (a build without the programs)")

    def run(*args, input=None, check=True):
        done = subprocess.run([tool, *args], input=input, capture_output=True, check=False)
        if check and done.returncode != 0:
            raise AssertionError(f"vektrano-batch {' '.join(args)}: exit {done.returncode}: "
                                 + done.stderr.decode())
        return done.stdout

    return run


def read_table(path):
    """The header's names and the rows' texts of a tab-separated table."""
    lines = path.read_text(encoding="utf-8").splitlines()
    header = lines[0].split("\t")
    return header, [line.split("\t") for line in lines[1:]]
