#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later
# packaging/uninstall.sh after `cmake --install` into a fresh prefix: nothing of the install is
# left but the prefix's bin, share and share/man, and a file of another program stays with its
# folder.
# usage: uninstall.sh BUILD-DIR UNINSTALL-SCRIPT
set -euo pipefail
build=$1 uninstall=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/prefix"
mkdir -p "$prefix/share/applications"
echo other > "$prefix/share/applications/other.desktop"
cmake --install "$build" --prefix "$prefix" > /dev/null
cp "$build/install_manifest.txt" "$work/manifest.txt"
[ "$(wc -l < "$work/manifest.txt")" -gt 10 ] || { echo "FAIL: a short manifest"; exit 1; }
"$uninstall" "$work/manifest.txt"
left=$(cd "$prefix" && find . -mindepth 1 | sort | tr '\n' ' ')
want='./bin ./share ./share/applications ./share/applications/other.desktop ./share/man '
[ "$left" = "$want" ] || { echo "FAIL: left '$left', not '$want'"; exit 1; }
echo "1 passed, 0 failed"
