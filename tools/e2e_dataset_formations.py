"""Two more battles of the end-to-end data set's monkey start (make_e2e_dataset.py --start
monkey), fought on two event tiles of map 3: one against three monsters whose turn gauges
fill at different times, one in which the monsters surround the party (a pincer attack).

  ROM   monster records SLOW, STEADY and QUICK (32 bytes each at ROM 0x7379A6 + 32 x id:
        byte 0 the speed, bytes 8-9 the HP; no status that holds them still, so each takes
        its turns, with the AI script every monster of the set shares,
        make_e2e_dataset.MONSTER_SCRIPT, which chooses nothing); formation records 1 and 2
        (15 bytes each at ROM 0x61C33C + 15 x formation: byte 0 the layout number in bits
        4-7, byte 1 the monster slots in use in bits 0-5, bytes 2-7 the low bytes of the
        slots' monster ids, bytes 8-13 the slots' places, x in bits 4-7 and y in bits 0-3,
        in 8-pixel steps) and their flag words (4 bytes each at ROM 0x61B928 + 4 x
        formation: the low byte of the first word, stored with bits 4-7 inverted, allows
        the arrangements: bit 4 normal, 5 attacked from behind, 6 surrounded, 7 attacked
        from the side).
  event tiles   MIXED_TILE fights formation MIXED (the three monsters in a row, a normal
        arrangement only), PINCER_TILE fights formation PINCER (the slow and the steady
        monster on the left, the steady and the quick one on the right, surrounded only:
        the party stands between the two groups). Each tile's script (event command 0x69
        with the formation word) fights while its flag is clear, then sets its own flag and
        clears the other tile's: a tile is fought once, and again after the other one, so a
        player who walks from one to the other meets both battles again and again. Like the
        event battle of map 4, the battle's end puts the leader back on the tile, whose
        script then returns at once.

A surrounded party's monsters form two groups by where they stand: those whose right edge
(x + width, the width four tiles of 8 pixels) lies left of 0x68 pixels, and the others, which
the battle mirrors to the party's other side. The pincer's places put two monsters in each.
"""

import struct

import e2e_dataset_tables

ROM_MONSTERS = 0x7379A6
MONSTER_RECORD = 32
ROM_FORMATIONS = 0x61C33C
FORMATION_RECORD = 15
ROM_FORMATION_FLAGS = 0x61B928
FORMATION_FLAGS = 4

# Monster id: (speed, HP). Three speeds, so the three gauges fill in turn.
# The three monsters are the first three of the bestiary's first list, so that the first cells
# of its grid open once they are defeated (e2e_dataset_bestiary.py).
SLOW, STEADY, QUICK = 19, 70, 77
MONSTERS = {SLOW: (12, 1), STEADY: (24, 1), QUICK: (36, 1)}

# Arrangement bits (before the inversion that the record stores).
NORMAL, BEHIND, SURROUNDED, SIDE = 0x10, 0x20, 0x40, 0x80

MIXED, PINCER = 1, 2
# Formation: (allowed arrangements, [(monster id, (x, y) place in 8-pixel steps), ...]).
FORMATIONS = {
    MIXED: (NORMAL, [(SLOW, (1, 4)), (STEADY, (5, 4)), (QUICK, (9, 4))]),
    PINCER: (SURROUNDED, [(SLOW, (1, 3)), (STEADY, (4, 6)), (STEADY, (11, 3)), (QUICK, (14, 6))]),
}

MAP = 3
MIXED_TILE = (8, 13)                      # five steps down from where a new game begins
PINCER_TILE = (6, 13)                     # two steps left of it
MIXED_FLAG, PINCER_FLAG = 0x012, 0x013    # event flags of page 0: the tile's battle was fought
MIXED_SCRIPT_OFFSET, PINCER_SCRIPT_OFFSET = 0x0600, 0x0640
BATTLE_OPTIONS = 0x00                     # event battle argument 2: entry sound and transition, background 0


def battle_script(offset, formation, own_flag, other_flag):
    """The script of a battle tile at `offset` of the event bank: while `own_flag` is clear,
    the event battle of `formation`, then `own_flag` set and `other_flag` cleared and the
    field faded in again; otherwise the return at once."""
    end = offset + 16
    script = bytes([
        0xC0, own_flag & 0xFF, 0x80 | own_flag >> 8,     # on while the tile's flag is clear,
        end & 0xFF, end >> 8, 0x00,                      # else straight to the return
        0x69, 0x00, BATTLE_OPTIONS,                      # an event battle here: the formation word follows
    ]) + struct.pack("<H", formation) + bytes([
        0xD0, own_flag & 0xFF,                           # this tile's battle is fought
        0xD1, other_flag & 0xFF,                         # the other tile's may be fought again
        0x96,                                            # fade the field in
        0xFE,                                            # return: the event ends
    ])
    assert script[end - offset] == 0xFE
    return script


SCRIPTS = {
    MIXED_SCRIPT_OFFSET: battle_script(MIXED_SCRIPT_OFFSET, MIXED, MIXED_FLAG, PINCER_FLAG),
    PINCER_SCRIPT_OFFSET: battle_script(PINCER_SCRIPT_OFFSET, PINCER, PINCER_FLAG, MIXED_FLAG),
}


def fill_rom(rom, event_bank, triggers):
    """Writes the monsters, the formations, the two tiles' scripts into the event bank at
    `event_bank` and the tiles into map MAP's entries of the trigger table at `triggers`."""
    for monster, (speed, hp) in MONSTERS.items():
        at = ROM_MONSTERS + MONSTER_RECORD * monster
        rom[at] = speed
        struct.pack_into("<H", rom, at + 8, hp)
    for formation, (arrangements, slots) in FORMATIONS.items():
        at = ROM_FORMATIONS + FORMATION_RECORD * formation
        rom[at + 1] = (1 << len(slots)) - 1
        for s, (monster, (x, y)) in enumerate(slots):
            rom[at + 2 + s] = monster
            rom[at + 8 + s] = x << 4 | y
        rom[ROM_FORMATION_FLAGS + FORMATION_FLAGS * formation] = arrangements ^ 0xF0
    for offset, script in SCRIPTS.items():
        rom[event_bank + offset:event_bank + offset + len(script)] = script
    entries = (e2e_dataset_tables.trigger_entry(MIXED_TILE, MIXED_SCRIPT_OFFSET) +
               e2e_dataset_tables.trigger_entry(PINCER_TILE, PINCER_SCRIPT_OFFSET))
    e2e_dataset_tables.insert_map_entries(rom, triggers, MAP, entries)


MONSTER_LABEL_BASE = 6844                 # a monster's name: label index 6844 + monster id
MONSTER_NAMES = {SLOW: "Slow Monster", STEADY: "Steady Monster", QUICK: "Quick Monster"}
assert set(MONSTER_NAMES) == set(MONSTERS)


def messages():
    """The monsters' names, for the data set's message data."""
    return {"texts": {MONSTER_LABEL_BASE + m: name for m, name in MONSTER_NAMES.items()}}
