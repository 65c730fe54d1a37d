"""The handheld-style bestiary's graphics and texts in the end-to-end data set
(make_e2e_dataset.py), and the save that reaches it through the game's own button map.

The handheld-style menus draw with graphics and texts that the original program carries in
its read-only data: glyph fonts, text tables, window tiles and frame maps. QX7 reads them
from the data folder's program/ (src/menus/program_data_folder.h). The texts and fonts
(text1.bin, text2.bin, font8.bin, font12.bin, font6.bin, with the bestiary's labels) are
e2e_dataset_program_texts.py's, which also describes their glyphs and strings; the
graphics are written here as OUT_DIR/obb/program/, one file a name the menus look up:

  window_style_N.bin (N 0-7)   the window tiles of every window style: tile 0 blank, tile 1
                    window colour 1, tile 2 window colour 2
  bestiary_frame_asc.bin       the bestiary's frame map, 30 x 40 entries: the list frame
                    (rows 0-19) and the detail frame (rows 20-39), each a border of tile 2
                    around tile 1

The save (OUT_DIR/save/data, the whole save image as the game keeps it) holds one file, the
first, made with make_save_fixtures.py's sums and checks: the game of a new game standing on
map 3's tile SAVE_TILE, with the custom button map on, under which the confirm key (the
handheld's A) gives the game's menu button, and DEFEATS defeats of monster 0, the first
bestiary row's monster.
"""

import os
import struct

import make_save_fixtures


def window_tiles():
    head = bytearray(8)
    struct.pack_into("<HB", head, 4, 3, 0)
    blank = bytes(32)
    return bytes(head) + blank + bytes([0x11]) * 32 + bytes([0x22]) * 32


FRAME_WIDTH = 30
FRAME_ROWS = 20


def frame_entry(column, row):
    """The frame map's tile at (column, row) of one frame: 2 on its border, 1 inside."""
    border = column in (0, FRAME_WIDTH - 1) or row in (0, FRAME_ROWS - 1)
    return 2 if border else 1


def frame_map():
    head = bytearray(12)
    struct.pack_into("<HB", head, 4, FRAME_WIDTH * 2 * FRAME_ROWS, 0)
    head[8] = FRAME_WIDTH
    head[9] = 2 * FRAME_ROWS
    body = bytearray()
    for frame in range(2):
        for row in range(FRAME_ROWS):
            for column in range(FRAME_WIDTH):
                body += struct.pack("<H", frame_entry(column, row))
    return bytes(head) + bytes(body)


def program_data():
    """The graphics files of OUT_DIR/obb/program/ by name."""
    files = {"bestiary_frame_asc.bin": frame_map()}
    for style in range(8):
        files["window_style_%d.bin" % style] = window_tiles()
    return files


# ---- the save ------------------------------------------------------------------------

GAME_BLOCK = 0x02001600
PAD_CONFIG = 0x02001D54          # bit 6: the custom button map
CUSTOM_MAP = 0x02001D50          # two action numbers a byte; byte 0: raw A (high), raw B (low)
CUSTOM_MAP_BYTES = bytes([0x32, 0x34, 0x56, 0x06])  # raw A gives action 3, the menu button
DEFEATS = 5                      # of monster 0: the first 16-bit counter of the second
                                 # extension block (work RAM 0x02039800)
SAVE_MAP = 3
SAVE_TILE = (8, 8)               # the new game's first tile: no event, no object, no exit
CHARACTER_RECORD = 37            # bytes of a character's record at the block's start
WINDOW_BLUE = 0x7C00             # window colour 1 (the frame's inside), 15-bit BGR
WINDOW_GREEN = 0x03E0            # window colour 2 (the frame's border)
TEXT_WHITE = 0x7FFF


def game_block():
    """Work RAM 0x02001600-0x02001FFF of a new game of this data set standing on map 3,
    as a save made there holds it, with the leader on SAVE_TILE and every window colour
    set blue inside and green on the border (the sum is made by save_image)."""
    block = bytearray(2560)

    def put(address, data):
        block[address - GAME_BLOCK:address - GAME_BLOCK + len(data)] = bytes(data)

    # Character 0 as start-data entry 0 makes it (HP 50 of 50, the four stats, nothing
    # worn); characters 1-15 unused (0xFF) with nothing worn.
    put(GAME_BLOCK + 8, [0x03, 0x32, 0x00, 0x32])
    put(GAME_BLOCK + 26, [0x0A, 0x28, 0x0A, 0x0A] + [0xFF] * 7)
    for c in range(1, 16):
        put(GAME_BLOCK + CHARACTER_RECORD * c, [0xFF])
        put(GAME_BLOCK + CHARACTER_RECORD * c + 30, [0xFF])
    put(0x02001850, [0xC1])                     # character 0: in party 1, its leader
    put(0x02001865, [0x23, 0x0C, 0x00, 0x00, 0xFF])  # the kept play time and step count
    put(0x02001CF5, [0x01])                     # the current party: 1
    put(0x02001D4D, [0x2A, 0x40, 0x81])         # the default battle and menu settings
    put(0x02001D55, struct.pack("<H", TEXT_WHITE))
    for window_set in range(8):                 # 7 colour words a set
        put(0x02001D57 + 14 * window_set, struct.pack("<HH", WINDOW_BLUE, WINDOW_GREEN))
    put(0x02001EB6, [0x44, 0x80])               # event flags of the new game (saving allowed)
    put(0x02001EE0, [0x02])                     # the object flags: map 3's object shown
    put(0x02001F55, [0x80])                     # (a byte the new game sets)
    put(0x02001F64, struct.pack("<HBBB", SAVE_MAP, SAVE_TILE[0], SAVE_TILE[1], 0x02))  # map, its place, facing
    put(0x02001F6D, [0xC2])                     # the random sources' indexes
    put(0x02001F81, [SAVE_MAP])                 # character 0's map word
    put(0x02001FA1, [0xC2] * 5)
    put(0x02001FC0, SAVE_TILE)                  # the destination tile
    put(0x02001FD3, SAVE_TILE)                  # character 0's tile
    put(0x02001FF3, [0x01] * 4)                 # the party leaders' levels
    return block


def save_image(game_block):
    """The save image with `game_block` (2560 bytes of work RAM from 0x02001600, its sum
    made here) as its first file; the extension blocks mark and sum as the loader checks."""
    block = bytearray(game_block)
    block[PAD_CONFIG - GAME_BLOCK] |= 0x40
    block[CUSTOM_MAP - GAME_BLOCK:CUSTOM_MAP - GAME_BLOCK + 4] = CUSTOM_MAP_BYTES
    ext1 = bytearray(1024)
    ext1[16:16 + 288] = b"\xff" * 288             # the 288 inventory places: no item
    ext2 = bytearray(1024)
    struct.pack_into("<H", ext2, 0, DEFEATS)
    return make_save_fixtures.image_with_slot(0, block, ext1, ext2)


def write(out_dir):
    program = os.path.join(out_dir, "obb", "program")
    os.makedirs(program, exist_ok=True)
    for name, data in program_data().items():
        with open(os.path.join(program, name), "wb") as f:
            f.write(data)
    save = os.path.join(out_dir, "save")
    os.makedirs(save, exist_ok=True)
    with open(os.path.join(save, "data"), "wb") as f:
        f.write(save_image(game_block()))
