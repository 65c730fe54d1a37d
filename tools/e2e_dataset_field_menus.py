"""More of the main menu's pages in the end-to-end data set's monkey start (make_e2e_dataset.py
--start monkey): the layouts that the special (magic) menu, the event album, the item menu's
target choice and the main menu's progress panel build on, beside the pages of
e2e_dataset_menus.py, so that the main menu's Magic and Album commands open their screens
and an item can be used on a member.

  Flb/Ui/FieldMenu/FieldMenu_Special.flb.gz   the special menu: back, the three magic tabs,
                        the three command buttons with their pictures and labels, the two
                        arrows, two spare buttons, the list's place (the item list's row, three
                        columns), the places of the two target panels and of the character
                        panel, the help line and the heading.
  Flb/Ui/Common/Common_CharaInfo_Special.flb.gz   the character panel: the large face and
                        the place of the status block (e2e_dataset_menus.py's).
  Flb/Ui/Common/Common_CharaSelect.flb.gz and Common_CharaSelect_Status.flb.gz   the target
                        choice: four member panels (name, HP, MP, face, status icons) with a
                        button each and the button for the whole party.
  Flb/Ui/Common/Common_ItemInfo.flb.gz        the item details of the item menu.
  Flb/Ui/Common/Common_Progress.flb.gz        the main menu's location, time, steps and gold.
  Flb/Ui/FieldMenu/FieldMenu_EventAlbum.flb.gz and Flb/Ui/Common/Common_EventAlbum.flb.gz
                        the event album: the list's place (eight rows of one column) and a
                        row (number, title, face, "new" badge), the detail area's number,
                        title, text and picture.
  Flb/Ui/Common/Common_anime_*.flb.gz         the press effects and cursors they name.
  Graphic/Ui/ICON/Ico_Crystal_00.png, Ico_Star_00.png, Ico_New_00.png   the status block's and
                        the album's small pictures.

The album's entries stay locked (the program data carries no album conditions): the list
shows their numbers and the locked title, the arrows move over them and the back key leaves.
"""

import e2e_dataset_field_buttons
from e2e_dataset_flb import named_layout

PLACE = (0, 0, 0, 0)
TEXT = (230, 230, 230, 255)
LABEL = (88, 216, 224, 255)


def _frames(colour):
    """A page's title bar and bottom panel in its colour."""
    return [("IMG_Win_Title_00_Ins0000", 0, 0, 480, 44, colour),
            ("IMG_Win_Bottom_00_Ins0000", 0, 276, 480, 44, colour)]


def special_page():
    instances = _frames((90, 60, 120, 255)) + [
        ("COMMON_Common_Bg_Ins0000", 0, 0, 480, 320, PLACE),
        ("TAP_Ins0000", 400, 280, 70, 30, (90, 90, 90, 255)),
        ("MES_CC_hcamp_str_table2_Ins0000", 330, 12, 140, 20, LABEL),
        ("TAP_Ins0020", 4, 60, 16, 40, (120, 120, 160, 255)),
        ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", 4, 60, 16, 40, PLACE),
        ("TAP_Ins0021", 164, 60, 16, 40, (120, 120, 160, 255)),
        ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0001", 164, 60, 16, 40, PLACE),
        ("TAP_Ins0030", 400, 240, 30, 30, PLACE),
        ("TAP_Ins0031", 440, 240, 30, 30, PLACE),
        ("COMMON_Common_CharaInfo_Special_Ins0000", 20, 50, 144, 90, PLACE),
        ("SCISSOR_Ins0100", 20, 50, 144, 90, PLACE),
        ("SCISSOR_Ins0101", 20, 140, 144, 4, PLACE),
        ("COMMON_Common_CharaSelect_Ins0000", 250, 50, 220, 220, PLACE),
        ("COMMON_Common_CharaSelect_Ins0001", 20, 50, 220, 220, PLACE),
        ("AREA_Ins0000", 20, 150, 420, 96, (30, 25, 50, 255)),
        ("SCISSOR_Ins0000", 20, 150, 420, 96, PLACE),
        ("SCISSOR_Ins0001", 0, 0, 480, 320, PLACE),
        ("COMMON_Common_Item_Ins0000", 20, 150, 140, 24, PLACE),
        ("AREA_Ins0001", 444, 150, 6, 96, (60, 60, 60, 255)),
        ("IMG_Scrollbar_00_Ins0000", 444, 150, 6, 24, (160, 160, 160, 255)),
        ("MES_LT_help_Ins0000", 20, 252, 430, 20, TEXT)]
    for b in range(3):
        x = 190 + 94 * b
        instances += [("IMG_Btn_011_Off_Ins%04d" % b, x, 56, 88, 24, (70, 70, 70, 255)),
                      ("IMG_Btn_011_Ac_Ins%04d" % b, x, 56, 88, 24, (200, 160, 60, 255)),
                      ("TAP_Ins%04d" % (10 + b), x, 56, 88, 24, (110, 90, 150, 255)),
                      ("IMG_Btn_002_Off_Ins%04d" % b, x, 90, 88, 24, (70, 70, 70, 255)),
                      ("IMG_Btn_002_Df_Ins%04d" % b, x, 90, 88, 24, (110, 110, 150, 255)),
                      ("IMG_Btn_002_Ac_Ins%04d" % b, x, 90, 88, 24, (200, 160, 60, 255)),
                      ("TAP_Ins%04d" % (13 + b), x, 90, 88, 24, (110, 110, 150, 255)),
                      ("MES_CC_h_com_mes_Ins%04d" % b, x + 4, 92, 80, 20, TEXT)]
    return instances


def character_info_special():
    return [("IMG_Win_CharaInfo_00_Ins0000", 0, 0, 144, 90, (60, 50, 90, 255)),
            ("NULL_FACE_M_Ins0000", 4, 4, 40, 40, PLACE),
            ("COMMON_Common_Status_Ins0000", 48, 4, 92, 60, PLACE)]


def character_select():
    """Four member panels stacked, each with its button, and the whole-party button."""
    instances = []
    for p in range(4):
        y = 44 * p
        instances += [("IMG_Btn_CharaSelect_00_Df_Ins%04d" % p, 0, y, 220, 40, (60, 70, 110, 255)),
                      ("TAP_Ins%04d" % p, 0, y, 220, 40, (60, 70, 110, 255)),
                      ("COMMON_Common_anime_Btn_CharaSelect_00_On_Ins%04d" % p, 0, y, 220, 40, PLACE),
                      ("COMMON_Common_CharaSelect_Status_Ins%04d" % p, 2, y + 2, 216, 36, PLACE)]
    instances += [("IMG_Btn_012_Df_Ins0000", 0, 178, 220, 30, (90, 70, 60, 255)),
                  ("TAP_Ins0004", 0, 178, 220, 30, (90, 70, 60, 255)),
                  ("COMMON_Common_anime_Btn_012_On_Ins0000", 0, 178, 220, 30, PLACE),
                  ("MES_CC_hcamp_str_table819_Ins0000", 10, 183, 200, 20, TEXT)]
    return instances


def character_select_panel():
    return [("NULL_FACE_S_Ins0000", 2, 2, 32, 32, PLACE),
            ("MES_LC_h_cha_mes_Ins0000", 38, 2, 80, 16, TEXT),
            ("MES_LC_h_status_mes00_Ins0000", 120, 2, 90, 16, TEXT),
            ("MES_LC_hcamp_str_table101_Ins0000", 38, 19, 20, 16, LABEL),
            ("MES_RC_num_hp_Ins0000", 58, 19, 30, 16, TEXT),
            ("MES_CC_hcamp_str_table557_Ins0000", 88, 19, 8, 16, TEXT),
            ("MES_RC_num_maxhp_Ins0000", 96, 19, 30, 16, TEXT),
            ("MES_LC_hcamp_str_table103_Ins0000", 128, 19, 20, 16, LABEL),
            ("MES_RC_num_mp_Ins0000", 148, 19, 24, 16, TEXT),
            ("MES_CC_hcamp_str_table557_Ins0001", 172, 19, 8, 16, TEXT),
            ("MES_RC_num_maxmp_Ins0000", 180, 19, 24, 16, TEXT)] + \
        [("NULL_STATUS_Ins%04d" % n, 120 + 16 * n, 2, 14, 14, PLACE) for n in range(5)]


def item_info():
    instances = [("IMG_Win_ItemInfo_00_Ins0000", 0, 0, 440, 40, (50, 50, 30, 255)),
                 ("MES_LC_hcamp_str_table_Ins0000", 4, 2, 100, 16, LABEL),
                 ("MES_LT_hcamp_str_table776_Ins0000", 110, 2, 320, 16, TEXT),
                 ("MES_LC_h_magna_mes_Ins0000", 4, 20, 100, 16, TEXT),
                 ("MES_LC_hcamp_str_table577_Ins0000", 104, 20, 10, 16, LABEL)]
    names = (["MES_LC_hcamp_str_table%d_Ins0000" % n for n in (571, 572, 573, 574, 594, 595, 596, 597, 598,
                                                                 769, 773, 774, 775)] +
             ["MES_LC_h_com_mes07_Ins0000", "MES_LC_h_com_mes0b_Ins0000"])
    instances += [(name, 120 + 20 * (n % 15), 20, 18, 8, LABEL) for n, name in enumerate(names)]
    instances += [("MES_RC_num_Ins%04d" % n, 120 + 20 * n, 30, 18, 8, TEXT) for n in range(9)]
    instances += [("MES_LC_num_Ins%04d" % n, 300 + 20 * (n - 10), 30, 18, 8, TEXT) for n in range(10, 14)]
    instances += [("MES_LC_h_cha_mes_Ins%04d" % n, 4 + 30 * n, 36, 28, 4, TEXT) for n in range(14)]
    instances += [("MES_LC_attr_nam00_Ins%04d" % (10 * row + e), 4 + 50 * e, 40 + 6 * row, 48, 6, TEXT)
                  for row in range(4) for e in range(8)]
    return instances


def progress_panel():
    return [("IMG_Win_Progress_00_Ins0000", 0, 0, 220, 60, (40, 40, 60, 255)),
            ("MES_LC_h_location_disp_Ins0000", 4, 2, 212, 16, TEXT),
            ("MES_LC_hcamp_str_table10_Ins0000", 4, 20, 50, 16, LABEL),
            ("MES_LC_num_Ins0000", 56, 20, 50, 16, TEXT),
            ("MES_LC_hcamp_str_table12_Ins0000", 110, 20, 50, 16, LABEL),
            ("MES_LC_num_hosu_Ins0000", 162, 20, 50, 16, TEXT),
            ("MES_LC_hcamp_str_table13_Ins0000", 4, 38, 50, 16, LABEL),
            ("MES_LC_num_gold_Ins0000", 56, 38, 80, 16, TEXT)]


def album_page():
    return _frames((60, 90, 90, 255)) + [
        ("COMMON_Common_Bg_Ins0000", 0, 0, 480, 320, PLACE),
        ("TAP_Ins0000", 400, 280, 70, 30, (90, 90, 90, 255)),
        ("MES_CC_hcamp_str_table814_Ins0000", 330, 12, 140, 20, LABEL),
        ("AREA_Ins0000", 16, 50, 180, 216, (25, 40, 40, 255)),
        ("SCISSOR_Ins0000", 16, 50, 180, 216, PLACE),
        ("SCISSOR_Ins0001", 0, 0, 480, 320, PLACE),
        ("COMMON_Common_EventAlbum_Ins0000", 16, 50, 180, 27, PLACE),
        ("AREA_Ins0001", 198, 50, 6, 216, (60, 60, 60, 255)),
        ("IMG_Scrollbar_00_Ins0000", 198, 50, 6, 27, (160, 160, 160, 255)),
        ("NULL_SS_Ins0000", 220, 50, 240, 120, PLACE),
        ("MES_LC_num_Ins0000", 220, 176, 30, 18, TEXT),
        ("MES_LC_albumtitle_mes_Ins0000", 254, 176, 200, 18, TEXT),
        ("MES_LT_albumcontent_mes_Ins0000", 220, 198, 240, 60, TEXT)]


def album_row():
    """A row of the album list: its cell (the row pitch), tap, number, title, face and badge,
    and the place of the list's cursor."""
    return [("AREA_Ins0000", 0, 0, 180, 27, PLACE),
            ("TAP_Ins0000", 0, 0, 180, 25, (50, 70, 70, 255)),
            ("COMMON_Common_anime_Btn_021_On_Ins0000", 0, 0, 180, 25, PLACE),
            ("NULL_FACE_S_Ins0000", 2, 1, 22, 22, PLACE),
            ("MES_LC_num_Ins0000", 28, 3, 24, 18, TEXT),
            ("MES_LC_albumtitle_mes_Ins0000", 54, 3, 100, 18, TEXT),
            ("NULL_IMG_Ico_New_00_Ins0000", 156, 4, 20, 16, PLACE)]


LAYOUT_TEXTS = {
    "hcamp_str_table2": "Magic",
    "hcamp_str_table814": "Album",
    "hcamp_str_table819": "All",
    "hcamp_str_table10": "Time",
    "hcamp_str_table12": "Steps",
    "hcamp_str_table101": "HP",
    "hcamp_str_table100": "Lv",
    "hcamp_str_table571": "Str", "hcamp_str_table572": "Spd", "hcamp_str_table573": "Sta",
    "hcamp_str_table574": "Mag", "hcamp_str_table594": "Atk", "hcamp_str_table595": "Acc",
    "hcamp_str_table596": "Def", "hcamp_str_table597": "Eva", "hcamp_str_table598": "MDf",
    "hcamp_str_table577": "x",
    "hcamp_str_table768": "Details", "hcamp_str_table769": "Users", "hcamp_str_table772": "Resistances",
    "hcamp_str_table773": "Absorb", "hcamp_str_table774": "Nullify", "hcamp_str_table775": "Weak",
    "hcamp_str_table776": "",
    "hcamp_str_table": "",
    "help": "",
    "h_status_mes00": "",
    "h_magna_mes": "",
    "h_location_disp": "",
    "num_hosu": "",
    "num_hp": "", "num_maxhp": "", "num_mp": "", "num_maxmp": "",
    "albumtitle_mes": "",
    "albumcontent_mes": "",
    "albumtitle_mes000": "(locked)",
    "albumcontent_mes00": "This scene has not been seen yet.",
}


def messages():
    """The labels the pages name, for the data set's message data."""
    return {"layout_texts": LAYOUT_TEXTS}


def layouts():
    """{path under obb/: layout bytes}."""
    effect = e2e_dataset_field_buttons.effect_layout
    return {
        "Flb/Ui/FieldMenu/FieldMenu_Special.flb.gz": named_layout([(40, 30, 60)], special_page()),
        "Flb/Ui/Common/Common_CharaInfo_Special.flb.gz": named_layout(None, character_info_special()),
        "Flb/Ui/Common/Common_CharaSelect.flb.gz": named_layout(None, character_select()),
        "Flb/Ui/Common/Common_CharaSelect_Status.flb.gz": named_layout(None, character_select_panel()),
        "Flb/Ui/Common/Common_ItemInfo.flb.gz": named_layout(None, item_info()),
        "Flb/Ui/Common/Common_Progress.flb.gz": named_layout(None, progress_panel()),
        "Flb/Ui/FieldMenu/FieldMenu_EventAlbum.flb.gz": named_layout([(30, 50, 50)], album_page()),
        "Flb/Ui/Common/Common_EventAlbum.flb.gz": named_layout(None, album_row()),
        "Flb/Ui/Common/Common_anime_Btn_CharaSelect_00_On.flb.gz": effect((220, 40)),
        "Flb/Ui/Common/Common_anime_Btn_012_On.flb.gz": effect((220, 30)),
        "Flb/Ui/Common/Common_anime_Btn_011_On.flb.gz": effect((88, 24)),
        "Flb/Ui/Common/Common_anime_Btn_005_On.flb.gz": effect((150, 24)),
        "Flb/Ui/Common/Common_anime_Btn_021_On.flb.gz": effect((180, 25)),
    }


def write_files(write):
    """Writes the layouts and the small pictures; `write(relative, data)` stores one under obb/."""
    for relative, data in layouts().items():
        write(relative, data)
    png = e2e_dataset_field_buttons.png
    write("Graphic/Ui/ICON/Ico_Crystal_00.png", png(16, 16, (120, 200, 240)))
    write("Graphic/Ui/ICON/Ico_Star_00.png", png(16, 16, (250, 220, 80)))
    write("Graphic/Ui/ICON/Ico_New_00.png", png(20, 16, (240, 80, 80)))
