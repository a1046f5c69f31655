#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-plot on many curves, whole process, PNG and SVG: 10,000 curves of --x/--y (a sweep of
# 10,000 masses at 11 pressures) and the trajectory table of 7,500 rows written every 200th step
# (about 500,000 lines). Prints the seconds and the peak memory of each; needs GNU time.
# Usage: bench/many_curves.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build-dev}
cmake --build "$build" --target vektrano-batch vektrano-plot > /dev/null
batch=$build/bin/vektrano-batch
plot=$build/bin/vektrano-plot
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$batch" --separator , --inputs --vary Edit5=20:10019:1 --vary Edit4=5:15:1 > "$work/study.tsv"
awk 'BEGIN { print "Edit4"; for (i = 0; i < 7500; i++) printf "%.4f\n", 5 + 10 * i / 7500 }' |
  tr . , > "$work/rows.tsv"
"$batch" --separator , --inputs --trajectory "$work/trajectory.tsv" --every 200 "$work/rows.tsv" \
  > /dev/null

printf '%-34s %9s %9s %10s\n' picture seconds "peak MB" "file KB"
run() {
  local name=$1 out=$2
  shift 2
  /usr/bin/time -f '%e %M' -o "$work/time" "$plot" --separator , -o "$work/$out" "$@"
  read -r seconds kilobytes < "$work/time"
  printf '%-34s %9.2f %9.0f %10.0f\n' "$name" "$seconds" "$((kilobytes / 1024))" \
    "$(($(stat -c %s "$work/$out") / 1024))"
}
lines=$(($(wc -l < "$work/trajectory.tsv") - 1))
run "10,000 curves --x/--y, PNG" study.png --x Edit4 --y Label14 "$work/study.tsv"
run "10,000 curves --x/--y, SVG" study.svg --x Edit4 --y Label14 "$work/study.tsv"
run "7,500 rows ($lines lines), PNG" trajectory.png "$work/trajectory.tsv"
run "7,500 rows ($lines lines), SVG" trajectory.svg "$work/trajectory.tsv"
