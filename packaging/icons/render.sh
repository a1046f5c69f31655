#!/bin/sh
# SPDX-FileCopyrightText: 2026 Vektrano developers
# SPDX-License-Identifier: GPL-3.0-or-later

# Renders the icon source into the PNGs that are committed beside it, so that a build needs no renderer.
# Needs rsvg-convert (Debian librsvg2-bin) and ImageMagick's convert and identify (Debian imagemagick).
set -eu
cd "$(dirname "$0")"

# 16 px has a drawing of its own (vektrano-16.svg); the others are the large drawing scaled.
for n in 16 32 48 64 128 256; do
  src=vektrano.svg
  [ "$n" = 16 ] && src=vektrano-16.svg
  mkdir -p "hicolor/${n}x${n}/apps"
  rsvg-convert -w "$n" -h "$n" "$src" -o "hicolor/${n}x${n}/apps/vektrano.png"
done

# The window's main icon: 32 x 32 in 16 colours. An adaptive quantiser spends its colours on the
# large areas and turns the small red parts brown, so the pixels are mapped onto a fixed palette:
# the drawing's eight colours and seven blends of neighbouring ones for the edges; the sixteenth entry
# is transparency, made all-or-nothing first. -strip drops the time stamps, so an unchanged drawing
# renders to an unchanged file.
palette="#3a7fd0 #17365e #17202a #46505c #f4f4f4 #d62f27 #c8d0d8 #a9c9ee
         #2a5c98 #7a8694 #8e2a26 #e9928c #80aee6 #2c333c #b0b8c2"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
set --
for c in $palette; do set -- "$@" "xc:$c"; done
set -- "$@" xc:none
convert "$@" +append "$tmp/palette.png"
convert "hicolor/32x32/apps/vektrano.png" -channel A -threshold 50% +channel \
  -dither None -remap "$tmp/palette.png" -strip PNG8:vektrano-32.png

# A palette without the transparent entry would paint the tile's corners in a colour.
# shellcheck disable=SC2046 # the four words are wanted as $1 to $4
set -- $(identify -format '%w %h %k %A' vektrano-32.png)
if [ "$1" != 32 ] || [ "$2" != 32 ] || [ "$3" -gt 16 ] || [ "$4" = False ]; then
  echo "render.sh: vektrano-32.png is $1 x $2 with $3 colours (alpha: $4), wanted 32 x 32 with at most 16 and transparency" >&2
  exit 1
fi
echo "render.sh: rendered the hicolor sizes and vektrano-32.png ($3 colours)"
