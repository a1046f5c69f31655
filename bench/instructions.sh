#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Instructions per row of the Start action and of its floors (bench_sim), counted by callgrind:
# unlike wall times they do not change with the load of a shared machine.
# Usage: bench/instructions.sh [BUILD_DIR]
set -euo pipefail
build=${1:-build-dev}
cmake --build "$build" --target bench_sim > /dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# name in the benchmark's output, function whose instructions are counted, rows per iteration
count() {
  local name=$1 function=$2 rows=$3
  valgrind --tool=callgrind --callgrind-out-file="$work/out" --toggle-collect="$function" \
    "$build/bench/bench_sim" --benchmark_filter="^$name\$" --benchmark_min_time=0.01 \
    --benchmark_format=json > "$work/json" 2> /dev/null
  local iterations instructions
  iterations=$(sed -n 's/.*"iterations": \([0-9]*\).*/\1/p' "$work/json" | head -n 1)
  instructions=$(sed -n 's/^summary: \([0-9]*\).*/\1/p' "$work/out")
  awk -v n="$name" -v i="$instructions" -v it="$iterations" -v r="$rows" -v s=13283 \
    'BEGIN { printf "%-20s %12.0f instructions/row %7.1f/step\n", n, i / it / r, i / it / r / s }'
}

count StartAction '*StartAction(*' 1
count StartActionEightRows '*StartActionEightRows*' 8
count CheckedFloor '*Floor<true>*' 1
count BareFloor '*Floor<false>*' 1
count CheckedFloorTwoRows '*FloorRows<true, 2ul>*' 2
count CheckedFloorFourRows '*FloorRows<true, 4ul>*' 4
count DoubleFloor '*DoubleFloor*' 1
