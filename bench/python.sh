#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano.evaluate against vektrano-batch on the same rows (default 100,000 varied masses and
# pressures) with the same number of threads, whole process each, and the import of vektrano
# alone. Needs hyperfine. Usage: bench/python.sh [BUILD_DIR] [ROWS] [JOBS]
set -euo pipefail
build=${1:-build-dev}
rows=${2:-100000}
jobs=${3:-$(nproc)}
cmake --build "$build" --target vektrano-batch vektrano_python > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export PYTHONPATH=$build/python
# The same rows for both: the table's texts are the shortest texts of the array's values.
/usr/bin/python3 - "$rows" "$work" <<'PY'
import sys, numpy as np, vektrano
rows, work = int(sys.argv[1]), sys.argv[2]
rng = np.random.default_rng(1)
x = np.column_stack([rng.uniform(30, 80, rows), rng.uniform(5, 15, rows)])
np.save(f"{work}/x.npy", x)
with open(f"{work}/x.tsv", "w") as out:
    out.write("Edit5\tEdit4\n")
    for m, p in x:
        out.write(f"{vektrano.shortest_text(m)}\t{vektrano.shortest_text(p)}\n")
PY
hyperfine -N --warmup 1 --runs 5 --output null \
  -n "batch-jobs-$jobs" "$build/bin/vektrano-batch --separator , --jobs $jobs $work/x.tsv" \
  -n "evaluate-jobs-$jobs" "/usr/bin/python3 -c 'import numpy, vektrano; vektrano.evaluate(numpy.load(\"$work/x.npy\"), [\"mass_g\", \"pressure_bar\"], jobs=$jobs)'" \
  -n "import" "/usr/bin/python3 -c 'import vektrano'"
