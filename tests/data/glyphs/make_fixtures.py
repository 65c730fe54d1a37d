#!/usr/bin/env python3
"""Writes the glyph-font and text-table fixtures of the machine tests.

Run from anywhere:  python3 tests/data/glyphs/make_fixtures.py
Every file is written next to this script. The expected tiles are drawn by the small
reference blitter below, written from the tile and glyph formats alone.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
TERMINATOR = 0x03FF  # U+03FF, two UTF-8 bytes: CF BF
SPACE_CODE = 3


def font(glyphs, height, count=None, specials=None):
    """glyphs: list of (width, row_bytes, rows) or raw bytes objects."""
    count = len(glyphs) if count is None else count
    head = bytearray(268)
    head[8] = height
    struct.pack_into("<H", head, 10, count)
    for n, code in (specials or {}).items():
        struct.pack_into("<H", head, 12 + 2 * n, code)
    offsets = bytearray()
    body = bytearray()
    base = 268 + 4 * len(glyphs)
    for g in glyphs:
        if isinstance(g, int):  # an offset given as is
            offsets += struct.pack("<I", g)
            continue
        width, row_bytes, rows = g
        offsets += struct.pack("<I", base + len(body))
        body += bytes([width, row_bytes])
        for r in rows:
            body += r.to_bytes(row_bytes, "little") if row_bytes else b""
    return bytes(head + offsets + body)


SMALL_GLYPHS = [
    (4, 1, [0b11100100, 0x55, 0x00, 0xFF]),                    # 0: pixels 0,1,2,3 / 1s / - / 3s
    (6, 2, [0x0555, 0x0AAA, 0x0C03, 0x0000]),                  # 1: six 1s / six 2s / 3 at 0 and 5
    (16, 4, [0xFFFFFFFF, 0x40000001, 0x00000000, 0x80000002]),  # 2: 16 pixels wide
    (3, 0, [0, 0, 0, 0]),                                      # 3: blank (the space)
    (5, 5, [0, 0, 0, 0]),                                      # 4: rows wider than 4 bytes
    0x7FFFFFF0,                                                # 5: starts beyond the font
]
SMALL_SPECIALS = {0: TERMINATOR, 32: SPACE_CODE, 127: 0x1234}


def table(languages, strings, end=None):
    """strings: list (per string) of lists (per language) of bytes."""
    n = len(strings)
    head = bytearray(16)
    head[8] = languages
    head[9:12] = n.to_bytes(3, "little")
    offsets = bytearray()
    body = bytearray()
    base = 16 + 4 * n * languages
    for s in strings:
        for text in s:
            offsets += struct.pack("<I", base + len(body))
            body += text
    struct.pack_into("<I", head, 12, base + len(body) if end is None else end)
    return bytes(head + offsets + body)


TERM = b"\xcf\xbf"
SMALL_TABLE = [
    [b"\x00\x01\x02" + TERM, b"\x02\x01" + TERM],
    ["A\u00e9\u20ac".encode(), "A\u00e9\u20ac".encode()],
    [b"\xf0\x41", b"\x80\x41"],
    [b"", b"xy\xe2\x82"],
]


def blit(buf, tiles_per_row, glyph, x, y, colour_set, height):
    """Reference: 4-bit tiles, 32 bytes a tile, a 32-bit word per pixel row."""
    width, row_bytes, rows = glyph
    for r in range(height):
        bits = rows[r]
        px = x
        py = y + r
        while bits:
            v = bits & 3
            if v:
                tile = (py // 8) * tiles_per_row + px // 8   # walks on into the next row of tiles
                at = tile * 32 + (py % 8) * 4 + (px % 8) // 2
                if 0 <= at < len(buf):
                    shift = (px % 2) * 4
                    buf[at] = (buf[at] & ~(0xF << shift) & 0xFF) | (((v + 3 * colour_set) & 0xF) << shift)
            bits >>= 2
            px += 1


def expected_tiles():
    buf = bytearray([0xA5]) * (6 * 2 * 32)  # 6 tiles a row, 2 rows of tiles
    x = 6
    for code in (0, 1, 2):
        g = SMALL_GLYPHS[code]
        blit(buf, 6, g, x, 6, 1, 4)
        x += g[0]
    blit(buf, 6, SMALL_GLYPHS[2], 40, 6, 1, 4)  # runs off the right edge and the bottom
    return bytes(buf)


def write(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def main():
    small = font(SMALL_GLYPHS, 4, specials=SMALL_SPECIALS)
    write("font_small.bin", small)
    write("font_truncated.bin", small[: 268 + 8])        # the offset of glyph 2 and the glyphs are cut off
    write("font_header_only.bin", small[:200])           # shorter than the header
    write("table_small.bin", table(2, SMALL_TABLE))
    # String 1 starts after its end; string 2 ends beyond the blob (end offset 0x10000).
    bad = bytearray(table(1, [[b"ab"], [b"cd"], [b"ef"]], end=0x10000))
    struct.pack_into("<I", bad, 16 + 4 * 1, len(bad) - 1)
    write("table_bad_offsets.bin", bytes(bad))
    short = bytearray(table(2, [[b"a", b"b"]]))
    short[9:12] = (1000).to_bytes(3, "little")           # claims 1000 strings
    write("table_short.bin", bytes(short))
    write("tiles_expected.bin", expected_tiles())


if __name__ == "__main__":
    main()
