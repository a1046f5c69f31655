#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The README's recipe for tables too large for one process: GNU parallel cuts the table into
# pieces, each with the header, and keeps the pieces' outputs in order. The result must be the
# same bytes as one process's output, and so must a sampled study's pieces. Usage: parallel.sh TOOL (skipped without GNU parallel).
set -euo pipefail
tool=$(realpath "$1")
command -v parallel > /dev/null || { echo "GNU parallel is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# GNU parallel keeps its state in ~/.parallel unless told otherwise.
export PARALLEL_HOME="$work/.parallel"

{ printf 'Edit4\tEdit5\n'; for p in $(seq 2 40); do for m in 30 50 80; do printf '%s\t%s\n' "$p" "$m"; done; done; } > table.tsv
"$tool" --separator , table.tsv > one.tsv
{ head -n 1 table.tsv | "$tool" --separator ,
  parallel --pipe --block 300 --keep-order --header : -j 2 "$tool" --separator , --no-header < table.tsv
} > pieces.tsv
cmp one.tsv pieces.tsv

# The same for a sampled study, cut by --sample-range; the joined rows summarise as one process.
spreads=(--separator , --spread Edit7=normal:0,33:0,03 --spread Edit5=normal:50:2 --samples 120)
"$tool" "${spreads[@]}" > samples-one.tsv 2> /dev/null
{ "$tool" "${spreads[@]}" --sample-range 0:1 2> /dev/null | sed -n 1p
  parallel --keep-order -j 2 "$tool" "${spreads[@]}" --no-header --sample-range {}:30 ::: 0 30 60 90
} > samples-pieces.tsv 2> /dev/null
cmp samples-one.tsv samples-pieces.tsv
"$tool" "${spreads[@]}" --summary 2> /dev/null | cmp - <("$tool" --separator , --summarize samples-pieces.tsv)
echo "3 passed, 0 failed"
