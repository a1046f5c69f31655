#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-batch's studies answer or say why not: a target reached only between grid points is
# found, a range too wide for a double is refused, a summary of a table written with the other
# decimal separator stops at its first row and says so, and a sensitivity study counts its failed
# runs, exits 3 where it can form no index and refuses a design too large to hold.
# Usage: answers.sh TOOL
set -u
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0 passes=0

pass() { passes=$((passes + 1)); echo "ok   $1"; }
fail() { failures=$((failures + 1)); echo "FAIL $1: $2"; }

# check NAME WANT_CODE WANT_STDERR WANT_STDOUT -- COMMAND...: standard error must hold
# WANT_STDERR, standard output be WANT_STDOUT ("*": anything).
check() {
  local name=$1 code=$2 message=$3 stdout=$4
  shift 5
  "$@" > out 2> err < /dev/null
  local got=$? problems=""
  [ "$got" = "$code" ] || problems+=" exit $got, want $code;"
  [ -z "$message" ] || grep -qF -- "$message" err || problems+=" stderr lacks '$message';"
  if [ "$stdout" != "*" ] && [ "$(cat out)" != "$stdout" ]; then problems+=" stdout differs;"; fi
  if [ -n "$problems" ]; then
    fail "$name" "$problems"
    sed 's/^/    stderr: /' err
  else
    pass "$name"
  fi
}
run() { "$tool" --separator , "$@"; }

# The height exceeds 226,8487 only on 83,55 to 83,71 g, between two grid points.
check solve-narrow-excursion 0 "the largest Label14, refined, reaches it" "*" -- \
  run --solve Edit5 --target Label14=226,8487 --range 10:300 --no-header
mass=$(cut -f 1 out)
if awk -v m="${mass/,/.}" 'BEGIN { exit !(m > 83.54 && m < 83.72) }' &&
   [ "$(cut -f 5 out)" = "226,85" ]; then
  pass solve-narrow-excursion-value
else
  fail solve-narrow-excursion-value "$(cat out)"
fi
check solve-above-peak 3 "Label14 does not reach 226,9" "" -- \
  run --solve Edit5 --target Label14=226,9 --range 10:300

# One check of the width for every option that takes a range.
wide="the range is so wide that TO - FROM lies beyond the range of a double"
check range-too-wide 2 "option '--range': '-1e308:1e308': $wide" "" -- \
  run --solve Edit5 --target Label14=200 --range -1e308:1e308
check over-too-wide 2 "option '--over': 'Edit7=1,7e308:-1,7e308': $wide" "" -- \
  run --maximize Label14 --over Edit7=1,7e308:-1,7e308
printf 'Time\tHeight\n0\t0\n1\t20\n' > flight.tsv
check fit-range-too-wide 2 "option '--range': '-1e308:1e308': $wide" "" -- \
  run --fit Edit7 --range -1e308:1e308 --measured flight.tsv

# A results table written with '.' read with ',': the first row's first label is named.
run --spread Edit5=normal:50:2 --samples 20 2> /dev/null | tr , . > point.tsv
check summarize-other-separator 2 \
  "line 2: Label11 '0.00098175' is not a number: it is written with '.' as the decimal separator; this run reads ',', as --separator or the locale has it" \
  "" -- run --summarize point.tsv
check summarize-same-separator 0 "" "*" -- "$tool" --separator . --summarize point.tsv
sed '3s/\t[0-9.]*\t/\tx\t/' point.tsv > garbled.tsv
check summarize-not-a-number 2 "line 3: Label8 'x' is not a number" "" -- \
  "$tool" --separator . --summarize garbled.tsv

# Sensitivity: failed runs counted; none left to form an index: exit 3, no table.
check sensitivity-all-fail 3 "no sensitivity index: every run failed" "" -- \
  run --spread Edit5=uniform:-50:-10 --samples 20 --sensitivity
if grep -qF "60 of 60 runs failed, their rows left out; the first: " err; then
  pass sensitivity-all-fail-counted
else
  fail sensitivity-all-fail-counted "$(cat err)"
fi
check sensitivity-some-fail 0 "runs failed, their rows left out" "*" -- \
  run --spread Edit5=uniform:-50:50 --spread Edit4=normal:10:0,5 --samples 50 --sensitivity
if grep -q $'^Edit5\tLabel14\t' out; then
  pass sensitivity-some-fail-table
else
  fail sensitivity-some-fail-table "$(head -n 3 out)"
fi
# Ten spreads of 10^7 samples would hold 6,7 GB: refused before any run.
spreads=()
for k in 1 2 3 4 5 6 7 8 9 10; do spreads+=(--spread "Edit$k=uniform:1:2"); done
check sensitivity-too-large 2 \
  "option '--samples': 10000000 samples of 10 spreads make 120000000 runs, more than the 25000000 a sensitivity study holds (at most 2083333 samples of 10 spreads)" \
  "" -- run "${spreads[@]}" --samples 10000000 --sensitivity
check sensitivity-just-too-large 2 "5000001 samples of 3 spreads make 25000005 runs" "" -- \
  run --spread Edit5=normal:50:2 --spread Edit4=normal:10:0,5 --spread Edit7=normal:0,33:0,03 \
  --samples 5000001 --sensitivity

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
