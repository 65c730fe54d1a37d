"""Per-map tables of the ROM image for the end-to-end data set (make_e2e_dataset.py and its
modules): the map object table and the event tile table both begin with one 16-bit offset
per map number (counted from the table's base), followed by the maps' entries in map
order; the entries of map m run from word[m] up to word[m + 1].
"""

import struct

LAST_MAP = 415                            # maps 415 and up have no entries in either table


def insert_map_entries(rom, base, map_number, entries, last_map=LAST_MAP):
    """Appends `entries` (bytes) to the entries of `map_number` in the table at `base`: the
    entries of the later maps move up behind them and their offsets with them."""

    def word(m):
        return struct.unpack_from("<H", rom, base + 2 * m)[0]

    at = word(map_number + 1)
    end = max(word(m) for m in range(map_number + 1, last_map + 1))
    later = bytes(rom[base + at:base + end])
    rom[base + at:base + at + len(entries) + len(later)] = entries + later
    for m in range(map_number + 1, last_map + 1):
        if word(m) >= at:
            struct.pack_into("<H", rom, base + 2 * m, word(m) + len(entries))


def trigger_entry(tile, script_offset):
    """An event tile entry: the tile word (x low, y high), the script's offset in the event
    bank 0xFA and the bank byte 0 (0xFA + 0)."""
    return struct.pack("<HHB", tile[0] | tile[1] << 8, script_offset, 0)


def object_entry(tile, script_offset, flag, sheet=0, control=0, facing=2):
    """A map object entry: its talk script's offset in the event bank 0xFA (bank bits 0,
    palette 0), its object flag number `flag` (the object is there while the flag is set),
    its tile, sprite sheet, control byte and facing (2: down)."""
    flag_bits = flag << 6
    return struct.pack("<HBBBBBBB", script_offset, flag_bits & 0xFF, flag_bits >> 8, tile[0], tile[1], sheet, control,
                       facing)
