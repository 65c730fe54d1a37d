"""The battle's effect rows in the end-to-end data set (make_e2e_dataset.py), written through
program_battle_writer.py into obb/program/:

  program/magic_effects.bin    the magic effect table, whole (406 rows): the rows of the
                               leader's two spells (e2e_dataset_magic.LEARNED_SPELLS, rows 1
                               and 2) are the data set's own (SPELL_ROWS); every other row,
                               among them the follow-up row 284 that a party member's spell
                               plays first, is the plain row (no animation on any layer, no
                               sprite group, effect number 13).
  program/summon_effects.bin   the summon effect table, whole (35 plain rows): the table
                               comes with the magic one.
  program/shop_titles.bin      the monkey start's only: the titles of the five shop kinds
                               (e2e_dataset_shop.py).

What the rows change, against the rows the program carries without them: row 1 is built in
with a target animation, a layer 1 animation, effect number 0x1B and layer bits 2; here it
has no animation and effect number 13. Row 2 is not built in (the program starts an inert row
and says "[battle] effect row without data: an inert row is set up instead" on standard
error); here it has no animation and effect number 0x1B (colour math 0x0102/0x12 while the
effect plays). A spell's start copies bytes 0-13 of its row to work RAM 0x02006246-
0x02006253, where they stay until the next effect starts.
"""
import os

import e2e_dataset_magic
import program_battle_writer

FOLDER = "program"
# Both rows: no animation on any layer, no sprite group; the target animations' delay step
# 0x10 as in the rows the program carries.
SPELL_ROWS = {
    1: {"effect_number": 0x0D, "target_delay": 0x10},
    2: {"effect_number": 0x1B, "target_delay": 0x10},
}
assert set(SPELL_ROWS) == set(e2e_dataset_magic.LEARNED_SPELLS)


def description(shop_titles=None):
    tables = {"magic_effects": {"rows": {str(spell): row for spell, row in SPELL_ROWS.items()}},
              "summon_effects": {}}
    if shop_titles is not None:
        tables["shop_titles"] = list(shop_titles)
    return tables


def write(obb_dir, shop_titles=None):
    """Writes the effect tables into OBB_DIR/program/, and with `shop_titles` (the message
    ids of the titles of shop kinds 1 to 5) the shops' titles, program/shop_titles.bin."""
    program_battle_writer.write(description(shop_titles), os.path.join(obb_dir, FOLDER))
