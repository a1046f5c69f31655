#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The 95% intervals of the least-squares fit of Cw, and of Cw with the clock offset, to the
deterministic log of tests/unit/test_measured.cpp (IntervalsAsAnIndependentFitStatesThem),
computed apart from study/fit.cpp: SciPy's least_squares for the answer, derivatives as the
slope of a straight line through eleven runs across ±1% of the value (±20 ms for the offset),
and the Student t quantile from scipy.stats. Only the model's stored states are shared, through
the vektrano module's trajectory.

Prints the values the test holds. Needs Debian's python3-numpy and python3-scipy.
Usage: PYTHONPATH=build-dev/python tests/tools/fit_interval_reference.py
"""

import numpy as np
from scipy import optimize, stats

import vektrano._core as core

TRUE_CW = 0.41
LAUNCH = 0.001  # the model's clock at launch


def log():
    """A point every 0,25 s from −0,25 s to 11,5 s on the log's clock, the heights of Cw 0,41
    (the log's clock 0,3 s behind the model's, so the first point lies 49 ms after the launch)
    plus the pattern ((37·i) mod 19 − 9) ÷ 9 m."""
    i = np.arange(48)
    times = -0.25 + 0.25 * i
    heights = heights_at(TRUE_CW, times + 0.3)
    noise = ((i * 37) % 19 - 9) / 9.0
    return times, heights + noise


def heights_at(cw, times):
    """Linear between the stored states; the start height before launch, 0 after the impact."""
    texts = core.default_texts(".")
    texts[6] = repr(float(cw))
    run = core.trajectory(texts, ".", 1)
    t, h = np.asarray(run["time"]), np.asarray(run["height"])
    return np.interp(times, t, h, left=2.0, right=0.0)


def residuals(params, times, heights, offset):
    cw = params[0]
    shift = params[1] if len(params) > 1 else offset
    return heights_at(cw, times + shift) - heights


def slope_jacobian(params, times, heights, offset):
    spans = [0.01 * params[0], 0.02]
    columns = []
    for j in range(len(params)):
        ks = np.linspace(-1, 1, 11) * spans[j]
        runs = []
        for k in ks:
            p = np.array(params, dtype=float)
            p[j] += k
            runs.append(residuals(p, times, heights, offset))
        runs = np.array(runs)
        columns.append(np.polyfit(ks, runs, 1)[0])
    return np.array(columns).T


def interval(times, heights, start, offset):
    fitted = optimize.least_squares(residuals, start, args=(times, heights, offset),
                                    diff_step=1e-3, xtol=1e-12, ftol=1e-12)
    p = fitted.x
    r = residuals(p, times, heights, offset)
    jac = slope_jacobian(p, times, heights, offset)
    dof = len(times) - len(p)
    s2 = r @ r / dof
    cov = s2 * np.linalg.inv(jac.T @ jac)
    t = stats.t.ppf(0.975, dof)
    half = t * np.sqrt(np.diag(cov))
    return p, half, t, dof


def main():
    times, heights = log()
    for start, what in (([0.4], "Cw, offset 0,3 s given"), ([0.4, 0.25], "Cw and offset")):
        p, half, t, dof = interval(times, heights, start, 0.3)
        print(f"{what}: dof {dof}, t {t:.12g}")
        for j, value in enumerate(p):
            print(f"  value {value:.9g}  low {value - half[j]:.9g}  high {value + half[j]:.9g}"
                  f"  half {half[j]:.9g}")


if __name__ == "__main__":
    main()
