#!/usr/bin/env python3
"""Writes the PVR fixtures of tests/render: version-3 PVR files as the picture reader
takes them (52-byte header of little-endian words, then metadata, then the mip levels
of 16-bit RGBA 4444 texels, largest first).

Header words: 0 version 0x03525650 ('P' 'V' 'R' 3), 4 flags, 8 and 12 the pixel format
(the bytes 'r' 'g' 'b' 'a' and a zero word), 16 colour space, 20 channel type,
24 height, 28 width, 32 depth, 36 surfaces, 40 faces, 44 mip-map count, 48 metadata size.

Texel t of level l (counted over the level's rows, top row first) is the 16-bit value
(l << 12) | (t & 0x0FFF), so a test can tell every level and position apart.

usage: make_pvr_fixtures.py OUTPUT_FOLDER
"""
import struct
import sys


def texels(level, width, height):
    return b"".join(struct.pack("<H", (level << 12) | (t & 0x0FFF)) for t in range(width * height))


def pvr(width, height, mips, levels, metadata=b"", fmt=b"rgba\0\0\0\0", version=0x03525650):
    header = struct.pack("<I", version) + struct.pack("<I", 0) + fmt
    header += struct.pack("<7I", 0, 0, height, width, 1, 1, 1)
    header += struct.pack("<II", mips, len(metadata))
    assert len(header) == 52
    body = b""
    w, h = width, height
    for level in range(levels):
        body += texels(level, w, h)
        w, h = max(w // 2, 1), max(h // 2, 1)
    return header + metadata + body


def main():
    out = sys.argv[1]
    files = {
        # 64 x 64 with 6 mip levels stored; the reader keeps 4 (64, 32, 16, 8).
        "tex64_mip6.pvr": pvr(64, 64, 6, 6, metadata=b"META" + struct.pack("<I", 7)),
        # 4 x 4 with 3 levels: 4 x 4 x 2 = 32 bytes stays, 2 x 2 x 2 = 8 stops the walk.
        "tex4_mip3.pvr": pvr(4, 4, 3, 3),
        # 32 x 16, one level.
        "tex32x16.pvr": pvr(32, 16, 1, 1),
        # Pixel format written with bit counts (4, 4, 4, 4): not the layout the reader takes.
        "tex8_bits.pvr": pvr(8, 8, 1, 1, fmt=b"rgba\x04\x04\x04\x04"),
        # Second level missing from the file.
        "tex16_cut.pvr": pvr(16, 16, 2, 1),
    }
    for name, data in files.items():
        with open(f"{out}/{name}", "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
