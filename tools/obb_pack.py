#!/usr/bin/env python3
"""Writes a data archive with a name index, for test fixtures.

Layout (little-endian):
  header, 32 bytes:   magic 'X' 'B' 'B' 0x01, entry count, table kind, hash seed, 16 zero bytes
  entries, 16 bytes:  data offset, data size, 0, name hash          (count of them)
  hash table, 8 bytes: name hash, entry index, sorted by hash        (count of them)
  entry data, in entry order, right after the index

Entry bytes are stored as they are: the scrambling of the real archives is not known,
so archives made here stand for unscrambled ones.

  obb_pack.py pack OUT [--seed N] [--kind K] NAME=FILE ...
  obb_pack.py hash [--seed N] NAME ...        print each name's hash
  obb_pack.py collide [--seed N] PREFIX       print two names PREFIX<n> with equal hashes
"""
import argparse
import struct
import sys


def name_hash(name: bytes, seed: int) -> int:
    """The index's rotate-and-add hash, worked on signed bytes as the index expects."""
    total = 0
    s = 0
    for byte in name:
        b = byte - 256 if byte >= 0x80 else byte  # signed 8-bit, widened
        s = (s + b) & 0xFFFFFFFF
        n = s & 31
        left = (b << n) & 0xFFFFFFFF
        right = (b >> ((32 - n) & 31)) & 0xFFFFFFFF  # Python's >> is arithmetic on negatives
        x = left | right
        r = b & 31
        seed_rot = ((seed << r) | (seed >> ((32 - r) & 31))) & 0xFFFFFFFF if r else seed
        total = (total + x + seed_rot) & 0xFFFFFFFF
    return total


def pack(out, seed, kind, items):
    count = len(items)
    index_size = 32 + 24 * count
    entries = []
    blobs = []
    offset = index_size
    for name, data in items:
        entries.append((offset, len(data), name_hash(name, seed)))
        blobs.append(data)
        offset += len(data)
    header = b"XBB\x01" + struct.pack("<III", count, kind, seed) + bytes(16)
    records = b"".join(struct.pack("<IIII", o, n, 0, h) for o, n, h in entries)
    pairs = sorted((h, i) for i, (_, _, h) in enumerate(entries))
    table = b"".join(struct.pack("<II", h, i) for h, i in pairs)
    with open(out, "wb") as f:
        f.write(header + records + table + b"".join(blobs))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["pack", "hash", "collide"])
    parser.add_argument("args", nargs="+")
    parser.add_argument("--seed", type=lambda v: int(v, 0), default=0)
    parser.add_argument("--kind", type=int, default=0)
    opts = parser.parse_intermixed_args()
    if opts.command == "hash":
        for name in opts.args:
            print("0x%08X %s" % (name_hash(name.encode("utf-8"), opts.seed), name))
    elif opts.command == "collide":
        seen = {}
        n = 0
        while True:
            name = ("%s%d" % (opts.args[0], n)).encode("utf-8")
            h = name_hash(name, opts.seed)
            if h in seen:
                print(seen[h].decode(), name.decode(), "0x%08X" % h)
                return
            seen[h] = name
            n += 1
    else:
        items = []
        for spec in opts.args[1:]:
            name, path = spec.split("=", 1)
            with open(path, "rb") as f:
                items.append((name.encode("utf-8"), f.read()))
        pack(opts.args[0], opts.seed, opts.kind, items)


if __name__ == "__main__":
    sys.exit(main())
