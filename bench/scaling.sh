#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# How vektrano-batch --jobs N scales: 1, 2, 4, ... threads up to the machine's cores, on ROWS
# rows of a table, of a spread and of a sensitivity study (about ROWS runs), whole process, output
# to /dev/null. Prints each time, the speed-up over --jobs 1 and its share of N, the processor
# time of all threads (what the threads cost beyond the work itself: it stays flat where they
# cost nothing) and the load average before each run: on a shared machine other work takes cores
# too.
# Usage: bench/scaling.sh [BUILD_DIR] [ROWS] [CORES] [STUDIES]
# STUDIES: some of table, spread, sensitivity, comma-separated (all three unless given).
# VEKTRANO_BATCH=PATH times that program instead of the build's (an older one, to compare).
set -euo pipefail
build=${1:-build-dev}
rows=${2:-100000}
cores=${3:-$(nproc)}
studies=,${4:-table,spread,sensitivity},
if [ -n "${VEKTRANO_BATCH:-}" ]; then
  tool=$VEKTRANO_BATCH
else
  cmake --build "$build" --target vektrano-batch > /dev/null
  tool=$build/bin/vektrano-batch
fi
table=$(mktemp)
trap 'rm -f "$table"' EXIT
# Pressures from 5 to 15 bar: flights of different lengths, as a study has them.
awk -v n="$rows" 'BEGIN { print "Edit4"; for (i = 0; i < n; i++) printf "%.4f\n", 5 + 10 * i / n }' |
  tr . , > "$table"

jobs_list=()
for ((n = 1; n < cores; n *= 2)); do jobs_list+=("$n"); done
jobs_list+=("$cores")

# name, then the tool's arguments before --jobs
scale() {
  local name=$1
  shift
  local one=""
  printf '\n%s, %s rows\n%6s %9s %9s %11s %9s %6s\n' "$name" "$rows" jobs seconds speed-up \
    "share of N" "cpu s" load
  for n in "${jobs_list[@]}"; do
    local load times seconds cpu
    load=$(cut -d' ' -f1 /proc/loadavg)
    times=$( { TIMEFORMAT='%R %U %S'; time "$tool" --separator , "$@" --jobs "$n" > /dev/null 2>&1; } 2>&1)
    seconds=${times%% *}
    cpu=$(awk -v t="$times" 'BEGIN { split(t, f, " "); printf "%.2f", f[2] + f[3] }')
    [ -n "$one" ] || one=$seconds
    awk -v n="$n" -v s="$seconds" -v o="$one" -v c="$cpu" -v l="$load" \
      'BEGIN { printf "%6d %9.2f %9.2f %11.2f %9.2f %6s\n", n, s, o / s, o / s / n, c, l }'
  done
}

echo "$(nproc) cores"
[[ $studies != *,table,* ]] || scale "Table" "$table"
[[ $studies != *,spread,* ]] ||
  scale "Spread" --spread Edit7=normal:0,33:0,03 --spread Edit4=normal:10:1 --samples "$rows"
# N * (k + 2) runs for k spread fields.
[[ $studies != *,sensitivity,* ]] ||
  scale "Sensitivity ($((rows / 4 * 4)) runs)" --spread Edit7=normal:0,33:0,03 \
    --spread Edit4=normal:10:1 --sensitivity --samples $((rows / 4))
