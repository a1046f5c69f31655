# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Slurm job-array recipe on a one-node cluster of this machine: munged, slurmctld and
slurmd started here, the array submitted with sbatch --wait, the pieces joined: one process's
rows and its summary, byte for byte."""

import os
import pathlib
import shutil
import socket
import subprocess
import tempfile

import pytest

from conftest import SOURCE
from daemons import Daemons, free_port, need
from test_studies import SPREAD_OPTIONS

RECIPES = SOURCE / "docs" / "cluster"


@pytest.fixture
def slurm():
    need("munged", "slurmctld", "slurmd", "sbatch", "sinfo")
    # Unix socket paths are short: a directory of its own under /tmp.
    work = pathlib.Path(tempfile.mkdtemp(prefix="vk-slurm-", dir="/tmp"))
    os.chmod(work, 0o755)
    daemons = Daemons(work)
    try:
        key = work / "munge.key"
        key.write_bytes(os.urandom(1024))
        key.chmod(0o600)
        socket_path = work / "munge.socket"
        daemons.start("munged", ["munged", "--foreground", "--force", f"--key-file={key}",
                                 f"--socket={socket_path}", f"--pid-file={work}/munged.pid",
                                 f"--log-file={work}/munged.log",
                                 f"--seed-file={work}/munged.seed"])
        daemons.wait_for("munged", socket_path.exists)

        node = subprocess.run(["slurmd", "-C"], capture_output=True, text=True).stdout
        hardware = next((line for line in node.splitlines() if line.startswith("NodeName=")),
                        None)
        if hardware is None:
            pytest.skip(f"slurmd -C does not describe this machine: {node}")
        # slurmctld runs only on the host that the configuration names as its controller.
        name = socket.gethostname().split(".")[0]
        hardware = " ".join(f"NodeName={name}" if part.startswith("NodeName=") else part
                            for part in hardware.split()
                            if not part.startswith(("UpTime=", "RealMemory=")))
        for sub in ("state", "spool"):
            (work / sub).mkdir()
        conf = work / "slurm.conf"
        conf.write_text(f"""ClusterName=vektrano
SlurmctldHost={name}(127.0.0.1)
SlurmctldPort={free_port()}
SlurmdPort={free_port()}
SlurmUser=root
SlurmdUser=root
AuthType=auth/munge
CredType=cred/munge
AuthInfo=socket={socket_path}
StateSaveLocation={work}/state
SlurmdSpoolDir={work}/spool
SlurmctldPidFile={work}/slurmctld.pid
SlurmdPidFile={work}/slurmd.pid
SlurmctldLogFile={work}/slurmctld.log
SlurmdLogFile={work}/slurmd.log
ProctrackType=proctrack/linuxproc
TaskPlugin=task/none
JobAcctGatherType=jobacct_gather/none
AccountingStorageType=accounting_storage/none
JobCompType=jobcomp/none
SelectType=select/cons_tres
SelectTypeParameters=CR_CPU
MpiDefault=none
ReturnToService=2
MailProg=/bin/true
{hardware} NodeAddr=127.0.0.1 State=UNKNOWN
PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP
""")
        env = dict(os.environ, SLURM_CONF=str(conf))
        daemons.start("slurmctld", ["slurmctld", "-D", "-f", str(conf)], env)
        daemons.start("slurmd", ["slurmd", "-D", "-f", str(conf), "-N", name], env)

        def idle():
            state = subprocess.run(["sinfo", "-h", "-o", "%t"], capture_output=True, text=True,
                                   env=env).stdout.split()
            return state == ["idle"]
        daemons.wait_for("the node", idle, seconds=60)
        yield env, work
    finally:
        daemons.stop()
        shutil.rmtree(work, ignore_errors=True)


def test_a_job_array_gives_one_processs_rows_and_summary(slurm, batch):
    env, work = slurm
    out = work / "out"
    out.mkdir()
    env = dict(env, SPREADS=" ".join(SPREAD_OPTIONS), SAMPLES="300", PIECE="110", OUT=str(out),
               VEKTRANO_BATCH=os.environ["VEKTRANO_BATCH"])
    done = subprocess.run(["sbatch", "--wait", "--array=0-2", "--export=ALL", f"--chdir={out}",
                           str(RECIPES / "spread-array.sbatch")],
                          capture_output=True, text=True, env=env, timeout=120)
    assert done.returncode == 0, done.stdout + done.stderr
    subprocess.run([str(RECIPES / "spread-join.sh"), str(out), "3"], check=True, env=env)
    one = batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "300", "--inputs")
    assert (out / "rows.tsv").read_bytes() == one
    summary = batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "300", "--summary")
    assert (out / "summary.tsv").read_bytes() == summary
