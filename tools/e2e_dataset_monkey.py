"""The monkey start of the end-to-end data set (make_e2e_dataset.py --start monkey): the
title start, with what a key monkey needs to reach every screen a player reaches by keys.

It begins as the title start does (the start logo, the title scene and menu, a new game
with the opening scene) and differs from it in the new game and on map 3:

  party       three members whose speeds differ (e2e_dataset_party.py), each wearing the
              weapon of e2e_dataset_items.py.
  battles     two event tiles: three monsters of three speeds, and a pincer attack
              (e2e_dataset_formations.py); map 4's event battle of the title start stays,
              now fought by three members.

Key paths from the new game's first field frame (the leader on map 3's tile (8, 8)): each
arrow is one step, a short press.

  three members in battle   Right x12 to map 4's arrival (5, 5), Right x2: map 4's event
                            battle (once a game).
  mixed speeds              Down x5 onto (8, 13).
  pincer                    Down x4, Left x2, Down onto (6, 13). The two tiles take turns:
                            each fights again after the other one was fought.

The title start's own paths stay: the object at (8, 5) (Up x2, face Up, Return), the extra
trigger tile (6, 8) (Left x2, once), the save point around (11, 9) (the main menu's Save),
the exit column x = 20 to map 4, and the main menu (Escape) with its pages.
"""

import e2e_dataset_formations
import e2e_dataset_items
import e2e_dataset_party


def new_game_commands():
    """What the new game sets up before it changes to map 3: the party."""
    return e2e_dataset_party.script(unlock=True)


def fill_rom(rom, event_bank, triggers, animation_headers, one_frame_header):
    """Writes the start's records into the ROM image: `event_bank` is the event script bank
    0xFA, `triggers` the event tile table, `animation_headers` the effect animation headers
    and `one_frame_header` the header of an animation of one empty frame."""
    e2e_dataset_party.fill_rom(rom)
    e2e_dataset_items.fill_rom(rom, animation_headers, one_frame_header)
    e2e_dataset_formations.fill_rom(rom, event_bank, triggers)


def messages():
    """The message data the start adds (e2e_dataset_program_messages.description)."""
    return (e2e_dataset_formations.messages(), e2e_dataset_items.messages())
