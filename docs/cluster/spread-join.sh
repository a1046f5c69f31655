#!/bin/bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The last step of spread-array.sbatch: joins DIR/piece-0.tsv .. piece-(TASKS-1).tsv in task
# order into DIR/rows.tsv and summarises them into DIR/summary.tsv, the bytes that one process
# gives with --inputs and with --summary.
#   spread-join.sh DIR TASKS
set -euo pipefail
dir=$1 tasks=$2
for ((k = 0; k < tasks; k++)); do
  cat "$dir/piece-$k.tsv"
done > "$dir/rows.tsv"
"${VEKTRANO_BATCH:-vektrano-batch}" --separator , --summarize "$dir/rows.tsv" > "$dir/summary.tsv"
