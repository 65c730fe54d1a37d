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

The New layout (battle layout settings 1 and 2) adds its own character menus:

  Flb/Ui/Common/Common_Battle_CharaMenu.flb.gz   a member's menu window, at the member's
                        open place of the command layout (make_e2e_dataset.py): the tab's
                        head (the window's tap, portrait, HP and MP), the places of the
                        blink frame and the second gauge, and the four places of the
                        command grid, one per party slot, each set back by its slot's
                        window offset so that every member's grid lies on the same place
                        of the screen (NEW_GRID).
  Flb/Ui/Battle/Battle_TabWindow.flb.gz     the tab strip under a member's window: for each
                        slot, at its window's place, its open body (blinking and quiet), its
                        closed body, the two highlights of the active member and the place
                        of its long gauge.
  Flb/Ui/Common/Common_Battle_ButtonMenu.flb.gz   a grid button: its cell, which sets the
                        grid's pitch, the button's picture, tap, icons, labels, disabled veil
                        and the place of its focus.
  Flb/Ui/Common/Common_anime_CharaBlink.flb.gz, Common_anime_Btn_030_On.flb.gz   the blink
                        frame of the active member and the grid's button focus.
  Flb/Ui/Common/Common_anime_Buttlegage_L.flb.gz   the long turn gauge under a tab:
                        GAUGE_FRAMES frames and the bar the tab shows while it is closed.

The buttons take their keys through passive tap groups: auto-battle the Start button's mask,
escape and select-all the shoulder keys, the palette's back the back key. In the New layout
the member whose turn it is shows its commands in a grid of two rows of four; the arrows
walk the grid (Up and Down switch rows), Return decides, and a command that needs a target
shows the targets in the same grid.
"""

import flb_writer

import e2e_dataset_field_buttons
from e2e_dataset_flb import named_layout, rectangle

PLACE = (0, 0, 0, 0)
TEXT = (230, 230, 230, 255)
GAUGE_FRAMES = 100
GAUGE_SIZE = (100, 6)
LONG_GAUGE_SIZE = (102, 4)
# The New layout. A member's window stands at its slot's open place of the command layout
# (make_e2e_dataset.battle_command_layouts: x WINDOW_X + WINDOW_STEP x slot, y WINDOW_Y);
# its tab's head is TAB_HEAD high. The command grid of every member lies at NEW_GRID on the
# screen, clear of the corner buttons: two rows of four cells of GRID_CELL.
WINDOW_X, WINDOW_STEP, WINDOW_Y = 10, 118, 200
TAB_HEAD = (110, 24)
GRID_CELL = (88, 28)
NEW_GRID = (64, WINDOW_Y + TAB_HEAD[1] + 4)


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


def gauge(size=GAUGE_SIZE, trough_name=None):
    """A turn gauge of GAUGE_FRAMES frames: frame n shows a bar n percent long over its
    trough, which is the instance `trough_name` when one is given."""
    width, height = size
    trough = {"id": 1, "entries": [{"fill": 0, "colour": [40, 40, 40, 255],
                                     "vertices": rectangle(0, 0, 20 * width, 20 * height)}]}
    shapes = [trough]
    frames = []
    for n in range(GAUGE_FRAMES):
        shapes.append({"id": 10 + n, "entries": [{"fill": 0, "colour": [240, 200, 60, 255],
                                                  "vertices": rectangle(0, 0, 20 * max(1, width * n // 99),
                                                                        20 * height)}]})
        place = {"depth": 1, "character": 1}
        if trough_name:
            place["name"] = trough_name
        frame = [] if n else [{"place": place}]
        if n:
            frame.append({"remove": 2})
        frame.append({"place": {"depth": 2, "character": 10 + n}})
        frames.append(frame)
    data, _ = flb_writer.build({"shapes": shapes, "timeline": {"frames": frames, "frame_count": GAUGE_FRAMES}})
    return data


def _grid_place(slot):
    """Where slot's command grid lies in its window: NEW_GRID less the window's place."""
    return NEW_GRID[0] - (WINDOW_X + WINDOW_STEP * slot), NEW_GRID[1] - WINDOW_Y


def chara_menu():
    """A member's window of the New layout: the tab's head and the places it names."""
    head_w, head_h = TAB_HEAD
    instances = [("TAP_Ins0000", 0, 0, head_w, head_h, PLACE),
                 ("NULL_SDCHARA_Ins0000", 2, 2, 20, 20, PLACE),
                 ("MES_LC_hcamp_str_table101_Ins0000", 24, 1, 20, 10, TEXT),
                 ("MES_RC_hp_Ins0000", 44, 1, 28, 10, TEXT),
                 ("MES_RC_maxhp_Ins0000", 76, 1, 30, 10, TEXT),
                 ("MES_LC_hcamp_str_table103_Ins0000", 24, 11, 20, 10, TEXT),
                 ("MES_RC_mp_Ins0000", 44, 11, 28, 10, TEXT),
                 ("MES_CC_hcamp_str_table557_Ins0001", 72, 11, 4, 10, TEXT),
                 ("MES_RC_maxmp_Ins0000", 76, 11, 30, 10, TEXT),
                 ("COMMON_Common_anime_CharaBlink_Ins0000", 0, 0, head_w, head_h, PLACE),
                 # The second gauge (a member's charge) stands just above the tab.
                 ("COMMON_Common_anime_Buttlegage_Ins0000", 5, -GAUGE_SIZE[1] - 2) + GAUGE_SIZE + (PLACE,),
                 ("SCISSOR_Ins0000", 0, 0, 480, 320, PLACE),
                 ("SCISSOR_Ins0001", 0, 0, 480, 320, PLACE)]
    for slot in range(4):
        x, y = _grid_place(slot)
        instances.append(("Common_Common_Battle_ButtonMenu_Ins%04d" % slot, x, y,
                          4 * GRID_CELL[0], 2 * GRID_CELL[1], PLACE))
    return instances


def tab_window():
    """The tab strip under a member's window, in the screen's points (the window places it
    at no instance of its own): each slot's bodies and highlights at the slot's window (a
    member's window shows its own slot's) and the place of its long gauge."""
    head_w, head_h = TAB_HEAD
    instances = []
    for slot in range(4):
        x, y = WINDOW_X + WINDOW_STEP * slot, WINDOW_Y
        instances += [("IMG_Win_Battle_Command_Bl_0%d_00_Ins0000" % slot, x, y, head_w, head_h, (70, 70, 170, 255)),
                      ("IMG_Win_Battle_Command_Bl_0%d_00_Ins0001" % slot, x, y, head_w, head_h, (50, 50, 120, 255)),
                      ("IMG_Win_Battle_Command_Br_0%d_00_Ins0000" % slot, x, y, head_w, head_h, (40, 40, 60, 255)),
                      ("IMG_Win_Battle_Command_Bl_0%d_01_Ins0000" % slot, x, y + head_h - 2, head_w, 2,
                       (250, 210, 60, 255)),
                      ("IMG_Win_Battle_Command_Br_0%d_01_Ins0000" % slot, x, y + head_h - 2, head_w, 2,
                       (200, 120, 60, 255)),
                      ("Common_Common_Battle_CharaMenu_Ins%04d" % slot, x, y, head_w, head_h, PLACE),
                      # The long gauge lies below the tab's head: the head's bodies are
                      # drawn over the screens under the tab strip.
                      ("COMMON_Common_anime_Buttlegage_L_Ins%04d" % slot, x + 4, y + head_h)
                      + LONG_GAUGE_SIZE + (PLACE,)]
    return instances


# The grid buttons' icons by the icon kind the button shows, with their colours.
ICONS = (("IMG_Ico_BattleCom_Fight_00_Ins0000", (230, 90, 90, 255)),
         ("IMG_Ico_BattleCom_Original_00_Ins0000", (230, 160, 90, 255)),
         ("IMG_Ico_BattleCom_Magic_00_Ins0000", (130, 110, 240, 255)),
         ("IMG_Ico_BattleCom_Item_00_Ins0000", (90, 200, 120, 255)),
         ("IMG_Ico_BattleCom_Defense_00_Ins0000", (150, 150, 150, 255)),
         ("IMG_Ico_BattleCom_Equip_00_Ins0000", (200, 200, 90, 255)),
         ("IMG_Ico_BattleCom_Change_00_Ins0000", (90, 200, 200, 255)),
         ("IMG_ErasingParts_Ins0000", PLACE),
         ("IMG_Ico_BattleCom_Menber_00_Ins0000", (240, 240, 240, 255)))


def grid_button():
    """A button of the New layout's grid: its cell (the grid's pitch), picture, tap, icon,
    labels, disabled veil and the place of its focus."""
    cell_w, cell_h = GRID_CELL
    w, h = cell_w - 2, cell_h - 2
    instances = [("AREA_Ins0000", 0, 0, cell_w, cell_h, PLACE),
                 ("IMG_Btn_030_Df_Ins0000", 0, 0, w, h, (90, 50, 20, 255)),
                 ("TAP_Ins0000", 0, 0, w, h, PLACE)]
    instances += [(name, 3, 7, 12, 12, colour) for name, colour in ICONS]
    instances += [("MES_LC_h_com_mes_Ins0000", 18, 4, w - 20, 18, TEXT),
                  ("MES_CC_h_mon_mes_Ins0000", 4, 4, w - 8, 18, TEXT),
                  ("IMG_Btn_030_Off_Ins0000", 0, 0, w, h, (20, 20, 20, 150)),
                  ("COMMON_Common_anime_Btn_030_On_Ins0000", 0, 0, w, h, PLACE)]
    return instances


LAYOUT_TEXTS = {"battle_mes": "", "hcamp_str_table101": "HP", "hp": "", "maxhp": ""}


def messages():
    """The labels the action window and the New layout's windows name, for the data set's
    message data."""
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
        "Flb/Ui/Common/Common_Battle_CharaMenu.flb.gz": named_layout(None, chara_menu()),
        "Flb/Ui/Battle/Battle_TabWindow.flb.gz": named_layout(None, tab_window()),
        "Flb/Ui/Common/Common_Battle_ButtonMenu.flb.gz": named_layout(None, grid_button()),
        "Flb/Ui/Common/Common_anime_CharaBlink.flb.gz": named_layout(None, [
            ("IMG_Effect_Ins0000", 0, 0) + TAB_HEAD + ((255, 255, 160, 90),)]),
        "Flb/Ui/Common/Common_anime_Btn_030_On.flb.gz": effect((GRID_CELL[0] - 2, GRID_CELL[1] - 2)),
        "Flb/Ui/Common/Common_anime_Buttlegage_L.flb.gz": gauge(LONG_GAUGE_SIZE, "IMG_Buttlegage_L_Ins0000"),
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
