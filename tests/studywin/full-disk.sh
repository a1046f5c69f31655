#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# The study window's Save and exports on a real full file system: a tmpfs of a few kilobytes in
# a mount namespace of this test's own, which the window suite's full-disk case fills and writes
# to. Usage: full-disk.sh STUDYWIN_TESTS (skipped where no mount namespace can be made).
set -euo pipefail
tests=$(realpath "$1")
namespace=()
for option in -m -rm; do
    if unshare "$option" sh -c 'd=$(mktemp -d) && mount -t tmpfs -o size=64k tmpfs "$d" &&
                                umount "$d" && rmdir "$d"' 2> /dev/null; then
        namespace=(unshare "$option")
        break
    fi
done
if [ ${#namespace[@]} -eq 0 ]; then
    echo "skipped: no mount namespace with a tmpfs can be made here (unshare -m needs root, unshare -rm user namespaces)"
    exit 77
fi
"${namespace[@]}" bash -euo pipefail -c '
    full=$(mktemp -d)
    trap "umount \"\$full\"; rmdir \"\$full\"" EXIT
    mount -t tmpfs -o size=64k tmpfs "$full"
    out=$(VEKTRANO_FULL_DIR=$full "$1" --gtest_filter=DocumentTest.AFullDiskKeepsTheOldFile 2>&1) ||
        { echo "$out"; exit 1; }
    echo "$out"
    # Ran, and was not skipped.
    grep -q "^\[  PASSED  \] 1 test\.$" <<< "$out" && ! grep -q SKIPPED <<< "$out"
' full-disk "$tests"
