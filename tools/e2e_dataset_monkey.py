"""The monkey start of the end-to-end data set (make_e2e_dataset.py --start monkey): the
title start, with what a key monkey needs to reach every screen a player reaches by keys.

It begins as the title start does (the start logo, the title scene and menu, a new game
with the opening scene) and differs from it in the new game:

  party       three members whose speeds differ (e2e_dataset_party.py).

Key paths from the new game's first field frame (the leader on map 3's tile (8, 8)): each
arrow is one step, a short press.

  three members in battle   Right x12 to map 4's arrival (5, 5), Right x2: map 4's event
                            battle (once a game).

The title start's own paths stay: the object at (8, 5) (Up x2, face Up, Return), the extra
trigger tile (6, 8) (Left x2, once), the save point around (11, 9) (the main menu's Save),
the exit column x = 20 to map 4, and the main menu (Escape) with its pages.
"""

import e2e_dataset_party


def new_game_commands():
    """What the new game sets up before it changes to map 3: the party."""
    return e2e_dataset_party.script(unlock=True)


def fill_rom(rom):
    """Writes the start's records into the ROM image."""
    e2e_dataset_party.fill_rom(rom)
