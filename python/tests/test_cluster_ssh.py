# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The README's GNU parallel -S recipes with an sshd on 127.0.0.1 as the remote host, a key
made for the test: the joined output is one process's, byte for byte."""

import os
import pathlib
import shutil
import subprocess
import tempfile

import pytest

from daemons import Daemons, free_port, need
from test_studies import SPREAD_OPTIONS

SSHD = "/usr/sbin/sshd"


@pytest.fixture
def remote():
    need("parallel", "ssh", "ssh-keygen")
    if not os.access(SSHD, os.X_OK):
        pytest.skip(f"{SSHD} is not installed (scripts/install-deps test installs it)")
    work = pathlib.Path(tempfile.mkdtemp(prefix="vk-ssh-"))
    daemons = Daemons(work)
    # sshd wants its privilege separation directory; made here only if it is missing.
    made_run_dir = False
    try:
        if not os.path.isdir("/run/sshd"):
            os.makedirs("/run/sshd", mode=0o755)
            made_run_dir = True
        for key in ("host", "user"):
            subprocess.run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f",
                            str(work / key)], check=True)
        (work / "authorized_keys").write_bytes((work / "user.pub").read_bytes())
        port = free_port()
        (work / "sshd_config").write_text(f"""ListenAddress 127.0.0.1
Port {port}
HostKey {work}/host
AuthorizedKeysFile {work}/authorized_keys
PermitRootLogin prohibit-password
PasswordAuthentication no
KbdInteractiveAuthentication no
UsePAM no
StrictModes no
PidFile {work}/sshd.pid
MaxStartups 100:30:200
LoginGraceTime 120
""")
        daemons.start("sshd", [SSHD, "-D", "-e", "-f", str(work / "sshd_config")])
        user = subprocess.run(["id", "-un"], capture_output=True, text=True).stdout.strip()
        ssh = (f"ssh -p {port} -i {work}/user -o BatchMode=yes -o StrictHostKeyChecking=no "
               f"-o UserKnownHostsFile=/dev/null -o LogLevel=ERROR")
        login = f"{user}@127.0.0.1"

        def answers():
            return subprocess.run([*ssh.split(), login, "true"], capture_output=True,
                                  timeout=10).returncode == 0
        daemons.wait_for("sshd", answers, seconds=20)
        yield ssh, login, work
    finally:
        daemons.stop()
        shutil.rmtree(work, ignore_errors=True)
        if made_run_dir:
            os.rmdir("/run/sshd")


def test_a_table_through_parallel_over_ssh_is_one_processs(remote, batch):
    ssh, login, work = remote
    tool = os.environ["VEKTRANO_BATCH"]
    table = work / "table.tsv"
    with open(table, "w") as out:
        out.write("Edit5\tEdit4\n")
        for i in range(600):
            out.write(f"{30 + i % 50}\t{5 + i % 11},5\n")
    script = (f"{{ head -n 1 {table} | {tool} --separator ,; "
              f"parallel --pipe --block 2k --keep-order --header : --ssh '{ssh}' -S {login} "
              f"{tool} --separator , --no-header < {table}; }}")
    joined = subprocess.run(["bash", "-c", script], capture_output=True, timeout=120)
    assert joined.returncode == 0, joined.stderr.decode()
    assert joined.stdout == batch("--separator", ",", str(table))


def test_spread_pieces_over_ssh_are_one_processs(remote, batch):
    ssh, login, _ = remote
    tool = os.environ["VEKTRANO_BATCH"]
    spreads = " ".join(SPREAD_OPTIONS)
    script = (f"{{ {tool} --separator , {spreads} --samples 300 --sample-range 0:1 | sed -n 1p; "
              f"parallel --keep-order --ssh '{ssh}' -S {login} {tool} --separator , {spreads} "
              f"--samples 300 --no-header --sample-range {{}}:100 ::: 0 100 200; }}")
    joined = subprocess.run(["bash", "-c", script], capture_output=True, timeout=120)
    assert joined.returncode == 0, joined.stderr.decode()
    assert joined.stdout == batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "300")
