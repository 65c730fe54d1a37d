"""The configuration menu of the end-to-end data set's monkey start (make_e2e_dataset.py
--start monkey): the main menu's Config command opens it.

  Flb/Ui/FieldMenu/FieldMenu_Config.flb.gz    the configuration screen: back, the title, the
                        help line, the list's place (four rows of ROW_PITCH points), its
                        scroll bar and scissors, and the place of the configuration sheet.
  Flb/Ui/Common/Common_Config_Null.flb.gz     the sheet: the places of its top and bottom
                        pages, one under the other.
  Flb/Ui/Common/Common_Config_Top01.flb.gz    the top page: option rows 0 to 9, each a
                        header button and its value buttons, with their pictures and labels.
  Flb/Ui/Common/Common_Config_Bottom03.flb.gz the bottom page of the layout without the
                        window-size row: the window pattern's twelve values, the music
                        player (its header, the arrows, play and the tune's name), and the
                        window-size row and the last row, which the menu keeps hidden.
  Flb/Ui/Common/Common_anime_Btn_003_On, _014_On, _026_On, _027_On   the press effects.

The rows (ROWS) follow the configuration widget's table: each row's header entry (tap and
the place of its press effect) and its value entries (tap and the picture of the chosen
value), in value order, with the labels of the values. The rows lie ROW_PITCH apart and
each header tap is ROW_PITCH high, touching the next: the menu takes the list's row pitch
from the height of the top page's "TAP_Ins0002" (row 2's header), so the list scrolls by
whole rows and every row comes into the window. Up and Down move over the rows'
headers; Left and Right step the current row's value; the back key leaves to the main menu.
"""

from e2e_dataset_flb import named_layout

PLACE = (0, 0, 0, 0)
TEXT = (230, 230, 230, 255)
ROW_PITCH = 36
VISIBLE_ROWS = 4
SHEET = (20, 52, 440)                     # x, y and width of the sheet on the screen


def _tap_names(numbers):
    return ["TAP_Ins%04d" % n for n in numbers]


# Row: (header tap, header effect anchor, [(value tap, value picture or None), ...], [value labels]).
ROWS = {
    0: ("TAP_Ins0123", "COMMON_Common_anime_Btn_026_Ins0010",
        list(zip(_tap_names((124, 120, 121, 122)), ["IMG_Btn_031_Ac_Ins%04d" % n for n in (3, 0, 1, 2)])),
        ["MES_CC_hcamp_str_table%d_Ins0000" % n for n in (925, 992, 923, 924)]),
    1: ("TAP_Ins0133", "COMMON_Common_anime_Btn_026_Ins0011",
        list(zip(_tap_names((134, 130, 131, 132)), ["IMG_Btn_031_Ac_Ins%04d" % n for n in (13, 10, 11, 12)])),
        ["MES_CC_hcamp_str_table%d_Ins0001" % n for n in (925, 992, 923, 924)]),
    2: ("TAP_Ins0002", "COMMON_Common_anime_Btn_026_Ins0000",
        list(zip(_tap_names((0, 1)), ["IMG_Btn_008_Ac_Ins0000", "IMG_Btn_008_Ac_Ins0001"])),
        ["MES_CC_hcamp_str_table832_Ins0000", "MES_CC_hcamp_str_table833_Ins0000"]),
    3: ("TAP_Ins0012", "COMMON_Common_anime_Btn_026_Ins0001",
        list(zip(_tap_names((10, 11)), ["IMG_Btn_008_Ac_Ins0010", "IMG_Btn_008_Ac_Ins0011"])),
        ["MES_CC_hcamp_str_table602_Ins0000", "MES_CC_hcamp_str_table603_Ins0000"]),
    4: ("TAP_Ins0026", "COMMON_Common_anime_Btn_026_Ins0002",
        list(zip(_tap_names(range(20, 26)), ["IMG_Btn_028_Ac_Ins%04d" % n for n in range(0, 6)])),
        ["MES_CC_hcamp_str_table%d_Ins0000" % n for n in range(605, 611)]),
    5: ("TAP_Ins0036", "COMMON_Common_anime_Btn_026_Ins0003",
        list(zip(_tap_names(range(30, 36)), ["IMG_Btn_028_Ac_Ins%04d" % n for n in range(10, 16)])),
        ["MES_CC_hcamp_str_table%d_Ins0001" % n for n in range(605, 611)]),
    6: ("TAP_Ins0152", "COMMON_Common_anime_Btn_026_Ins0013",
        list(zip(_tap_names((150, 151, 153)), ["IMG_Btn_032_Ac_Ins%04d" % n for n in range(3)])),
        ["MES_CC_hcamp_str_table%d_Ins0000" % n for n in (985, 986, 987)]),
    7: ("TAP_Ins0042", "COMMON_Common_anime_Btn_026_Ins0004",
        list(zip(_tap_names((40, 41)), ["IMG_Btn_008_Ac_Ins0020", "IMG_Btn_008_Ac_Ins0021"])),
        ["MES_CC_hcamp_str_table620_Ins0000", "MES_CC_hcamp_str_table621_Ins0000"]),
    8: ("TAP_Ins0052", "COMMON_Common_anime_Btn_026_Ins0005",
        list(zip(_tap_names((50, 51)), ["IMG_Btn_008_Ac_Ins0030", "IMG_Btn_008_Ac_Ins0031"])),
        ["MES_CC_hcamp_str_table629_Ins0000", "MES_CC_hcamp_str_table630_Ins0000"]),
    9: ("TAP_Ins0062", "COMMON_Common_anime_Btn_026_Ins0006",
        list(zip(_tap_names((60, 61)), ["IMG_Btn_008_Ac_Ins0040", "IMG_Btn_008_Ac_Ins0041"])),
        ["MES_CC_hcamp_str_table626_Ins0000", "MES_CC_hcamp_str_table627_Ins0000"]),
    10: ("TAP_Ins0082", "COMMON_Common_anime_Btn_027_Ins0000",
         list(zip(_tap_names(range(70, 82)), ["IMG_Btn_028_Ac_Ins%04d" % n for n in range(20, 32)])),
         ["MES_CC_hcamp_str_table%d_Ins0003" % n for n in list(range(605, 613)) + list(range(834, 838))]),
    11: ("TAP_Ins0102", "COMMON_Common_anime_Btn_026_Ins0008",
         list(zip(_tap_names((100, 101)), ["IMG_Btn_008_Ac_Ins0050", "IMG_Btn_008_Ac_Ins0051"])),
         ["MES_CC_hcamp_str_table840_Ins0000", "MES_CC_hcamp_str_table841_Ins0000"]),
}
TOP_ROWS = range(0, 10)
# The bottom page's rows in list order: the pattern, the music player (row 12), then the two
# rows the menu keeps hidden.
BOTTOM_ROWS = (10, 12, 11, 13)


def _row(r, y):
    """A row of a page at height y: its header button and its value buttons with labels."""
    header_tap, header_effect, values, labels = ROWS[r]
    header_number = int(header_effect[-2:])
    family = "026" if "026" in header_effect else "027"
    instances = [("IMG_Btn_%s_Df_Ins%04d" % (family, header_number), 0, y, 126, ROW_PITCH - 4, (70, 80, 120, 255)),
                 (header_tap, 0, y, 126, ROW_PITCH, (70, 80, 120, 255)),
                 (header_effect, 0, y, 126, ROW_PITCH - 4, PLACE)]
    width = 24 if len(values) > 6 else 46
    for v, (tap, picture) in enumerate(values):
        x = 132 + (width + 2) * v
        instances += [(tap, x, y, width, ROW_PITCH - 4, (60, 60, 90, 255)),
                      (picture, x, y, width, ROW_PITCH - 4, (200, 170, 70, 255)),
                      (labels[v], x + 2, y + 8, width - 4, 16, TEXT)]
    return instances


def top_page():
    instances = []
    for n, r in enumerate(TOP_ROWS):
        instances += _row(r, ROW_PITCH * n)
    return instances


def bottom_page():
    instances = _row(10, 0)
    instances += [("IMG_Btn_028_Flame_Ins%04d" % n, 132 + 26 * (n - 20), 0, 24, ROW_PITCH - 4, PLACE)
                  for n in range(26, 32)]
    y = ROW_PITCH
    instances += [("IMG_Btn_026_Df_Ins0007", 0, y, 126, ROW_PITCH - 4, (70, 80, 120, 255)),
                  ("TAP_Ins0093", 0, y, 126, ROW_PITCH, (70, 80, 120, 255)),
                  ("COMMON_Common_anime_Btn_026_Ins0007", 0, y, 126, ROW_PITCH - 4, PLACE),
                  ("TAP_Ins0090", 132, y, 30, ROW_PITCH - 4, (120, 120, 160, 255)),
                  ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", 132, y, 30, ROW_PITCH - 4, PLACE),
                  ("MES_CC_h_music_nam_Ins0000", 166, y + 8, 160, 16, TEXT),
                  ("TAP_Ins0091", 330, y, 40, ROW_PITCH - 4, (60, 120, 60, 255)),
                  ("IMG_Btn_014_Ac_Ins0000", 330, y, 40, ROW_PITCH - 4, (120, 220, 120, 255)),
                  ("TAP_Ins0092", 374, y, 30, ROW_PITCH - 4, (120, 120, 160, 255)),
                  ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0001", 374, y, 30, ROW_PITCH - 4, PLACE)]
    y = 2 * ROW_PITCH
    instances += _row(11, y)
    instances += [("MES_LC_hcamp_str_table839_Ins0000", 4, y + 8, 110, 16, TEXT),
                  ("IMG_Btn_008_Flame_Ins0050", 132, y, 46, ROW_PITCH - 4, PLACE),
                  ("IMG_Btn_008_Flame_Ins0051", 180, y, 46, ROW_PITCH - 4, PLACE)]
    y = 3 * ROW_PITCH
    instances += [("IMG_Btn_026_Df_Ins0009", 0, y, 126, ROW_PITCH - 4, (70, 80, 120, 255)),
                  ("TAP_Ins0202", 0, y, 126, ROW_PITCH, (70, 80, 120, 255)),
                  ("COMMON_Common_anime_Btn_026_Ins0009", 0, y, 126, ROW_PITCH - 4, PLACE),
                  ("MES_LC_hcamp_str_table883_Ins0000", 4, y + 8, 110, 16, TEXT)]
    return instances


def config_screen():
    x, y, width = SHEET
    height = ROW_PITCH * VISIBLE_ROWS
    return [("IMG_Win_Title_00_Ins0000", 0, 0, 480, 44, (60, 100, 110, 255)),
            ("COMMON_Common_Bg_Ins0000", 0, 0, 480, 320, PLACE),
            ("MES_CC_hcamp_str_table6_Ins0000", 330, 12, 140, 20, (88, 216, 224, 255)),
            ("AREA_Ins0000", x, y, width, height, PLACE),
            ("SCISSOR_Ins0000", x, y, width, height, PLACE),
            ("SCISSOR_Ins0001", x, y, width, height, PLACE),
            ("COMMON_Common_Config_Ins0000", x, y, width, height, PLACE),
            ("AREA_Ins0001", x + width + 4, y, 6, height, (60, 60, 60, 255)),
            ("IMG_Scrollbar_00_Ins0000", x + width + 4, y, 6, ROW_PITCH, (160, 160, 160, 255)),
            ("MES_LT_hcamp_str_table_Ins0000", 20, 210, 370, 60, TEXT),
            ("TAP_Ins0000", 400, 280, 70, 30, (90, 90, 90, 255)),
            ("COMMON_Common_BtmPanel_Ins0000", 400, 280, 70, 30, PLACE)]


def sheet():
    return [("COMMON_Common_Config_Top_Ins0000", 0, 0, SHEET[2], ROW_PITCH * len(TOP_ROWS), PLACE),
            ("COMMON_Common_Config_Bottom_Ins0000", 0, ROW_PITCH * len(TOP_ROWS), SHEET[2], ROW_PITCH * 4, PLACE)]


LAYOUT_TEXTS = {"hcamp_str_table6": "Config", "h_music_nam": ""}
LAYOUT_TEXTS.update({"hcamp_str_table%d" % n: str(v) for v, n in enumerate(range(605, 613))})
LAYOUT_TEXTS.update({"hcamp_str_table%d" % n: str(v + 8) for v, n in enumerate(range(834, 838))})
LAYOUT_TEXTS.update({"hcamp_str_table832": "Active", "hcamp_str_table833": "Wait", "hcamp_str_table602": "Short",
                     "hcamp_str_table603": "Long", "hcamp_str_table620": "Off", "hcamp_str_table621": "On",
                     "hcamp_str_table629": "Reset", "hcamp_str_table630": "Memory", "hcamp_str_table626": "Off",
                     "hcamp_str_table627": "On", "hcamp_str_table840": "Normal", "hcamp_str_table841": "Wide",
                     "hcamp_str_table985": "Touch", "hcamp_str_table986": "Tab", "hcamp_str_table987": "Classic",
                     "hcamp_str_table925": "0", "hcamp_str_table992": "1", "hcamp_str_table923": "2",
                     "hcamp_str_table924": "3"})


# The help line of each option group.
HELP_TEXTS = {862: "Music volume.", 863: "Sound effect volume.", 864: "Battle mode: active or wait.",
              865: "Battle speed.", 866: "Battle message speed.", 867: "Command set.", 868: "Cursor position.",
              869: "Window pattern.", 870: "Music player.", 871: "Window size.", 884: "Controls.",
              988: "Battle command layout.", 967: "Music player.", 968: "Window colour."}
LAYOUT_TEXTS.update({"hcamp_str_table%d" % n: text for n, text in HELP_TEXTS.items()})


def messages():
    """The labels the pages name, for the data set's message data."""
    return {"layout_texts": LAYOUT_TEXTS}


def layouts():
    """{path under obb/: layout bytes}."""
    def effect(size):
        return named_layout(None, [("IMG_Effect_Ins0000", 0, 0) + size + ((255, 255, 255, 110),)])
    return {
        "Flb/Ui/FieldMenu/FieldMenu_Config.flb.gz": named_layout(None, config_screen()),
        "Flb/Ui/Common/Common_Config_Null.flb.gz": named_layout(None, sheet()),
        "Flb/Ui/Common/Common_Config_Top01.flb.gz": named_layout(None, top_page()),
        "Flb/Ui/Common/Common_Config_Bottom03.flb.gz": named_layout(None, bottom_page()),
        "Flb/Ui/Common/Common_anime_Btn_003_On.flb.gz": effect((46, ROW_PITCH - 4)),
        "Flb/Ui/Common/Common_anime_Btn_014_On.flb.gz": effect((40, ROW_PITCH - 4)),
        "Flb/Ui/Common/Common_anime_Btn_026_On.flb.gz": effect((126, ROW_PITCH - 4)),
        "Flb/Ui/Common/Common_anime_Btn_027_On.flb.gz": effect((126, ROW_PITCH - 4)),
    }
