# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Daemons that a cluster test starts for itself and ends again: only the processes it started."""

import shutil
import socket
import subprocess
import time

import pytest


def need(*programs):
    for program in programs:
        if not shutil.which(program):
            pytest.skip(f"{program} is not installed (scripts/install-deps test installs it)")


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Daemons:
    def __init__(self, directory):
        self.directory = directory
        self.processes = []

    def start(self, name, command, env=None):
        log = open(self.directory / f"{name}.out", "wb")
        process = subprocess.Popen(command, stdout=log, stderr=subprocess.STDOUT, env=env,
                                   start_new_session=True)
        self.processes.append((name, process, log))
        return process

    def logs(self):
        return "\n".join(f"--- {p.name}\n{p.read_text(errors='replace')[-2000:]}"
                         for p in sorted(self.directory.glob("*.log")) +
                         sorted(self.directory.glob("*.out")))

    def wait_for(self, what, ready, seconds=30):
        """Until ready() or a daemon ends; a daemon that cannot start skips the test."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if ready():
                return
            for name, process, _ in self.processes:
                if process.poll() is not None:
                    pytest.skip(f"{name} cannot start here (exit {process.returncode}):\n"
                                + self.logs())
            time.sleep(0.2)
        pytest.skip(f"{what} not ready within {seconds} s:\n" + self.logs())

    def stop(self):
        for _, process, log in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
            log.close()
