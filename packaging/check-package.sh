#!/bin/sh
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Builds the Debian package and checks what it would install: every file in its place and nothing
# else, the control fields, the icons at their sizes, and the desktop entry and metainfo valid.
#
#   packaging/check-package.sh [BUILD_DIR]
#
# BUILD_DIR (default: build-package in the source tree) is used as it is when it holds a
# configured tree, else configured there with the release preset (optimised and hardened).
# Lintian must report no error and no warning. Needs cmake, dpkg-dev, desktop-file-utils,
# appstream and lintian (scripts/install-deps test installs them).
set -eu
export LC_ALL=C

src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-package}

failures=0
fail() {
  echo "check-package: $*" >&2
  failures=$((failures + 1))
}
reported=
die() {
  echo "check-package: FAIL: $*"
  reported=yes
  exit 1
}

work=$(mktemp -d)
# A step that stops the script (configure, build) still ends it with a FAIL line.
finish() {
  status=$?
  rm -rf "$work"
  [ "$status" -eq 0 ] || [ -n "$reported" ] || echo "check-package: FAIL: stopped with status $status"
}
trap finish EXIT

for tool in cmake cpack dpkg-deb dpkg-shlibdeps desktop-file-validate appstreamcli gzip lintian; do
  command -v "$tool" >/dev/null || die "$tool is missing (scripts/install-deps test installs it)"
done

if [ ! -f "$build/CMakeCache.txt" ]; then
  (cd "$src" && cmake --preset release -B "$build" -DVEKTRANO_BENCH=OFF)
fi
build=$(cd "$build" && pwd)
cmake --build "$build" --parallel "${JOBS:-2}"

# Asking for the target by name works with every generator and fails only when it is not defined.
with_batch=no
if cmake --build "$build" --target vektrano-batch >/dev/null 2>&1; then
  with_batch=yes
fi
with_plot=no
if cmake --build "$build" --target vektrano-plot >/dev/null 2>&1; then
  with_plot=yes
fi
with_study=no
if cmake --build "$build" --target vektrano-study >/dev/null 2>&1; then
  with_study=yes
fi

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$work/vektrano_${version}_${arch}.deb

if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  die "cpack -G DEB failed"
fi
[ -f "$deb" ] || die "cpack made no $(basename "$deb"), only: $(cd "$work" && find . -maxdepth 1 -name '*.deb' | tr '\n' ' ')"

# Control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = vektrano ] || fail "Package is '$(field Package)', not vektrano"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture is '$(field Architecture)', not $arch"
for f in Maintainer Section Description; do
  [ -n "$(field "$f")" ] || fail "control field $f is empty"
done
depends=$(field Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation; do
  echo "$depends" | tr ',' '\n' | grep -Eq "^ *$p( |$)" || fail "Depends lacks $p: $depends"
done

root=$work/root
dpkg -x "$deb" "$root"

# Every file, and no other.
expected="usr/bin/vektrano
usr/share/applications/vektrano.desktop
usr/share/icons/hicolor/16x16/apps/vektrano.png
usr/share/icons/hicolor/32x32/apps/vektrano.png
usr/share/icons/hicolor/48x48/apps/vektrano.png
usr/share/icons/hicolor/64x64/apps/vektrano.png
usr/share/icons/hicolor/128x128/apps/vektrano.png
usr/share/icons/hicolor/256x256/apps/vektrano.png
usr/share/icons/hicolor/scalable/apps/vektrano.svg
usr/share/man/man1/vektrano.1.gz
usr/share/doc/vektrano/copyright
usr/share/doc/vektrano/changelog.gz"
if [ "$with_batch" = yes ]; then
  expected="$expected
usr/bin/vektrano-batch
usr/share/man/man1/vektrano-batch.1.gz"
fi
if [ "$with_plot" = yes ]; then
  expected="$expected
usr/bin/vektrano-plot
usr/share/man/man1/vektrano-plot.1.gz"
fi
if [ "$with_study" = yes ]; then
  expected="$expected
usr/bin/vektrano-study
usr/share/applications/vektrano-study.desktop
usr/share/man/man1/vektrano-study.1.gz"
fi
metainfo=$(cd "$root" && { find usr/share/metainfo -name '*.metainfo.xml' 2>/dev/null || true; })
if [ "$(echo "$metainfo" | grep -c .)" != 1 ]; then
  fail "wanted one usr/share/metainfo/*.metainfo.xml, found: ${metainfo:-none}"
else
  expected="$expected
$metainfo"
fi
(cd "$root" && find . ! -type d | sed 's|^\./||' | sort) >"$work/found"
echo "$expected" | sort >"$work/expected"
missing=$(comm -13 "$work/found" "$work/expected")
extra=$(comm -23 "$work/found" "$work/expected")
[ -z "$missing" ] || fail "missing from the package: $(echo "$missing" | tr '\n' ' ')"
[ -z "$extra" ] || fail "not expected in the package: $(echo "$extra" | tr '\n' ' ')"

for b in vektrano vektrano-batch vektrano-plot vektrano-study; do
  exe=$root/usr/bin/$b
  [ -f "$exe" ] || continue
  [ -x "$exe" ] || fail "usr/bin/$b is not executable"
  # An install that kept the build tree's run path would load libraries from there.
  if command -v readelf >/dev/null && readelf -d "$exe" | grep -E 'RPATH|RUNPATH' | grep -q "$build"; then
    fail "usr/bin/$b keeps a run path into the build tree"
  fi
done

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
for n in 16 32 48 64 128 256; do
  png=$root/usr/share/icons/hicolor/${n}x${n}/apps/vektrano.png
  [ -f "$png" ] || continue
  size=$(png_size "$png")
  [ "$size" = "${n}x${n}" ] || fail "hicolor/${n}x${n}/apps/vektrano.png is $size"
done

for desktop in "$root"/usr/share/applications/*.desktop; do
  [ -f "$desktop" ] || continue
  desktop-file-validate "$desktop" || fail "desktop-file-validate rejects $(basename "$desktop")"
  exec_bin=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$desktop")
  [ -x "$root/usr/bin/$exec_bin" ] || fail "desktop entry starts '$exec_bin', which the package does not install"
  icon=$(sed -n 's/^Icon=//p' "$desktop")
  [ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "desktop entry names icon '$icon', which the package does not install"
done

if [ -n "$metainfo" ] && [ -f "$root/$metainfo" ]; then
  LC_ALL=C.UTF-8 appstreamcli validate --no-net "$root/$metainfo" || fail "appstreamcli rejects $metainfo"
  # The tree check adds what one file cannot show: the file name matches the id, and the desktop
  # entry that the metainfo launches is there.
  LC_ALL=C.UTF-8 appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree rejects the installed tree"
fi

for page in "$root"/usr/share/man/man1/*.1.gz; do
  [ -f "$page" ] || continue
  gzip -t "$page" || fail "$(basename "$page") is no gzip file"
  if command -v groff >/dev/null; then
    warnings=$(gzip -dc "$page" | groff -t -man -ww -z 2>&1)
    [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
  fi
done

# The changelog and the metainfo both come from NEWS; their newest release is this version.
changelog=$root/usr/share/doc/vektrano/changelog.gz
if [ -f "$changelog" ]; then
  top=$(gzip -dc "$changelog" | head -n 1)
  case "$top" in
    "vektrano ($version) "*) ;;
    *) fail "changelog.gz starts '$top', not with version $version" ;;
  esac
fi
if [ -n "$metainfo" ] && [ -f "$root/$metainfo" ]; then
  newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$root/$metainfo" | head -n 1)
  [ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', not $version"
fi

# Lintian as Debian's archive runs it; overrides count only from the file the package ships.
# Information tags are shown but do not fail the check.
if ! lintian --display-info --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1; then
  fail "lintian reports errors or warnings"
fi
grep -v '^running with root privileges' "$work/lintian.log" >&2 || true
if grep -Eq '^[EW]: ' "$work/lintian.log"; then
  fail "lintian: $(grep -Ec '^[EW]: ' "$work/lintian.log") error or warning tag(s)"
fi

# The Python module's package beside it, where the build has the module.
with_python=no
if cmake --build "$build" --target vektrano_python >/dev/null 2>&1; then
  with_python=yes
fi
if [ "$with_python" = yes ]; then
  pydeb=$work/python3-vektrano_${version}_${arch}.deb
  if [ ! -f "$pydeb" ]; then
    fail "cpack made no $(basename "$pydeb")"
  else
    pyfield() { dpkg-deb -f "$pydeb" "$1"; }
    [ "$(pyfield Package)" = python3-vektrano ] || fail "Package is '$(pyfield Package)', not python3-vektrano"
    [ "$(pyfield Version)" = "$version" ] || fail "python3-vektrano: Version is '$(pyfield Version)'"
    [ "$(pyfield Section)" = python ] || fail "python3-vektrano: Section is '$(pyfield Section)'"
    pydepends=$(pyfield Depends)
    for p in python3 python3-numpy libstdc++6 libc6; do
      echo "$pydepends" | tr ',' '\n' | sed 's/^ *//; s/ .*//' | grep -Fxq "$p" ||
        fail "python3-vektrano: Depends lacks $p: $pydepends"
    done
    echo "$pydepends" | grep -q pandas && fail "python3-vektrano: Depends names pandas: $pydepends"
    [ "$(pyfield Suggests)" = python3-pandas ] ||
      fail "python3-vektrano: Suggests is '$(pyfield Suggests)', not python3-pandas"
    pyroot=$work/pyroot
    dpkg -x "$pydeb" "$pyroot"
    suffix=$(/usr/bin/python3 -c "import sysconfig; print(sysconfig.get_config_var('EXT_SUFFIX'))")
    pydir=usr/lib/python3/dist-packages/vektrano
    echo "$pydir/__init__.py
$pydir/__init__.pyi
$pydir/cluster.py
$pydir/py.typed
$pydir/_core$suffix
usr/share/doc/python3-vektrano/copyright
usr/share/doc/python3-vektrano/changelog.gz" | sort >"$work/pyexpected"
    (cd "$pyroot" && find . ! -type d | sed 's|^\./||' | sort) >"$work/pyfound"
    missing=$(comm -13 "$work/pyfound" "$work/pyexpected")
    extra=$(comm -23 "$work/pyfound" "$work/pyexpected")
    [ -z "$missing" ] || fail "missing from python3-vektrano: $(echo "$missing" | tr '\n' ' ')"
    [ -z "$extra" ] || fail "not expected in python3-vektrano: $(echo "$extra" | tr '\n' ' ')"
    # The installed module, on its own: no Qt, and the calculator's default climb height.
    if [ -f "$pyroot/$pydir/_core$suffix" ] && ldd "$pyroot/$pydir/_core$suffix" | grep -q libQt; then
      fail "python3-vektrano's module links Qt"
    fi
    height=$(cd "$work" && PYTHONPATH=$pyroot/usr/lib/python3/dist-packages PYTHONDONTWRITEBYTECODE=1 \
      /usr/bin/python3 -c "import vektrano; print(vektrano.launch().texts['climb_height_m'])" 2>&1) ||
      fail "the packaged module does not import: $height"
    [ "$height" = "211,39" ] || fail "the packaged module gives climb height '$height', not 211,39"
    if ! lintian --display-info --fail-on error,warning "$pydeb" >"$work/pylintian.log" 2>&1; then
      fail "lintian reports errors or warnings for python3-vektrano"
    fi
    grep -v '^running with root privileges' "$work/pylintian.log" >&2 || true
  fi
fi

files=$(grep -c . "$work/found")
if [ "$failures" -eq 0 ]; then
  echo "check-package: PASS: $(basename "$deb"), $files files, vektrano-batch: $with_batch, vektrano-plot: $with_plot, vektrano-study: $with_study, python3-vektrano: $with_python"
else
  die "$failures problem(s) in $(basename "$deb")"
fi
