#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-batch --fit end to end: a log made from the model itself (Cw 0,41, every 0,1 s, noise
# of about 1 m, an altimeter's clock that started 5 s early) is fitted back within the stated
# interval; a best value on the range's end and bad files are refused with their reasons.
# Usage: fit.sh TOOL
set -u
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0 passes=0
pass() { passes=$((passes + 1)); echo "ok   $1"; }
fail() { failures=$((failures + 1)); echo "FAIL $1: $2"; }

printf 'Edit7\n0,41\n' | "$tool" --separator , --trajectory flight.tsv --every 100 > /dev/null
# Deterministic noise: a fixed pattern of -1,5 .. 1,5 m; two seconds on the pad (0 m) first,
# then the flight's heights above the model's start height of 2 m.
awk -F'\t' 'BEGIN { print "Time (s);Height (m)"
                     for (i = 0; i < 20; i++) printf "%.3f;%.3f\n", 3 + i / 10, ((i * 37) % 7 - 3) / 2 }
  NR > 1 { gsub(",", ".", $4); gsub(",", ".", $5); n = ((NR * 37) % 7 - 3) / 2
           printf "%.3f;%.3f\n", $4 + 5, $5 - 2 + n }' flight.tsv | tr . , > log.csv

"$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured log.csv > fitted.tsv 2> err
code=$?
[ "$code" = 0 ] && pass fit-exit || fail fit-exit "exit $code: $(cat err)"
report=$(grep '^vektrano-batch: fit ' err)
low=$(sed -E 's/.*fit Edit7=[^ ]+ \(95% ([^ ]+) to ([^)]+)\).*/\1/' <<< "$report" | tr , .)
high=$(sed -E 's/.*fit Edit7=[^ ]+ \(95% ([^ ]+) to ([^)]+)\).*/\2/' <<< "$report" | tr , .)
awk -v l="$low" -v h="$high" 'BEGIN { exit !(l <= 0.41 && 0.41 <= h && h - l < 0.01) }' &&
  pass fit-interval || fail fit-interval "$report"
grep -q "columns separated by ';'; time: column 1 'Time (s)' in s (from the name); height: column 2 'Height (m)' in m (from the name); 1[0-9][0-9] points; pad baseline 0 m (median of 2[01] points, .*launch after line 2[12] " err &&
  pass fit-says-what-it-read || fail fit-says-what-it-read "$(head -n 1 err)"
olow=$(sed -E 's/.*time offset [^ ]+ s \(95% ([^ ]+) to ([^)]+)\).*/\1/' <<< "$report" | tr , .)
ohigh=$(sed -E 's/.*time offset [^ ]+ s \(95% ([^ ]+) to ([^)]+)\).*/\2/' <<< "$report" | tr , .)
awk -v l="$olow" -v h="$ohigh" 'BEGIN { exit !(l <= -5 && -5 <= h && h - l < 0.1) }' &&
  pass fit-time-offset || fail fit-time-offset "$report"
grep -q "points, [0-9]* down-weighted (Huber, scale " err && pass fit-robust || fail fit-robust "$report"
[ "$(head -n 1 fitted.tsv | cut -f 1)" = Edit7 ] && pass fit-row || fail fit-row "$(head -n 1 fitted.tsv)"

check() { # NAME EXIT MESSAGE ARGS...
  local name=$1 want=$2 message=$3
  shift 3
  "$tool" --separator , "$@" > out 2> err
  local code=$?
  if [ "$code" != "$want" ]; then fail "$name" "exit $code, not $want: $(cat err)"
  elif ! grep -qF -- "$message" err; then fail "$name" "stderr lacks '$message': $(cat err)"
  else pass "$name"; fi
}
printf 't;h (m)\n0;0\n1;5\n' > short.csv
printf 't;h (m)\n0;0\n1;5\n0,5;6\n' > backwards.csv
printf 'Time (min);Height (m)\n0;0\n1;5\n2;6\n' > minutes.csv
printf 'Time\tAltitude\n0\t0\n1\t50\n2\t90\n3\t40\n' > feet.txt
awk -F';' 'NR > 1 { printf "%s;%s\n", $1, $2 }' log.csv > bare.csv
check on-edge 3 "the best Edit7 lies on the end of its range 0,2:0,35" --fit Edit7 --range 0,2:0,35 --measured log.csv
check failing-run 3 "the run at Edit7=-1 fails inside the range" --fit Edit7 --range -1:0,5 --measured log.csv
check too-few 2 "line 4: 2 points, a fit needs 3" --fit Edit7 --range 0,2:0,8 --measured short.csv
check backwards 2 "line 4: the time '0,5' is not after the line before's" --fit Edit7 --range 0,2:0,8 --measured backwards.csv
check no-unit 2 "give it with --height-unit m or --height-unit ft" --fit Edit7 --range 0,2:0,8 --measured feet.txt
check bad-unit 2 "option '--height-unit' takes m or ft" --fit Edit7 --range 0,2:0,8 --measured feet.txt --height-unit yd
check bad-loss 2 "option '--loss' takes huber or linear" --fit Edit7 --range 0,2:0,8 --measured log.csv --loss l2
check no-column 2 "option '--height-column': no column named 'Druck'" --fit Edit7 --range 0,2:0,8 --measured log.csv --height-column Druck
# The log's clock 100 s off either way: every point before the launch or after the landing, so the
# model's flight meets none of them, and the fit ends.
check insensitive 3 "the log does not depend on Edit7" --fit Edit7 --range 0,2:0,8 --measured log.csv --time-offset -100
check after-landing 3 "the log does not depend on Edit7" --fit Edit7 --range 0,2:0,8 --measured log.csv --time-offset 100
check indistinct 3 "the log cannot tell Edit7 and Edit8 apart" --fit Edit7 --range 0,2:0,8 --fit Edit8 --range 3:6 --measured log.csv
# A millisecond log read as seconds: the flight meets a point or two; the fit ends, exit 3.
awk -F';' 'NR == 1 { print "t;h (m)"; next } { gsub(",", ".", $1); printf "%d;%s\n", $1 * 1000, $2 }' log.csv > ms.csv
timeout 60 "$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured ms.csv > /dev/null 2> err
code=$?
[ "$code" = 3 ] && grep -qF "the log does not depend on Edit7" err && pass ms-as-seconds-ends ||
  fail ms-as-seconds-ends "exit $code: $(cat err)"
# More points than a fit takes: refused before they are held.
awk 'BEGIN { print "t;h (m)"; for (i = 0; i <= 1000000; i++) printf "%d;%d\n", i, i % 7 }' > long.csv
check too-many 2 "more than 1000000 points: the most a fit takes" --fit Edit7 --range 0,2:0,8 --measured long.csv
# The numbers of the messages in the run's separator: the offset said is one --time-offset takes.
"$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured bare.csv --height-unit m > /dev/null 2> err
said=$(sed -nE 's/.*times shifted by ([^ ]+) s.*/\1/p' err | head -n 1)
case $said in *.*) fail offset-separator "$said" ;; *) "$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured bare.csv --height-unit m --time-offset "$said" > /dev/null 2> err2 && pass offset-separator || fail offset-separator "$(cat err2)" ;; esac
# No recognisable time or height: the columns found and the options that choose them.
printf 'Speed;Druck\n0;0\n1;5\n2;6\n' > no-time.csv
printf 'Time (s);Speed (m/s)\n0;0\n1;5\n2;6\n' > no-height.csv
check no-time 2 "line 2: no time among the columns 1 'Speed', 2 'Druck': choose one with --time-column NAME|N, or give --rate HZ" --fit Edit7 --range 0,2:0,8 --measured no-time.csv
check no-height 2 "line 2: no height among the columns 1 'Time (s)', 2 'Speed (m/s)': choose one with --height-column NAME|N" --fit Edit7 --range 0,2:0,8 --measured no-height.csv
check linear 0 " points (least squares)" --fit Edit7 --range 0,2:0,8 --measured log.csv --loss linear
check unit 2 "line 1: unknown unit 'min' of the time (s or ms)" --fit Edit7 --range 0,2:0,8 --measured minutes.csv
check no-range 2 "'--fit' takes one '--range' for each field it fits" --fit Edit7 --fit Edit5 --range 0,2:0,8 --measured log.csv
check no-file 2 "'--fit' and '--measured' go together" --fit Edit7 --range 0,2:0,8
check missing 1 "cannot open 'none.csv'" --fit Edit7 --range 0,2:0,8 --measured none.csv

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
