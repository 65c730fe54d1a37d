"""The field tables of the e2e data set's program data (obb/program/), written through
program_field_writer.py:

  extra_triggers.bin          one extra trigger on the first field map (map 3): the tile
                              (6, 8), two steps left of where a new game begins, runs the
                              script it is given in bank byte 0: make_e2e_dataset.py gives
                              it its own one-time script (event offset 0x0400: message 2 in
                              the field message window while flag 0x011 is clear, the wait
                              for the window, the flag set, return); left to the default it
                              runs the object's talk script (0x0200). Map 3 has no such tile
                              in the ROM's trigger table, and no other stage of the data set
                              walks there.
  tile_animation_frames.bin   the eight records of tile animation set 1 (records 8-15):
                              speed 0x0080, frames 0x0000, 0x0080, 0x0100, 0x0180 of ROM
                              bank 0x08540000 moved on by 0x0200 a record. Without the file
                              those records are all 0 (speed 0), so a map of set 1 keeps its
                              first frame.

A tile fires on every idle frame on which the leader stands on it: once its script has
ended, it starts again unless the leader leaves the tile on the frame the event hands it
back, which a held arrow key does, or the script returns at once on a later run, as the
one-time script does.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_field_writer  # noqa: E402

FIRST_MAP = 3
TRIGGER_TILE = (6, 8)
TALK_SCRIPT_OFFSET = 0x0200               # make_e2e_dataset.TALK_SCRIPT_OFFSET, in bank 0xFA
ANIMATION_SET = 1                         # its records begin at record 8 (byte 80 of the table)
ANIMATION_SPEED = 0x0080
ANIMATION_FIRST_RECORD = 8


def description(trigger_map=FIRST_MAP, tile=TRIGGER_TILE, script=TALK_SCRIPT_OFFSET, bank=0):
    frames = [{"record": ANIMATION_FIRST_RECORD + k, "speed": ANIMATION_SPEED,
               "frames": [0x0200 * k + 0x0080 * f for f in range(4)]} for k in range(8)]
    return {"extra_triggers": [{"map": trigger_map, "x": tile[0], "y": tile[1], "script": script, "bank": bank}],
            "tile_animation_frames": frames}


def write(obb_dir, **kwargs):
    """Writes the files into obb_dir/program/; the keywords of description() move the
    trigger."""
    program_field_writer.write(description(**kwargs), os.path.join(obb_dir, "program"))
