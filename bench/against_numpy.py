#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The batch tool against what a user would write instead, on the same rows.

A NumPy loop vectorised over the rows in doubles (close, not exact: the model computes at
extended precision), and scipy's solve_ivp with the model's time step as its largest step, each
row on its own. Prints the times per row and the ratios to vektrano-batch on one and on all cores.
Needs Debian's python3-numpy and python3-scipy (hence /usr/bin/python3).
Usage: bench/against_numpy.py [--build DIR] [--rows N] [--ivp-rows N] [--jobs N]
"""

import argparse
import os
import subprocess
import sys
import tempfile
import time

import numpy as np
from scipy.integrate import solve_ivp


def rows_of(count):
    """Pressures from 5 to 15 bar and drag coefficients from 0.25 to 0.45, the other fields at
    their defaults."""
    i = np.arange(count)
    pressure = np.round(5 + 10 * i / max(count - 1, 1), 6)
    cw = np.round(0.25 + 0.2 * ((i * 7919) % count) / max(count - 1, 1), 6)
    return pressure, cw


DEFAULTS = dict(volume=2.0, length=50.0, diameter=5.0, mass=50.0, kappa=1.4, g=9.80665,
                rho=1.18, rocket=4.4)


def launch(pressure):
    d = DEFAULTS
    p1 = pressure * 100000
    v1 = d["volume"] / 1000
    length = d["length"] / 100
    tube = d["diameter"] / 100
    m = d["mass"] / 1000
    kappa = d["kappa"]
    vt = tube / 2 * np.pi * (tube / 2) * length
    p2 = v1**kappa * p1 / (v1 + vt) ** kappa
    ratio = (v1 + vt) ** (kappa - 1) / (v1 + vt + vt) ** (kappa - 1)
    energy = (1 - ratio) * ((v1 + vt) * p2 / (kappa - 1))
    return np.sqrt((energy - d["g"] * length) * 2 / m), m


def area():
    rocket = DEFAULTS["rocket"] / 100
    return np.pi / 4 * rocket * rocket


def numpy_loop(pressure, cw):
    """Every row steps at once; a row leaves each phase by the model's own test."""
    vs, m = launch(pressure)
    g, dt = DEFAULTS["g"], 0.001
    k = 0.5 * DEFAULTS["rho"] * area() * cw
    h = np.full(len(vs), 2.0)
    v = vs.copy()
    up = np.ones(len(vs), dtype=bool)
    steps_up = np.ones(len(vs))
    steps_down = np.zeros(len(vs))
    active = np.arange(len(vs))
    while active.size:
        vv, kk, uu = v[active], k[active], up[active]
        drag = kk * vv * vv / m
        vv = dt * np.where(uu, -g - drag, -g + drag) + vv
        hh = dt * vv + h[active]
        v[active], h[active] = vv, hh
        steps_up[active] += uu
        steps_down[active] += ~uu
        turned = uu & (vv <= 0)
        up[active[turned]] = False
        landed = ~uu & (hh <= 0)
        active = active[~landed]
    return steps_up / 1000, steps_down / 1000 + steps_up / 1000, np.abs(v)


def ivp_row(pressure, cw):
    vs, m = launch(np.array([pressure]))
    g, k = DEFAULTS["g"], 0.5 * DEFAULTS["rho"] * area() * cw / m

    def up(_t, y):
        return [y[1], -g - k * y[1] * y[1]]

    def down(_t, y):
        return [y[1], -g + k * y[1] * y[1]]

    def stopped(_t, y):
        return y[1]

    def landed(_t, y):
        return y[0]

    stopped.terminal = landed.terminal = True
    rise = solve_ivp(up, (0, 1000), [2.0, vs[0]], max_step=0.001, events=stopped)
    fall = solve_ivp(down, (rise.t[-1], 1000), rise.y[:, -1], max_step=0.001, events=landed)
    return fall.t[-1], abs(fall.y[1, -1])


def batch_seconds(tool, table, jobs):
    start = time.perf_counter()
    subprocess.run([tool, "--separator", ",", "--jobs", str(jobs), table], check=True,
                   stdout=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default="build-dev")
    parser.add_argument("--rows", type=int, default=4000)
    parser.add_argument("--ivp-rows", type=int, default=10)
    parser.add_argument("--jobs", type=int, default=os.cpu_count())
    args = parser.parse_args()

    tool = os.path.join(args.build, "bin", "vektrano-batch")
    pressure, cw = rows_of(args.rows)
    with tempfile.NamedTemporaryFile("w", suffix=".tsv", delete=False) as table:
        table.write("Edit4\tEdit7\n")
        for p, c in zip(pressure, cw):
            table.write(f"{p:g}\t{c:g}\n".replace(".", ","))
    try:
        one = batch_seconds(tool, table.name, 1)
        every = batch_seconds(tool, table.name, args.jobs)
    finally:
        os.unlink(table.name)

    start = time.perf_counter()
    numpy_loop(pressure, cw)
    vectorised = time.perf_counter() - start

    count = min(args.ivp_rows, args.rows)
    start = time.perf_counter()
    for p, c in zip(pressure[:count], cw[:count]):
        ivp_row(p, c)
    ivp = (time.perf_counter() - start) / count * args.rows

    load = os.getloadavg()[0]
    print(f"{args.rows} rows, {os.cpu_count()} cores, load {load:.1f}"
          f" (solve_ivp on {count} rows, scaled)")
    print(f"{'':28}{'s':>9}{'ms/row':>10}{'/ batch 1':>11}{f'/ batch {args.jobs}':>11}")
    for name, seconds in [("vektrano-batch --jobs 1", one),
                          (f"vektrano-batch --jobs {args.jobs}", every),
                          ("NumPy loop (doubles, 1 core)", vectorised),
                          ("scipy solve_ivp", ivp)]:
        print(f"{name:28}{seconds:9.2f}{seconds / args.rows * 1000:10.3f}"
              f"{seconds / one:11.2f}{seconds / every:11.2f}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
