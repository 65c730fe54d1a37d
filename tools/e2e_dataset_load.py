"""A file saved on the field and loaded from the title, in the end-to-end data set
(make_e2e_dataset.py).

Saving to a file: the main menu offers its file save only on a save point: a tile whose
event sets bit 7 of 0x2001EB7 (event flag 0x1BF), which the leader's next step clears.
add_save_point makes the tiles (10-13, 8-11) of map 3, around (11, 9) where the player's
path stops walking before it saves, such tiles. The press effect of the save and load
screen's back button is in layouts(); its Yes and No buttons use the menu pages' one.

Loading: the title's 0xAB leaves bit 7 of 0x2001EDF (event flag 767) set when the player
loaded a file through the title menu's load entry, and clear for a new game. The commands
that follow it in the new-game script (after_title) test that flag: a loaded game asks the
field for the slot reload (0x4F), whose hand-off loads the chosen file again, rebuilds the
party from it and loads the map it names with the leader on its tile; a new game goes on
to the party set-up that follows these commands.
"""

import struct

import e2e_dataset_tables
import flb_writer

FLAG_GAME_LOADED = 767        # bit 7 of 0x2001EDF, in the main event flag area
FLAG_SAVE_POINT = 0x1BF       # bit 7 of 0x2001EB7: the main menu's file save is allowed
SAVE_POINT_MAP = 3
SAVE_POINT_TILES = [(x, y) for y in range(8, 12) for x in range(10, 14)]
SAVE_POINT_SCRIPT_OFFSET = 0x0300
SAVE_POINT_SCRIPT = bytes([
    0xD2, FLAG_SAVE_POINT - 0x100,              # saving to a file is allowed here
    0xFE,                                       # return: the event ends
])
LAST_TRIGGER_MAP = e2e_dataset_tables.LAST_MAP

_PRESS_FRAMES = 8


def after_title(offset):
    """The commands that follow 0xA9 0xAB in the new-game script, which begin at `offset`
    of the event bank (bank 0xFA): a loaded game reloads its file, a new game goes on at
    the first byte after these commands."""
    branch_length = 1 + 2 + 3                   # 0xC0 with one condition and its target
    load = bytes([
        0x4F,                                   # the slot reload: the field loads the chosen file
        0xFE,                                   # (not reached: the reload makes the script idle)
    ])
    new_game = offset + branch_length + len(load)
    return (bytes([0xC0]) + struct.pack("<H", FLAG_GAME_LOADED)    # go on when the game was loaded,
            + struct.pack("<HB", new_game, 0)                      # else jump to the new game
            + load)


def add_save_point(rom, event_bank, triggers):
    """Writes the save point's script into the event bank at `event_bank` and adds its
    tiles to map SAVE_POINT_MAP's entries in the trigger table at `triggers`
    (e2e_dataset_tables.py); the entries of the later maps move up behind them."""
    rom[event_bank + SAVE_POINT_SCRIPT_OFFSET:event_bank + SAVE_POINT_SCRIPT_OFFSET + len(SAVE_POINT_SCRIPT)] = \
        SAVE_POINT_SCRIPT
    added = b"".join(e2e_dataset_tables.trigger_entry(tile, SAVE_POINT_SCRIPT_OFFSET) for tile in SAVE_POINT_TILES)
    e2e_dataset_tables.insert_map_entries(rom, triggers, SAVE_POINT_MAP, added, LAST_TRIGGER_MAP)


def _press_effect(colour):
    """A small button-press picture shown for a few frames."""
    square = {"id": 1, "entries": [{"fill": 0, "colour": list(colour) + [255],
                                     "vertices": [[0, 0], [1200, 0], [1200, 600], [0, 600]]}]}
    frames = [[{"place": {"depth": 1, "character": 1}}]] + [[] for _ in range(_PRESS_FRAMES - 1)]
    data, _ = flb_writer.build({"shapes": [square], "timeline": {"frames": frames, "frame_count": _PRESS_FRAMES}})
    return data


def layouts():
    """The press effect of the save and load screen's back button, by data-set path (its
    Yes and No buttons share the menu pages' Common_anime_Btn_006_On, e2e_dataset_menus.py)."""
    return {"Flb/Ui/Common/Common_anime_Btn_Back_On.flb.gz": _press_effect((200, 200, 250))}
