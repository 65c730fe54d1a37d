"""The items of the end-to-end data set's monkey start (make_e2e_dataset.py --start monkey):
their records, names and help lines, the gold and the items a new game starts with, and
the weapon every member of the party wears.

  ROM   the item records of ITEMS (30 bytes at ROM 0x62CC64 + 30 x item: byte 0 the kind
        in bits 0-3 (1 a weapon), 0x40 usable outside battle; bytes 1-2 the characters who
        may wear it, one bit each; byte 20 the rating, a weapon's power; byte 21 a
        weapon's hit rate, 255 always hits; bytes 28-29 the base price).
  new game   SUPPLIES: the gold (event command 0x84) and one of each START_ITEMS entry
        (event command 0x80, add one of an item).

The blade's swing builds effect animation 0, which fill_rom gives one empty frame as the
data set gives its other animations (make_e2e_dataset.py).

The party's bare hands (the record of item 255, which the set leaves empty) carry no hit
rate, so only a monster held still could be hit by them; the members wear BLADE in their
first hand (e2e_dataset_party.py), with which the fight command hits monsters that move.
"""

import struct

ROM_ITEMS = 0x62CC64
ITEM_RECORD = 30

USABLE = 0x40
KIND_PLAIN, KIND_WEAPON, KIND_HEAD, KIND_ACCESSORY = 0, 1, 2, 5
PARTY_WEARERS = 0x0007                    # characters 0, 1 and 2
ALWAYS_HITS = 255

TONIC, BLADE, HELM, RING, TOKEN = 232, 1, 100, 150, 20
# Item id: (name, help line, kind byte, wearers, rating, hit rate, price).
ITEMS = {
    TONIC: ("Tonic", "Restores a little HP.", 0x06 | USABLE, 0, 0, 0, 40),
    BLADE: ("Test Blade", "A blade for the test party.", KIND_WEAPON, PARTY_WEARERS, 12, ALWAYS_HITS, 300),
    HELM: ("Test Helm", "A helm for the test party.", KIND_HEAD, PARTY_WEARERS, 6, 0, 200),
    RING: ("Test Ring", "A ring for the test party.", KIND_ACCESSORY, PARTY_WEARERS, 3, 0, 900),
    TOKEN: ("Test Token", "A token the party holds from the start.", KIND_PLAIN, 0, 0, 0, 10),
}

GOLD = 1000
START_ITEMS = (TONIC, TONIC, TONIC, TOKEN)
SUPPLIES = struct.pack("<BH", 0x84, GOLD) + b"".join(bytes([0x80, item]) for item in START_ITEMS)

ITEM_NAME_ID, ITEM_HELP_ID = 378, 1529    # an item's name and help line: menu ids item + these
FIRST_LABEL = 8200                        # label indexes of the item texts from here up


def fill_rom(rom, animation_headers, one_frame_header):
    """Writes the item records, and gives effect animation 0 (its header at
    `animation_headers`) the one-frame header `one_frame_header`: the swing of a weapon
    whose layout record (program data, none in the set) names no picture builds that
    animation, which the set's other animations leave empty."""
    rom[animation_headers:animation_headers + len(one_frame_header)] = one_frame_header
    for item, (_, _, kind, wearers, rating, hit_rate, price) in ITEMS.items():
        at = ROM_ITEMS + ITEM_RECORD * item
        rom[at] = kind
        struct.pack_into("<H", rom, at + 1, wearers)
        rom[at + 20] = rating
        rom[at + 21] = hit_rate
        struct.pack_into("<H", rom, at + 28, price)


def messages():
    """The items' names and help lines: {"texts": {label index: text}, "menu_ids": [[menu
    id, label index], ...]}."""
    texts, menu_ids = {}, []
    for n, (item, (name, help_line, *_)) in enumerate(sorted(ITEMS.items())):
        texts[FIRST_LABEL + 2 * n] = name
        texts[FIRST_LABEL + 2 * n + 1] = help_line
        menu_ids += [[ITEM_NAME_ID + item, FIRST_LABEL + 2 * n], [ITEM_HELP_ID + item, FIRST_LABEL + 2 * n + 1]]
    return {"texts": texts, "menu_ids": menu_ids}
