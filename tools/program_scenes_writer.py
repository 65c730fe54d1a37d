#!/usr/bin/env python3
"""Writes the world map, rail ride, scene and credit program data of obb/program/.

  program_scenes_writer.py DESCRIPTION.json OUTDIR

Writes into OUTDIR the files whose key the description has (QX7 reads them at start-up,
src/app/program_data_scenes.cpp). Every number is little-endian.

  rail_ride.bin         "RAIL", u32 n (track records), then the rail ride's constant block:
                        37 curve blocks of 32 bytes, 20 kind records of 48 bytes (12
                        entries of u8 x, u8 y, u16 sprite id), n track records of 5 bytes
                        (b0, b1, b2, b3, command); 2152 + 5n bytes.
  scene_metasprite_index.bin   108 u16 offsets of the scene metasprites in the records
                        (216 bytes).
  scene_metasprite_data.bin    the records, 5078 bytes: per metasprite a count byte n and
                        n pieces of s8 x, s8 y, u8 tile, u8 attribute; zeros after them.
  world_character_offsets.bin  165 u16: each character graphic's offset in its ROM bank.
  world_character_banks.bin    165 u16: the ROM bank (0xF6-0xF9) | 0x20 << 8.
  world_character_poses.bin    58 pose rows of six u16 tile offsets within a graphic.
  credit_pages.bin      "CRED", u32 n (words), n u16 words: per page its line count (1-4)
                        and that many message ids.
  tile_row_table.bin    256 bytes, one a tile: its palette row, a multiple of 16.
  final_picture.bin     "FINP", u32 2 (blocks), u32 size of block 0, u32 size of block 1,
                        then the blocks: each one LZSS stream (u16 length counting the whole
                        stream, then per 8 items a flag byte read from bit 0, set for a
                        literal byte, clear for a 2-byte reference: ring place = the low 11
                        bits, length = (second byte >> 3) + 3; the 2048-byte ring starts
                        zeroed and is written from 0x7DE), or size 0 for none.

Description (JSON), every key optional. Where a table is numbered, give it as a list (item
n is number n; null or a missing tail takes the default) or as an object {"n": value}.
  {"rail_ride": {"curve_blocks": {"n": [32 bytes] or "hex"},      others all 0
                 "kinds": {"k": [[entry, x, y, sprite id], ...]},  other entries all 0
                 "track": [[b0, b1, b2, b3, command], ...]},
   "scene_metasprites": {"n": [[x, y, tile, attribute], ...]},   numbers 0-107; the records
                 are laid out in number order; a number not given points at offset 0
                 (number 0's record: one zero piece unless given)
   "character_graphics": {"graphics": {"g": [offset, bank]},     others 0, 0xF6
                          "poses": {"r": [six tile offsets]}},   others all 0
   "credit_pages": [[message id, ...], ...],                     one list a page
   "tile_rows": {"t": row},                                      others 0
   "final_picture": [block 0, block 1]}                          each null (none), "hex" of
                 the picture bytes, or {"repeat": [bytes], "length": n}; the writer packs them
The writer refuses (exit status 1, a message) a value that the game would refuse.
"""
import json
import struct
import sys
from pathlib import Path

from program_writer_common import write_files

CURVE_BLOCKS, CURVE_BLOCK_BYTES = 37, 32
KINDS, KIND_ENTRIES = 20, 12
TRACK_MOST_RECORDS = 0xFFFF // 5
TRACK_BLOCK_MOST = (23, 7, 4, 8)   # b0-b3: the curve blocks b0, 13 + b0, 29 + b1, 32 + b2, 28 + b3
KIND_BLOCKS_FROM = 32
END_OF_RIDE = 0xFF
METASPRITES, METASPRITE_INDEX_BYTES, METASPRITE_DATA_BYTES = 108, 216, 5078
CHARACTER_GRAPHICS, POSE_ROWS = 165, 58
CREDIT_MOST_WORDS, CREDIT_MOST_LINES = 256, 4
TILE_ROWS = 256
FINAL_BLOCKS, FINAL_BLOCK_MOST_BYTES = 2, 0x4000
LZSS_RING, LZSS_FIRST_PLACE, LZSS_LONGEST = 2048, 0x7DE, 34


class DescriptionError(ValueError):
    pass


def _check(condition, text):
    if not condition:
        raise DescriptionError(text)


def _numbered(value, count, default, what):
    """A numbered table as a list of `count` items, from a list or an {"n": item} object."""
    items = [default] * count
    if value is None:
        return items
    pairs = value.items() if isinstance(value, dict) else enumerate(value)
    for key, item in pairs:
        n = int(key)
        _check(0 <= n < count, "%s %d is not 0 to %d" % (what, n, count - 1))
        if item is not None:
            items[n] = item
    return items


def _bytes(value, what):
    if isinstance(value, str):
        data = bytes.fromhex(value)
    else:
        _check(all(0 <= b <= 255 for b in value), "%s holds a value that is not a byte" % what)
        data = bytes(value)
    return data


def rail_ride(desc):
    blocks = bytearray()
    for n, block in enumerate(_numbered(desc.get("curve_blocks"), CURVE_BLOCKS, None, "curve block")):
        data = _bytes(block, "curve block %d" % n) if block is not None else bytes(CURVE_BLOCK_BYTES)
        _check(len(data) == CURVE_BLOCK_BYTES, "curve block %d holds %d bytes, not 32" % (n, len(data)))
        blocks += data
    kinds = bytearray(KINDS * KIND_ENTRIES * 4)
    for k, entries in enumerate(_numbered(desc.get("kinds"), KINDS, [], "kind")):
        for entry, x, y, sprite in entries:
            _check(0 <= entry < KIND_ENTRIES, "kind %d has no entry %d" % (k, entry))
            struct.pack_into("<BBH", kinds, (k * KIND_ENTRIES + entry) * 4, x, y, sprite)
    track = desc.get("track", [])
    _check(1 <= len(track) <= TRACK_MOST_RECORDS, "the track holds %d records, not 1 to %d"
           % (len(track), TRACK_MOST_RECORDS))
    _check(all(b < KINDS for b in blocks[KIND_BLOCKS_FROM * CURVE_BLOCK_BYTES:]),
           "a trackside kind block holds a kind past %d" % (KINDS - 1))
    records = bytearray()
    for r, record in enumerate(track):
        _check(len(record) == 5, "track record %d is not 5 bytes" % r)
        data = _bytes(record, "track record %d" % r)
        _check(all(b <= most for b, most in zip(data, TRACK_BLOCK_MOST)), "track record %d names a block past "
               "the curve blocks" % r)
        command = data[4]
        skip = command if 0x01 <= command <= 0x3F else command - 0x3F if 0x40 <= command <= 0x7F else 0
        _check(r + 1 + skip < len(track) or skip == 0, "track record %d skips past the track" % r)
        records += data
    _check(any(record[4] == END_OF_RIDE for record in track), "no track record ends the ride (0xFF)")
    return b"RAIL" + struct.pack("<I", len(track)) + bytes(blocks) + bytes(kinds) + bytes(records)


def scene_metasprites(desc):
    sprites = _numbered(desc, METASPRITES, None, "metasprite")
    if sprites[0] is None:
        sprites[0] = [[0, 0, 0, 0]]
    offsets, data = [0] * METASPRITES, bytearray()
    for n, pieces in enumerate(sprites):
        if pieces is None:
            continue
        _check(1 <= len(pieces) <= 255, "metasprite %d has %d pieces, not 1 to 255" % (n, len(pieces)))
        offsets[n] = len(data)
        data.append(len(pieces))
        for x, y, tile, attribute in pieces:
            data += struct.pack("<bbBB", x, y, tile, attribute)
    _check(len(data) <= METASPRITE_DATA_BYTES, "the metasprites need %d bytes, more than %d"
           % (len(data), METASPRITE_DATA_BYTES))
    data += bytes(METASPRITE_DATA_BYTES - len(data))
    return struct.pack("<%dH" % METASPRITES, *offsets), bytes(data)


def character_graphics(desc):
    graphics = _numbered(desc.get("graphics"), CHARACTER_GRAPHICS, [0, 0xF6], "character graphic")
    poses = _numbered(desc.get("poses"), POSE_ROWS, [0] * 6, "pose row")
    for g, (offset, bank) in enumerate(graphics):
        _check(offset % 32 == 0 and 0 <= offset <= 0xFFFF, "graphic %d's offset is not a multiple of 32" % g)
        _check(0xF6 <= bank <= 0xF9, "graphic %d's bank is not 0xF6 to 0xF9" % g)
    for r, row in enumerate(poses):
        _check(len(row) == 6 and all(t % 32 == 0 and 0 <= t <= 0xFFFF for t in row),
               "pose row %d is not six multiples of 32" % r)
    offsets = struct.pack("<%dH" % CHARACTER_GRAPHICS, *(o for o, _ in graphics))
    banks = struct.pack("<%dH" % CHARACTER_GRAPHICS, *(b | 0x20 << 8 for _, b in graphics))
    rows = struct.pack("<%dH" % (6 * POSE_ROWS), *(t for row in poses for t in row))
    return offsets, banks, rows


def credit_pages(pages):
    words = []
    for p, lines in enumerate(pages):
        _check(1 <= len(lines) <= CREDIT_MOST_LINES, "page %d has %d lines, not 1 to 4" % (p, len(lines)))
        words += [len(lines)] + list(lines)
    _check(1 <= len(words) <= CREDIT_MOST_WORDS, "the pages take %d words, not 1 to %d"
           % (len(words), CREDIT_MOST_WORDS))
    return b"CRED" + struct.pack("<I%dH" % len(words), len(words), *words)


def tile_rows(desc):
    rows = _numbered(desc, TILE_ROWS, 0, "tile")
    _check(all(0 <= r <= 0xF0 and r % 16 == 0 for r in rows), "a tile's row is not a multiple of 16")
    return bytes(rows)


def lzss_pack(data):
    """Packs `data` into the LZSS stream the final picture's unpacker reads: greedy
    references to the last 2047 bytes, literals elsewhere."""
    items = []  # a byte (literal) or (ring place, length)
    recent = {}  # three bytes -> their last places in data, newest last
    i = 0
    while i < len(data):
        best, best_at = 0, 0
        for j in reversed(recent.get(data[i:i + 3], ())):
            if i - j >= LZSS_RING:
                break
            n = 0
            while n < LZSS_LONGEST and i + n < len(data) and data[j + n] == data[i + n]:
                n += 1
            if n > best:
                best, best_at = n, j
                if n == LZSS_LONGEST:
                    break
        step = best if best >= 3 else 1
        items.append(((LZSS_FIRST_PLACE + best_at) % LZSS_RING, best) if best >= 3 else data[i])
        for k in range(i, i + step):
            places = recent.setdefault(data[k:k + 3], [])
            places.append(k)
            if len(places) > 64:
                del places[0]
        i += step
    body = bytearray()
    for g in range(0, len(items), 8):
        group = items[g:g + 8]
        body.append(sum(1 << b for b, item in enumerate(group) if isinstance(item, int)))
        for item in group:
            if isinstance(item, int):
                body.append(item)
            else:
                place, length = item
                body += bytes([place & 0xFF, place >> 8 | (length - 3) << 3])
    return struct.pack("<H", len(body) + 2) + bytes(body)


def final_picture(blocks):
    _check(len(blocks) <= FINAL_BLOCKS, "the final picture has %d blocks, at most 2" % len(blocks))
    packed = []
    for b, block in enumerate(list(blocks) + [None] * (FINAL_BLOCKS - len(blocks))):
        if block is None:
            packed.append(b"")
            continue
        if isinstance(block, dict):
            pattern = _bytes(block["repeat"], "block %d's pattern" % b)
            picture = (pattern * (block["length"] // max(len(pattern), 1) + 1))[:block["length"]]
        else:
            picture = _bytes(block, "block %d" % b)
        _check(len(picture) <= FINAL_BLOCK_MOST_BYTES, "block %d unpacks to %d bytes, more than %d"
               % (b, len(picture), FINAL_BLOCK_MOST_BYTES))
        stream = lzss_pack(picture)
        _check(len(stream) <= FINAL_BLOCK_MOST_BYTES, "block %d packs to %d bytes, more than %d"
               % (b, len(stream), FINAL_BLOCK_MOST_BYTES))
        packed.append(stream)
    return b"FINP" + struct.pack("<3I", FINAL_BLOCKS, *(len(p) for p in packed)) + b"".join(packed)


def files(desc):
    """The files of the description by name."""
    out = {}
    if "rail_ride" in desc:
        out["rail_ride.bin"] = rail_ride(desc["rail_ride"])
    if "scene_metasprites" in desc:
        out["scene_metasprite_index.bin"], out["scene_metasprite_data.bin"] = scene_metasprites(
            desc["scene_metasprites"])
    if "character_graphics" in desc:
        (out["world_character_offsets.bin"], out["world_character_banks.bin"],
         out["world_character_poses.bin"]) = character_graphics(desc["character_graphics"])
    if "credit_pages" in desc:
        out["credit_pages.bin"] = credit_pages(desc["credit_pages"])
    if "tile_rows" in desc:
        out["tile_row_table.bin"] = tile_rows(desc["tile_rows"])
    if "final_picture" in desc:
        out["final_picture.bin"] = final_picture(desc["final_picture"])
    return out


def write(desc, out_dir):
    """Writes the files of the description into out_dir; answers their names."""
    return sorted(write_files(files(desc), out_dir))


def main(argv):
    if len(argv) != 3:
        sys.exit(__doc__)
    try:
        write(json.loads(Path(argv[1]).read_text()), argv[2])
    except (ValueError, KeyError, TypeError, struct.error) as e:
        sys.exit("program_scenes_writer: %s" % e)


if __name__ == "__main__":
    main(sys.argv)
