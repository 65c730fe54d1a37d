#!/usr/bin/env python3
"""Writes field map files and the map animation files, for test fixtures.

  field_map_writer.py map OUT [--picture W0 H0 W1 H1] [--cell LAYER X Y N ...]
  field_map_writer.py anim OUT [--frames N]          animated tile frames (8-bit BMP)
  field_map_writer.py strip OUT [--width W] [--height H]   strip sheet (8-bit BMP)
  field_map_writer.py palanim OUT [--rows N]         palette-animation rows (raw)

A name ending in ".gz" is written as a gzip member.

Field map file (all pictures 512 x 512 8-bit indices stored bottom row first):
  bytes 0..1023          a 256-entry palette B, G, R, x (not read by the game)
  bytes 1024..263167     the tile sheet: 1024 tiles of 16 x 16, tile t at column t % 32,
                         row t // 32; index at (x, y) (top row 0) = SHEET(x, y)
  bytes 263168..279551   4096 colours B, G, R, x: colour p * 256 + k = COLOUR(p, k)
  extra block (only with --picture): the layer-0 picture map (W0 x H0 bytes), the layer-1
  picture map (W1 x H1 bytes), both zero but for the --cell values; a 256-entry palette
  B, G, R, x with entry k = PICTURE_COLOUR(k); the map picture as two 512 x 512 halves
  (rows 0..511, then rows 512..1023), index at (x, y) = PICTURE(x, y).

  SHEET(x, y)       = (x // 16 + 3 * (y // 16) + (x % 16) + 2 * (y % 16)) % 255 + 1
  COLOUR(p, k)      = (R k, G (40 * p + k) % 256, B (255 - k))
  PICTURE(x, y)     = (x // 16 + 5 * (y // 16) + (x % 16) + 3 * (y % 16)) % 254 + 1
  PICTURE_COLOUR(k) = (R (255 - k), G k, B (7 * k) % 256)

Animated tile frames: a 512 x (32 N) BMP, frame f at rows 32 f..32 f + 31, index at
(x, y) of frame f = ANIM(f, x, y) = (f * 50 + x // 16 + 2 * (y % 16) + (x % 16)) % 250 + 2.
Strip sheet: a W x H BMP, index at (x, y) = STRIP(x, y) = (x // 16 + 7 * (y // 16) + (x % 16)) % 250 + 3.
Both BMP palettes: entry k = (k, k, k).
Palette-animation rows: a 4-byte head (N), then N rows of 16 colours of 4 bytes B, G, R, 0
with colour i of row r = (R r, G i, B (r * 16 + i) % 256).
"""
import argparse
import gzip
import struct
import sys


def sheet(x, y):
    return (x // 16 + 3 * (y // 16) + (x % 16) + 2 * (y % 16)) % 255 + 1


def colour(p, k):
    return (k, (40 * p + k) % 256, 255 - k)


def picture(x, y):
    return (x // 16 + 5 * (y // 16) + (x % 16) + 3 * (y % 16)) % 254 + 1


def picture_colour(k):
    return (255 - k, k, (7 * k) % 256)


def rows_bottom_first(width, height, f):
    out = bytearray()
    for y in range(height - 1, -1, -1):
        out += bytes(f(x, y) for x in range(width))
    return out


def bgrx(rgb):
    r, g, b = rgb
    return bytes((b, g, r, 0))


def write(path, data):
    if path.endswith(".gz"):
        data = gzip.compress(bytes(data), 9, mtime=0)
    with open(path, "wb") as f:
        f.write(data)


def bmp8(width, height, f):
    offset = 54 + 1024
    pixels = rows_bottom_first(width, height, f)
    head = b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 2835, 2835, 256, 0)
    palette = b"".join(bytes((k, k, k, 0)) for k in range(256))
    return head + info + palette + pixels


def cmd_map(a):
    data = bytearray(b"".join(bgrx(colour(0, k)) for k in range(256)))
    data += rows_bottom_first(512, 512, sheet)
    for p in range(16):
        for k in range(256):
            data += bgrx(colour(p, k))
    if a.picture:
        w0, h0, w1, h1 = a.picture
        maps = [bytearray(w0 * h0), bytearray(w1 * h1)]
        for layer, x, y, n in a.cell or []:
            w = (w0, w1)[layer]
            maps[layer][y * w + x] = n
        data += maps[0] + maps[1]
        data += b"".join(bgrx(picture_colour(k)) for k in range(256))
        data += rows_bottom_first(512, 512, picture)
        data += rows_bottom_first(512, 512, lambda x, y: picture(x, y + 512))
    write(a.out, data)


def cmd_anim(a):
    write(a.out, bmp8(512, 32 * a.frames, lambda x, y: (y // 32 * 50 + x // 16 + 2 * (y % 16) + (x % 16)) % 250 + 2))


def cmd_strip(a):
    write(a.out, bmp8(a.width, a.height, lambda x, y: (x // 16 + 7 * (y // 16) + (x % 16)) % 250 + 3))


def cmd_palanim(a):
    data = bytearray(struct.pack("<I", a.rows))
    for r in range(a.rows):
        for i in range(16):
            data += bgrx((r % 256, i, (r * 16 + i) % 256))
    write(a.out, data)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = ap.add_subparsers(dest="command", required=True)
    m = sub.add_parser("map")
    m.add_argument("out")
    m.add_argument("--picture", nargs=4, type=int, metavar=("W0", "H0", "W1", "H1"))
    m.add_argument("--cell", nargs=4, type=int, action="append", metavar=("LAYER", "X", "Y", "N"))
    m.set_defaults(run=cmd_map)
    n = sub.add_parser("anim")
    n.add_argument("out")
    n.add_argument("--frames", type=int, default=4)
    n.set_defaults(run=cmd_anim)
    s = sub.add_parser("strip")
    s.add_argument("out")
    s.add_argument("--width", type=int, default=512)
    s.add_argument("--height", type=int, default=256)
    s.set_defaults(run=cmd_strip)
    p = sub.add_parser("palanim")
    p.add_argument("out")
    p.add_argument("--rows", type=int, default=8)
    p.set_defaults(run=cmd_palanim)
    a = ap.parse_args()
    if a.command == "map" and a.picture:
        w0, h0, w1, h1 = a.picture
        for layer, x, y, _ in a.cell or []:
            w, h = ((w0, h0), (w1, h1))[layer]
            if not (0 <= x < w and 0 <= y < h):
                sys.exit(f"cell ({x}, {y}) is outside layer {layer}")
    a.run(a)


if __name__ == "__main__":
    main()
