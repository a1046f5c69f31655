# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""Spread studies beyond one process: the samples cut into exact pieces (sample i depends on
the seed and i alone), each piece computed where a cluster puts it, the pieces joined in order.
The joined rows are one process's, to the bit."""

from __future__ import annotations

import functools
from typing import Any, Iterator

import numpy as np

from . import spread


def pieces(samples: int, piece: int) -> Iterator[tuple[int, int]]:
    """The sample ranges (FIRST, COUNT) of `piece` samples each, the last one shorter."""
    if piece < 1:
        raise ValueError("piece must be at least 1")
    for first in range(0, samples, piece):
        yield first, min(piece, samples - first)


def spread_on(client: Any, samples: int = 1000, piece: int = 100, **arguments: Any) -> Any:
    """spread(samples=..., **arguments) with its pieces mapped over a dask.distributed Client
    (or anything with map and gather): each worker computes whole pieces on one thread."""
    arguments.setdefault("jobs", 1)
    if arguments.get("as_frame"):
        raise ValueError("spread_on joins arrays: leave out as_frame")
    compute = functools.partial(_piece, samples, arguments)
    futures = client.map(compute, list(pieces(samples, piece)))
    return np.concatenate(client.gather(futures))


def _piece(samples: int, arguments: dict[str, Any], sample_range: tuple[int, int]) -> Any:
    return spread(samples=samples, sample_range=sample_range, **arguments)
