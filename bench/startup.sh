#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Whole-process time of vektrano-batch for one row, beside a minimal program that links Qt Core
# and reads the locale's separator, and a plain C++ one. Needs hyperfine (Debian package).
# Usage: bench/startup.sh [BUILD_DIR]   (default build-dev)
set -euo pipefail
build=${1:-build-dev}
cmake --build "$build" --target vektrano-batch startup_minimal_qt startup_minimal_plain > /dev/null
row=$(mktemp)
trap 'rm -f "$row"' EXIT
printf 'Edit4\n10\n' > "$row"
hyperfine -N --warmup 20 --runs 300 --output null \
  -n vektrano-batch "$build/bin/vektrano-batch --separator , $row" \
  -n minimal-qt "$build/bench/startup_minimal_qt $row" \
  -n plain "$build/bench/startup_minimal_plain $row"
