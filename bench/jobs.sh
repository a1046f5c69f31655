#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# 20,000 default rows through vektrano-batch with --jobs 1 and --jobs 2, whole process, output to
# /dev/null. Needs hyperfine. Usage: bench/jobs.sh [BUILD_DIR] [ROWS]
set -euo pipefail
build=${1:-build-dev}
rows=${2:-20000}
cmake --build "$build" --target vektrano-batch > /dev/null
table=$(mktemp)
trap 'rm -f "$table"' EXIT
{ printf 'Edit4\n'; for _ in $(seq "$rows"); do printf '10\n'; done; } > "$table"
hyperfine -N --warmup 1 --runs 3 --output null \
  -n jobs-1 "$build/bin/vektrano-batch --separator , --jobs 1 $table" \
  -n jobs-2 "$build/bin/vektrano-batch --separator , --jobs 2 $table"
