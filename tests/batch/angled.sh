#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-batch with the angled flight end to end: a table naming an angled field gets the angled
# results and, at 90°, the vertical labels byte for byte; a table without one stays as it was;
# trajectories gain X; studies over the angle (the farthest, a target range, both shots at a
# target) and spreads of the wind; bad angled inputs as row errors.
# Usage: angled.sh TOOL
set -u
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
failures=0 passes=0

pass() { passes=$((passes + 1)); echo "ok   $1"; }
fail() { failures=$((failures + 1)); echo "FAIL $1: $2"; }
run() { "$tool" --separator , "$@"; }
labels="Label11	Label8	Label9	Label14	Label20	Label22	Label24"
angled="Range	SummitHeight	TimeAloft	ImpactAngle	Drift	ChuteRate"

printf 'Edit7\n0,33\n0\n1000\n' > vertical.tsv
printf 'Edit7\tAngle\n0,33\t90\n0\t90\n1000\t90\n' > upright.tsv
run vertical.tsv > vertical.out
run upright.tsv > upright.out
[ "$(head -n 1 vertical.out)" = "$labels	Error" ] && pass vertical-header \
    || fail vertical-header "$(head -n 1 vertical.out)"
[ "$(head -n 1 upright.out)" = "$labels	$angled	Error" ] && pass angled-header \
    || fail angled-header "$(head -n 1 upright.out)"
# The seven labels and the error of each row, as the vertical flight's.
if cmp -s <(cut -f 1-7 vertical.out; ) <(cut -f 1-7 upright.out) &&
   cmp -s <(cut -f 8 vertical.out | tail -n +2) <(cut -f 14 upright.out | tail -n +2); then
    pass upright-is-vertical
else
    fail upright-is-vertical "$(paste vertical.out upright.out)"
fi
[ "$(sed -n 2p upright.out | cut -f 8-13)" = "0,00	211,39	13,28	90,00	0,00	0,00" ] \
    && pass upright-results || fail upright-results "$(sed -n 2p upright.out)"

# A shot at 45° flies far and lands steeply; the wind's drift is its own column.
printf 'Angle\tWind\n45\t0\n45\t3\n' > shot.tsv
run --inputs shot.tsv > shot.out
awk -F '\t' 'NR == 2 { r = $10; sub(",", ".", r); exit !(r + 0 > 250 && $14 == "0,00") }' shot.out \
    && pass shot-range || fail shot-range "$(sed -n 2p shot.out)"
awk -F '\t' 'NR == 3 { d = $14; sub(",", ".", d); exit !(d + 0 > 5) }' shot.out \
    && pass tailwind-drift || fail tailwind-drift "$(sed -n 3p shot.out)"

# Trajectories: X after Acceleration where angled, as before where not.
run --trajectory upright.traj --every 1000 upright.tsv > /dev/null
run --trajectory vertical.traj --every 1000 vertical.tsv > /dev/null
[ "$(head -n 1 upright.traj)" = "Row	Phase	Step	Time	Height	Speed	Acceleration	X" ] \
    && pass trajectory-x || fail trajectory-x "$(head -n 1 upright.traj)"
[ "$(head -n 1 vertical.traj)" = "Row	Phase	Step	Time	Height	Speed	Acceleration" ] \
    && pass trajectory-vertical || fail trajectory-vertical "$(head -n 1 vertical.traj)"
if cmp -s <(cut -f 1-7 vertical.traj) <(cut -f 1-7 upright.traj) &&
   [ "$(tail -n +2 upright.traj | cut -f 8 | sort -u)" = "0" ]; then
    pass trajectory-upright-is-vertical
else
    fail trajectory-upright-is-vertical "$(diff vertical.traj upright.traj | head -n 4)"
fi

# The farthest angle lies below 45°; the steep shot to 50 m; a vertical study stays as it was.
run --maximize Range --over Angle=10:80 > best.out 2> best.err
awk -F '\t' 'NR == 2 { a = $1; sub(",", ".", a); exit !(a + 0 > 25 && a + 0 < 45) }' best.out \
    && pass farthest-angle || fail farthest-angle "$(cat best.out best.err)"
run --solve Angle --target Range=50 --range 10:89 > target.out 2> target.err
awk -F '\t' 'NR == 2 { a = $1; sub(",", ".", a); exit !(a + 0 > 80 && a + 0 < 89 && $9 == "50,00") }' \
    target.out && pass target-range || fail target-range "$(cat target.out target.err)"
# A target both shots reach: one row each under the one header, the flat shot first.
run --solve Angle --target Range=250 --range 10:80 > both.out 2> both.err
[ "$(head -n 1 both.out)" = "$(head -n 1 target.out)" ] && [ "$(wc -l < both.out)" -eq 3 ] \
    && awk -F '\t' 'NR == 2 { a = $1; sub(",", ".", a); if (!(a + 0 > 10 && a + 0 < 20)) exit 1 }
        NR == 3 { a = $1; sub(",", ".", a); if (!(a + 0 > 45 && a + 0 < 60 && $9 == "250,00")) exit 1 }' \
        both.out \
    && grep -q "2 crossings of Range=250 on the grid of 101 values of Angle, each written: between" \
        both.err && pass target-both-shots || fail target-both-shots "$(cat both.out both.err)"
run --vary Edit4=5:10:5 > swept.out
[ "$(head -n 1 swept.out)" = "$labels	Error" ] && pass vertical-study \
    || fail vertical-study "$(head -n 1 swept.out)"

# The landing spread in a gusty wind: the summary has the angled results.
run --spread Wind=normal:0:3 --samples 200 --summary > gusts.out 2> /dev/null
grep -q "^Range	200	0	" gusts.out && grep -q "^Drift	200	0	" gusts.out && pass gust-summary \
    || fail gust-summary "$(cut -f 1-4 gusts.out)"
run --spread Wind=normal:0:3 --spread Angle=normal:60:2 --samples 64 --sensitivity \
    > sensitivity.out 2> /dev/null
grep -q "^Wind	Range	" sensitivity.out && grep -q "^Angle	Range	" sensitivity.out \
    && pass sensitivity || fail sensitivity "$(cut -f 1-3 sensitivity.out)"

# Bad angled inputs are the row's error.
printf 'Angle\tWind\tChuteDiameter\n95\t0\t0\n45\tabc\t0\n45\t0\t-3\n' > bad.tsv
run bad.tsv > bad.out
[ "$(tail -n +2 bad.out | cut -f 14)" = "Launch angle 95 is not between 0 and 90 degrees.
'abc' is not a valid floating point value.
Parachute diameter -3 is negative." ] && pass bad-inputs || fail bad-inputs "$(cut -f 14 bad.out)"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
