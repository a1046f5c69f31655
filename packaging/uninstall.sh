#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Removes what `cmake --install` wrote, as its manifest lists it, and every folder that this
# leaves empty, up to the prefix's own bin, share and share/man (which stay, as a prefix has
# them). A folder that still holds something else stays too.
# usage: packaging/uninstall.sh [MANIFEST]   (default: build-release/install_manifest.txt; with
#        sudo for a prefix such as /usr/local)
set -euo pipefail

manifest=${1:-build-release/install_manifest.txt}
[ -f "$manifest" ] || { echo "uninstall: no $manifest (cmake --install writes it)" >&2; exit 1; }
# The prefix is where the calculator went.
program=$(grep -m 1 '/bin/vektrano$' "$manifest") ||
  { echo "uninstall: $manifest names no bin/vektrano" >&2; exit 1; }
prefix=${program%/bin/vektrano}

folders=()
while IFS= read -r file || [ -n "$file" ]; do # its last line has no line feed
  [ -n "$file" ] || continue
  rm -f -- "$file"
  folders+=("$(dirname -- "$file")")
done < "$manifest"

for folder in "${folders[@]}"; do
  while [[ $folder == "$prefix"/* ]]; do
    case ${folder#"$prefix"/} in bin | share | share/man) break ;; esac
    rmdir -- "$folder" 2> /dev/null || break
    folder=$(dirname -- "$folder")
  done
done
