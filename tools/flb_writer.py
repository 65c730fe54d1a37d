#!/usr/bin/env python3
"""Writes flb layout files from a JSON description, for test fixtures.

  flb_writer.py build DESCRIPTION.json OUT.flb [--patch LOC=TYPE:VALUE ...] [--truncate N]
  flb_writer.py hash SEED NAME ...        print each name's key (CRC-32 from SEED)

File layout (little-endian; positions in twips, 20 to a pixel):
  header    "FLBD" "0101" u32 base, u32 section count, u32 name seed, u32 offset per section
            (section i at base + offset[i]): 0 pictures, 1 shapes, 2 sprites, 3 buttons,
            4 the root timeline
  table     (head of sections 0-3 and of every timeline): u32 reserved, u32 base, u32 count,
            u32 offset per item (item i at table start + base + offset[i])
  picture   20-byte key, u16 id, u8 format, pad, u16 width, u16 height, then data:
            format 0 ARGB pixels; 1 palette of 16 RGBA + 4-bit indexes; 2 palette of 256
            RGBA + 8-bit indexes
  shape     u16 id, pad, u32 count, 68-byte entries {u16 fill, u16 picture, RGBA,
            28-byte matrix, 4 x (i32 x, i32 y)}
  matrix    u32 flags (1 scale, 2 rotate/skew), f32 sx, sy, r0, r1, i32 tx, ty
  sprite    u16 id, pad, a timeline
  button    u16 id, pad, i16 left, right, top, bottom, u32 n, 50-byte states {u8 flags, pad,
            u16 character, u16 depth, 16-byte colour transform, matrix}, u32 m, conditions
            {u16 word, u8 byte, pad, action list}
  actions   u8 code + 3 bytes (0x81: u16 frame at +2); 0x83: two 64-byte string fields
            (129 bytes in all); code 0 ends the list (4 bytes)
  timeline  a table of sub-blocks 0-8: 0 u16 frames, u16 depths; 1 matrices; 2 colour
            transforms (i16 mul R, G, B, A, i16 add R, G, B, A); 3 names (128-byte field +
            u32 key); 4 placements {u16 flags, character, depth, clip depth, matrix index,
            colour index, i16 name index, u8 blend, pad}; 5 removals (u32); 6 action lists;
            7 frame tags (u32: code | index << 16); 8 frame-by-depth table (u16, padded to 4)
            Sub-blocks 1-8 begin with a u32 count.

Description (JSON):
  {"seed": N, "magic": "FLBD", "version": "0101", "sections": 5,
   "pictures": [{"id", "format", "width", "height", "pixels": [[a, r, g, b] | index ...],
                 "palette": [[r, g, b, a] ...], "key": "40 hex digits"}],
   "shapes": [{"id", "entries": [{"fill": 0|1, "picture", "colour": [r, g, b, a],
               "matrix": M, "vertices": [[x, y] x 4]}]}],
   "sprites": [{"id", "timeline": T}],
   (any section's list may hold {"same_as": k, "times": n}: n more offset-table entries
    repeating item k's offset, so that they share its record)
   "buttons": [{"id", "bounds": [left, right, top, bottom], "states": [{"flags",
                "character", "depth", "colour": [8 ints], "matrix": M}],
                "conditions": [{"word", "byte", "actions": [A ...]}]}],
   "timeline": T}
  M: {"sx", "sy", "r0", "r1", "tx", "ty", "flags"}; flags default to 1 when sx or sy is
     given, | 2 when r0 or r1 is given.
  T: {"frames": [[event ...] ...], "frame_count", "depth_count", "names": [extra names],
      "tags": [[code, index] ...] (instead of the generated tags), "sub_blocks": n,
      "depth_table": "auto" | [u16 ...]}
     events: {"place": {"depth", "character", "move": bool, "matrix": M, "colour": [8],
                        "name", "key", "name_index", "clip", "blend", "blend_byte",
                        "tag": 26|70}}
             ("blend" sets flag 0x0200 with the byte; "blend_byte" stores the byte alone,
              which only a timeline that blends every placement applies)
             {"remove": depth}
             {"actions": [A ...]}
  A: {"code": n} | {"goto": frame} | {"url": s, "target": s}
  Picture keys default to the SHA-1 of the picture's data bytes; name keys to the CRC-32
  of the name continued from the seed.

Patches change the written bytes: LOC is "header", "section:K", "item:K:I" (item I of
section K) or "sub:P" (sub-block P of the root timeline), optionally followed by "+N";
TYPE is u8, u16 or u32. --truncate keeps the first N bytes.
"""
import argparse
import hashlib
import json
import struct
import sys
import zlib

DEFAULT_SEED = 0x1234ABCD


def name_key(name, seed):
    return zlib.crc32(name.encode("utf-8"), seed) & 0xFFFFFFFF


def matrix_bytes(m):
    m = m or {}
    flags = m.get("flags")
    if flags is None:
        flags = 0
        if "sx" in m or "sy" in m:
            flags |= 1
        if "r0" in m or "r1" in m:
            flags |= 2
    return struct.pack("<Iffffii", flags, m.get("sx", 1.0), m.get("sy", 1.0), m.get("r0", 0.0),
                       m.get("r1", 0.0), m.get("tx", 0), m.get("ty", 0))


def colour_bytes(c):
    c = c or [256, 256, 256, 256, 0, 0, 0, 0]
    return struct.pack("<8h", *c)


def table(items, reserved=0):
    """An offset table followed by its items; base points just past the offsets. An item
    that is an int repeats the offset of that earlier item (items sharing one record)."""
    base = 12 + 4 * len(items)
    offsets, body = [], b""
    for item in items:
        if isinstance(item, int):
            offsets.append(offsets[item])
            continue
        offsets.append(len(body))
        body += item
    return struct.pack("<III", reserved, base, len(items)) + struct.pack("<%dI" % len(items), *offsets) + body


def action_bytes(actions):
    out = b""
    for a in actions:
        if "url" in a or "target" in a:
            url = a.get("url", "").encode()[:63]
            target = a.get("target", "").encode()[:63]
            out += bytes([0x83]) + url.ljust(64, b"\0") + target.ljust(64, b"\0")
        elif "goto" in a:
            out += struct.pack("<BBH", 0x81, 0, a["goto"])
        else:
            out += struct.pack("<BBH", a["code"], 0, 0)
    return out + b"\0\0\0\0"


def picture_bytes(p):
    fmt, w, h = p["format"], p["width"], p["height"]
    pixels = p.get("pixels", [])
    if fmt == 0:
        data = b"".join(bytes(px) for px in pixels)
    elif fmt == 1:
        palette = p.get("palette", [[0, 0, 0, 0]] * 16)
        data = b"".join(bytes(c) for c in palette)
        pitch = (w + 1) // 2
        for row in range(h):
            line = bytearray(pitch)
            for x in range(w):
                v = pixels[row * w + x] & 15
                line[x // 2] |= v << 4 if x % 2 == 0 else v
            data += bytes(line)
    elif fmt == 2:
        palette = p.get("palette", [[0, 0, 0, 0]] * 256)
        data = b"".join(bytes(c) for c in palette) + bytes(pixels)
    else:
        data = bytes(p.get("raw", []))
    key = bytes.fromhex(p["key"]) if "key" in p else hashlib.sha1(data).digest()
    return key + struct.pack("<HBBHH", p["id"], fmt, 0, w, h) + data


def shape_bytes(s):
    out = struct.pack("<HHI", s["id"], 0, len(s["entries"]))
    for e in s["entries"]:
        verts = e.get("vertices", [[0, 0], [0, 0], [0, 0], [0, 0]])
        out += struct.pack("<HH4B", e.get("fill", 0), e.get("picture", 0), *e.get("colour", [255, 255, 255, 255]))
        out += matrix_bytes(e.get("matrix"))
        out += b"".join(struct.pack("<ii", x, y) for x, y in verts)
    return out


def button_bytes(b):
    left, right, top, bottom = b.get("bounds", [0, 0, 0, 0])
    out = struct.pack("<HHhhhhI", b["id"], 0, left, right, top, bottom, len(b["states"]))
    for s in b["states"]:
        out += struct.pack("<BBHH", s.get("flags", 1), 0, s["character"], s.get("depth", 1))
        out += colour_bytes(s.get("colour")) + matrix_bytes(s.get("matrix"))
    out += struct.pack("<I", len(b.get("conditions", [])))
    for c in b.get("conditions", []):
        out += struct.pack("<HBB", c.get("word", 0), c.get("byte", 0), 0) + action_bytes(c.get("actions", []))
    return out


class Timeline:
    """Builds the sub-blocks of one timeline from its frames."""

    def __init__(self, t, seed):
        self.seed = seed
        self.matrices, self.colours, self.names, self.placements = [], [], [], []
        self.removals, self.actions, self.tags = [], [], []
        for extra in t.get("names", []):
            self.name_index(extra)
        frames = t.get("frames", [])
        state = {}
        snapshots = []
        max_depth = 0
        for frame in frames:
            for event in frame:
                if "place" in event:
                    p = event["place"]
                    index = self.place(p)
                    state[p["depth"]] = index
                    max_depth = max(max_depth, p["depth"])
                elif "remove" in event:
                    self.tags.append(28 | len(self.removals) << 16)
                    self.removals.append(event["remove"])
                    state[event["remove"]] = "empty"
                    max_depth = max(max_depth, event["remove"])
                elif "actions" in event:
                    self.tags.append(12 | len(self.actions) << 16)
                    self.actions.append(action_bytes(event["actions"]))
            self.tags.append(1)
            snapshots.append(dict(state))
        self.frame_count = t.get("frame_count", len(frames))
        self.depth_count = t.get("depth_count", max_depth)
        if "tags" in t:
            self.tags = [code | index << 16 for code, index in t["tags"]]
        # Depths emptied by a removal point at a placement whose character has bit 15 set.
        empty = {}
        for snap in snapshots:
            for depth, value in snap.items():
                if value == "empty" and depth not in empty:
                    empty[depth] = len(self.placements)
                    self.placements.append(struct.pack("<HHHHHHhBB", 0, 0x8000, depth, 0, 0, 0, -1, 0, 0))
        table_given = t.get("depth_table", "auto")
        if table_given == "auto":
            self.depth_table = []
            for snap in snapshots:
                for depth in range(1, self.depth_count + 1):
                    value = snap.get(depth)
                    if value is None:
                        self.depth_table.append(0xFFFF)
                    elif value == "empty":
                        self.depth_table.append(empty[depth])
                    else:
                        self.depth_table.append(value)
        else:
            self.depth_table = list(table_given)
        self.sub_blocks = t.get("sub_blocks", 9)

    def name_index(self, name, key=None):
        for i, (n, _) in enumerate(self.names):
            if n == name:
                return i
        self.names.append((name, name_key(name, self.seed) if key is None else key))
        return len(self.names) - 1

    def place(self, p):
        flags = 0 if p.get("move") else 0x0002
        matrix_index = colour_index = 0
        name_index = -1
        if "matrix" in p:
            flags |= 0x0004
            matrix_index = len(self.matrices)
            self.matrices.append(matrix_bytes(p["matrix"]))
        if "colour" in p:
            flags |= 0x0008
            colour_index = len(self.colours)
            self.colours.append(colour_bytes(p["colour"]))
        if "name" in p:
            flags |= 0x0020
            name_index = self.name_index(p["name"], p.get("key"))
        if "name_index" in p:
            flags |= 0x0020
            name_index = p["name_index"]
        if "clip" in p:
            flags |= 0x0040
        if "blend" in p:
            flags |= 0x0200
        index = len(self.placements)
        self.placements.append(struct.pack("<HHHHHHhBB", flags, p.get("character", 0), p["depth"],
                                           p.get("clip", 0), matrix_index, colour_index, name_index,
                                           p.get("blend", p.get("blend_byte", 0)), 0))
        self.tags.append(p.get("tag", 26) | index << 16)
        return index

    def blocks(self):
        def counted(records):
            return struct.pack("<I", len(records)) + b"".join(records)

        names = [n.encode()[:127].ljust(128, b"\0") + struct.pack("<I", k) for n, k in self.names]
        depth_table = struct.pack("<I%dH" % len(self.depth_table), len(self.depth_table), *self.depth_table)
        if len(self.depth_table) % 2:
            depth_table += b"\0\0"
        blocks = [
            struct.pack("<HH", self.frame_count, self.depth_count),
            counted(self.matrices),
            counted(self.colours),
            counted(names),
            counted(self.placements),
            counted([struct.pack("<I", r) for r in self.removals]),
            counted(self.actions),
            counted([struct.pack("<I", t) for t in self.tags]),
            depth_table,
        ]
        while len(blocks) < self.sub_blocks:
            blocks.append(struct.pack("<I", 0))
        return blocks[: self.sub_blocks]

    def bytes(self):
        return table(self.blocks())


def section_items(items, make):
    """The items of a section; {"same_as": k, "times": n} stands for n entries of the
    offset table that repeat item k's offset."""
    out = []
    for item in items:
        if "same_as" in item:
            out += [item["same_as"]] * item.get("times", 1)
        else:
            out.append(make(item))
    return out


def build(description):
    """Answers the file bytes and a map of places for patches."""
    seed = description.get("seed", DEFAULT_SEED)
    sections = [
        section_items(description.get("pictures", []), picture_bytes),
        section_items(description.get("shapes", []), shape_bytes),
        section_items(description.get("sprites", []),
                      lambda s: struct.pack("<HH", s["id"], 0) + Timeline(s["timeline"], seed).bytes()),
        section_items(description.get("buttons", []), button_bytes),
    ]
    root = Timeline(description.get("timeline", {}), seed)
    count = description.get("sections", 5)
    base = 20 + 4 * count
    places = {"header": 0}
    body = b""
    offsets = []
    for i in range(count):
        offsets.append(len(body))
        places["section:%d" % i] = base + len(body)
        if i < 4:
            items = sections[i]
            header = 12 + 4 * len(items)
            at = 0
            for n, item in enumerate(items):
                if isinstance(item, int):
                    places["item:%d:%d" % (i, n)] = places["item:%d:%d" % (i, item)]
                    continue
                places["item:%d:%d" % (i, n)] = base + len(body) + header + at
                at += len(item)
            body += table(items)
        elif i == 4:
            blocks = root.blocks()
            at = 12 + 4 * len(blocks)
            for n, block in enumerate(blocks):
                places["sub:%d" % n] = base + len(body) + at
                at += len(block)
            body += table(blocks)
        else:
            body += table([])
    magic = description.get("magic", "FLBD").encode()
    version = description.get("version", "0101").encode()
    head = magic + version + struct.pack("<III", base, count, seed) + struct.pack("<%dI" % count, *offsets)
    return head + body, places


def apply_patch(data, places, patch):
    where, value = patch.split("=", 1)
    place, _, add = where.partition("+")
    if place not in places:
        sys.exit("unknown place %s (known: %s)" % (place, ", ".join(sorted(places))))
    at = places[place] + int(add or "0", 0)
    kind, _, number = value.partition(":")
    fmt = {"u8": "<B", "u16": "<H", "u32": "<I"}[kind]
    packed = struct.pack(fmt, int(number, 0))
    return data[:at] + packed + data[at + len(packed):]


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    sub = parser.add_subparsers(dest="command", required=True)
    b = sub.add_parser("build")
    b.add_argument("description")
    b.add_argument("out")
    b.add_argument("--patch", action="append", default=[])
    b.add_argument("--truncate", type=int)
    h = sub.add_parser("hash")
    h.add_argument("seed")
    h.add_argument("names", nargs="+")
    args = parser.parse_args()

    if args.command == "hash":
        for name in args.names:
            print("%08x %s" % (name_key(name, int(args.seed, 0)), name))
        return
    with open(args.description) as f:
        description = json.load(f)
    data, places = build(description)
    for patch in args.patch:
        data = apply_patch(data, places, patch)
    if args.truncate is not None:
        data = data[: args.truncate]
    with open(args.out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
