"""The three-member party of the end-to-end data set's monkey start (make_e2e_dataset.py
--start monkey): the leader and two more characters, each with a speed of its own, so that
their turn gauges fill at different times in every battle.

  ROM   character start-data entries 1 and 2 (22 bytes each after entry 0 at ROM
        0x62ACAC, laid out as entry 0 is in make_e2e_dataset.py: byte 0 the HP, byte 1
        the MP at level 1, bytes 2-5 the four menu commands, bytes 6-9 the four stats with
        the speed in byte 7, byte 10 the bare hands' power, bytes 15-20 the worn items,
        0xFF none). MEMBERS gives each its values; entry 0 stays the leader's of
        make_e2e_dataset.py.

The new game sets the three up (script()): character n from start-data entry n, made
present, moved into party 1, shown and marked as joined (bit n of the character word at
work RAM 0x2001EDC, event flag 0x2E0 + n, which the menus test), for n = 0, 1, 2 in turn; the party-order value of
each is the first one party 1 does not use yet, so the leader stands first, character 1
second and character 2 third. Then party 1 is current and its objects are rebuilt, and
the leader is the player's, as the one-member start does.

Every member wears the blade of e2e_dataset_items.py in the first hand, so that its fight
hits monsters that are not held still. What the members bring to a battle, with the
leader's speed of 40:

  character 1   speed 25, Fight and Defend.
  character 2   speed 15, Fight and Magic; it learns no spell (only characters 0 and 6
                learn spells by level), so its magic list opens empty.
"""

import e2e_dataset_items as items

START_DATA = 0x62ACAC
START_ENTRY = 22

# (HP, MP, commands, stats (speed second), hands' power), entries 1 and 2.
FIGHT, MAGIC, DEFEND, NONE = 0x00, 0x02, 0x15, 0xFF
MEMBERS = {
    1: (40, 0, (FIGHT, DEFEND, NONE, NONE), (8, 25, 8, 8), 30),
    2: (30, 20, (FIGHT, MAGIC, NONE, NONE), (6, 15, 6, 12), 20),
}
PARTY = 1


WORN = bytes([items.BLADE]) + bytes([0xFF]) * 5    # the blade in the first hand, nothing else


def fill_rom(rom):
    """Writes start-data entries 1 and 2, and puts the blade into the first hand of every
    member's start data (entry 0's other values are make_e2e_dataset.py's)."""
    for entry, (hp, mp, commands, stats, hands) in MEMBERS.items():
        at = START_DATA + START_ENTRY * entry
        rom[at] = hp
        rom[at + 1] = mp
        rom[at + 2:at + 6] = bytes(commands)
        rom[at + 6:at + 10] = bytes(stats)
        rom[at + 10] = hands
    for entry in (0,) + tuple(MEMBERS):
        at = START_DATA + START_ENTRY * entry
        rom[at + 15:at + 21] = WORN


UNLOCKED_FLAGS = 0xE0                      # page-2 event flag 0xE0 + n: character n has joined


def script(members=(0, 1, 2), unlock=False):
    """The new-game commands that set the party up: character n from start-data entry n,
    present, in party PARTY and shown, each in turn, and with `unlock` marked as joined
    (the menus show only joined characters); then the party is current, its object list
    rebuilt, and the leader is the player's."""
    out = bytearray()
    for n in members:
        out += bytes([0x40, n, n,             # set up character n from start-data entry n
                      0x3D, n,                # make object n present
                      0x3F, n, PARTY,         # move object n into the party
                      0x41, n])               # show object n
        if unlock:
            out += bytes([0xD4, UNLOCKED_FLAGS + n])   # character n has joined
    out += bytes([0x46, PARTY,                # the party is the current party
                  0x45,                       # rebuild the party list
                  0x47,                       # refresh the party objects
                  0x3A])                      # the leader is the player's
    return bytes(out)
