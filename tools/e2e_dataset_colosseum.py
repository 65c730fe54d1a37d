"""The colosseum of the end-to-end data set's monkey start (make_e2e_dataset.py --start
monkey): a keeper on map 3 whose talk opens the item menu in its wager form; a wagered item
leads on to the challenger screen, where the player sends one member.

  ROM   the keeper (map 3's object at KEEPER_TILE, object flag KEEPER_FLAG, set in the
        new-game object flags) and its talk script at TALK_SCRIPT_OFFSET of the event bank:
        event command 0x9A (the item menu of menu request 7: the wager list), then the
        return; the colosseum records of WAGERS (4 bytes at ROM 0x62A618 + 4 x wagered
        item: byte 0 the opponent monster, byte 2 the prize item, byte 3 non-zero when the
        prize is shown as unknown), for the two kinds of item the party starts with.
  layouts    the challenger screen (Flb/Ui/Colosseum/Colosseum_Challenger.flb.gz: the four
        party slots, each a tap, a button, the place of its press effect and of the
        member's picture, and the place of the colosseum panel), the colosseum panel
        (Flb/Ui/Common/Common_Colosseum.flb.gz: the two fighters' pictures and names, the
        monster's picture, the wagered item and the prize) and the slots' press effect.
  messages   the item labels the challenger screen names (label index 6183 + item, and
        6102 for an unknown prize).

The wager list is the item menu's list (e2e_dataset_menus.py's layouts): the arrows move
over the inventory, the confirm key wagers the item under the cursor, the back key leaves
without a wager. The challenger screen's slots move with Left and Right, the confirm key
sends the member; there is no way back from it but a choice. The match itself is not
fought: the keeper's script ends when the menus have closed.
"""

import struct

import e2e_dataset_formations as formations
import e2e_dataset_items as items
import e2e_dataset_tables
from e2e_dataset_flb import named_layout

MAP = 3
KEEPER_TILE = (10, 5)
KEEPER_FLAG = 4                           # object flag: set in the new-game object flags
TALK_SCRIPT_OFFSET = 0x0580
TALK_SCRIPT = bytes([
    0x9A,                                 # the item menu's wager list, then the challenger screen
    0xFE,                                 # return: the event ends
])

ROM_WAGERS = 0x62A618
WAGER_RECORD = 4
# Wagered item: (opponent monster, prize item, prize shown as unknown).
WAGERS = {items.TONIC: (formations.SLOW, items.BLADE, 0), items.TOKEN: (formations.QUICK, items.RING, 1)}

ITEM_LABEL_BASE = 6183                    # the challenger screen's item names: label index 6183 + item
UNKNOWN_PRIZE_LABEL = 6102


def fill_rom(rom, event_bank, objects, object_flags):
    """Writes the wagers and the keeper (appended to map MAP's entries of the map object
    table at `objects`; its flag set in the new-game object flags at `object_flags`) with
    its talk script into the event bank at `event_bank`."""
    rom[event_bank + TALK_SCRIPT_OFFSET:event_bank + TALK_SCRIPT_OFFSET + len(TALK_SCRIPT)] = TALK_SCRIPT
    for item, (opponent, prize, hidden) in WAGERS.items():
        struct.pack_into("<BBBB", rom, ROM_WAGERS + WAGER_RECORD * item, opponent, 0, prize, hidden)
    entry = e2e_dataset_tables.object_entry(KEEPER_TILE, TALK_SCRIPT_OFFSET, KEEPER_FLAG)
    e2e_dataset_tables.insert_map_entries(rom, objects, MAP, entry)
    rom[object_flags + KEEPER_FLAG // 8] |= 1 << (KEEPER_FLAG % 8)


LAYOUT_TEXTS = {"h_cha_mes": "", "h_itm_mes": ""}


def messages():
    """The item names at the labels the challenger screen reads, and the unknown prize."""
    texts = {ITEM_LABEL_BASE + item: name for item, (name, *_) in items.ITEMS.items()}
    texts[UNKNOWN_PRIZE_LABEL] = "????"
    return {"layout_texts": LAYOUT_TEXTS, "texts": texts}


TEXT = (230, 230, 230, 255)
PLACE = (0, 0, 0, 0)


def challenger_screen():
    instances = [("COMMON_Common_Colosseum_Ins0000", 20, 20, 440, 180, PLACE)]
    for i in range(4):
        x = 20 + 112 * i
        instances += [("IMG_Btn_Colosseum_00_Df_Ins%04d" % i, x, 220, 104, 80, (70, 60, 110, 255)),
                      ("TAP_Ins%04d" % i, x, 220, 104, 80, (70, 60, 110, 255)),
                      ("COMMON_Common_anime_Btn_Colosseum_00_On_Ins%04d" % i, x, 220, 104, 80, PLACE),
                      ("NULL_SDCHARA_Ins%04d" % i, x + 36, 236, 32, 48, (150, 150, 190, 255))]
    return instances


def colosseum_panel():
    return [("IMG_Win_Colosseum_00_Ins0000", 0, 0, 440, 180, (50, 40, 70, 255)),
            ("NULL_SDCHARA_LEFT_Ins0000", 40, 40, 48, 64, (150, 150, 190, 255)),
            ("NULL_SDCHARA_RIGHT_Ins0000", 350, 40, 48, 64, (190, 150, 150, 255)),
            ("NULL_PICT_MONS_Ins0000", 374, 104, 4, 4, PLACE),
            ("MES_CC_h_cha_mes_Ins0001", 10, 112, 150, 18, TEXT),
            ("MES_CC_h_cha_mes_Ins0000", 280, 112, 150, 18, TEXT),
            ("MES_CC_h_itm_mes_Ins0000", 10, 146, 200, 18, TEXT),
            ("MES_CC_h_itm_mes_Ins0001", 230, 146, 200, 18, TEXT)]


def layouts():
    """{path under obb/: layout bytes}."""
    return {"Flb/Ui/Colosseum/Colosseum_Challenger.flb.gz": named_layout([(30, 20, 40)], challenger_screen()),
            "Flb/Ui/Common/Common_Colosseum.flb.gz": named_layout(None, colosseum_panel()),
            "Flb/Ui/Common/Common_anime_Btn_Colosseum_00_On.flb.gz":
                named_layout(None, [("IMG_Effect_Ins0000", 0, 0, 104, 80, (255, 255, 255, 96))])}
