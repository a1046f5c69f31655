#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-plot --measured with a log of a million points (16 s, a 2 s pad, a parabola of a
# flight), whole process: its time and its peak memory (GNU time). The figure to hold: under 2 s
# and 100 MB. Usage: bench/measured.sh [BUILD_DIR] [POINTS]
set -euo pipefail
build=${1:-build-dev}
points=${2:-1000000}
cmake --build "$build" --target vektrano-plot vektrano-batch > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Edit7\n0,41\n' | "$build/bin/vektrano-batch" --separator , --trajectory "$work/flight.tsv" \
  --every 100 > /dev/null
awk -v n="$points" 'BEGIN { print "Time (s)\tHeight (m)"
  for (i = 0; i < n; i++) { t = i * 16 / n; u = t - 2; h = u < 0 ? 0 : 50 * u - 4.9 * u * u
    if (h < 0) h = 0; printf "%.6f\t%.3f\n", t, h + ((i * 37) % 7 - 3) / 4 } }' > "$work/log.tsv"
/usr/bin/time -f "vektrano-plot --measured, $points points: %e s, %M KB peak" \
  "$build/bin/vektrano-plot" --separator , --measured "$work/log.tsv" -o "$work/m.png" \
  "$work/flight.tsv" 2> >(grep -v '^vektrano-plot: measured flight' >&2)
