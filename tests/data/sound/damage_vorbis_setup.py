#!/usr/bin/env python3
"""Damages the setup header of an Ogg Vorbis stream in one of two ways:

  dimension   (the default) the codebooks that residues use as classbooks get
              dimension 0. The stream still opens, but a decoder that divides by a
              residue classbook's dimension (the partitions one classbook entry numbers)
              would fault when it decodes audio (the system's decoder happens to refuse
              this one when it opens the stream; a check must not rely on that).
  incomplete  one codeword of the first residue classbook whose lengths are stored
              entry by entry gets one bit longer, so that its lengths no longer fill the
              code tree. The system's decoder opens the stream, cannot build that book
              when it first decodes and clears it, and a later read decodes with the
              cleared book: residue decoding divides by its dimension, now 0.

The pages that carry the setup header get their checksums remade, so that the damage is
all that is wrong. Expects floors of type 1, as oggenc writes.

  damage_vorbis_setup.py IN.ogg OUT.ogg [dimension|incomplete]
"""

import struct
import sys


def ogg_crc(data):
    crc = 0
    for b in data:
        crc ^= b << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) if crc & 0x80000000 else (crc << 1)
            crc &= 0xFFFFFFFF
    return crc


def pages(blob):
    """(offset, header length, body length) of every page."""
    at = 0
    while at < len(blob):
        assert blob[at:at + 4] == b"OggS", "not an Ogg page at %d" % at
        segments = blob[at + 26]
        lacing = blob[at + 27:at + 27 + segments]
        header = 27 + segments
        yield at, header, lacing
        at += header + sum(lacing)


class Bits:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def read(self, n):
        v = 0
        for i in range(n):
            v |= ((self.data[self.pos >> 3] >> (self.pos & 7)) & 1) << i
            self.pos += 1
        return v


def ilog(v):
    return v.bit_length()


def lookup1_values(entries, dims):
    r = int(round(entries ** (1.0 / dims)))
    while r > 0 and r ** dims > entries:
        r -= 1
    while (r + 1) ** dims <= entries:
        r += 1
    return r


def main(src, dst, mode="dimension"):
    assert mode in ("dimension", "incomplete"), mode
    blob = bytearray(open(src, "rb").read())
    # The first three packets, with the file offset of every packet byte.
    packets, current, where = [], bytearray(), []
    for at, header, lacing in pages(blob):
        body = at + header
        for size in lacing:
            current += blob[body:body + size]
            where += range(body, body + size)
            body += size
            if size < 255:
                packets.append((bytes(current), where))
                current, where = bytearray(), []
        if len(packets) >= 3:
            break
    setup, offsets = packets[2]
    assert setup[:7] == b"\x05vorbis"
    bits = Bits(setup[7:])
    dims_at = []
    lengths_at = []  # per book: bit positions of its 5-bit length fields (entry by entry)
    for _ in range(bits.read(8) + 1):
        assert bits.read(24) == 0x564342
        dims_at.append(bits.pos)
        dims = bits.read(16)
        entries = bits.read(24)
        lengths_at.append([])
        if bits.read(1) == 0:
            sparse = bits.read(1)
            for _ in range(entries):
                if not sparse or bits.read(1):
                    lengths_at[-1].append(bits.pos)
                    bits.read(5)
        else:
            entry = 0
            bits.read(5)
            while entry < entries:
                entry += bits.read(ilog(entries - entry))
        lookup = bits.read(4)
        if lookup:
            bits.read(64)
            value_bits = bits.read(4) + 1
            bits.read(1)
            count = lookup1_values(entries, dims) if lookup == 1 else entries * dims
            bits.read(count * value_bits)
    for _ in range(bits.read(6) + 1):
        bits.read(16)
    for _ in range(bits.read(6) + 1):
        assert bits.read(16) == 1, "floor type 0 not handled"
        classes = [bits.read(4) for _ in range(bits.read(5))]
        class_dims = []
        for _ in range(max(classes) + 1 if classes else 0):
            class_dims.append(bits.read(3) + 1)
            sub = bits.read(2)
            if sub:
                bits.read(8)
            for _ in range(1 << sub):
                bits.read(8)
        bits.read(2)
        range_bits = bits.read(4)
        for c in classes:
            bits.read(range_bits * class_dims[c])
    classbooks = set()
    for _ in range(bits.read(6) + 1):
        bits.read(16 + 24 + 24 + 24)
        classifications = bits.read(6) + 1
        classbooks.add(bits.read(8))
        cascade = []
        for _ in range(classifications):
            low = bits.read(3)
            cascade.append((bits.read(5) if bits.read(1) else 0) * 8 + low)
        for c in cascade:
            bits.read(8 * bin(c).count("1"))
    touched = set()

    def put_bits(at, count, value):
        for i in range(count):
            bit = at + i
            byte = 7 + (bit >> 3)
            mask = 1 << (bit & 7)
            blob[offsets[byte]] = (blob[offsets[byte]] & ~mask & 0xFF) | (mask if (value >> i) & 1 else 0)
            touched.add(offsets[byte])

    def get_bits(at, count):
        return sum(((setup[7 + ((at + i) >> 3)] >> ((at + i) & 7)) & 1) << i for i in range(count))

    if mode == "dimension":
        for book in sorted(classbooks):
            put_bits(dims_at[book], 16, 0)
    else:
        book = next(b for b in sorted(classbooks) if len(lengths_at[b]) > 1)
        at = lengths_at[book][-1]
        length = get_bits(at, 5) + 1
        assert length < 32
        put_bits(at, 5, length)  # stored as length - 1: one bit longer
    assert touched, "no residue classbook found"
    for at, header, lacing in pages(blob):
        end = at + header + sum(lacing)
        if any(at <= t < end for t in touched):
            struct.pack_into("<I", blob, at + 22, 0)
            struct.pack_into("<I", blob, at + 22, ogg_crc(blob[at:end]))
    open(dst, "wb").write(blob)


if __name__ == "__main__":
    main(*sys.argv[1:])
