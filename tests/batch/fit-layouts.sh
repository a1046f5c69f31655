#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-batch --fit on each logger's layout as it comes, made from the model's own flight at
# Cw 0,41 (noise or whole feet, a noisy pad, the launch between two samples): read with no option
# but what the file cannot say (--height-unit ft for the StratoLogger's text, --rate 20 for the
# home-made logger), fitted back to 0,41 and to the log's own clock offset within the stated
# intervals. The file is never changed.
# Usage: fit-layouts.sh TOOL MAKE_LOG
set -u
tool=$(realpath "$1")
make_log=$(realpath "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0 passes=0
pass() { passes=$((passes + 1)); echo "ok   $1"; }
fail() { failures=$((failures + 1)); echo "FAIL $1: $2"; }

for case in perfectflite stratologger:--height-unit:ft team altos homemade:--rate:20 phone \
            signed plain; do
  layout=${case%%:*}
  options=()
  [ "$layout" != "$case" ] && IFS=: read -r -a options <<< "${case#*:}"
  "$make_log" "$layout" > "$layout.log" 2> offset || { fail "$layout" "no log"; continue; }
  truth=$(cat offset)
  before=$(sha256sum < "$layout.log")
  "$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured "$layout.log" "${options[@]}" \
    > out 2> err
  code=$?
  report=$(grep '^vektrano-batch: fit ' err)
  if [ "$code" != 0 ]; then fail "$layout" "exit $code: $(cat err)"; continue; fi
  read -r low high olow ohigh < <(sed -E \
    's/.*\(95% ([^ ]+) to ([^)]+)\), time offset [^ ]+ s \(95% ([^ ]+) to ([^)]+)\).*/\1 \2 \3 \4/' \
    <<< "$report" | tr , .)
  awk -v l="$low" -v h="$high" -v ol="$olow" -v oh="$ohigh" -v t="$truth" \
    'BEGIN { exit !(l <= 0.41 && 0.41 <= h && ol <= t && t <= oh) }' &&
    pass "$layout" || fail "$layout" "offset $truth: $report"
  [ "$(sha256sum < "$layout.log")" = "$before" ] || fail "$layout-unchanged" "the log changed"
done

# Where the file cannot say, it is refused with the option that says it.
"$make_log" stratologger > strato.log 2> /dev/null
"$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured strato.log > /dev/null 2> err
[ $? = 2 ] && grep -q -- "--height-unit" err && pass no-unit || fail no-unit "$(cat err)"
"$make_log" homemade > home.log 2> /dev/null
"$tool" --separator , --fit Edit7 --range 0,2:0,8 --measured home.log > /dev/null 2> err
[ $? = 2 ] && grep -q -- "--rate HZ" err && pass no-rate || fail no-rate "$(cat err)"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
