#!/usr/bin/env python3
"""Writes ".tmb" model files from a JSON description, and damages them, for test fixtures.

  tmb_writer.py write DESCRIPTION.json OUT      a model file (".gz" names gzip-compressed)
  tmb_writer.py damage IN OUT [--patch OFFSET VALUE ...] [--truncate SIZE]
                                                 a copy with 32-bit little-endian words
                                                 replaced and/or cut to SIZE bytes
                                                 (offsets and values take 0x prefixes)

Description (every key optional; matrices are 16 floats, column-major, identity when
absent):
  {"flags": 0,                     bit 0 rigid, bit 3 absolute node matrices
   "materials": [{"diffuse": [r, g, b, a], "ambient": [...], "emission": [...],
                  "specular": [...], "shininess": n, "texture": slot, "cull": false}],
   "nodes": [{"local": [...], "inverse_bind": [...], "mesh": -1, "sibling": -1, "child": -1}],
   "meshes": [{"first_strip": 0, "strips": 1, "hidden": false}],
   "strips": [{"material": 0, "vertices": [[x, y, z], ...], "restart": [1, 1, 0, ...],
               "normals": [[x, y, z], ...], "uv": [[u, v], ...], "colours": [[r, g, b, a], ...]}],
   "skin": [{"position": [x, y, z, w], "normal": [x, y, z, w],
             "influences": [[node, weight], ...], "targets": [vertex, ...]}]}

Layout written: a 0x70-byte header, then the material (96-byte records), node (240),
mesh (48), strip (32) and skin source (32) tables, the position (16 bytes a vertex),
restart (1 byte a vertex, count + 1 bytes a strip), normal (16), texture coordinate (8)
and colour (4) blocks, and the skin influence stream; every table, block and strip run
starts on a 16-byte boundary. Header offsets count 16-byte units from the file start;
strip offsets count 16-byte units from the start of their block. A restart list shorter
than count + 1 is padded with 1. Strip attribute flags: bit 0 normals, bit 1 texture
coordinates, bit 2 colours (set when the strip gives them).
"""
import argparse
import gzip
import json
import struct
import sys

IDENTITY = [1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1]
HEADER = {"flags": 0x04, "materials": 0x14, "nodes": 0x1C, "node_count": 0x20, "meshes": 0x24,
          "mesh_count": 0x28, "strips": 0x2C, "strip_count": 0x30, "skin": 0x34, "skin_count": 0x38,
          "positions": 0x3C, "restart": 0x44, "normals": 0x4C, "uv": 0x54, "colours": 0x5C,
          "influences": 0x64}


def pad(b):
    b.extend(b"\0" * (-len(b) % 16))


def append(block, data):
    pad(block)
    at = len(block) // 16
    block.extend(data)
    return at


def floats(values, count):
    values = list(values)
    if len(values) != count:
        raise ValueError("expected %d numbers, got %d" % (count, len(values)))
    return struct.pack("<%df" % count, *values)


def build(desc):
    blocks = {k: bytearray() for k in ("positions", "restart", "normals", "uv", "colours")}
    strips = bytearray()
    for s in desc.get("strips", []):
        vertices = s.get("vertices", [])
        n = len(vertices)
        restart = list(s.get("restart", []))
        restart += [1] * (n + 1 - len(restart))
        attributes = 0
        pos = append(blocks["positions"], b"".join(floats(list(v) + [1.0], 4) for v in vertices))
        rst = append(blocks["restart"], bytes(restart))
        nrm = uv = col = 0
        if "normals" in s:
            attributes |= 1
            nrm = append(blocks["normals"], b"".join(floats(list(v) + [0.0], 4) for v in s["normals"]))
        if "uv" in s:
            attributes |= 2
            uv = append(blocks["uv"], b"".join(floats(v, 2) for v in s["uv"]))
        if "colours" in s:
            attributes |= 4
            col = append(blocks["colours"], b"".join(bytes(c) for c in s["colours"]))
        strips += struct.pack("<IIiIIIII", n, attributes, s.get("material", 0), pos, rst, nrm, uv, col)

    materials = bytearray()
    for m in desc.get("materials", []):
        r = bytearray(96)
        r[0x00:0x10] = floats(m.get("diffuse", [1, 1, 1, 1]), 4)
        r[0x10:0x20] = floats(m.get("ambient", [1, 1, 1, 1]), 4)
        r[0x20:0x30] = floats(m.get("emission", [0, 0, 0, 1]), 4)
        r[0x30:0x40] = floats(m.get("specular", [0, 0, 0, 1]), 4)
        struct.pack_into("<i", r, 0x40, m.get("shininess", 0))
        struct.pack_into("<h", r, 0x46, m.get("texture", -1))
        struct.pack_into("<I", r, 0x48, 0x200000 if m.get("cull") else 0)
        materials += r

    nodes = bytearray()
    for nd in desc.get("nodes", []):
        r = bytearray(240)
        r[0x20:0x60] = floats(nd.get("local", IDENTITY), 16)
        r[0xA0:0xE0] = floats(nd.get("inverse_bind", IDENTITY), 16)
        struct.pack_into("<iii", r, 0xE0, nd.get("mesh", -1), nd.get("sibling", -1), nd.get("child", -1))
        nodes += r

    meshes = bytearray()
    for m in desc.get("meshes", []):
        r = bytearray(48)
        struct.pack_into("<iIi", r, 0, m.get("first_strip", -1), m.get("strips", 0), -1 if m.get("hidden") else 0)
        meshes += r

    sources = bytearray()
    stream = bytearray()
    for g in desc.get("skin", []):
        sources += floats(g.get("position", [0, 0, 0, 1]), 4) + floats(g.get("normal", [0, 1, 0, 0]), 4)
        influences = g.get("influences", [])
        targets = g.get("targets", [])
        for i, (node, weight) in enumerate(influences):
            stream += struct.pack("<hHf", node, 0x8000 if i + 1 == len(influences) else 0, weight)
        for i, vertex in enumerate(targets):
            stream += struct.pack("<HH", vertex, 1 if i + 1 == len(targets) else 0)

    out = bytearray(0x70)

    def place(word, data):
        pad(out)
        struct.pack_into("<I", out, word, len(out) // 16)
        out.extend(data)

    struct.pack_into("<I", out, HEADER["flags"], desc.get("flags", 0))
    place(HEADER["materials"], materials)
    place(HEADER["nodes"], nodes)
    place(HEADER["meshes"], meshes)
    place(HEADER["strips"], strips)
    place(HEADER["skin"], sources)
    for k in ("positions", "restart", "normals", "uv", "colours"):
        place(HEADER[k], blocks[k])
    place(HEADER["influences"], stream)
    struct.pack_into("<I", out, HEADER["node_count"], len(desc.get("nodes", [])))
    struct.pack_into("<I", out, HEADER["mesh_count"], len(desc.get("meshes", [])))
    struct.pack_into("<I", out, HEADER["strip_count"], len(desc.get("strips", [])))
    struct.pack_into("<I", out, HEADER["skin_count"], len(desc.get("skin", [])))
    pad(out)
    return bytes(out)


def write(path, data):
    if path.endswith(".gz"):
        data = gzip.compress(data, mtime=0)
    with open(path, "wb") as f:
        f.write(data)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    return gzip.decompress(data) if path.endswith(".gz") else data


def main():
    p = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    sub = p.add_subparsers(dest="command", required=True)
    w = sub.add_parser("write")
    w.add_argument("description")
    w.add_argument("out")
    d = sub.add_parser("damage")
    d.add_argument("input")
    d.add_argument("out")
    d.add_argument("--patch", nargs=2, action="append", default=[], metavar=("OFFSET", "VALUE"))
    d.add_argument("--truncate", type=lambda v: int(v, 0))
    a = p.parse_args()
    if a.command == "write":
        with open(a.description) as f:
            write(a.out, build(json.load(f)))
        return 0
    data = bytearray(read(a.input))
    for offset, value in a.patch:
        offset, value = int(offset, 0), int(value, 0)
        if offset < 0 or offset + 4 > len(data):
            sys.exit("patch offset %#x outside the %d-byte file" % (offset, len(data)))
        struct.pack_into("<I", data, offset, value & 0xFFFFFFFF)
    if a.truncate is not None:
        del data[a.truncate:]
    write(a.out, bytes(data))
    return 0


if __name__ == "__main__":
    sys.exit(main())
