"""The leader's magic in the end-to-end data set (make_e2e_dataset.py): two spells the
leader knows from the start, the MP to cast them, and the battle list window through which
the keys choose them.

  ROM           the character start data's commands are Fight and Magic (make_e2e_dataset.py
                writes START_COMMANDS, START_MP and Magic's targeting byte); character 0's
                level list teaches spells
                1 and 2 at level 1 (ROM_SPELL_LEVELS); the spell records of both aim at one
                monster and cost SPELL_COSTS MP (ROM_SPELLS); a cast ends a monster of
                the battle's formation, as a hit does.
  Flb/Ui/Battle/Battle_Magic.flb.gz   the battle list window: the four magic tabs, the
                list's place with its scissors and scroll bar, the hand buttons and the
                headers the window shows or hides by list kind.
  Flb/Ui/Common/Common_anime_Btn_010_On.flb.gz   the list's cursor.
  The list's rows are the item list's row (e2e_dataset_menus.py), whose cell sets the row
  pitch.

Spells 1 and 2 fall on the magic list's first tab at positions 1 and 2 (a tab places a spell
by its number), in the list's first row; position 0 stays empty.
"""

from e2e_dataset_flb import named_layout

START_MP = 40
START_COMMANDS = (0x00, 0x02, 0xFF, 0xFF)   # Fight, Magic, none, none
MAGIC_COMMAND = 0x02
MAGIC_TARGETING = 0x41                      # Magic's command record: one monster, the nearest
# Character 0's level list: 16 pairs (spell, level) at ROM 0x62AAFC, read up to the first
# pair above the character's level.
ROM_SPELL_LEVELS = 0x62AAFC
LEARNED_SPELLS = (1, 2)
NEVER = 100
# The spell records: 14 bytes per spell at ROM 0x62BC34: byte 0 the targeting byte, byte 5
# the MP cost, byte 6 the power, byte 8 the hit rate.
ROM_SPELLS = 0x62BC34
SPELL_RECORD = 14
SPELL_COSTS = {1: 3, 2: 7}
SPELL_TARGETING = 0x41
SPELL_POWER = 20                            # more than a monster's one HP
HIT_RATE = 255


def fill_rom(rom):
    levels = bytearray()
    for spell in LEARNED_SPELLS:
        levels += bytes([spell, 1])
    while len(levels) < 32:
        levels += bytes([0, NEVER])
    rom[ROM_SPELL_LEVELS:ROM_SPELL_LEVELS + len(levels)] = levels
    for spell, cost in SPELL_COSTS.items():
        at = ROM_SPELLS + SPELL_RECORD * spell
        rom[at] = SPELL_TARGETING
        rom[at + 5] = cost
        rom[at + 6] = SPELL_POWER
        rom[at + 8] = HIT_RATE


def list_window():
    """The battle list window over the upper half of the screen: tabs, the list's place
    (three columns of the row's 140 x 24 cell, three rows), its scroll bar, the hand buttons
    and every header instance."""
    instances = [("TAP_Ins0004", 20, 16, 440, 150, (40, 30, 70, 255))]
    instances += [("TAP_Ins%04d" % t, 30 + 100 * t, 20, 90, 20, (90, 70, 140, 255)) for t in range(4)]
    instances += [("AREA_Ins0000", 30, 50, 420, 72, (25, 20, 50, 255)),
                  ("SCISSOR_Ins0000", 30, 50, 420, 72, (0, 0, 0, 0)),
                  ("SCISSOR_Ins0001", 30, 50, 420, 72, (0, 0, 0, 0)),
                  ("COMMON_Common_Item_Ins0000", 30, 50, 140, 24, (0, 0, 0, 0)),
                  ("AREA_Ins0001", 452, 50, 6, 72, (60, 60, 60, 255)),
                  ("IMG_Scrollbar_00_Ins0000", 452, 50, 6, 24, (160, 160, 160, 255))]
    for h in range(2):
        x = 240 + 110 * h
        instances += [("TAP_Ins%04d" % (10 + h), x, 130, 100, 26, (0, 0, 0, 0)),
                      ("IMG_Btn_008_Df_Ins%04d" % h, x, 130, 100, 26, (70, 90, 70, 255)),
                      ("COMMON_Common_anime_Btn_008_On_Ins%04d" % h, x, 130, 100, 26, (0, 0, 0, 0))]
    headers = ["IMG_Win_Battle_Masic_%02d_Ins0000" % n for n in range(5)]
    headers += ["IMG_Icon_Battle_Masic_%02d_Ins%04d" % (t, s) for t in range(3) for s in range(2)]
    headers += ["NULL_IMG_Icon_Battle_Masic_03_Ins0000", "NULL_IMG_Icon_Battle_Masic_03_Ins0001",
                "IMG_Ico_BattleCom_Original_00_Ins0000", "IMG_Win_Battle_Item_00_Ins0000",
                "IMG_Ico_BattleCom_Item_00_Ins0000", "IMG_Ico_BattleCom_Equip_00_Ins0000",
                "IMG_Win_Battle_Equip_00_Ins0000"]
    instances += [(name, 30, 126, 4, 4, (0, 0, 0, 0)) for name in headers]
    instances += [("MES_RC_mp", 30, 128, 40, 16, (230, 230, 230, 255)),
                  ("MES_CC_hcamp_str_table557", 72, 128, 10, 16, (230, 230, 230, 255)),
                  ("MES_RC_maxmp", 84, 128, 40, 16, (230, 230, 230, 255)),
                  ("MES_LC_hcamp_str_table103", 126, 128, 30, 16, (230, 230, 230, 255))]
    instances += [(name, 30, 140, 100, 16, (230, 230, 230, 255))
                  for name in ("MES_RC_hcamp_str_table590_Ins0000", "MES_RC_hcamp_str_table591_Ins0000",
                               "MES_LC_h_itm_mes_Ins0000", "MES_LC_h_itm_mes_Ins0001")]
    return instances


def layouts():
    """{path under obb/: layout bytes}."""
    return {"Flb/Ui/Battle/Battle_Magic.flb.gz": named_layout([], list_window()),
            "Flb/Ui/Common/Common_anime_Btn_010_On.flb.gz":
                named_layout([], [("IMG_Effect_Ins0000", 0, 0, 140, 24, (255, 255, 255, 96))])}
