#!/usr/bin/env bash
# Remakes the picture fixtures of the effect-layer tests (tests/render/effect_*_test.cpp).
# Written by ImageMagick 6 (Debian package imagemagick; the PATH may hold another
# `convert`, so the binary is named in full) and gzip. Run from anywhere:
#   tests/data/effects/make_fixtures.sh
#
#   halves_*: 64 x 32, left half red (255, 0, 0), right half blue (0, 0, 255), opaque;
#             as RGBA PNG, RGB PNG (decoded blue-green-red), paletted PNG and 8-bit BMP
#             (gzip; its bottom row is a grey ramp).
#   armour.png: 192 x 288 RGBA; grey (200, 100, 40) opaque, except the 16-pixel border
#             of every 96 x 96 cell, which is (200, 100, 40) at alpha 0.5 (127).
#   quarter.png: 32 x 32 RGBA, opaque white with the top-left 16 x 16 transparent.
#   tiles.png: 64 x 16 RGBA, four equal 16 x 16 tiles with quadrants red (top left),
#             blue (top right), green (0, 255, 0, bottom left) and white (bottom right).
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
IM=/usr/bin/convert-im6.q16
[[ -x $IM ]] || IM=/usr/bin/convert
"$IM" -version | grep -q ImageMagick || { echo "ImageMagick 6 is needed" >&2; exit 1; }
png=(-define png:exclude-chunk=date,time)
cd "$here"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
rm -f ./*.png ./*.bmp.gz

halves=(-size 32x32 xc:'rgb(255,0,0)' -size 32x32 xc:'rgb(0,0,255)' +append)
"$IM" "${halves[@]}" "${png[@]}" PNG32:halves_rgba.png
"$IM" "${halves[@]}" "${png[@]}" PNG24:halves_rgb.png
"$IM" "${halves[@]}" "${png[@]}" PNG8:halves_pal.png
# The 8-bit BMP needs more than 16 colours, or ImageMagick writes fewer bits a pixel:
# its bottom row is a grey ramp (4x, 4x, 4x) for x = 0..63.
python3 -c 'print("P3\n64 32\n255")
for y in range(32):
    for x in range(64):
        print(*((4 * x,) * 3 if y == 31 else (255, 0, 0) if x < 32 else (0, 0, 255)))' > "$tmp/halves.ppm"
"$IM" "$tmp/halves.ppm" -type Palette -compress None BMP3:halves_bmp8.bmp
gzip -9n halves_bmp8.bmp

"$IM" -size 192x288 xc:'rgb(200,100,40)' -alpha set -channel A \
  -fx '(i%96<16||i%96>=80||j%96<16||j%96>=80)?0.5:1' +channel "${png[@]}" PNG32:armour.png
"$IM" -size 32x32 xc:white -alpha set -channel A -fx '(i<16&&j<16)?0:1' +channel "${png[@]}" PNG32:quarter.png
"$IM" \( -size 8x8 xc:'rgb(255,0,0)' -size 8x8 xc:'rgb(0,0,255)' +append \) \
  \( -size 8x8 xc:'rgb(0,255,0)' -size 8x8 xc:'rgb(255,255,255)' +append \) -append \
  -write mpr:tile +delete mpr:tile mpr:tile mpr:tile mpr:tile +append "${png[@]}" PNG32:tiles.png
