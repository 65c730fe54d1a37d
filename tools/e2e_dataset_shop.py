"""The shop of the end-to-end data set's monkey start (make_e2e_dataset.py --start monkey):
a shopkeeper on map 3 whose talk opens the touch shop, with wares to buy, the party's own
items to sell and the gold to pay with.

  ROM   the shopkeeper (map 3's object at KEEPER_TILE, object flag KEEPER_FLAG, set in the
        new-game object flags) and its talk script at TALK_SCRIPT_OFFSET of the event bank:
        event command 0x9B with SHOP (the shop menu), then the return; shop record SHOP
        (9 bytes at ROM 0x62A000 + 9 x shop: byte 0 the kind, bytes 1-8 the items on sale,
        0xFF none) with the WARES, items of e2e_dataset_items.py, whose new-game supplies
        give the gold to shop with and the items the Sell tab lists.
  layouts    the shop screen (Flb/Ui/Shop/Shop.flb.gz: the back tap, the Buy and Sell tabs
        with their on and off pictures and windows, the places of every widget, the notice
        line and the title) and its widgets: the buy list's eight entries in two columns,
        the buy and sale details, the sale list (its rows are the item list's row of
        e2e_dataset_menus.py), the number selector with its arrows, confirm and cancel, the
        character row with its fourteen places, each character's face picture and the
        better/worse arrows; the background screen.
  messages   the labels the layouts name, the notices and the titles of the shop kinds
        (merged into the data set's message data); the titles' message ids are the program
        data's shop_titles.bin (TITLE_IDS, written with the battle tables).

The ware of kind 0 is held from the start, so the buy list shows it greyed (already held);
the others can be bought while the gold lasts.
"""

import e2e_dataset_items as items
import e2e_dataset_tables
from e2e_dataset_flb import named_layout

MAP = 3
KEEPER_TILE = (4, 5)
KEEPER_FLAG = 2                           # object flag: set in the new-game object flags
TALK_SCRIPT_OFFSET = 0x0500
SHOP = 0
TALK_SCRIPT = bytes([
    0x9B, SHOP,                           # the shop menu with shop SHOP
    0xFE,                                 # return: the event ends
])

ROM_SHOPS = 0x62A000
SHOP_RECORD = 9
WEAPON_SHOP_KIND = 1
WARES = (items.TONIC, items.BLADE, items.HELM, items.RING, items.TOKEN)


def fill_rom(rom, event_bank, objects, object_flags):
    """Writes the shop, its wares and the shopkeeper (appended to map MAP's entries of the
    map object table at `objects`; its flag set in the new-game object flags at
    `object_flags`) with its talk script into the event bank at `event_bank`."""
    rom[event_bank + TALK_SCRIPT_OFFSET:event_bank + TALK_SCRIPT_OFFSET + len(TALK_SCRIPT)] = TALK_SCRIPT
    shop = ROM_SHOPS + SHOP_RECORD * SHOP
    rom[shop] = WEAPON_SHOP_KIND
    rom[shop + 1:shop + SHOP_RECORD] = bytes(WARES) + bytes([0xFF]) * (SHOP_RECORD - 1 - len(WARES))
    entry = e2e_dataset_tables.object_entry(KEEPER_TILE, TALK_SCRIPT_OFFSET, KEEPER_FLAG)
    e2e_dataset_tables.insert_map_entries(rom, objects, MAP, entry)
    rom[object_flags + KEEPER_FLAG // 8] |= 1 << (KEEPER_FLAG % 8)


# Texts of the labels the shop's layouts name; the ones the screens fill are empty.
LAYOUT_TEXTS = {
    "hcamp_str_table13": "Gold",
    "hcamp_str_table665": "",
    "hcamp_str_table750": "Held",
    "hcamp_str_table751": "Worn",
    "h_map_mes01": "",
    "h_itm2_mes": "",
    "num_buy": "",
    "num_stock": "",
    "num_equ": "",
    "num_gold": "",
    "num_how": "",
}


# The shop's notice line, by message id (the shop screen's notice codes 0-7).
NOTICES = {150: "What will it be?", 151: "How many?", 152: "One is all you need.", 153: "How many to sell?",
           154: "Thank you!", 155: "You cannot carry more.", 156: "Not enough gold.", 274: "What will you sell?"}
# The titles of shop kinds 1 to 5 (program data shop_titles.bin), by message id.
TITLE_IDS = (960, 961, 962, 963, 964)
TITLES = ("Weapon Shop", "Armour Shop", "Item Shop", "Relic Shop", "Goods Shop")
FIRST_LABEL = 8220                        # label indexes of the notices and titles from here up


def messages():
    """The labels the shop's layouts name, the notices and the titles, for the data set's
    message data."""
    texts, menu_ids = {}, []
    for n, (message, text) in enumerate(list(NOTICES.items()) + list(zip(TITLE_IDS, TITLES))):
        texts[FIRST_LABEL + n] = text
        menu_ids.append([message, FIRST_LABEL + n])
    return {"layout_texts": LAYOUT_TEXTS, "texts": texts, "menu_ids": menu_ids}


# Instances are (name, x, y, width, height, RGBA) in points; alpha 0 marks a place only.
PLACE = (0, 0, 0, 0)
TEXT = (230, 230, 230, 255)


def shop_screen():
    instances = [("COMMON_Common_Bg_Ins0000", 0, 0, 480, 320, PLACE),
                 ("IMG_Win_Shop_00_Ins0000", 8, 40, 300, 236, (40, 60, 90, 255)),
                 ("IMG_Win_Shop_01_Ins0000", 8, 40, 300, 236, (90, 60, 40, 255))]
    for t, x in enumerate((20, 120)):
        instances += [("IMG_Btn_015_Off_Ins%04d" % t, x, 8, 90, 28, (70, 70, 70, 255)),
                      ("IMG_Btn_015_On_Ins%04d" % t, x, 8, 90, 28, (200, 170, 60, 255)),
                      ("TAP_Ins%04d" % (t + 1), x, 8, 90, 28, (120, 120, 160, 255))]
    instances += [("TAP_Ins0000", 400, 280, 70, 30, (90, 90, 90, 255)),
                  ("COMMON_Common_BtmPanel_Ins0000", 400, 280, 70, 30, PLACE),
                  ("MES_CC_h_map_mes01_Ins0000", 220, 10, 250, 20, TEXT),
                  ("MES_LC_hcamp_str_table665_Ins0000", 20, 282, 370, 20, TEXT),
                  ("COMMON_Common_Buy_Item_Ins0000", 16, 48, 290, 100, PLACE),
                  ("COMMON_Common_Buy_Def_Ins0000", 16, 200, 290, 70, PLACE),
                  ("COMMON_Common_CharaList_Ins0000", 316, 48, 160, 220, PLACE),
                  ("COMMON_Common_Sell_Item_Ins0000", 16, 48, 290, 140, PLACE),
                  ("COMMON_Common_Sell_Def_Ins0000", 16, 200, 290, 70, PLACE),
                  ("COMMON_Common_NumSelect_Ins0000", 60, 90, 200, 100, PLACE),
                  ("COMMON_Common_NumSelect_Ins0001", 60, 90, 200, 100, PLACE)]
    return instances


def buy_list():
    """Eight entries in two columns, each a button with the item's name, its price and the
    price's label."""
    instances = []
    for i in range(8):
        x, y = 145 * (i % 2), 24 * (i // 2)
        instances += [("IMG_Btn_010_Df_Ins%04d" % i, x, y, 140, 22, (60, 80, 110, 255)),
                      ("TAP_Ins%04d" % i, x, y, 140, 22, (60, 80, 110, 255)),
                      ("COMMON_Common_anime_Btn_010_On_Ins%04d" % i, x, y, 140, 22, PLACE),
                      ("MES_LC_h_itm_mes_Ins%04d" % i, x + 4, y + 2, 80, 18, TEXT),
                      ("MES_RC_num_buy_Ins%04d" % i, x + 84, y + 2, 30, 18, TEXT),
                      ("MES_LC_hcamp_str_table13_Ins%04d" % (i + 1), x + 116, y + 2, 22, 18, TEXT)]
    return instances


def buy_detail():
    return [("IMG_Win_Def_00_Ins0000", 0, 0, 290, 70, (30, 40, 60, 255)),
            ("MES_LT_h_itm2_mes_Ins0000", 4, 4, 280, 18, TEXT),
            ("MES_LC_hcamp_str_table750_Ins0000", 4, 26, 50, 18, TEXT),
            ("MES_RC_num_stock_Ins0000", 56, 26, 30, 18, TEXT),
            ("MES_LC_hcamp_str_table751_Ins0000", 100, 26, 50, 18, TEXT),
            ("MES_RC_num_equ_Ins0000", 152, 26, 30, 18, TEXT),
            ("MES_LC_hcamp_str_table13_Ins0000", 4, 48, 50, 18, TEXT),
            ("MES_RC_num_gold_Ins0000", 56, 48, 80, 18, TEXT)]


def sale_detail():
    return [("IMG_Win_Def_00_Ins0000", 0, 0, 290, 70, (60, 40, 30, 255)),
            ("MES_LT_h_itm2_mes_Ins0000", 4, 4, 280, 18, TEXT),
            ("MES_LC_hcamp_str_table13_Ins0000", 4, 48, 50, 18, TEXT),
            ("MES_RC_num_gold_Ins0000", 56, 48, 80, 18, TEXT)]


def sale_list():
    """The sale list's place: three columns of the item row (140 x 24 points), five rows,
    with its scroll bar."""
    return [("AREA_Ins0000", 0, 0, 280, 120, (25, 30, 45, 255)),
            ("SCISSOR_Ins0000", 0, 0, 280, 120, PLACE),
            ("SCISSOR_Ins0001", 0, 0, 280, 120, PLACE),
            ("COMMON_Common_Item_Ins0000", 0, 0, 140, 24, PLACE),
            ("AREA_Ins0001", 282, 0, 6, 120, (60, 60, 60, 255)),
            ("IMG_Scrollbar_00_Ins0000", 282, 0, 6, 24, (160, 160, 160, 255))]


def number_selector():
    return [("IMG_Win_Num_00_Ins0000", 0, 0, 200, 100, (40, 40, 70, 255)),
            ("MES_LC_h_itm_mes_Ins0000", 8, 6, 184, 18, TEXT),
            ("TAP_Ins0002", 8, 30, 30, 26, (120, 120, 160, 255)),
            ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0001", 8, 30, 30, 26, PLACE),
            ("MES_RC_num_how_Ins0000", 44, 34, 40, 18, TEXT),
            ("TAP_Ins0001", 90, 30, 30, 26, (120, 120, 160, 255)),
            ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", 90, 30, 30, 26, PLACE),
            ("MES_RC_num_buy_Ins0000", 124, 34, 40, 18, TEXT),
            ("MES_LC_hcamp_str_table13_Ins0001", 166, 34, 30, 18, TEXT),
            ("TAP_Ins0011", 8, 66, 88, 26, (60, 140, 60, 255)),
            ("COMMON_Common_anime_Btn_010_On_Ins0001", 8, 66, 88, 26, PLACE),
            ("TAP_Ins0010", 104, 66, 88, 26, (140, 60, 60, 255)),
            ("COMMON_Common_anime_Btn_010_On_Ins0000", 104, 66, 88, 26, PLACE)]


def character_row():
    """Fourteen places in two columns: a face, the worn marks of the three language
    groups, the equal mark, the arrows' place and the party badge."""
    instances = []
    for p in range(14):
        x, y = 80 * (p % 2), 30 * (p // 2)
        instances += [("COMMON_Common_anime_character_Ins%04d" % p, x, y, 28, 28, PLACE),
                      ("IMG_Ico_Equip_00_Ins%04d" % p, x + 30, y, 14, 14, (200, 200, 80, 255)),
                      ("IMG_Ico_Equip_01_Ins%04d" % p, x + 30, y, 14, 14, (200, 200, 80, 255)),
                      ("IMG_Ico_Equip_02_Ins%04d" % p, x + 30, y, 14, 14, (200, 200, 80, 255)),
                      ("IMG_Ico_Status_Equal_00_Ins%04d" % p, x + 46, y, 14, 14, (160, 160, 160, 255)),
                      ("COMMON_Common_anime_StatusUpDown_Ins%04d" % p, x + 46, y + 14, 14, 14, PLACE),
                      ("IMG_Ico_Party_00_Ins%04d" % p, x + 62, y, 14, 14, (80, 160, 220, 255))]
    return instances


def layouts():
    """{path under obb/: layout bytes}."""
    files = {
        "Flb/Ui/Shop/Shop.flb.gz": named_layout([(20, 30, 50), (30, 40, 60)], shop_screen()),
        "Flb/Ui/Common/Common_Buy_Item.flb.gz": named_layout(None, buy_list()),
        "Flb/Ui/Common/Common_Buy_Def.flb.gz": named_layout(None, buy_detail()),
        "Flb/Ui/Common/Common_Sell_Item.flb.gz": named_layout(None, sale_list()),
        "Flb/Ui/Common/Common_Sell_Def.flb.gz": named_layout(None, sale_detail()),
        "Flb/Ui/Common/Common_NumSelect.flb.gz": named_layout(None, number_selector()),
        "Flb/Ui/Common/Common_CharaList.flb.gz": named_layout(None, character_row()),
        "Flb/Ui/Common/Common_Bg.flb.gz": named_layout([(20, 30, 50)], []),
        "Flb/Ui/Common/Common_anime_StatusUpDown.flb.gz":
            named_layout(None, [("IMG_Ico_Status_Up_00_Ins0000", 0, 0, 14, 7, (80, 220, 80, 255)),
                                ("IMG_Ico_Status_Down_00_Ins0000", 0, 7, 14, 7, (220, 80, 80, 255))]),
    }
    for c in range(14):
        face = ("IMG_Common_anime_chara_%02d_Ins0000" % c, 0, 0, 28, 28, (90 + 10 * c, 120, 200 - 10 * c, 255))
        files["Flb/Ui/Common/Common_anime_chara_%02d.flb.gz" % c] = named_layout(None, [face])
    return files
