#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-batch's studies make their own rows and never read standard input: each ends by itself
# with the same output whether its input is a terminal nobody types on, a pipe holding a table
# that stays open, /dev/null or closed. A table's rows do come from it. And every vektrano-batch
# example of the README ends by itself in a terminal.
# Usage: stdin.sh TOOL README
set -u
tool=$(realpath "$1")
readme=$(realpath "$2")
runner=$(dirname "$(realpath "$0")")/../support/stdin_run.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0 passes=0
pass() { passes=$((passes + 1)); echo "ok   $1"; }
fail() { failures=$((failures + 1)); echo "FAIL $1: $2"; }

# A measured flight: the model's own at Cw 0,41, every 0,1 s.
printf 'Edit7\n0,41\n' | "$tool" --separator , --trajectory flight.tsv --every 100 > /dev/null
awk -F'\t' 'BEGIN { print "Time (s);Height (m)" }
  NR > 1 { printf "%s;%s\n", $4, $5 }' flight.tsv > log.csv
# The same as a StratoLogger writes it: two seconds on the pad, then the flight in whole feet.
awk -F';' 'BEGIN { print "Time\tAltitude\tTemp.\tVoltage"
                   for (i = 0; i < 20; i++) printf "%.2f\t0\t58.7F\t9.6\r\n", i / 10 }
  NR > 1 { gsub(",", ".", $1); gsub(",", ".", $2)
           printf "%.2f\t%.0f\t58.7F\t9.6\r\n", $1 + 2.05, ($2 - 2) / 0.3048 }' log.csv > flight.txt

studies=(
  "sweep|--vary Edit5=10:30:10"
  "spread|--spread Edit7=normal:0,33:0,03 --samples 20"
  "summary|--spread Edit7=normal:0,33:0,03 --samples 20 --summary"
  "sensitivity|--spread Edit7=normal:0,33:0,03 --spread Edit5=normal:50:2 --samples 20 --sensitivity"
  "solve|--solve Edit4 --target Label14=250 --range 1:50"
  "maximize|--maximize Label14 --over Edit5=10:300"
  "minimize|--minimize Label14 --over Edit5=10:300"
  "fit|--fit Edit7 --range 0,2:0,8 --measured log.csv"
)
for study in "${studies[@]}"; do
  name=${study%%|*}
  read -ra args <<< "${study#*|}"
  "$tool" --separator , "${args[@]}" > want 2> /dev/null <&-
  code=$?
  [ "$code" = 0 ] || fail "$name-closed" "exit $code"
  for kind in pty pipe null; do
    "$runner" 60 "$kind" "$tool" --separator , "${args[@]}" > got 2> err
    code=$?
    if [ "$code" != 0 ]; then fail "$name-$kind" "exit $code: $(head -n 3 err)"
    elif ! cmp -s want got; then fail "$name-$kind" "output differs from the closed input's"
    else pass "$name-$kind"; fi
  done
done

# A table does come from standard input: /dev/null has no header.
"$runner" 60 null "$tool" --separator , > got 2> err
code=$?
[ "$code" = 2 ] && grep -q "the input is empty" err && pass table-null || fail table-null "exit $code: $(cat err)"

# A fit reads no table: its trajectory may be the file standard input is.
printf 'old\n' > t.tsv
"$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured log.csv --trajectory t.tsv < t.tsv > got 2> err
code=$?
[ "$code" = 0 ] && [ "$(head -c 4 t.tsv)" = "$(printf 'Row\t')" ] && pass fit-trajectory-is-stdin ||
  fail fit-trajectory-is-stdin "exit $code: $(cat err)"
# Its measured flight is read, and kept.
cp log.csv kept.csv
"$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured kept.csv --trajectory kept.csv > got 2> err
code=$?
[ "$code" = 2 ] && grep -q "option '--trajectory': 'kept.csv' is the measured flight" err && cmp -s log.csv kept.csv &&
  pass fit-trajectory-is-measured || fail fit-trajectory-is-measured "exit $code: $(cat err)"

# The README's examples, each in a terminal nobody types on, in a German locale as the README's
# numbers are written; what they need (study.tsv, log.csv, flight.txt) the examples before them or this test
# make. vektrano-plot's lines are not vektrano-batch's.
mkdir readme && cp log.csv flight.txt readme/ && cd readme || exit 1
commands=$(awk '
  /^```console/ { inside = 1; next }
  /^```/ { inside = 0; next }
  inside && command != "" { command = command "\n" $0; if ($0 !~ /\\$/) { print command; print "\036"; command = "" }; next }
  inside && /^\$ / { command = substr($0, 3); if (command !~ /\\$/) { print command; print "\036"; command = "" } }
' "$readme")
count=0
while IFS= read -r -d $'\036' command; do
  command=${command#$'\n'}
  [ -n "$command" ] || continue
  case $command in vektrano-batch* | printf*) ;; *) continue ;; esac
  count=$((count + 1))
  env -u LC_ALL -u LC_NUMERIC LANG=de_DE.UTF-8 PATH="$(dirname "$tool"):$PATH" \
    "$runner" 120 pty bash -c "$command" > out 2> err
  code=$?
  if [ "$code" = 0 ]; then pass "readme: ${command%%$'\n'*}"
  else fail "readme: ${command%%$'\n'*}" "exit $code: $(grep -v setlocale err | head -n 3)"; fi
done <<< "$commands"$'\036'
[ "$count" -ge 5 ] && pass "readme: $count examples" || fail readme "only $count examples found"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
