#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every option a tool's --help lists is documented in its man page.
# usage: manpages.sh TOOL MANPAGE [TOOL MANPAGE ...]
set -uo pipefail
failures=0
while [ $# -ge 2 ]; do
  tool=$1 page=$2
  shift 2
  name=$(basename "$tool")
  help=$(QT_QPA_PLATFORM=offscreen "$tool" --help) || { echo "FAIL: $name --help: exit $?"; failures=$((failures + 1)); continue; }
  # The page's words with roff's escapes undone: \- is a dash, \fB and the like change the font.
  text=$(sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(aq/'"'"'/g' "$page")
  options=$(grep -oE -- '(^|[^A-Za-z0-9-])--?[A-Za-z][A-Za-z0-9-]*' <<< "$help" |
            sed -E 's/^[^-]*//' | sed -E 's/^(-[A-Za-z]).+$/\1/; s/^(--[A-Za-z0-9-]+)$/\1/' |
            sort -u)
  [ -n "$options" ] || { echo "FAIL: $name --help lists no options"; failures=$((failures + 1)); }
  for option in $options; do
    if grep -qE -- "(^|[^A-Za-z0-9-])${option}([^A-Za-z0-9-]|\$)" <<< "$text"; then
      echo "ok   $name $option"
    else
      echo "FAIL: $name: '$option' is in --help but not in $(basename "$page")"
      failures=$((failures + 1))
    fi
  done
done
[ "$failures" = 0 ]
