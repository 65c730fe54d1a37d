#!/usr/bin/env bash
# Remakes the pictures of the world map's special sprite and rail-ride tests
# (tests/render/wm_special_sprites_test.cpp, wm_rail_track_test.cpp). ImageMagick 6
# writes 8-bit BMPs and a colour-mapped TGA, gzip packs them under the data names the
# draw hooks load. Each picture is one colour whose red (or blue) channel steps by one
# over 20 columns, so that ImageMagick keeps a 256-entry colour table (8 bits a pixel)
# while every pixel stays within 10 of the picture's colour. Run from anywhere:
#   tests/data/worldmap_sprites/make_fixtures.sh
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="$here/obb"
IM=/usr/bin/convert-im6.q16
[[ -x $IM ]] || IM=/usr/bin/convert
"$IM" -version | grep -q ImageMagick || { echo "ImageMagick 6 is needed" >&2; exit 1; }
rm -rf "$out" && mkdir -p "$out/character" "$out/Graphic/Event"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# picture NAME WIDTH HEIGHT R G B [SPLIT R2 G2 B2]: colour (R + x mod 20 - 10, G, B); from
# column SPLIT on the second colour.
picture() {
  python3 - "$@" > "$tmp/$1.ppm" <<'PY'
import sys
name, w, h, r, g, b = sys.argv[1], *map(int, sys.argv[2:7])
split = int(sys.argv[7]) if len(sys.argv) > 7 else w
second = list(map(int, sys.argv[8:11])) if len(sys.argv) > 7 else None
print(f"P3\n{w} {h}\n255")
for y in range(h):
    for x in range(w):
        c = [r, g, b] if x < split else list(second)
        c[0] = c[0] + x % 20 - 10
        print(*c)
PY
}

# Character sheet 5, held at 7 times its nominal size: cell 0 (48 x 48) is 336 x 336.
picture char05 336 336 200 40 40
"$IM" "$tmp/char05.ppm" -type Palette -compress None BMP3:"$tmp/char05.bmp"
# The figure sheet 230: a colour-mapped TGA, two 48 x 32 cells (green, then blue).
picture chare6 96 32 40 200 40 48 40 40 200
"$IM" "$tmp/chare6.ppm" -flip -type Palette -compress None TGA:"$tmp/chare6.tga"
# The rail ride: the track texture and track-side picture 3.
picture TruckRail 32 64 30 180 20
"$IM" "$tmp/TruckRail.ppm" -type Palette -compress None BMP3:"$tmp/TruckRail.bmp"
picture truck03 32 64 40 40 200
"$IM" "$tmp/truck03.ppm" -type Palette -compress None BMP3:"$tmp/truck03.bmp"

gzip -9n -c "$tmp/char05.bmp" > "$out/character/char05.bmp.gz"
gzip -9n -c "$tmp/chare6.tga" > "$out/character/chare6.tga.gz"
gzip -9n -c "$tmp/TruckRail.bmp" > "$out/Graphic/Event/TruckRail.bmp.gz"
gzip -9n -c "$tmp/truck03.bmp" > "$out/Graphic/Event/truck03.bmp.gz"
