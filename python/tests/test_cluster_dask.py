# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The Dask recipe on a LocalCluster of two worker processes: one process's rows and summary."""

import pytest

import vektrano
import vektrano.cluster
from test_studies import SPREAD_OPTIONS, SPREADS, header, statistic_text, tsv


@pytest.fixture(scope="module")
def client():
    distributed = pytest.importorskip("dask.distributed", reason="python3-distributed is missing")
    try:
        cluster = distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                           dashboard_address=None, silence_logs=50)
    except Exception as e:  # noqa: BLE001 - any failure to start is the environment's
        pytest.skip(f"a dask LocalCluster cannot start here: {e}")
    with cluster, distributed.Client(cluster) as c:
        yield c


def test_pieces_cover_the_samples_once():
    assert list(vektrano.cluster.pieces(250, 100)) == [(0, 100), (100, 100), (200, 50)]


def test_the_workers_rows_and_summary_are_one_processs(client, batch):
    assert len(client.scheduler_info()["workers"]) == 2
    rows = vektrano.cluster.spread_on(client, samples=300, piece=70, texts=True, **SPREADS)
    one = batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "300", "--inputs")
    assert tsv(rows, header(SPREADS)) == one
    values = vektrano.cluster.spread_on(client, samples=300, piece=70, **SPREADS)
    summary = batch("--separator", ",", *SPREAD_OPTIONS, "--samples", "300",
                    "--summary").decode().splitlines()[1:]
    for line, row in zip(summary, vektrano.summary(values), strict=True):
        mine = [vektrano.RESULTS[row["label"]].name] + [
            statistic_text(row[c], c in ("n", "failed")) for c in row.dtype.names[1:]]
        assert "\t".join(mine) == line
