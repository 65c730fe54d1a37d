"""The touch bestiary of the end-to-end data set's monkey start (make_e2e_dataset.py --start
monkey): the main menu's Bestiary command opens its grid of monster cells in two lists, and a
cell of a defeated monster opens its detail page.

  Flb/Ui/FieldMenu/FieldMenu_MonsterList.flb.gz   the grid's page: the two list tabs with
                        their active pictures, the grid's clip (GRID: from the page's origin,
                        where the cells are placed, 352 points wide, so that a row holds 7
                        small, 5 medium or 4 large cells) and touch area,
                        its scroll bar, the completion percentage, the title and the cells'
                        place.
  Flb/Ui/Common/Common_MonsterList_S, _M, _L.flb.gz   a cell of each size (CELLS): its area,
                        tap, icon, number, "new" badge, medal and medal frame, and the place
                        of its highlight.
  Flb/Ui/Common/Common_anime_Btn_FieldMenu_MonsterList_S_On, _M_On, _L_On.flb.gz   the
                        highlights; Flb/Ui/Common/Common_anime_Cur_M.flb.gz the finger.
  Flb/Ui/FieldMenu/FieldMenu_MonsterContents.flb.gz   the detail page: the places of the
                        contents, picture, name plate and the four arrows' effects, the four
                        arrow taps (previous and next monster, previous and next form), the
                        touch area, the scroll bar and the title.
  Flb/Ui/Common/Common_MonsterContents.flb.gz   the scrolling contents: the twelve numbers,
                        the four items, the element, flag and status lists and their labels.
  Flb/Ui/Common/Common_MonsterPicture.flb.gz and Common_MonsterName.flb.gz   the picture's
                        background and monster with the nine marker places, and the name plate.
  Graphic/Ui/Monster_S/mon00a_S_a.png, Graphic/Ui/Monster_BG/Monster_BG_Land000.png,
  Graphic/Ui/Monster_Extension/mon999_ex.tga.gz   the pictures a cell, the detail page's
                        background and its monster fall back on.

The monsters the monkey start's battles defeat make their cells open; before any battle no
cell does. Left and Right move between the tabs, Down enters the grid, the arrows move over
its cells, Return opens a defeated monster's page; there the shoulder keys (Left Shift and
Right Shift) step to the previous and next defeated monster, Up and Down scroll, and the
back key returns to the grid, again to the tabs, again to the main menu.
"""

import struct

import e2e_dataset_field_buttons
from e2e_dataset_flb import named_layout

PLACE = (0, 0, 0, 0)
TEXT = (230, 230, 230, 255)
LABEL = (248, 216, 0, 255)
# x, y, width and height of the grid's clip: the cells are placed from the page's origin.
GRID = (0, 0, 352, 270)
CELLS = {"S": (48, 48), "M": (68, 68), "L": (88, 88)}


def list_page():
    x, y, width, height = GRID
    return [("IMG_Win_Bottom_00_Ins0000", 0, 276, 480, 44, (110, 70, 50, 255)),
            ("COMMON_Common_Bg_Ins0000", 0, 0, 480, 320, PLACE),
            ("MES_CC_hcamp_str_table741_Ins0000", 370, 40, 100, 20, (88, 216, 224, 255)),
            ("IMG_Btn_024_Ac_Ins0000", 20, 284, 100, 28, (200, 160, 60, 255)),
            ("TAP_Ins0010", 20, 284, 100, 28, (120, 90, 70, 255)),
            ("IMG_Btn_024_Ac_Ins0002", 130, 284, 100, 28, (200, 160, 60, 255)),
            ("TAP_Ins0011", 130, 284, 100, 28, (120, 90, 70, 255)),
            ("MES_RC_num_Ins0000", 370, 70, 60, 20, TEXT),
            ("SCISSOR_Ins0000", x, y, width, height, PLACE),
            ("SCISSOR_Ins0001", x, y, width, height, PLACE),
            ("AREA_Ins0000", x, y, width, height, PLACE),
            ("COMMON_Common_MonsterList_Ins0000", x, y, 4, 4, PLACE),
            ("AREA_Ins0001", x + width + 6, y, 6, height, (60, 60, 60, 255)),
            ("IMG_Scrollbar_00_Ins0000", x + width + 6, y, 6, 24, (160, 160, 160, 255))]


def cell(size_class):
    w, h = CELLS[size_class]
    return [("AREA_Ins0000", 0, 0, w, h, PLACE),
            ("IMG_Win_Cell_00_Ins0000", 1, 1, w - 2, h - 2, (50, 40, 40, 255)),
            ("TAP_Ins0000", 1, 1, w - 2, h - 2, (50, 40, 40, 255)),
            ("NULL_ICON_MONS_Ins0000", 4, 4, w - 8, h - 16, PLACE),
            ("NULL_IMG_Frame_Medal_Ins0000", 0, 0, w, h, PLACE),
            ("NULL_IMG_Ico_Medal_Ins0000", w - 14, 2, 12, 12, PLACE),
            ("NULL_IMG_Ico_New_00_Ins0000", 2, 2, 16, 10, PLACE),
            ("MES_CC_num_Ins0000", 2, h - 14, w - 4, 12, TEXT),
            ("COMMON_Common_anime_Btn_FieldMenu_MonsterList_%s_On_Ins0000" % size_class, 0, 0, w, h, PLACE)]


def contents_page():
    return [("IMG_Win_Title_00_Ins0000", 0, 0, 480, 44, (110, 70, 50, 255)),
            ("COMMON_Common_Bg_Ins0000", 0, 0, 480, 320, PLACE),
            ("MES_CC_hcamp_str_table741_Ins0000", 330, 12, 140, 20, (88, 216, 224, 255)),
            ("COMMON_Common_MonsterPicture_Ins0000", 16, 50, 200, 150, PLACE),
            ("COMMON_Common_MonsterContents_Name_Ins0000", 16, 206, 200, 40, PLACE),
            ("COMMON_Common_MonsterList_Ins0000", 230, 50, 230, 220, PLACE),
            ("AREA_Ins0000", 230, 50, 230, 220, PLACE),
            ("AREA_Ins0001", 464, 50, 6, 220, (60, 60, 60, 255)),
            ("IMG_Scrollbar_00_Ins0000", 464, 50, 6, 24, (160, 160, 160, 255)),
            ("TAP_Ins0001", 16, 250, 40, 30, (120, 120, 160, 255)),
            ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", 16, 250, 40, 30, PLACE),
            ("TAP_Ins0002", 176, 250, 40, 30, (120, 120, 160, 255)),
            ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0001", 176, 250, 40, 30, PLACE),
            ("IMG_Btn_Arrow_Left_00_Ins0001", 16, 110, 20, 30, (160, 160, 200, 255)),
            ("TAP_Ins0003", 16, 110, 20, 30, (160, 160, 200, 255)),
            ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0002", 16, 110, 20, 30, PLACE),
            ("IMG_Btn_Arrow_Right_00_Ins0001", 196, 110, 20, 30, (160, 160, 200, 255)),
            ("TAP_Ins0004", 196, 110, 20, 30, (160, 160, 200, 255)),
            ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0003", 196, 110, 20, 30, PLACE)]


def contents():
    """The contents, taller than their window so that they scroll: the numbers in two
    columns with their labels, the items, then the five lists."""
    instances = [("AREA_Ins0000", 0, 0, 230, 400, (40, 35, 35, 255))]
    for n in range(12):
        x, y = 115 * (n % 2), 4 + 18 * (n // 2)
        instances += [("MES_LC_h_zukan_mes%02d_Ins0000" % (n + 1), x + 2, y, 60, 16, LABEL),
                      ("MES_RC_num_Ins%04d" % n, x + 62, y, 50, 16, TEXT)]
    for extra, n in (("17", 0), ("30", 1), ("33", 2)):
        instances.append(("MES_LC_h_zukan_mes%s_Ins0000" % extra, 2, 116 + 18 * n, 100, 16, LABEL))
    instances += [("MES_LC_h_zukan_mes13_Ins0000", 2, 170, 100, 16, LABEL),
                  ("MES_LC_h_zukan_mes14_Ins0000", 2, 188, 100, 16, LABEL)]
    instances += [("MES_LC_h_itm_mes_Ins%04d" % n, 2 + 115 * (n % 2), 206 + 18 * (n // 2), 110, 16, TEXT)
                  for n in range(4)]
    groups = [(0, 8), (10, 8), (20, 8), (30, 2), (40, 11)]
    y = 246
    for first, count in groups:
        for k in range(count):
            instances.append(("MES_LC_h_zukan_mes_Ins%04d" % (first + k), 2 + 57 * (k % 4), y + 14 * (k // 4),
                              55, 12, TEXT))
        y += 14 * ((count + 3) // 4) + 4
    return instances


def picture():
    return [("NULL_BG_BATTLE_Ins0000", 0, 0, 200, 150, PLACE),
            ("NULL_PICT_MONS_Ins0000", 100, 75, 4, 4, PLACE)] + \
        [("COMMON_Common_anime_Cur_M_Ins%04d" % k, 10 + 20 * k, 130, 16, 16, PLACE) for k in range(9)]


def name_plate():
    return [("IMG_Win_Name_00_Ins0000", 0, 0, 200, 40, (70, 50, 50, 255)),
            ("MES_LC_num_Ins0000", 4, 10, 40, 18, TEXT),
            ("MES_LC_h_mon_mes000_Ins0000", 48, 10, 148, 18, TEXT)]


LAYOUT_TEXTS = {"hcamp_str_table741": "Bestiary", "h_mon_mes000": "", "h_zukan_mes": "", "num": ""}
LAYOUT_TEXTS.update({"h_zukan_mes%02d" % n: "#%d" % n for n in list(range(1, 15)) + [17, 30, 33]})


def messages():
    """The labels the pages name, for the data set's message data."""
    return {"layout_texts": LAYOUT_TEXTS}


def _tga(width, height, bgra):
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 8)
    return head + bytes(bgra) * (width * height)


def layouts():
    """{path under obb/: layout bytes}."""
    effect = e2e_dataset_field_buttons.effect_layout
    files = {
        "Flb/Ui/FieldMenu/FieldMenu_MonsterList.flb.gz": named_layout(None, list_page()),
        "Flb/Ui/FieldMenu/FieldMenu_MonsterContents.flb.gz": named_layout(None, contents_page()),
        "Flb/Ui/Common/Common_MonsterContents.flb.gz": named_layout(None, contents()),
        "Flb/Ui/Common/Common_MonsterPicture.flb.gz": named_layout(None, picture()),
        "Flb/Ui/Common/Common_MonsterName.flb.gz": named_layout(None, name_plate()),
        "Flb/Ui/Common/Common_anime_Cur_M.flb.gz": named_layout(None, [
            ("IMG_Cur_M_Left_00_Ins0000", 0, 0, 16, 16, (250, 250, 250, 255)),
            ("IMG_Cur_M_Right_00_Ins0000", 0, 0, 16, 16, (250, 250, 250, 255))]),
    }
    for size_class, size in CELLS.items():
        files["Flb/Ui/Common/Common_MonsterList_%s.flb.gz" % size_class] = named_layout(None, cell(size_class))
        files["Flb/Ui/Common/Common_anime_Btn_FieldMenu_MonsterList_%s_On.flb.gz" % size_class] = effect(size)
    return files


def write_files(write):
    """Writes the layouts and the fallback pictures; `write(relative, data)` stores one under obb/."""
    for relative, data in layouts().items():
        write(relative, data)
    png = e2e_dataset_field_buttons.png
    write("Graphic/Ui/Monster_S/mon00a_S_a.png", png(40, 32, (120, 110, 100)))
    write("Graphic/Ui/Monster_BG/Monster_BG_Land000.png", png(64, 48, (60, 90, 60)))
    write("Graphic/Ui/Monster_Extension/mon999_ex.tga.gz", _tga(32, 32, (90, 90, 200, 255)))
