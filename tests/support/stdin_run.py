#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Runs a command with a chosen standard input that never ends by itself, and stops it after a
time limit, so that a test sees a program that waits for its input instead of hanging.

usage: stdin_run.py SECONDS pty|pipe|null COMMAND...
  pty   a terminal nobody types on (a pseudo-terminal whose other end stays open)
  pipe  a pipe holding "Edit4\\n10\\n" whose writing end stays open
  null  /dev/null
The command's standard output and error are this program's. Exit status: the command's (128+N
for a signal N), or 124 when it was still running after SECONDS (then it is killed).
"""
import os
import pty
import signal
import subprocess
import sys


def main():
    seconds, kind, command = float(sys.argv[1]), sys.argv[2], sys.argv[3:]
    keep = []  # the ends that must stay open while the command runs
    if kind == "pty":
        master, slave = pty.openpty()
        stdin = slave
        keep.append(master)
    elif kind == "pipe":
        read_end, write_end = os.pipe()
        os.write(write_end, b"Edit4\n10\n")
        stdin = read_end
        keep.append(write_end)
    elif kind == "null":
        stdin = os.open(os.devnull, os.O_RDONLY)
    else:
        sys.exit("unknown kind " + kind)
    child = subprocess.Popen(command, stdin=stdin, start_new_session=True)
    os.close(stdin)
    try:
        code = child.wait(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(child.pid, signal.SIGKILL)
        child.wait()
        print("stdin_run: still running after %g s: %s" % (seconds, " ".join(command)),
              file=sys.stderr)
        sys.exit(124)
    for fd in keep:
        os.close(fd)
    sys.exit(128 - code if code < 0 else code)


if __name__ == "__main__":
    main()
