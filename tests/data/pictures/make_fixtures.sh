#!/usr/bin/env bash
# Remakes the picture fixtures of tests/render (picture, texture slot and upload tests).
# Pictures are written by ImageMagick 6 (Debian package imagemagick: the PATH may hold
# another `convert`, so the binary is named in full); two variants that ImageMagick
# cannot write are derived from its output by the small Python steps below; the PVR
# files come from tools/make_pvr_fixtures.py. Run from anywhere:
#   tests/data/pictures/make_fixtures.sh
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
out="$here/obb/pic"
IM=/usr/bin/convert-im6.q16
[[ -x $IM ]] || IM=/usr/bin/convert
"$IM" -version | grep -q ImageMagick || { echo "ImageMagick 6 is needed" >&2; exit 1; }
rm -rf "$out" && mkdir -p "$out"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT

# Source pictures as plain PPM text. The tests compute the same colours.
#   src: 7 x 5 (odd width, so BMP rows carry padding); pixel (x, y) has colour number
#        i = (x + 3y) mod 20 -> (37i mod 256, (91i + 40) mod 256, (255 - 13i) mod 256);
#        19 distinct colours.
#   alpha: src with alpha 127 where (x + y) mod 3 = 0, else 255 ("-fx" 0.5 is stored as 127).
#   p16: 4 x 4, pixel n = x + 4y has colour (17n, (53n + 7) mod 256, 200 - 11n); the
#        first three pixels of row 0 get alpha 0.2, 0.4, 0.6 (51, 102, 153).
#   c256: 16 x 16, pixel (x, y) has colour (16x, 16y, (x xor y) * 16 + 8): 256 colours.
awk 'BEGIN{print "P3\n7 5\n255"; for(y=0;y<5;y++) for(x=0;x<7;x++){i=(x+3*y)%20;
  printf "%d %d %d\n", (i*37)%256, (i*91+40)%256, (255-i*13)%256}}' > "$tmp/src.ppm"
awk 'BEGIN{print "P3\n4 4\n255"; for(n=0;n<16;n++) printf "%d %d %d\n", n*17, (n*53+7)%256, 200-n*11}' > "$tmp/p16.ppm"
python3 -c 'print("P3\n16 16\n255"); [print(x * 16, y * 16, (x ^ y) * 16 + 8) for y in range(16) for x in range(16)]' \
  > "$tmp/c256.ppm"
alpha=(-alpha set -channel A -fx '(i+j)%3==0?0.5:1' +channel)
png=(-define png:exclude-chunk=date,time)

# 8-bit BMP with a 256-entry colour table (data offset 1078), uncompressed.
"$IM" "$tmp/src.ppm" -type Palette -compress None BMP3:"$out/src_bmp8.bmp"
"$IM" "$tmp/c256.ppm" -type Palette -compress None BMP3:"$out/c256_bmp8.bmp"
# Unsupported BMP variants: 4-bit, 24-bit, RLE8 with a 124-byte header.
"$IM" "$tmp/src.ppm" -colors 8 -compress None BMP3:"$out/src_bmp4.bmp"
"$IM" "$tmp/src.ppm" -type TrueColor -compress None BMP3:"$out/src_bmp24.bmp"
"$IM" "$tmp/src.ppm" -type Palette BMP:"$out/src_bmp8_rle_v5.bmp"

# TGA. ImageMagick 6 writes the rows in the order it holds them (top row first) and
# only tags the origin, so a file with the bottom-left origin of the TGA header (bit 5
# of byte 17 clear) is written from a flipped picture ("-flip"): its first stored row is
# then the picture's bottom row, as the format says. "-orient TopLeft" sets bit 5.
# Colour-mapped (24-bit colour map), both origins, one with an image ID field; the
# 256-colour picture; run-length encoded (unsupported).
"$IM" "$tmp/src.ppm" -flip -type Palette -compress None TGA:"$out/src_cmap.tga"
"$IM" "$tmp/src.ppm" -type Palette -compress None -orient TopLeft TGA:"$out/src_cmap_top.tga"
"$IM" "$tmp/src.ppm" -flip -type Palette -compress None -set comment "qx7 fixture" TGA:"$out/src_cmap_id.tga"
"$IM" "$tmp/c256.ppm" -flip -type Palette -compress None TGA:"$out/c256_cmap.tga"
"$IM" "$tmp/src.ppm" -flip -type Palette -compress RLE TGA:"$out/src_cmap_rle.tga"
# True-colour TGA: 24 bits, 32 bits with alpha, both origins; 16 bits (unsupported).
"$IM" "$tmp/src.ppm" -flip -type TrueColor -compress None TGA:"$out/src_rgb24.tga"
"$IM" "$tmp/src.ppm" -type TrueColor -compress None -orient TopLeft TGA:"$out/src_rgb24_top.tga"
"$IM" "$tmp/src.ppm" "${alpha[@]}" -flip -type TrueColorAlpha -compress None TGA:"$out/src_rgba32.tga"
"$IM" "$tmp/src.ppm" "${alpha[@]}" -type TrueColorAlpha -compress None -orient TopLeft TGA:"$out/src_rgba32_top.tga"
"$IM" "$tmp/src.ppm" -flip -depth 5 -compress None TGA:"$out/src_rgb16.tga"

# PNG: palette, palette with a 3-entry tRNS at bit depth 4, RGB, RGB interlaced,
# RGB 16-bit, RGBA, grey, grey + alpha.
"$IM" "$tmp/src.ppm" -type Palette "${png[@]}" PNG8:"$out/src_pal.png"
"$IM" "$tmp/p16.ppm" -alpha set -channel A -fx 'j==0&&i<3?(0.2+0.2*i):1' +channel -type PaletteAlpha \
  "${png[@]}" -define png:exclude-chunk=date,time,bKGD -define png:bit-depth=4 PNG:"$out/p16_trns4.png"
"$IM" "$tmp/src.ppm" "${png[@]}" PNG24:"$out/src_rgb.png"
"$IM" "$tmp/src.ppm" -interlace PNG "${png[@]}" PNG24:"$out/src_rgb_interlaced.png"
"$IM" "$tmp/src.ppm" "${png[@]}" PNG48:"$out/src_rgb16.png"
"$IM" "$tmp/src.ppm" "${alpha[@]}" "${png[@]}" PNG32:"$out/src_rgba.png"
"$IM" "$tmp/src.ppm" -colorspace Gray -type Grayscale "${png[@]}" PNG:"$out/src_grey.png"
"$IM" "$tmp/src.ppm" -colorspace Gray "${alpha[@]}" "${png[@]}" PNG:"$out/src_grey_alpha.png"

# Derived: ImageMagick writes colour maps of 24-bit entries only, and always a full
# 256-entry BMP colour table. These steps rewrite its output byte for byte:
# src_cmap32.tga: the colour map as 32-bit entries, entry i with alpha 255 - 8i;
# src_bmp8_short.bmp: the colour table cut to the 19 used entries (data offset 130).
python3 - "$out" <<'PY'
import struct, sys
out = sys.argv[1]
tga = bytearray(open(f"{out}/src_cmap.tga", "rb").read())
n = struct.unpack_from("<H", tga, 5)[0]
assert tga[0] == 0 and tga[7] == 24
cmap = tga[18:18 + 3 * n]
new = bytearray()
for i in range(n):
    new += cmap[3 * i:3 * i + 3] + bytes([255 - 8 * i])
tga[7] = 32
open(f"{out}/src_cmap32.tga", "wb").write(tga[:18] + new + tga[18 + 3 * n:])
bmp = bytearray(open(f"{out}/src_bmp8.bmp", "rb").read())
off = struct.unpack_from("<I", bmp, 10)[0]
assert off == 1078
w, h = 7, 5
rows = [bmp[off + 8 * y: off + 8 * y + w] for y in range(h)]  # rows padded to 8 bytes
assert max(max(r) for r in rows) < 19, "the 19 colours are not the first table entries"
short = bmp[:54 + 19 * 4] + bmp[off:]
struct.pack_into("<I", short, 2, len(short))
struct.pack_into("<I", short, 10, 54 + 19 * 4)
struct.pack_into("<I", short, 46, 19)
open(f"{out}/src_bmp8_short.bmp", "wb").write(short)
PY

# gzip members of the files the slot tests load by ".gz" names.
for f in src_bmp8.bmp src_cmap.tga src_rgba32.tga; do gzip -9 -n -c "$out/$f" > "$out/$f.gz"; done

python3 "$here/../../../tools/make_pvr_fixtures.py" "$out"
ls -l "$out"
