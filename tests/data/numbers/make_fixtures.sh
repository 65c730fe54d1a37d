#!/usr/bin/env bash
# Remakes the picture fixtures of the battle numbers tests (tests/render/battle_numbers_test.cpp).
# Written by ImageMagick 6 (Debian package imagemagick; the PATH may hold another
# `convert`, so the binary is named in full) and gzip. Run from anywhere:
#   tests/data/numbers/make_fixtures.sh
#
#   BattleNumeric.bmp.gz: 192 x 32 8-bit BMP of 16 x 16 cells; the cell in column c and
#             row r is one colour rgb(20 c + 5, 100 r + 20, 7 c + 1), all different.
#   status.bmp.gz: 256 x 160 8-bit BMP of 32 x 32 cells; the cell in column c and row r
#             is rgb(30 c + 3, 50 r + 2, 90).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
IM=/usr/bin/convert-im6.q16
[[ -x $IM ]] || IM=/usr/bin/convert
"$IM" -version | grep -q ImageMagick || { echo "ImageMagick 6 is needed" >&2; exit 1; }
cd "$here"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rm -f ./*.bmp.gz

grid() {  # columns rows cell-size colour-function out
    local cols=$1 rows=$2 size=$3 fn=$4 out=$5 r c
    local rowfiles=()
    for ((r = 0; r < rows; ++r)); do
        local cells=()
        for ((c = 0; c < cols; ++c)); do cells+=(-size "${size}x${size}" "xc:$($fn "$c" "$r")"); done
        "$IM" "${cells[@]}" +append "$tmp/row$r.png"
        rowfiles+=("$tmp/row$r.png")
    done
    "$IM" "${rowfiles[@]}" -append -type Palette -compress none BMP3:"$out"
}
font() { echo "rgb($((20 * $1 + 5)),$((100 * $2 + 20)),$((7 * $1 + 1)))"; }
icons() { echo "rgb($((30 * $1 + 3)),$((50 * $2 + 2)),90)"; }

grid 12 2 16 font "$tmp/BattleNumeric.bmp"
grid 8 5 32 icons "$tmp/status.bmp"
gzip -9 -n -c "$tmp/BattleNumeric.bmp" > BattleNumeric.bmp.gz
gzip -9 -n -c "$tmp/status.bmp" > status.bmp.gz
