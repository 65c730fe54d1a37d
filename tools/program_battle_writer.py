#!/usr/bin/env python3
"""Writes the program data of the battle effects and the menus' tables (obb/program/).

  program_battle_writer.py DESCRIPTION.json OUTDIR

Writes into OUTDIR one file for each key of the description (src/app/program_data_battle.cpp
reads them). Every number is little-endian.

  magic_effects.bin     406 rows of 15 bytes, back to back, no header (6090 bytes)
  summon_effects.bin    35 rows of 15 bytes (525 bytes). A row: bytes 0-1 the target
                        animation, 2-3 and 4-5 the animations of background layers 1 and 2
                        (0xFFFF: none), 6 the sprite palette row, 7 the effect palette, 8
                        the layer palette row, 9 a byte the layer set-up keeps, 10 the
                        effect number, 11-12 the sprite group animation (0xFFFF: none), 13
                        the target animations' delay step, 14 the layer bits.
  weapon_effects.bin    143 records of 8 bytes: 15 "new_weapon", then 93 "weapon", then 35
                        "attack2" records (1144 bytes). A record: the two swing pictures
                        (one per hand), the effect palette entry, the hit picture, the
                        effect palette, the mode byte, the hit parameter, 0.
  shop_titles.bin       5 entries of 12 bytes, the first 16-bit word of each the message id
                        of the title of shop kinds 1 to 5, the other 10 bytes 0 (60 bytes).
  equipment_row_labels.bin   "EQRL", u32 count 6, six u16 message ids (20 bytes).
  title_graphics.bin    "TTLG", u32 count 8, eight u32 byte lengths, then the eight
                        resources back to back in that order: set A's tile sets 0 and 1, set
                        A's palettes 0 and 1, set B's tile set, the cursor's tile set,
                        palette and sprite frames (a length of 0: none). Resources are
                        unpacked handheld-format data: a tile set is an 8-byte head (u16
                        tile count at 4, depth byte at 6: 0 for 32-byte tiles, 1 for 64)
                        and the tiles; a palette an 8-byte head (u16 colour count at 4) and
                        the 15-bit colours; sprite frames a 12-byte head (u16 word offsets
                        of the frame table at 8 and of the animation table at 10), the two
                        tables of word offsets, each frame (u16 sprite count, three
                        attribute words a sprite) and each animation (two u16 0, u16 step
                        count, a frame number and a duration a step).

Description (JSON), every key optional:
  {"magic_effects": {"fill": ROW, "rows": {"NUMBER": ROW}},
   "summon_effects": {"fill": ROW, "rows": {"NUMBER": ROW}},
   "weapon_effects": {"fill": RECORD, "new_weapon": {"N": RECORD}, "weapon": {"N": RECORD},
                      "attack2": {"N": RECORD}},
   "shop_titles": [five message ids],
   "equipment_row_labels": [six message ids],
   "title_graphics": {"set_a_tiles": [TILES, TILES], "set_a_palettes": [PALETTE, PALETTE],
                      "set_b_tiles": TILES, "cursor_tiles": TILES, "cursor_palette": PALETTE,
                      "cursor_frames": FRAMES}}
ROW is a list of the 15 bytes, or an object of fields that change the fill row:
  target_animation, layer1_animation, layer2_animation, sprite_palette_row, effect_palette,
  layer_palette_row, byte_9, effect_number, sprite_group, target_delay, layer_bits.
  The fill row, unless given: no animation on any layer, no sprite group, effect number 13
  (the plain preparation), every other byte 0.
RECORD is a list of the 8 bytes, or an object of fields that change the fill record (all
  zeros unless given): swing, swing_other_hand (the swing's unless given), palette_entry,
  hit, palette, mode, hit_parameter.
TILES: {"depth": 0 or 1, "tiles": [TILE, ...]}, a TILE a byte that fills it or a hex string
  of its 32 (64) bytes. PALETTE: {"colours": [...]}. FRAMES: {"frames": [[[a0, a1, a2], ...],
  ...], "animations": [[[frame, duration], ...], ...]}. A resource left out has length 0.
"""
import json
import struct
import sys

from program_writer_common import write_files

ROW_BYTES = 15
MAGIC_ROWS = 406
SUMMON_ROWS = 35
ROW_FIELDS = (("target_animation", 0, 2), ("layer1_animation", 2, 2), ("layer2_animation", 4, 2),
              ("sprite_palette_row", 6, 1), ("effect_palette", 7, 1), ("layer_palette_row", 8, 1),
              ("byte_9", 9, 1), ("effect_number", 10, 1), ("sprite_group", 11, 2), ("target_delay", 13, 1),
              ("layer_bits", 14, 1))
PLAIN_ROW = bytes([0xFF] * 6 + [0, 0, 0, 0, 13, 0xFF, 0xFF, 0, 0])

RECORD_BYTES = 8
WEAPON_TABLES = (("new_weapon", 15), ("weapon", 93), ("attack2", 35))
RECORD_FIELDS = (("swing", 0), ("swing_other_hand", 1), ("palette_entry", 2), ("hit", 3), ("palette", 4),
                 ("mode", 5), ("hit_parameter", 6))

SHOP_TITLES = 5
SHOP_TITLE_BYTES = 12
EQUIPMENT_ROWS = 6
TITLE_RESOURCES = ("set_a_tiles", "set_a_palettes", "set_b_tiles", "cursor_tiles", "cursor_palette",
                   "cursor_frames")


def fixed(values, size, what):
    if len(values) != size or any(not 0 <= v <= 255 for v in values):
        raise ValueError("%s needs %d bytes of 0-255, got %r" % (what, size, values))
    return bytes(values)


def effect_row(desc, fill, what):
    if isinstance(desc, list):
        return fixed(desc, ROW_BYTES, what)
    row = bytearray(fill)
    for name, at, width in ROW_FIELDS:
        if name in desc:
            row[at:at + width] = int(desc[name]).to_bytes(width, "little")
    unknown = set(desc) - {name for name, _, _ in ROW_FIELDS}
    if unknown:
        raise ValueError("%s: unknown fields %s" % (what, sorted(unknown)))
    return bytes(row)


def effect_table(desc, rows, what):
    fill = effect_row(desc.get("fill", {}), PLAIN_ROW, what + " fill")
    table = [fill] * rows
    for number, row in desc.get("rows", {}).items():
        n = int(number)
        if not 0 <= n < rows:
            raise ValueError("%s row %d is past the table's %d rows" % (what, n, rows))
        table[n] = effect_row(row, fill, "%s row %d" % (what, n))
    return b"".join(table)


def weapon_record(desc, fill, what):
    if isinstance(desc, list):
        return fixed(desc, RECORD_BYTES, what)
    record = bytearray(fill)
    for name, at in RECORD_FIELDS:
        if name in desc:
            record[at] = int(desc[name]) & 0xFF
    if "swing" in desc and "swing_other_hand" not in desc:
        record[1] = record[0]
    unknown = set(desc) - {name for name, _ in RECORD_FIELDS}
    if unknown:
        raise ValueError("%s: unknown fields %s" % (what, sorted(unknown)))
    return bytes(record)


def weapon_tables(desc):
    fill = weapon_record(desc.get("fill", {}), bytes(RECORD_BYTES), "weapon fill")
    out = bytearray()
    for table, count in WEAPON_TABLES:
        records = [fill] * count
        for number, record in desc.get(table, {}).items():
            n = int(number)
            if not 0 <= n < count:
                raise ValueError("%s record %d is past the table's %d records" % (table, n, count))
            records[n] = weapon_record(record, fill, "%s record %d" % (table, n))
        out += b"".join(records)
    return bytes(out)


def shop_titles(ids):
    if len(ids) != SHOP_TITLES:
        raise ValueError("shop_titles needs %d message ids" % SHOP_TITLES)
    return b"".join(struct.pack("<H", i) + bytes(SHOP_TITLE_BYTES - 2) for i in ids)


def equipment_row_labels(ids):
    if len(ids) != EQUIPMENT_ROWS:
        raise ValueError("equipment_row_labels needs %d message ids" % EQUIPMENT_ROWS)
    return b"EQRL" + struct.pack("<I%dH" % EQUIPMENT_ROWS, EQUIPMENT_ROWS, *ids)


def tile_set(desc):
    depth = desc.get("depth", 0)
    size = 32 << depth
    body = bytearray()
    for tile in desc.get("tiles", []):
        data = bytes([tile]) * size if isinstance(tile, int) else bytes.fromhex(tile)
        if len(data) != size:
            raise ValueError("a tile of depth %d has %d bytes" % (depth, size))
        body += data
    return struct.pack("<IHBB", 0, len(desc.get("tiles", [])), depth, 0) + bytes(body)


def palette(desc):
    colours = desc.get("colours", [])
    return struct.pack("<IHH", 0, len(colours), 0) + struct.pack("<%dH" % len(colours), *colours)


def sprite_frames(desc):
    frames, animations = desc.get("frames", []), desc.get("animations", [])
    words = [0] * 6
    words[4] = len(words)
    words[5] = words[4] + len(frames)
    words += [0] * (len(frames) + len(animations))
    for i, frame in enumerate(frames):
        words[words[4] + i] = len(words)
        words.append(len(frame))
        for sprite in frame:
            words += list(sprite)
    for i, steps in enumerate(animations):
        words[words[5] + i] = len(words)
        words += [0, 0, len(steps)]
        for step in steps:
            words += list(step)
    return struct.pack("<%dH" % len(words), *words)


def title_graphics(desc):
    unknown = set(desc) - set(TITLE_RESOURCES)
    if unknown:
        raise ValueError("title_graphics: unknown resources %s" % sorted(unknown))
    def pair(key, make):
        items = desc.get(key, [None, None])
        if len(items) != 2:
            raise ValueError("title_graphics: %s needs two resources (null for none)" % key)
        return [make(d) if d is not None else b"" for d in items]

    def one(key, make):
        return make(desc[key]) if desc.get(key) is not None else b""

    resources = (pair("set_a_tiles", tile_set) + pair("set_a_palettes", palette) +
                 [one("set_b_tiles", tile_set), one("cursor_tiles", tile_set), one("cursor_palette", palette),
                  one("cursor_frames", sprite_frames)])
    return (b"TTLG" + struct.pack("<I8I", len(resources), *(len(r) for r in resources)) + b"".join(resources))


def build(desc):
    """{file name: bytes} for the keys of the description."""
    makers = {
        "magic_effects": ("magic_effects.bin", lambda d: effect_table(d, MAGIC_ROWS, "magic")),
        "summon_effects": ("summon_effects.bin", lambda d: effect_table(d, SUMMON_ROWS, "summon")),
        "weapon_effects": ("weapon_effects.bin", weapon_tables),
        "shop_titles": ("shop_titles.bin", shop_titles),
        "equipment_row_labels": ("equipment_row_labels.bin", equipment_row_labels),
        "title_graphics": ("title_graphics.bin", title_graphics),
    }
    unknown = set(desc) - set(makers)
    if unknown:
        raise ValueError("unknown keys %s" % sorted(unknown))
    return {makers[key][0]: makers[key][1](value) for key, value in desc.items()}


def write(desc, out_dir):
    write_files(build(desc), out_dir)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    with open(sys.argv[1]) as f:
        desc = json.load(f)
    try:
        write(desc, sys.argv[2])
    except (ValueError, OverflowError) as e:
        sys.exit("program_battle_writer: %s" % e)


if __name__ == "__main__":
    main()
