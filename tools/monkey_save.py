#!/usr/bin/env python3
"""The save a key-monkey run (tests/e2e/monkey.h) starts from.

  monkey_save.py OUT_FILE --layout 0|1|2 --cursor-memory 0|1

Writes OUT_FILE, a whole save image as the game keeps it in its data home ("data"), with
one file, the first: the end-to-end data set's game of a new game standing on map 3
(e2e_dataset_handheld.game_block) on tile (START_X, 8), with the game's default button map,
and

  --layout          the battle-command layout setting (0 classic, 1 the New layout, 2 the
                    New layout mirrored): byte 478 of the option area of the parameter
                    record, in the file's record and in the global block's record, which the
                    game reads at start-up;
  --cursor-memory   the cursor-memory option (bit 6 of the configuration byte at work RAM
                    0x02001D4E), in the file's game block.

The sums and checks are make_save_fixtures.py's.
"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_dataset_handheld  # noqa: E402
import make_save_fixtures as saves  # noqa: E402

CONFIG_BYTE = 0x02001D4E       # bit 6: cursor memory on
CURSOR_MEMORY_BIT = 0x40
OPTION_AREA = 516              # the option area's offset in the parameter record
COMMAND_LAYOUT = 478           # its battle-command layout byte
SLOT_PARAMS = 4624             # the parameter record's offset in a slot
GLOBAL_PARAMS = 9232           # and in the global block
HEADER = 112                   # the image's header; the five slots follow, then the global block
# The leader stands on map 3's tile (START_X, 8), the tile the data set's own save gives:
# no event, object or exit there.
START_X = 8
PLACE_X = 0x02001F66           # the saved place's x, its destination tile's x and character 0's x
DESTINATION_X = 0x02001FC0
CHARACTER_X = 0x02001FD3


def image(layout, cursor_memory):
    block = bytearray(e2e_dataset_handheld.game_block())
    at = CONFIG_BYTE - e2e_dataset_handheld.GAME_BLOCK
    block[at] = (block[at] & ~CURSOR_MEMORY_BIT) | (CURSOR_MEMORY_BIT if cursor_memory else 0)
    for place in (PLACE_X, DESTINATION_X, CHARACTER_X):
        block[place - e2e_dataset_handheld.GAME_BLOCK] = START_X
    ext1 = bytearray(1024)
    ext1[16:16 + 288] = b"\xff" * 288             # the 288 inventory places: no item
    buf = saves.image_with_slot(0, block, ext1, bytearray(1024))
    slot = HEADER
    glob = HEADER + 5 * saves.SLOT_SIZE
    for start, params in ((slot, SLOT_PARAMS), (glob, GLOBAL_PARAMS)):
        buf[start + params + OPTION_AREA + COMMAND_LAYOUT] = layout
    for start, size in ((slot, saves.SLOT_SIZE), (glob, saves.GLOBAL_SIZE)):
        piece = bytearray(buf[start:start + size])
        saves.block_crc(piece)
        buf[start:start + size] = piece
    saves.put32(buf, 96, saves.image_crc(buf, saves.IMAGE_SIZE))
    return bytes(buf)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out")
    parser.add_argument("--layout", type=int, choices=(0, 1, 2), default=0)
    parser.add_argument("--cursor-memory", type=int, choices=(0, 1), default=1)
    args = parser.parse_args()
    data = image(args.layout, args.cursor_memory)
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "wb") as f:
        f.write(data)


if __name__ == "__main__":
    main()
