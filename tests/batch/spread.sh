#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-batch's sampled studies end to end: the same bytes on any number of jobs and in
# pieces, the summary of the rows equal to the summary of their table, failed samples counted,
# the sensitivity ranking, and every bad input refused with the option named.
# Usage: spread.sh TOOL
set -u
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0 passes=0

pass() { passes=$((passes + 1)); echo "ok   $1"; }
fail() { failures=$((failures + 1)); echo "FAIL $1: $2"; }
# same NAME FILE1 FILE2: byte for byte.
same() { if cmp -s "$2" "$3"; then pass "$1"; else fail "$1" "$2 and $3 differ"; fi; }

spreads=(--spread Edit7=normal:0,33:0,03 --spread Edit5=normal:50:2 --spread Edit4=triangular:9:10:11)
run() { "$tool" --separator , "${spreads[@]}" --samples 300 "$@" 2>> err; }

# Samples are functions of the seed and their number: threads and pieces change nothing.
run --inputs -j 1 > rows1.tsv
run --inputs -j 2 > rows2.tsv
same rows-jobs rows1.tsv rows2.tsv
run --summary -j 1 > summary1.tsv
run --summary -j 3 > summary3.tsv
same summary-jobs summary1.tsv summary3.tsv
{ run --inputs --sample-range 0:100
  run --inputs --sample-range 100:150 --no-header
  run --inputs --sample-range 250:50 --no-header; } > pieces.tsv
same pieces-joined rows1.tsv pieces.tsv
"$tool" --separator , --summarize pieces.tsv > summarized.tsv
same summarize-equals-summary summary1.tsv summarized.tsv
grep -qx "vektrano-batch: seed 12345" err && pass seed-said || fail seed-said "$(head -n 1 err)"
run --seed 7 > seeded.tsv
cmp -s seeded.tsv <(run) && fail seed-changes "seed 7 gave the default seed's rows" || pass seed-changes
[ "$(wc -l < rows1.tsv)" -eq 301 ] && pass rows-counted || fail rows-counted "$(wc -l < rows1.tsv) lines"

# Negative masses fail; they are counted, never dropped, and each keeps its row and error text.
"$tool" --separator , --spread Edit5=uniform:-50:50 --samples 200 > mass.tsv 2> /dev/null
failed=$(awk -F'\t' 'NR > 1 && $8 != "" { n++ } END { print n + 0 }' mass.tsv)
"$tool" --separator , --spread Edit5=uniform:-50:50 --samples 200 --summary > mass-summary.tsv 2> /dev/null
label14=$(awk -F'\t' '$1 == "Label14" { print $2 "+" $3 }' mass-summary.tsv)
if [ "$failed" -gt 0 ] && [ "$failed" -lt 200 ] && [ "$label14" = "$((200 - failed))+$failed" ] &&
   [ "$(wc -l < mass.tsv)" -eq 201 ]; then
  pass failed-counted
else
  fail failed-counted "$failed rows with an error, Label14 N+Failed $label14"
fi
"$tool" --separator , --summarize mass.tsv | cmp -s - mass-summary.tsv && pass failed-summarized ||
  fail failed-summarized "--summarize differs from --summary"

# The drag coefficient decides the climb height far more than the mass or the pressure.
"$tool" --separator , "${spreads[@]}" --samples 200 --sensitivity -j 2 > sensitivity.tsv 2> /dev/null
order=$(awk -F'\t' '$2 == "Label14" { printf "%s ", $1 }' sensitivity.tsv)
[ "$order" = "Edit7 Edit4 Edit5 " ] && [ "$(head -n 1 sensitivity.tsv)" = $'Field\tLabel\tS1\tS1Low\tS1High\tST\tSTLow\tSTHigh' ] &&
  pass sensitivity-ranking || fail sensitivity-ranking "Label14 by ST: $order"
"$tool" --separator , "${spreads[@]}" --samples 200 --sensitivity -j 1 2> /dev/null | cmp -s - sensitivity.tsv &&
  pass sensitivity-jobs || fail sensitivity-jobs "-j 1 and -j 2 differ"

# --until: blocks of the same first samples on any number of jobs, stopped once the interval is
# narrow enough, the summary the rows' own; a width never reached draws every sample.
"$tool" --separator , "${spreads[@]}" --samples 3000 --until 'Label14:P50±2' --inputs -j 1 > until1.tsv 2> until-err
"$tool" --separator , "${spreads[@]}" --samples 3000 --until 'Label14:P50±2' --inputs -j 3 > until3.tsv 2> /dev/null
same until-jobs until1.tsv until3.tsv
drawn=$(($(wc -l < until1.tsv) - 1))
"$tool" --separator , "${spreads[@]}" --samples 3000 --inputs 2> /dev/null | head -n $((drawn + 1)) > first.tsv
same until-first-samples first.tsv until1.tsv
if [ "$drawn" -gt 100 ] && [ "$drawn" -lt 3000 ] && grep -q "until Label14:P50±2: met after $drawn samples, 95% " until-err; then
  pass until-stops
else
  fail until-stops "$drawn samples drawn: $(tail -n 1 until-err)"
fi
"$tool" --separator , "${spreads[@]}" --samples 3000 --until 'Label14:P50±2' --summary 2> /dev/null > until-summary.tsv
"$tool" --separator , --summarize until1.tsv | cmp -s - until-summary.tsv && pass until-summary ||
  fail until-summary "--summarize of the rows differs from --summary"
"$tool" --separator , "${spreads[@]}" --samples 300 --until 'Label14:Mean±0,0001' > all.tsv 2> until-err
[ "$(wc -l < all.tsv)" -eq 301 ] && grep -q "not met after 300 samples" until-err && pass until-not-met ||
  fail until-not-met "$(wc -l < all.tsv) lines; $(tail -n 1 until-err)"

# Bad input: exit 2, the option named, nothing on standard output.
printf 'Edit4\n10\n' > inputs.tsv
while IFS='|' read -r name message arguments; do
  # shellcheck disable=SC2086
  "$tool" --separator , $arguments < /dev/null > out 2> err
  code=$?
  if [ "$code" = 2 ] && grep -qF -- "$message" err && [ ! -s out ]; then
    pass "bad-$name"
  else
    fail "bad-$name" "exit $code; $(head -n 1 err)"
  fi
done <<'CASES'
distribution|option '--spread': 'Edit7=gauss:1:2': unknown distribution|--spread Edit7=gauss:1:2
sd-zero|option '--spread': 'Edit7=normal:0,33:0': SD is not above zero|--spread Edit7=normal:0,33:0
sd-negative|SD is not above zero|--spread Edit7=normal:0,33:-1
from-not-below-to|FROM is not below TO|--spread Edit7=uniform:2:1
mode-outside|MODE lies outside LOW to HIGH|--spread Edit7=triangular:1:3:2
no-field|option '--spread'|--spread Edit11=normal:1:1
field-twice|field 'Edit5' spread twice|--spread Edit5=normal:50:2 --spread Edit5=uniform:1:2
with-sweep-same-field|one study at a time|--spread Edit5=normal:50:2 --vary Edit5=10:20:5
with-solve|one study at a time|--spread Edit5=normal:50:2 --solve Edit4 --target Label14=250 --range 1:50
with-table|no input table goes with it|--spread Edit5=normal:50:2 /dev/null
samples-zero|option '--samples': '0'|--spread Edit5=normal:50:2 --samples 0
samples-above-cap|option '--samples': '10000001'|--spread Edit5=normal:50:2 --samples 10000001
seed-not-whole|option '--seed': '1,5'|--spread Edit5=normal:50:2 --seed 1,5
seed-negative|option '--seed': '-1'|--spread Edit5=normal:50:2 --seed -1
range-past-end|option '--sample-range': '990:20' reaches past the 1000 samples|--spread Edit5=normal:50:2 --sample-range 990:20
range-empty|option '--sample-range': '5:0'|--spread Edit5=normal:50:2 --sample-range 5:0
summary-alone|option '--summary' goes with '--spread'|--summary
samples-alone|option '--samples' goes with '--spread'|--samples 10
summary-and-sensitivity|exclude each other|--spread Edit5=normal:50:2 --summary --sensitivity
sensitivity-in-pieces|'--sample-range' does not go with it|--spread Edit5=normal:50:2 --sensitivity --sample-range 0:10
summary-no-rows|write no rows|--spread Edit5=normal:50:2 --summary --inputs
summarize-no-labels|line 1: the header names no result label|--summarize inputs.tsv
until-alone|option '--until' goes with '--spread'|--until Label14:P50±1
until-statistic|option '--until': 'Label14:P40±1': the statistic is one of Mean, P5, P50, P95|--spread Edit5=normal:50:2 --until Label14:P40±1
until-width|'Label14:P50±0': WIDTH must be above zero|--spread Edit5=normal:50:2 --until Label14:P50±0
until-form|LABEL:STAT±WIDTH wanted|--spread Edit5=normal:50:2 --until Label14:P50
until-label|unknown result label 'Label99'|--spread Edit5=normal:50:2 --until Label99:P50±1
until-in-pieces|'--until' decides how many samples to draw|--spread Edit5=normal:50:2 --until Label14:P50±1 --sample-range 0:10
CASES

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
