"""More of the touch battle interface in the end-to-end data set's monkey start
(make_e2e_dataset.py --start monkey), for its classic layout: the corner buttons, the palette
back button, the action and event windows, the turn gauge and the tap regions, beside the
command layouts of make_e2e_dataset.py.

  Flb/Ui/Battle/Battle_LeftCorner.flb.gz    the left corner: the auto-battle button and the
                        return button (their icons, one tap, the press effect's place).
  Flb/Ui/Battle/Battle_RightCorner.flb.gz   the right corner: the escape button and the
                        select-all button with their icons and pictures.
  Flb/Ui/Battle/Battle_Magic_Back.flb.gz    the command palette's back button.
  Flb/Ui/Battle/Battle_Win_top.flb.gz       the action window: the action's name.
  Flb/Ui/Battle/Battle_Win_btm.flb.gz and Flb/Ui/Common/Common_Battle_win_3line.flb.gz
                        the event window and its three lines.
  Flb/Ui/Common/Common_anime_Buttlegage.flb.gz   a member's turn gauge: GAUGE_FRAMES frames,
                        frame n a bar n percent long.
  Flb/Ui/Battle/Battle_Tap_Region.flb.gz, Battle_Tap_EmptySelect_00 to _03.flb.gz   a tap
                        region (64 x 64 points: its tap and the frame the interface hides).
  Flb/Ui/Battle/Battle_Tap_AllSelect_00 to _03.flb.gz   the party's and the monsters' halves
                        of the battle picture for each arrangement (normal, from behind,
                        pincer, from the side), with their frames.
  Flb/Ui/Common/Common_anime_Btn_000_On, _022_On.flb.gz   the select-all and command focus.
  Graphic/Ui/ICON/Ico_BattleCom_Auto_01.png, Ico_BattleCom_Escape_01.png   the icons of
                        auto-battle and escape when on.

The buttons take their keys through passive tap groups: auto-battle the Start button's mask,
escape and select-all the shoulder keys, the palette's back the back key. The New layout's
tab strip is not in the set.
"""

import flb_writer

import e2e_dataset_field_buttons
from e2e_dataset_flb import named_layout, rectangle

PLACE = (0, 0, 0, 0)
TEXT = (230, 230, 230, 255)
GAUGE_FRAMES = 100
GAUGE_SIZE = (100, 6)


def left_corner():
    return [("IMG_Btn_013_Df_Ins0000", 8, 270, 48, 40, (70, 90, 110, 255)),
            ("TAP_Ins0000", 8, 270, 48, 40, (70, 90, 110, 255)),
            ("COMMON_Common_anime_Btn_013_On_Ins0000", 8, 270, 48, 40, PLACE),
            ("IMG_Ico_BattleCom_Auto_00_Ins0000", 16, 276, 32, 28, (200, 200, 120, 255)),
            ("NULL_IMG_Ico_BattleCom_Auto_01_Ins0000", 16, 276, 32, 28, PLACE),
            ("IMG_Ico_BattleCom_Back_00_Ins0000", 16, 276, 32, 28, (200, 120, 120, 255))]


def right_corner():
    return [("IMG_Btn_013_Df_Ins0000", 424, 270, 48, 40, (70, 90, 110, 255)),
            ("TAP_Ins0000", 424, 270, 48, 40, (70, 90, 110, 255)),
            ("COMMON_Common_anime_Btn_013_On_Ins0000", 424, 270, 48, 40, PLACE),
            ("IMG_Ico_BattleCom_Escape_00_Ins0000", 432, 276, 32, 28, (120, 200, 200, 255)),
            ("NULL_IMG_Ico_BattleCom_Escape_01_Ins0000", 432, 276, 32, 28, PLACE),
            ("IMG_Btn_000_Df_Ins0000", 424, 270, 48, 40, (90, 70, 110, 255)),
            ("IMG_Btn_000_Off_Ins0000", 424, 270, 48, 40, (70, 70, 70, 255)),
            ("COMMON_Common_anime_Btn_000_On_Ins0000", 424, 270, 48, 40, PLACE),
            ("IMG_Ico_All_00_Ins0000", 432, 276, 32, 28, (200, 160, 200, 255)),
            ("IMG_Ico_All_01_Ins0000", 432, 276, 32, 28, (240, 200, 240, 255))]


def palette_back():
    return [("IMG_Btn_006_Df_Ins0000", 8, 170, 60, 24, (90, 70, 70, 255)),
            ("TAP_Ins0000", 8, 170, 60, 24, (90, 70, 70, 255)),
            ("COMMON_Common_anime_Btn_006_On_Ins0000", 8, 170, 60, 24, PLACE)]


def action_window():
    return [("IMG_Win_Battle_Top_00_Ins0000", 40, 8, 400, 28, (20, 20, 60, 255)),
            ("MES_CC_battle_mes_Ins0000", 50, 12, 380, 20, TEXT)]


def event_window():
    return [("COMMON_Common_Field_win_3line_Ins0000", 16, 220, 448, 80, PLACE)]


def event_text_box():
    return ([("IMG_Win_Battle_Btm_00_Ins0000", 0, 0, 448, 80, (24, 32, 120, 255))] +
            [("MES_LT_S000M_Ins%04d" % n, 16, 10 + 22 * n, 416, 20, TEXT) for n in range(3)])


def tap_region():
    return [("TAP_Ins0000", 0, 0, 64, 64, PLACE),
            ("IMG_DEBUG_Window_00_Ins0000", 0, 0, 64, 64, (255, 0, 0, 80))]


# The party's and the monsters' halves for each arrangement: (area number, x, width).
HALVES = {
    0: [(1, 240, 240), (0, 0, 240)],                    # monsters left, party right
    1: [(10, 0, 240), (11, 240, 240)],                  # from behind: the other way round
    2: [(21, 160, 160), (20, 0, 160), (22, 320, 160)],  # pincer: the party between
    3: [(30, 0, 160), (32, 320, 160), (31, 160, 160)],  # from the side: the monsters between
}


def halves(arrangement):
    instances = []
    for number, x, width in HALVES[arrangement]:
        instances += [("AREA_Ins%04d" % number, x, 0, width, 220, PLACE),
                      ("IMG_DEBUG_Window_00_Ins%04d" % number, x, 0, width, 220, (255, 0, 0, 60))]
    return instances


def gauge():
    """A turn gauge of GAUGE_FRAMES frames: frame n shows a bar n percent long over its
    trough."""
    width, height = GAUGE_SIZE
    trough = {"id": 1, "entries": [{"fill": 0, "colour": [40, 40, 40, 255],
                                     "vertices": rectangle(0, 0, 20 * width, 20 * height)}]}
    shapes = [trough]
    frames = []
    for n in range(GAUGE_FRAMES):
        shapes.append({"id": 10 + n, "entries": [{"fill": 0, "colour": [240, 200, 60, 255],
                                                  "vertices": rectangle(0, 0, 20 * max(1, width * n // 99),
                                                                        20 * height)}]})
        frame = [] if n else [{"place": {"depth": 1, "character": 1}}]
        if n:
            frame.append({"remove": 2})
        frame.append({"place": {"depth": 2, "character": 10 + n}})
        frames.append(frame)
    data, _ = flb_writer.build({"shapes": shapes, "timeline": {"frames": frames, "frame_count": GAUGE_FRAMES}})
    return data


LAYOUT_TEXTS = {"battle_mes": ""}


def messages():
    """The label the action window names, for the data set's message data."""
    return {"layout_texts": LAYOUT_TEXTS}


def layouts():
    """{path under obb/: layout bytes}."""
    effect = e2e_dataset_field_buttons.effect_layout
    files = {
        "Flb/Ui/Battle/Battle_LeftCorner.flb.gz": named_layout(None, left_corner()),
        "Flb/Ui/Battle/Battle_RightCorner.flb.gz": named_layout(None, right_corner()),
        "Flb/Ui/Battle/Battle_Magic_Back.flb.gz": named_layout(None, palette_back()),
        "Flb/Ui/Battle/Battle_Win_top.flb.gz": named_layout(None, action_window()),
        "Flb/Ui/Battle/Battle_Win_btm.flb.gz": named_layout(None, event_window()),
        "Flb/Ui/Common/Common_Battle_win_3line.flb.gz": named_layout(None, event_text_box()),
        "Flb/Ui/Common/Common_anime_Buttlegage.flb.gz": gauge(),
        "Flb/Ui/Battle/Battle_Tap_Region.flb.gz": named_layout(None, tap_region()),
        "Flb/Ui/Common/Common_anime_Btn_000_On.flb.gz": effect((48, 40)),
        "Flb/Ui/Common/Common_anime_Btn_022_On.flb.gz": effect((100, 22)),
    }
    for n in range(4):
        files["Flb/Ui/Battle/Battle_Tap_EmptySelect_%02d.flb.gz" % n] = named_layout(None, tap_region())
        files["Flb/Ui/Battle/Battle_Tap_AllSelect_%02d.flb.gz" % n] = named_layout(None, halves(n))
    return files


def write_files(write):
    """Writes the layouts and the two icons; `write(relative, data)` stores one under obb/."""
    for relative, data in layouts().items():
        write(relative, data)
    png = e2e_dataset_field_buttons.png
    write("Graphic/Ui/ICON/Ico_BattleCom_Auto_01.png", png(32, 28, (250, 250, 120)))
    write("Graphic/Ui/ICON/Ico_BattleCom_Escape_01.png", png(32, 28, (120, 250, 250)))
