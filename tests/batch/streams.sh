#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# vektrano-batch as scripts and pipes run it: failed reads and writes, closed descriptors, bad
# input and usage errors, each with its exit code, its message and what reaches standard output.
# Usage: streams.sh TOOL
set -u
tool=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1

header=$'Label11\tLabel8\tLabel9\tLabel14\tLabel20\tLabel22\tLabel24\tError'
default=$'0,00098175\t458,59\t134,71\t211,39\t5,301\t13,28\t39,00\t'
printf 'Edit4\n10\n' > one.tsv
{ printf 'Edit4\n'; for _ in $(seq 400); do printf '10\n'; done; } > many.tsv
mkdir folder
failures=0 passes=0

# check NAME WANT_CODE WANT_STDERR WANT_STDOUT -- COMMAND...: the command's standard output goes
# to out, its standard error to err (a command may redirect them itself). WANT_STDERR "-": none.
check() {
  local name=$1 code=$2 message=$3 stdout=$4
  shift 5
  "$@" > out 2> err
  local got=$?
  local problems=""
  [ "$got" = "$code" ] || problems+=" exit $got, want $code;"
  if [ "$message" = "-" ]; then
    [ -s err ] && problems+=" stderr not empty;"
  elif [ -n "$message" ] && ! grep -qF -- "$message" err; then
    problems+=" stderr lacks '$message';"
  fi
  if [ "$stdout" != "*" ] && [ "$(cat out)" != "$stdout" ]; then problems+=" stdout differs;"; fi
  if [ -n "$problems" ]; then
    failures=$((failures + 1))
    echo "FAIL $name:$problems"
    sed 's/^/    stderr: /' err
    sed 's/^/    stdout: /' out | head -n 5
  else
    passes=$((passes + 1))
    echo "ok   $name"
  fi
}
run() { "$tool" --separator , "$@"; }

# A write that fails is an error, and the tool stops.
check full-disk 1 "cannot write to standard output: No space left on device" "" -- \
  sh -c '"$0" --separator , one.tsv > /dev/full' "$tool"
check help-full-disk 1 "No space left on device" "" -- sh -c '"$0" --help > /dev/full' "$tool"
check version-full-disk 1 "No space left on device" "" -- sh -c '"$0" --version > /dev/full' "$tool"
check stdout-closed 1 "cannot write to standard output: Bad file descriptor" "" -- \
  sh -c '"$0" --separator , one.tsv >&-' "$tool"
# A reader that goes away ends the tool by SIGPIPE, silently, as any filter; where SIGPIPE is
# ignored, the write fails and says so.
check reader-gone-sigpipe 141 "-" "*" -- \
  bash -c 'env --default-signal=PIPE "$0" --separator , --jobs 1 many.tsv | head -c 1 > /dev/null; exit ${PIPESTATUS[0]}' "$tool"
check reader-gone 1 "cannot write to standard output: Broken pipe" "*" -- \
  bash -c 'trap "" PIPE; "$0" --separator , --jobs 1 many.tsv | head -c 1 > /dev/null; exit ${PIPESTATUS[0]}' "$tool"
check reader-gone-jobs 1 "Broken pipe" "*" -- \
  bash -c 'trap "" PIPE; "$0" --separator , --jobs 2 many.tsv | head -c 1 > /dev/null; exit ${PIPESTATUS[0]}' "$tool"
check trajectory-full-disk 1 "cannot write to '/dev/full'" "*" -- run --trajectory /dev/full one.tsv

# Held trajectories spill to an unnamed file in $TMPDIR; failing that is the tool's failure, never
# a row's error, and leaves no trajectory. The step-bound row (no gravity) fills the budget.
printf 'Edit10\n0\n9,80665\n' > bound.tsv
check spool-no-directory 1 "cannot open a temporary file in '$work/gone': No such file or directory" \
  "$header" -- env TMPDIR="$work/gone" "$tool" --separator , --jobs 2 --trajectory spilled.tsv bound.tsv
check spool-no-trajectory-left 0 "" "" -- sh -c 'ls -A | grep spilled; exit 0'
# Five descriptors: the standard three, the input and the trajectory; none left for the spool.
# Under the sanitizers their run-time needs descriptors of its own, so the count says nothing.
if ldd "$tool" 2>/dev/null | grep -q libasan; then
  echo "skip spool-no-descriptor: the sanitizers' run-time takes descriptors too"
else
check spool-no-descriptor 1 "cannot open a temporary file in '/tmp': Too many open files" "*" -- \
  bash -c 'for fd in $(ls /proc/$$/fd); do [ "$fd" -gt 2 ] && eval "exec $fd>&-"; done; ulimit -n 5; exec env -u TMPDIR "$0" --separator , --jobs 2 --trajectory spilled.tsv bound.tsv' "$tool"
fi

# A trajectory is complete or absent: written under a temporary name and renamed at the end, so a
# failed or killed run keeps the file as it was.
printf 'old\n' > kept.tsv
check trajectory-failed-run 2 "line 3: not valid UTF-8" "*" -- \
  sh -c 'printf "Edit4\n10\n1\3770\n" | "$0" --separator , --trajectory kept.tsv' "$tool"
check trajectory-kept 0 "" "old" -- sh -c 'cat kept.tsv; ls -A | grep "^\.kept"; exit 0'
mkfifo rows.fifo
"$tool" --separator , --trajectory killed.tsv rows.fifo > killed.out 2>&1 &
killed=$!
exec 3> rows.fifo
printf 'Edit4\n10\n' >&3
for _ in $(seq 100); do [ "$(wc -l < killed.out)" -ge 2 ] && break; sleep 0.1; done
kill -TERM "$killed"
wait "$killed"
killedCode=$?
exec 3>&-
check trajectory-killed 0 "" "$((128 + 15))" -- sh -c 'echo "$0"; ls -A | grep killed.tsv; exit 0' "$killedCode"
# Every signal that ends the tool removes the temporary file first, then ends it as it would have
# (the shell sees 128 + the signal's number). env resets the signals a script's background jobs
# ignore (SIGINT, SIGQUIT).
for signal in HUP INT QUIT PIPE ALRM TERM USR1 USR2 XCPU XFSZ; do
  rm -f signal.out
  env --default-signal "$tool" --separator , --trajectory signalled.tsv rows.fifo > signal.out 2>&1 &
  signalled=$!
  exec 3> rows.fifo
  printf 'Edit4\n10\n' >&3
  for _ in $(seq 100); do [ "$(wc -l < signal.out)" -ge 2 ] && break; sleep 0.1; done
  kill -s "$signal" "$signalled"
  wait "$signalled" 2> /dev/null
  signalledCode=$?
  exec 3>&-
  check "trajectory-signal-$signal" 0 "" "$((128 + $(kill -l "$signal")))" -- \
    sh -c 'echo "$0"; ls -A | grep signalled; exit 0' "$signalledCode"
done
# The real thing: a reader that goes away, and a file size limit.
check trajectory-reader-gone 0 "" "141" -- bash -c '{ printf "Edit4\n10\n"; sleep 1; printf "10\n"; } |
  env --default-signal=PIPE "$0" --separator , --jobs 1 --trajectory gone.tsv | head -n 1 > /dev/null
  echo "${PIPESTATUS[1]}"; ls -A | grep gone; exit 0' "$tool"
check trajectory-size-limit 0 "" "$((128 + $(kill -l XFSZ)))" -- bash -c 'ulimit -f 64
  env --default-signal=XFSZ "$0" --separator , --trajectory limited.tsv one.tsv > /dev/null
  echo $?; ls -A | grep limited; exit 0' "$tool"
check trajectory-replaced 0 "" "$(head -c 4 <<< "Row	")" -- \
  sh -c '"$0" --separator , --trajectory kept.tsv one.tsv > /dev/null && head -c 4 kept.tsv' "$tool"

# The trajectory must not destroy the input or mix into standard output.
cp one.tsv self.tsv
check trajectory-is-input 2 "option '--trajectory': 'self.tsv' is the input table" "" -- \
  run --trajectory self.tsv self.tsv
check trajectory-is-input-kept 0 "" "$(cat one.tsv)" -- cat self.tsv
check trajectory-is-stdout 2 "'same.tsv' is also standard output" "" -- \
  sh -c '"$0" --separator , --trajectory same.tsv one.tsv > same.tsv; code=$?; cat same.tsv; exit $code' "$tool"
check trajectory-dash 2 "option '--trajectory': '-' would be standard output, which carries the results" "" -- \
  run --trajectory - one.tsv
check trajectory-dash-no-file 0 "" "" -- sh -c 'ls -A | grep -x -e - -e "\.-\..*"; exit 0'
check trajectory-device 0 "" "$header"$'\n'"$default" -- run --trajectory /dev/null one.tsv > /dev/null

# A read that fails is an error, the header's included; messages name the file and the reason.
check directory 1 "cannot read 'folder': Is a directory" "" -- run folder
check missing 1 "cannot open 'missing.tsv': No such file or directory" "" -- run missing.tsv
check missing-raw-name 1 $'cannot open \'\xff.tsv\': No such file' "" -- run $'\xff.tsv'
check directory-stdin 1 "cannot read standard input: Is a directory" "" -- sh -c '"$0" --separator , < folder' "$tool"
check unwritable-trajectory 1 "cannot open 'folder': Is a directory" "" -- run --trajectory folder one.tsv

# A closed standard input is a failed read, with the system's reason; an empty input has no header.
check stdin-closed 1 "cannot read standard input: Bad file descriptor" "" -- sh -c '"$0" --separator , <&-' "$tool"
check stdin-closed-dash 1 "cannot read standard input: Bad file descriptor" "" -- sh -c '"$0" --separator , - <&-' "$tool"
check empty 2 "the input is empty" "" -- run /dev/null

# Usage errors: exit 2, and nothing on standard output. An option that takes one value is given
# once; the lists (--vary, --spread, --fit, --range) repeat.
for twice in "--trajectory|--trajectory a.tsv --trajectory b.tsv" "--separator|--separator . --separator ," \
    "--jobs|--jobs 2 -j3" "--every|--trajectory a.tsv --every 2 --every=3" \
    "--samples|--spread Edit7=uniform:0,3:0,4 --samples 5 --samples 5" \
    "--seed|--spread Edit7=uniform:0,3:0,4 --seed 1 --seed 2" \
    "--measured|--fit Edit7 --range 0,2:0,8 --measured a --measured b" \
    "--over|--maximize Label14 --over Edit5=10:20 --over Edit5=10:30" "--summarize|--summarize a --summarize b"; do
  rm -f a.tsv b.tsv
  # shellcheck disable=SC2086
  check "twice${twice%%|*}" 2 "option '${twice%%|*}' given twice" "" -- "$tool" ${twice#*|} one.tsv
  if [ -e a.tsv ] || [ -e b.tsv ]; then echo "FAIL twice${twice%%|*}: a file was made"; failures=$((failures + 1)); fi
done
check twice-vary 0 "" "$(printf '4\n')" -- sh -c '"$0" --separator , --no-header --vary Edit5=10:20:10 --vary Edit4=5:10:5 | wc -l' "$tool"
check unknown-option 2 "unknown option '--frobnicate'" "" -- run --frobnicate one.tsv
check two-files 2 "one input file at most" "" -- run one.tsv one.tsv
check jobs-zero 2 "--jobs" "" -- run --jobs 0 one.tsv
check every-alone 2 "'--every' goes with '--trajectory'" "" -- run --every 10 one.tsv
check flag-with-value 2 "option '--no-header' takes no value" "" -- run --no-header=1 one.tsv
check jobs-missing 2 "option '--jobs' takes a number from 1 to 1024" "" -- run one.tsv -j
check short-unknown 2 "unknown option '-x'" "" -- run -x one.tsv

# A line longer than the limit is malformed input, found at once, and its message stays short.
head -c 2097152 /dev/zero | tr '\0' x > long.tsv
check long-header 2 "line 1: longer than 1048576 bytes" "" -- run long.tsv
check long-header-short-message 0 "" "*" -- sh -c '[ "$(wc -c < err)" -lt 200 ]'
for separator in 5 E + ' ' $'\t' $'\n' $'\r' $'\x01' '' ',,' $'\xff' $'\xf0\x9f\x98\x80'; do
  check "separator-$(printf %q "$separator")" 2 "--separator takes one character" "" -- \
    "$tool" --separator "$separator" one.tsv
done
check unknown-field 2 "line 1: unknown field 'Edit0'" "" -- sh -c 'printf "Edit0\n1\n" | "$0" --separator ,' "$tool"
check field-twice 2 "line 1: field 'Edit4' named twice" "" -- sh -c 'printf "Edit4\tEdit4\n1\t1\n" | "$0" --separator ,' "$tool"

# Messages show control bytes as escapes: a NUL does not cut them, a CR or an escape sequence
# does not rewrite the terminal.
check quoted-nul 2 "vektrano-batch: line 1: unknown field 'Edit4\\0x'" "" -- \
  sh -c 'printf "Edit4\000x\n1\n" | "$0" --separator ,' "$tool"
check quoted-cr 2 "line 1: unknown field 'Ed\\rit4'" "" -- sh -c 'printf "Ed\rit4\n1\n" | "$0" --separator ,' "$tool"
check quoted-nothing-raw 0 "" "0" -- \
  sh -c 'printf "Ed\rit4\n1\n" | "$0" --separator , 2>&1 > /dev/null | LC_ALL=C grep -c "[[:cntrl:]]"; exit 0' "$tool"
check quoted-file-name 1 "cannot open 'a\\x1b[2J.tsv': No such file or directory" "" -- run $'a\x1b[2J.tsv'
check quoted-option 2 "unknown option '--fr\\x01ob'" "" -- run $'--fr\x01ob' one.tsv
check quoted-study 2 "option '--vary': 'Edit5=1\\t0:20:1'" "" -- run --vary $'Edit5=1\t0:20:1'

# Texts reach the calculator exactly as their bytes say.
check separator-option-forms 0 "" "$header"$'\n'"$default" -- "$tool" --separator=, one.tsv
check bom-before-header 0 "" "$header"$'\n'"$default" -- sh -c 'printf "\357\273\277Edit4\n10\n" | "$0" --separator ,' "$tool"
check bom-in-field 0 "" "$header"$'\n'$'0\t0\t0\t0\t0\t0\t0\t\'\xef\xbb\xbf10\' is not a valid floating point value.' -- \
  sh -c 'printf "Edit4\n\357\273\27710\n" | "$0" --separator ,' "$tool"
check invalid-utf8 2 "line 3: not valid UTF-8" "$header"$'\n'"$default" -- \
  sh -c 'printf "Edit4\n10\n1\3770\n10\n" | "$0" --separator ,' "$tool"
check no-header-option 0 "" "$default" -- run --no-header one.tsv
# The forms make and GNU parallel users type; options after the file, and "--" before a file
# whose name starts with a dash; an option's value stays a value whatever it looks like.
cp one.tsv ./-dash.tsv
for form in "-j2" "-j 2" "--jobs=2" "--jobs 2" "--jo 2"; do
  # shellcheck disable=SC2086
  check "jobs-form-$form" 0 "" "$header"$'\n'"$default" -- run $form one.tsv
done
check options-after-file 0 "" "$default" -- "$tool" one.tsv --separator , --no-header
check dash-dash-file 0 "" "$default" -- run --no-header -- -dash.tsv
check value-like-option 0 "" "$default" -- sh -c '"$0" --separator , --no-header --trajectory -j one.tsv && test -s ./-j' "$tool"
check short-help 0 "" "$("$tool" --help)" -- "$tool" -h
check short-version 0 "" "$("$tool" --version)" -- "$tool" -v
check jobs-keep-order 0 "" "$(run --jobs 1 many.tsv)" -- run --jobs 2 many.tsv

# Studies make their own rows; one without an answer exits 3.
check sweep-inputs 0 "" $'Edit5\tEdit4\tLabel11\tLabel8\tLabel9\tLabel14\tLabel20\tLabel22\tLabel24\tError\n50\t10\t'"$default" -- \
  run --vary Edit5=50:50:1 --vary Edit4=10:10,05:0,1 --inputs
check sweep-and-table 2 "no input table goes with it" "" -- run --vary Edit5=10:20:5 one.tsv
check sweep-zero-step 2 "option '--vary': 'Edit5=10:20:0': the step is zero" "" -- run --vary Edit5=10:20:0
check solve-half 2 "'--solve', '--target' and '--range' go together" "" -- run --solve Edit4 --range 1:50
check solve-no-crossing 3 "Label14 does not reach 2500" "" -- run --solve Edit4 --target Label14=2500 --range 1:50
check solve-found 0 "" "*" -- run --solve Edit4 --target Label14=250 --range 1:50
# Under a point locale the fields a study or table leaves alone hold their default values typed
# with the point, so every row runs.
point_header=$'Label11\tLabel8\tLabel9\tLabel14\tLabel20\tLabel22\tLabel24\tError'
for study in "--vary Edit5=50:50:1" "--spread Edit5=uniform:50:50.0000001 --samples 1" "--maximize Label14 --over Edit5=49:51" "-"; do
  # shellcheck disable=SC2086
  check "point-locale-${study%% *}" 0 "" "*" -- sh -c 'printf "Edit4\n10\n" | env -u LC_ALL -u LC_NUMERIC LANG=C.UTF-8 "$@"' sh "$tool" $study
  if [ "$(tail -n 1 out | cut -f 4,8)" != $'211.39\t' ] && [ "${study%% *}" != --maximize ]; then
    echo "FAIL point-locale-${study%% *} row: $(tail -n 1 out)"; failures=$((failures + 1))
  fi
  grep -q "valid floating point" out && { echo "FAIL point-locale-${study%% *}: $(cat out)"; failures=$((failures + 1)); }
done
check maximize-both 2 "exclude each other" "" -- run --maximize Label14 --minimize Label14 --over Edit5=10:300

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
