#!/usr/bin/env python3
"""Writes the field, map, object and palette tables of the program data (obb/program/).

  program_field_writer.py DESCRIPTION.json OUTDIR [--gzip]

Writes into OUTDIR one file for each table the description names (with ".gz" added and
gzip-compressed under --gzip, a form the game reads where the plain file is absent). Every
value is little-endian; numbers in the description may be JSON numbers or strings such as
"0x3958". The reader and its checks: src/app/program_data_field.cpp.

extra_triggers.bin (the layout the program held): 328 rows of 8 bytes and the end row,
  2632 bytes. A row: u16 map (0 ends the list), u8 tile x, u8 tile y, u16 script offset,
  u8 bank byte (script bank 0xFA + byte, 0-5), u8 0. A shorter list is followed by zero
  rows up to the full size.
tile_animation_frames.bin (the layout the program held): 144 records of five u16 (speed:
  1, 0x80, 0x100, 0x200 or 0x400, or an all-zero record; then frames 1-4, offsets into ROM
  bank 0x08540000), 1440 bytes. Records not given are all 0.
map_tile_patches.bin: "TPAT", u32 row count, rows of 6 bytes: u16 map, u8 layer (1-3),
  u8 x, u8 y (0-63), u8 tile. Only the maps whose writes the program does not build in
  take rows.
sprite_tile_sources.bin: "TSRC", u32 row count (at most 165), rows of 4 bytes: u8 sheet
  (0-164), u8 ROM bank (0x80-0xFF), u16 offset (a multiple of 32).
pose_tiles.bin: "PTIL", u32 row count (at most 64), rows of 14 bytes: u8 pose (0-63), u8 0,
  six u16 byte offsets (multiples of 32): upper-left top, upper-right top, upper-left
  bottom, upper-right bottom, lower-left, lower-right.
palette_programs.bin (the layout the program held): 172 records of eleven 32-bit words,
  7568 bytes: i32 map (0 ends the table), the type-2 command's twelve bytes as pushed (u8
  type 2, three 0 bytes, u8 a, b, c, a 0 byte, u8 d, e, two 0 bytes), an unread word (0),
  i32 kind (-1 to 8), i32 p1-p5. Fewer records are followed by zero records (the end).
sprite_groups.bin: "SGRP", u32 group count G (1-128), u32 part count P, u32 tile record
  count T; G group rows of 16 bytes (i32 origin y, u16 first part, u16 part count, u16
  first tile record, u16 tile record count, u8 sprite list, three 0 bytes); P part rows
  of 16 bytes (i16 dx, i16 dy, u16 width, u16 height, u16 attributes 0, 1, 2, u16 0); T
  tile rows of 8 bytes (u16 source, u16 destination, u8 size in 32-byte units, u8 count,
  u8 mode (255 fills), u8 stride). Each group's parts and tile records are written in a
  run of their own, in group order.

Description (JSON), every key optional:
  {"extra_triggers": [{"map", "x", "y", "script", "bank"}, ...],             at most 328
   "tile_animation_frames": [{"record", "speed", "frames": [f1, f2, f3, f4]}, ...],
   "map_tile_patches": [{"map", "layer", "x", "y", "tile"}, ...],
   "sprite_tile_sources": [{"sheet", "bank", "offset"}, ...],
   "pose_tiles": [{"pose", "offsets": [six offsets]}, ...],
   "palette_programs": [{"map", "a", "b", "c", "d", "e", "kind", "p": [p1, ... p5]}, ...],
   "sprite_groups": [{"y", "list", "parts": [{"dx", "dy", "width", "height", "attr0",
                      "attr1", "attr2"}], "tiles": [{"source", "destination", "size",
                      "count", "mode", "stride"}]}, ...]}
Missing "p" values are -1; a group's "list" defaults to 0, its "parts" and "tiles" to none.
"""
import argparse
import json
import struct
import sys

from program_writer_common import number, write_files

EXTRA_TRIGGER_ROWS = 328
TILE_ANIMATION_RECORDS = 144
SPRITE_TILE_SHEETS = 165
POSES = 64
PALETTE_PROGRAMS = 172
SPRITE_GROUPS = 128


def field(entry, name, default=None):
    if name not in entry:
        if default is None:
            raise ValueError("an entry lacks %r: %r" % (name, entry))
        return default
    return number(entry[name])


def extra_triggers(rows):
    if len(rows) > EXTRA_TRIGGER_ROWS:
        raise ValueError("the extra trigger list holds at most %d rows" % EXTRA_TRIGGER_ROWS)
    out = bytearray()
    for r in rows:
        if field(r, "map") == 0:
            raise ValueError("map 0 ends the trigger list; a row cannot name it")
        out += struct.pack("<HBBHBB", field(r, "map"), field(r, "x"), field(r, "y"), field(r, "script"),
                           field(r, "bank"), 0)
    return bytes(out) + bytes(8 * (EXTRA_TRIGGER_ROWS + 1 - len(rows)))


def tile_animation_frames(records):
    out = bytearray(10 * TILE_ANIMATION_RECORDS)
    for r in records:
        frames = [number(f) for f in r["frames"]]
        if len(frames) != 4:
            raise ValueError("a tile animation record has four frames: %r" % r)
        struct.pack_into("<5H", out, 10 * field(r, "record"), field(r, "speed"), *frames)
    return bytes(out)


def map_tile_patches(rows):
    out = struct.pack("<4sI", b"TPAT", len(rows))
    for r in rows:
        out += struct.pack("<HBBBB", field(r, "map"), field(r, "layer"), field(r, "x"), field(r, "y"), field(r, "tile"))
    return out


def sprite_tile_sources(rows):
    if len(rows) > SPRITE_TILE_SHEETS:
        raise ValueError("at most %d sprite tile sources" % SPRITE_TILE_SHEETS)
    out = struct.pack("<4sI", b"TSRC", len(rows))
    for r in rows:
        out += struct.pack("<BBH", field(r, "sheet"), field(r, "bank"), field(r, "offset"))
    return out


def pose_tiles(rows):
    if len(rows) > POSES:
        raise ValueError("at most %d pose rows" % POSES)
    out = struct.pack("<4sI", b"PTIL", len(rows))
    for r in rows:
        offsets = [number(o) for o in r["offsets"]]
        if len(offsets) != 6:
            raise ValueError("a pose row has six offsets: %r" % r)
        out += struct.pack("<BB6H", field(r, "pose"), 0, *offsets)
    return out


def palette_programs(records):
    if len(records) > PALETTE_PROGRAMS:
        raise ValueError("at most %d palette programs" % PALETTE_PROGRAMS)
    out = bytearray()
    for r in records:
        p = [number(v) for v in r.get("p", [])]
        p += [-1] * (5 - len(p))
        command = struct.pack("<B3xBBBxBB2x", 2, field(r, "a"), field(r, "b"), field(r, "c"), field(r, "d"),
                              field(r, "e"))
        out += struct.pack("<i", field(r, "map")) + command + struct.pack("<Ii5i", 0, field(r, "kind"), *p[:5])
    return bytes(out) + bytes(44 * (PALETTE_PROGRAMS - len(records)))


def sprite_groups(groups):
    if not 1 <= len(groups) <= SPRITE_GROUPS:
        raise ValueError("1 to %d sprite groups" % SPRITE_GROUPS)
    heads, parts, tiles = bytearray(), bytearray(), bytearray()
    part_count = tile_count = 0
    for g in groups:
        gp, gt = g.get("parts", []), g.get("tiles", [])
        heads += struct.pack("<iHHHHB3x", field(g, "y"), part_count, len(gp), tile_count, len(gt), field(g, "list", 0))
        for p in gp:
            parts += struct.pack("<hhHHHHH2x", field(p, "dx"), field(p, "dy"), field(p, "width"), field(p, "height"),
                                 field(p, "attr0"), field(p, "attr1"), field(p, "attr2"))
        for t in gt:
            tiles += struct.pack("<HHBBBB", field(t, "source"), field(t, "destination"), field(t, "size"),
                                 field(t, "count"), field(t, "mode"), field(t, "stride"))
        part_count += len(gp)
        tile_count += len(gt)
    return struct.pack("<4sIII", b"SGRP", len(groups), part_count, tile_count) + bytes(heads + parts + tiles)


TABLES = {
    "extra_triggers": ("extra_triggers.bin", extra_triggers),
    "tile_animation_frames": ("tile_animation_frames.bin", tile_animation_frames),
    "map_tile_patches": ("map_tile_patches.bin", map_tile_patches),
    "sprite_tile_sources": ("sprite_tile_sources.bin", sprite_tile_sources),
    "pose_tiles": ("pose_tiles.bin", pose_tiles),
    "palette_programs": ("palette_programs.bin", palette_programs),
    "sprite_groups": ("sprite_groups.bin", sprite_groups),
}


def build(description):
    """The files of the tables the description names, by file name."""
    unknown = set(description) - set(TABLES)
    if unknown:
        raise ValueError("no such table: %s" % ", ".join(sorted(unknown)))
    return {TABLES[key][0]: TABLES[key][1](rows) for key, rows in description.items()}


def write(description, out_dir, compress=False):
    write_files(build(description), out_dir, compress)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("description")
    parser.add_argument("out_dir")
    parser.add_argument("--gzip", action="store_true")
    args = parser.parse_args()
    try:
        with open(args.description, encoding="utf-8") as f:
            description = json.load(f)
        write(description, args.out_dir, args.gzip)
    except (OSError, ValueError, KeyError, TypeError, struct.error) as e:
        sys.exit("program_field_writer: %s" % e)


if __name__ == "__main__":
    main()
