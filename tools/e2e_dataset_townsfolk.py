"""Two more people on map 3 of the end-to-end data set's monkey start (make_e2e_dataset.py
--start monkey), each opening a menu that only an event opens: a name-giver and a
chronicler.

  ROM   the name-giver (map 3's object at NAMER_TILE, object flag NAMER_FLAG) whose talk
        runs event command 0x98 with object 0 (the rename menu for the leader), and the
        chronicler (at CHRONICLER_TILE, flag CHRONICLER_FLAG) whose talk runs 0x67 (the
        save menu that the main menu of mode 15 opens); each then returns. Both flags are
        set in the new-game object flags.
  layouts    Flb/Ui/Input/Input.flb.gz: the name input screen (the face, the title and the
        hint, the name field, the default-name and confirm buttons with the places of their
        press effects, the back button's pictures, which the screen hides);
        Flb/Ui/Common/Common_Field_win_cleardata.flb.gz: the window through which the back
        key of the chronicler's save menu (the clear-data save) offers to leave without
        saving (its two buttons, the places of their press effects and its background
        area; e2e_dataset_inn.py writes the press effect).
  messages   the labels the screen names, and the characters' default names (message
        6086 + character).

The rename menu starts the host's text entry: letters typed then go into the name (six at
most). Right moves from the name field to the two buttons, Down between them, Return on the
confirm button stores the name and leaves. In the chronicler's save menu the arrows move
over the files, Return saves into one and asks again; the back key opens the clear-data
window, whose buttons move with Up and Down.
"""

import e2e_dataset_tables
from e2e_dataset_flb import named_layout

MAP = 3
NAMER_TILE, CHRONICLER_TILE = (2, 5), (12, 5)
NAMER_FLAG, CHRONICLER_FLAG = 5, 6       # object flags: set in the new-game object flags
NAMER_SCRIPT_OFFSET, CHRONICLER_SCRIPT_OFFSET = 0x05C0, 0x05D0
LEADER_OBJECT = 0
NAMER_SCRIPT = bytes([0x98, LEADER_OBJECT,   # the rename menu for the leader
                      0xFE])                  # return: the event ends
CHRONICLER_SCRIPT = bytes([0x67,             # the save menu of the main menu's mode 15
                           0xFE])             # return: the event ends

DEFAULT_NAME_LABEL = 6086                 # character c's default name: label index 6086 + c
DEFAULT_NAMES = {0: "Lead", 1: "Second", 2: "Third"}


def fill_rom(rom, event_bank, objects, object_flags):
    """Writes both scripts into the event bank at `event_bank` and both people into map
    MAP's entries of the map object table at `objects`, their flags set in the new-game
    object flags at `object_flags`."""
    for offset, script in ((NAMER_SCRIPT_OFFSET, NAMER_SCRIPT), (CHRONICLER_SCRIPT_OFFSET, CHRONICLER_SCRIPT)):
        rom[event_bank + offset:event_bank + offset + len(script)] = script
    entries = (e2e_dataset_tables.object_entry(NAMER_TILE, NAMER_SCRIPT_OFFSET, NAMER_FLAG) +
               e2e_dataset_tables.object_entry(CHRONICLER_TILE, CHRONICLER_SCRIPT_OFFSET, CHRONICLER_FLAG))
    e2e_dataset_tables.insert_map_entries(rom, objects, MAP, entries)
    for flag in (NAMER_FLAG, CHRONICLER_FLAG):
        rom[object_flags + flag // 8] |= 1 << (flag % 8)


PLACE = (0, 0, 0, 0)
TEXT = (230, 230, 230, 255)


def name_input():
    return [("IMG_Win_Input_Common_00_Ins0000", 20, 20, 440, 240, (50, 60, 90, 255)),
            ("COMMON_Common_Bg_Ins0000", 0, 0, 480, 320, PLACE),
            ("MES_LC_hcamp_str_table763_Ins0000", 40, 30, 300, 20, (88, 216, 224, 255)),
            ("NULL_FACE_L_Ins0000", 40, 60, 80, 80, PLACE),
            ("MES_LT_hcamp_str_table816_Ins0000", 140, 60, 300, 40, TEXT),
            ("TAP_Ins0003", 140, 110, 200, 30, (230, 230, 230, 255)),
            ("MES_LC_h_cha_mes_Ins0000", 146, 115, 190, 20, (0, 0, 0, 255)),
            ("TAP_Ins0000", 140, 160, 140, 30, (80, 100, 140, 255)),
            ("COMMON_Common_anime_Btn_010_On_Ins0000", 140, 160, 140, 30, PLACE),
            ("MES_CC_hcamp_str_table815_Ins0000", 144, 165, 132, 20, TEXT),
            ("TAP_Ins0002", 290, 160, 140, 30, (80, 140, 100, 255)),
            ("COMMON_Common_anime_Btn_010_On_Ins0001", 290, 160, 140, 30, PLACE),
            ("MES_CC_hcamp_str_table807_Ins0000", 294, 165, 132, 20, TEXT),
            ("IMG_Btn_025_Df_Ins0000", 400, 280, 70, 30, (90, 90, 90, 255)),
            ("IMG_Ico_Back_00_Ins0000", 410, 285, 20, 20, (200, 200, 200, 255))]


LAYOUT_TEXTS = {"hcamp_str_table763": "Name", "hcamp_str_table816": "Up to six letters.",
                "hcamp_str_table815": "Default", "hcamp_str_table807": "Confirm"}


def messages():
    """The screen's labels and the default names, for the data set's message data."""
    return {"layout_texts": LAYOUT_TEXTS,
            "texts": {DEFAULT_NAME_LABEL + c: name for c, name in DEFAULT_NAMES.items()}}


def clear_data_window():
    return [("AREA_Ins0000", 0, 0, 480, 320, PLACE),
            ("IMG_Win_ClearData_00_Ins0000", 90, 100, 300, 120, (40, 50, 100, 255)),
            ("TAP_Ins0000", 110, 160, 120, 40, (60, 120, 60, 255)),
            ("COMMON_Common_anime_Btn_017_On_Ins0000", 110, 160, 120, 40, PLACE),
            ("TAP_Ins0001", 250, 160, 120, 40, (120, 60, 60, 255)),
            ("COMMON_Common_anime_Btn_017_On_Ins0001", 250, 160, 120, 40, PLACE)]


def layouts():
    """{path under obb/: layout bytes}."""
    return {"Flb/Ui/Input/Input.flb.gz": named_layout(None, name_input()),
            "Flb/Ui/Common/Common_Field_win_cleardata.flb.gz": named_layout(None, clear_data_window())}
