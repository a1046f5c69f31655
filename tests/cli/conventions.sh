#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line conventions every program keeps: --help and --version that cannot be written
# fail (exit 1, the reason on standard error), a usage error ends with the "Try" line (exit 2),
# a window program without a display says so in one line (exit 1), and the command-line tools
# give the system's reasons in English, as all their messages, under any locale.
# usage: conventions.sh BATCH PLOT STUDY CALCULATOR
set -uo pipefail
batch=$1 plot=$2 study=$3 calculator=$4
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

for tool in "$batch" "$plot" "$study"; do
  name=$(basename "$tool")
  for option in --help --version; do
    err=$(QT_QPA_PLATFORM=offscreen "$tool" "$option" 2>&1 > /dev/full); code=$?
    [ "$code" = 1 ] || fail "$name $option > /dev/full: exit $code"
    [ "$err" = "$name: cannot write to standard output: No space left on device" ] ||
      fail "$name $option > /dev/full: '$err'"
    QT_QPA_PLATFORM=offscreen "$tool" "$option" > /dev/null 2>&1 || fail "$name $option: exit $?"
  done
  err=$(QT_QPA_PLATFORM=offscreen "$tool" --frobnicate 2>&1 > /dev/null); code=$?
  [ "$code" = 2 ] || fail "$name --frobnicate: exit $code"
  [ "$(printf '%s\n' "$err" | tail -n 1)" = "$name: Try '$name --help' for more information." ] ||
    fail "$name --frobnicate: '$err'"
done

# A German locale gives German reasons from strerror where the machine has generated it; the
# tools' rule is the same on every machine.
for locale in C.UTF-8 de_DE.UTF-8; do
  for tool in "$batch" "$plot"; do
    name=$(basename "$tool")
    err=$(LC_ALL=$locale QT_QPA_PLATFORM=offscreen "$tool" /nonexistent/table.tsv 2>&1 > /dev/null)
    [ "$err" = "$name: cannot open '/nonexistent/table.tsv': No such file or directory" ] ||
      fail "$name under $locale: '$err'"
  done
done

for tool in "$study" "$calculator"; do
  name=$(basename "$tool")
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$tool" 2>&1 < /dev/null); code=$?
  [ "$code" = 1 ] || fail "$name without a display: exit $code"
  [ "$err" = "$name: no display to open the window on (DISPLAY is not set)" ] ||
    fail "$name without a display: '$err'"
done

[ "$failures" = 0 ]
