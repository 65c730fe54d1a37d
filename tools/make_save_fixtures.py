#!/usr/bin/env python3
"""Writes the save-data fixtures of tests/host into tests/data/saves/.

Each fixture is a save file as the game keeps it on disk, gzip-compressed (the files
are mostly zeros). The checksums are computed here with Python's zlib.crc32, apart
from the code under test, so that a misreading of the format shows up in the tests.

    python3 tools/make_save_fixtures.py [output folder]
"""
import gzip
import os
import struct
import sys
import zlib

TITLE = b"VESPERHOLMANDRIX     mobile     "
HANDHELD_TITLE = b"VESPERHOLMANDRIX     QUIRVEN    "
IMAGE_SIZE = 147280
SLOT_SIZE = 21008
GLOBAL_SIZE = 25616
PARAMS_SIZE = 1552


def put32(buf, offset, value):
    buf[offset:offset + 4] = struct.pack("<I", value & 0xFFFFFFFF)


def put64(buf, offset, value):
    buf[offset:offset + 8] = struct.pack("<Q", value)


def pattern(length, seed):
    return bytes((i * 7 + seed * 13 + 1) & 0xFF for i in range(length))


def params(name=b""):
    rec = bytearray(PARAMS_SIZE)
    put32(rec, 0, 256)
    rec[1038 + 131] = 1          # hint text mode, 1 after a reset
    rec[4:4 + len(name)] = name  # name entry 0
    rec[516 + 479] = 2           # music volume setting
    rec[516 + 480] = 3           # effect volume setting
    return rec


def block_crc(block):
    put32(block, 0, zlib.crc32(bytes(block[16:])))


def slot(seed=None):
    s = bytearray(SLOT_SIZE)
    if seed is not None:
        s[16:16 + 2560] = pattern(2560, seed)
        ext1 = bytearray(pattern(1024, seed + 1))
        ext1[1020:1022] = b"GM"
        s[2576:2576 + 1024] = ext1
        s[3600:3600 + 1024] = pattern(1024, seed + 2)
    s[4624:4624 + PARAMS_SIZE] = params(b"Ari" if seed is not None else b"")
    block_crc(s)
    return s


def global_area(filled):
    g = bytearray(GLOBAL_SIZE)
    if filled:
        game = bytearray(pattern(9216, 40))
        game[3580:3582] = b"GM"
        g[16:16 + 9216] = game
    g[9232:9232 + PARAMS_SIZE] = params(b"Quick" if filled else b"")
    block_crc(g)
    return g


def marker():
    m = bytearray(32)
    m[16] = 2
    m[24:32] = bytes.fromhex("1be41be41be41be4")
    return m


def body(base):
    """Slots, global area and achievement record laid out from `base` (112, or 96 in
    the formats before the image CRC)."""
    buf = bytearray()
    for n in range(5):
        buf += slot(n * 3 if n in (1, 3) else None)
    buf += global_area(True)
    ach = bytearray(61)
    ach[0:3] = b"\x01\x01\x01"
    put32(ach, 32, 5)
    ach[60] = 0x5A               # the byte the migrations carry
    buf += ach
    return buf


def image_crc(buf, end):
    data = bytearray(buf[16:end])
    data[96 - 16:100 - 16] = b"\0\0\0\0"
    return zlib.crc32(bytes(data))


def header(version, counter):
    buf = bytearray(112)
    buf[0:32] = TITLE
    put32(buf, 32, version)
    buf[36:68] = marker()
    put32(buf, 68, counter)
    return buf


def v514():
    buf = bytearray(IMAGE_SIZE)
    buf[0:112] = header(514, 7)
    b = body(112)
    buf[112:112 + len(b)] = b
    buf[130832:130832 + 100] = b"\xAA" * 100     # reserved block, carried
    put64(buf, 147216 + 8 * 1, 1700000000)
    put64(buf, 147216 + 8 * 3, 1700000050)
    put64(buf, 147256, 1700000100)
    put32(buf, 96, image_crc(buf, IMAGE_SIZE))
    return buf


def v513():
    size = 130992
    buf = bytearray(size)
    buf[0:112] = header(513, 11)
    b = body(112)
    buf[112:112 + len(b)] = b
    buf[130832:130928] = b"\xCC" * 96            # dropped by the migration
    put64(buf, 130928 + 8 * 1, 1600000000)
    put64(buf, 130928 + 40, 1600000100)
    buf[130976:130992] = b"\x33" * 16            # the unused tail moves along
    put32(buf, 96, image_crc(buf, size))
    return buf


def v512():
    size = 130968
    buf = bytearray(size)
    buf[0:112] = header(512, 12)
    b = body(112)
    buf[112:112 + len(b)] = b
    buf[130832:130897] = b"\xCC" * 65            # carried
    buf[130897:130904] = b"\xEE" * 7             # not carried
    put64(buf, 130904 + 8 * 3, 1500000000)
    put64(buf, 130904 + 40, 1500000100)
    put32(buf, 96, image_crc(buf, size))
    return buf


def old(version=258, break_slot=False):
    size = 130896
    buf = bytearray(size)
    h = header(version, 13)
    buf[0:96] = h[0:96]
    b = body(96)
    buf[96:96 + len(b)] = b
    buf[130813:130816] = b"\xEE" * 3             # not carried
    buf[130816:130881] = b"\xCC" * 65            # moves up by 16
    buf[130881:size] = b"\x77" * (size - 130881)  # not carried
    if break_slot:
        buf[96 + SLOT_SIZE * 3 + 100] ^= 0xFF
    return buf


def handheld():
    buf = bytearray(65536)
    # Names are 6 codes at bytes 2-7 of a character's 37-byte record. Slot 1's first
    # name fills all 6 (byte 8 after it is non-zero): only the 6 convert.
    names = {0: [(0, b"\x8B\x6B\0\0\0\0"), (1, b"\x53\x54\0\0\0\0")],
             1: [(0, b"\x8A\x01\x8B\x8B\x8B\x8B")]}
    for n in range(3):
        if n == 2:
            continue                             # slot 2 never saved: zeros
        game = bytearray(pattern(2560, 60 + n))
        for ch, text in names.get(n, []):
            game[37 * ch + 2:37 * ch + 8] = text
        buf[2560 * n:2560 * n + 2560] = game
        ext1 = bytearray(pattern(1024, 70 + n))
        ext1[1020:1022] = b"GM"
        buf[8192 + 1024 * n:8192 + 1024 * n + 1024] = ext1
        buf[11264 + 1024 * n:11264 + 1024 * n + 1024] = pattern(1024, 80 + n)
    buf[7936:7968] = HANDHELD_TITLE
    m = bytearray(pattern(32, 90))
    m[24:32] = bytes.fromhex("1be41be41be41be4")
    buf[8160:8192] = m
    glob = bytearray(pattern(9216, 95))
    glob[2:8] = b"\x61\0\0\0\0\0"                # character 0 of the quick save: "は"
    glob[3580:3582] = b"GM"
    buf[14336:14336 + 9216] = glob
    return buf


def with_sum(block, bias=0):
    """The block with its last two bytes holding the 16-bit sum of the others plus bias."""
    block[-2:] = struct.pack("<H", (sum(block[:-2]) + bias) & 0xFFFF)
    return block


def field_slot(seed):
    """A slot the field's game load accepts: the game block ends with its sum, each
    extension block with its sum plus one, and the first carries its mark."""
    s = bytearray(SLOT_SIZE)
    s[16:16 + 2560] = with_sum(bytearray(pattern(2560, seed)))
    ext1 = bytearray(pattern(1024, seed + 1))
    ext1[1020:1022] = b"GM"
    s[2576:2576 + 1024] = with_sum(ext1, 1)
    s[3600:3600 + 1024] = with_sum(bytearray(pattern(1024, seed + 2)), 1)
    s[4624:4624 + PARAMS_SIZE] = params(b"Ari")
    block_crc(s)
    return s


def field_load():
    """The current format with slot 2 loadable by the field (the other slots as v514)."""
    buf = v514()
    at = 112 + 2 * SLOT_SIZE
    buf[at:at + SLOT_SIZE] = field_slot(21)
    put32(buf, 96, image_crc(buf, IMAGE_SIZE))
    return buf


def image_with_slot(n, game, ext1, ext2, counter=1):
    """A save image of the current format holding one file, slot n: the game block and
    the two extension blocks given (their last two bytes are made their sums here, and the
    first extension block gets its mark), the other slots and the quick save empty."""
    buf = bytearray(IMAGE_SIZE)
    buf[0:112] = header(514, counter)
    buf[36 + 16] = n + 1                          # the marker's last file: this one
    at = 112
    for k in range(5):
        s = slot(None)
        if k == n:
            s[16:16 + 2560] = with_sum(bytearray(game))
            ext1 = bytearray(ext1)
            ext1[1020:1022] = b"GM"
            s[2576:2576 + 1024] = with_sum(ext1, 1)
            s[3600:3600 + 1024] = with_sum(bytearray(ext2), 1)
            s[4624:4624 + PARAMS_SIZE] = params(b"Ari")
            block_crc(s)
        buf[at:at + SLOT_SIZE] = s
        at += SLOT_SIZE
    buf[at:at + GLOBAL_SIZE] = global_area(False)
    put32(buf, 96, image_crc(buf, IMAGE_SIZE))
    return buf


def write(folder, name, data):
    with open(os.path.join(folder, name), "wb") as f:
        f.write(gzip.compress(bytes(data), mtime=0))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "saves")
    os.makedirs(folder, exist_ok=True)
    write(folder, "v514.bin.gz", v514())
    write(folder, "v513.bin.gz", v513())
    write(folder, "v512.bin.gz", v512())
    write(folder, "v258.bin.gz", old())
    write(folder, "v258_bad_slot.bin.gz", old(break_slot=True))
    write(folder, "handheld.bin.gz", handheld())
    write(folder, "field_load.bin.gz", field_load())


if __name__ == "__main__":
    main()
