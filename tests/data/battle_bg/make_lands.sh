#!/usr/bin/env bash
# Remakes the land pictures of the battle background tests (tests/render/battle_bg_test.cpp).
# Written by ImageMagick 6 (the PATH may hold another `convert`, so the binary is named in
# full) and compressed with gzip -n. ImageMagick 6 writes the rows in the order it holds
# them and only tags the origin, so the pictures are flipped first to get a true
# bottom-left TGA. Run from anywhere:
#   tests/data/battle_bg/make_lands.sh
#   grid: 1024 x 768, 24-bit TGA; pixel (x, y) has colour (16 (x div 64) + 8, 20 (y div 64) + 10, 90):
#         bands 64 pixels wide and high, so each band covers 32 virtual-screen points.
#   plain: 1024 x 768, 32-bit TGA, colour (230, 200, 40); rows 0 to 383 have alpha 0.
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
IM=/usr/bin/convert-im6.q16
[[ -x $IM ]] || IM=/usr/bin/convert
"$IM" -version | grep -q ImageMagick || { echo "ImageMagick 6 is needed" >&2; exit 1; }
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

python3 - "$tmp/grid.ppm" <<'PY'
import sys
w, h = 1024, 768
with open(sys.argv[1], "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (w, h))
    row = lambda y: bytes(c for x in range(w) for c in (16 * (x // 64) + 8, 20 * (y // 64) + 10, 90))
    f.write(b"".join(row(y) for y in range(h)))
PY
"$IM" "$tmp/grid.ppm" -flip -type TrueColor -compress None TGA:"$tmp/grid.tga"
"$IM" -size 1024x768 xc:'rgb(230,200,40)' -alpha set -channel A -fx 'j<384?0:1' +channel -flip \
  -type TrueColorAlpha -compress None TGA:"$tmp/plain.tga"
gzip -9 -n -c "$tmp/grid.tga" > "$here/land_grid.tga.gz"
gzip -9 -n -c "$tmp/plain.tga" > "$here/land_plain.tga.gz"
