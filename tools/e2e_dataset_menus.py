"""The main menu's pages of the end-to-end data set (make_e2e_dataset.py): items, status and
equipment, as far as keys open them, show them and leave them again.

The main menu's command list (make_e2e_dataset.save_path_layouts) chooses Items at once;
Status and Equipment first ask for a party member on the party-face screen. Each page is
one layout with the instances its screen looks up by name: the tap areas its pad cursor
groups are built from (the back entry among them), the places of its sub-screens and the
texts it fills; each page has a background and frames of its own colours, so a
screenshot tells the pages apart.

  Flb/Ui/Common/Common_Fieldmenu_Chara.flb.gz   the party faces: four buttons, each a tap
                        area, a picture and a name.
  Flb/Ui/FieldMenu/FieldMenu_Item.flb.gz   the item page: the Use, Sort and Rare tabs, the
                        list's place, the help line and the two character selections.
  Flb/Ui/Common/Common_Item.flb.gz         the item list's row (also the battle list
                        window's, e2e_dataset_magic.py).
  Flb/Ui/FieldMenu/FieldMenu_Status.flb.gz the status page: back, the two member arrows and
                        the command button, the places of the character panel and the
                        parameter panel, the equipment and command names.
  Flb/Ui/FieldMenu/FieldMenu_Equ.flb.gz    the equipment page: back, Equip, Optimum and
                        Remove all, the two member arrows, the places of the slot panel, the
                        candidate list and the parameter panel.
  Flb/Ui/Common/Common_CharaInfo_Equ.flb.gz   the equipment page's six slots.
  Flb/Ui/Common/Common_Equ.flb.gz          a row of the equipment page's candidate list.
  Flb/Ui/Common/Common_Status.flb.gz       a member's panel: name, level, HP, MP, job.
  Flb/Ui/Common/Common_Parameter.flb.gz    a member's nine stats.
  Flb/Ui/Common/Common_anime_*.flb.gz      the press effects, flash and small finger cursor
                        that the pages' buttons and slots name (EFFECTS).

The pages need no ROM record beyond what the new game sets up: they show the leader's
character record (made from the start data) and would read item records only for items
held or worn, of which there are none; every other table they read is zeros.
"""

from e2e_dataset_flb import named_layout

# Instances are (name, x, y, width, height, RGBA) in points of the 480 x 320 screen; a
# rectangle of alpha 0 is a place only (an anchor or a scissor).


def _frames(colour):
    """A page's own pictures: a title bar and a bottom panel in its colour, a light rule."""
    return [("IMG_Win_Title_00_Ins0000", 0, 0, 480, 44, colour),
            ("IMG_Win_Bottom_00_Ins0000", 0, 276, 480, 44, colour),
            ("IMG_Line_00_Ins0000", 0, 44, 480, 2, (220, 220, 220, 255))]


def party_faces():
    instances = []
    for b in range(4):
        y = 60 + 50 * b
        instances += [("TAP_Ins%04d" % b, 200, y, 180, 44, (70, 70, 110, 255)),
                      ("IMG_Btn_007_Df_Ins%04d" % b, 204, y + 4, 36, 36, (150, 150, 190, 255)),
                      ("MES_CC_h_cha_mes_Ins%04d" % b, 250, y + 12, 120, 20, (230, 230, 230, 255)),
                      ("COMMON_Common_anime_Btn_007_On_Ins%04d" % b, 200, y, 180, 44, (0, 0, 0, 0))]
    return instances


def item_page():
    return _frames((60, 120, 60, 255)) + [
        ("TAP_Ins0010", 20, 10, 90, 28, (200, 120, 60, 255)),
        ("TAP_Ins0011", 120, 10, 90, 28, (200, 160, 60, 255)),
        ("TAP_Ins0012", 220, 10, 90, 28, (200, 200, 60, 255)),
        ("TAP_Ins0020", 20, 280, 40, 30, (90, 90, 90, 255)),
        ("TAP_Ins0021", 420, 280, 40, 30, (90, 90, 90, 255)),
        ("IMG_Btn_006_Ac_Ins0000", 20, 36, 90, 4, (255, 230, 120, 255)),
        ("IMG_Btn_006_Ac_Ins0001", 120, 36, 90, 4, (255, 230, 120, 255)),
        ("IMG_Btn_006_Ac_Ins0002", 220, 36, 90, 4, (255, 230, 120, 255)),
        ("COMMON_Common_Item_Ins0000", 20, 50, 440, 26, (40, 60, 40, 255)),
        ("AREA_Ins0000", 20, 50, 440, 170, (30, 50, 30, 255)),
        ("COMMON_Common_ItemInfo_Ins0000", 20, 230, 440, 40, (50, 50, 30, 255)),
        ("COMMON_Common_CharaSelect_Ins0000", 250, 50, 200, 170, (40, 40, 40, 255)),
        ("COMMON_Common_CharaSelect_Ins0001", 30, 50, 200, 170, (40, 40, 40, 255)),
        ("MES_CC_hcamp_str_table1_Ins0000", 330, 14, 130, 20, (255, 255, 255, 255)),
        ("MES_LT_h_itm2_mes_Ins0000", 24, 232, 430, 20, (255, 255, 255, 255)),
        ("SCISSOR_Ins0001", 0, 0, 480, 320, (0, 0, 0, 0)),
        ("COMMON_Common_anime_Btn_006_On_Ins0001", 120, 10, 90, 28, (0, 0, 0, 0))]


def item_row():
    """A row of the item lists (also the battle list window's): its cell, which sets the
    list's row pitch, the tap area, the name and the number (a count or a spell's cost)."""
    return [("AREA_Ins0000", 0, 0, 140, 24, (0, 0, 0, 0)),
            ("TAP_Ins0000", 0, 0, 140, 24, (60, 90, 60, 255)),
            ("MES_LC_h_itm_mes_Ins0000", 4, 2, 100, 20, (230, 230, 230, 255)),
            ("MES_LC_num_Ins0000", 110, 2, 26, 20, (230, 230, 230, 255)),
            ("MES_RC_num_Ins0000", 110, 2, 26, 20, (230, 230, 230, 255))]


def status_page():
    instances = _frames((120, 60, 130, 255)) + [
        ("TAP_Ins0000", 400, 280, 70, 30, (90, 90, 90, 255)),
        ("TAP_Ins0001", 4, 130, 14, 40, (120, 120, 160, 255)),
        ("TAP_Ins0002", 462, 130, 14, 40, (120, 120, 160, 255)),
        ("TAP_Ins0003", 300, 240, 90, 30, (160, 100, 60, 255)),
        ("COMMON_Common_CharaInfo_Status_Ins0000", 20, 50, 200, 60, (50, 40, 80, 255)),
        ("COMMON_Common_Status_Ins0000", 20, 50, 200, 60, (60, 50, 90, 255)),
        ("COMMON_Common_Parameter_Ins0000", 240, 50, 170, 200, (40, 60, 80, 255)),
        ("SCISSOR_Ins0100", 20, 50, 200, 60, (0, 0, 0, 0)),
        ("SCISSOR_Ins0101", 20, 110, 200, 4, (0, 0, 0, 0)),
        ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", 4, 130, 14, 40, (0, 0, 0, 0)),
        ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0001", 462, 130, 14, 40, (0, 0, 0, 0)),
        ("COMMON_Common_anime_Btn_008_On_Ins0000", 300, 240, 90, 30, (0, 0, 0, 0)),
        ("MES_LC_num_Ins0000", 20, 116, 200, 16, (230, 230, 230, 255)),
        ("MES_LC_num_Ins0001", 20, 134, 200, 16, (230, 230, 230, 255))]
    # The six worn items; the four commands and the three rows of their kinds.
    instances += [("MES_LC_h_itm_mes_Ins%04d" % k, 20, 152 + 20 * k, 200, 18, (200, 200, 230, 255)) for k in range(6)]
    instances += [("MES_LC_h_com_mes_Ins%04d" % k, 20 + 54 * k, 284, 50, 14, (200, 230, 200, 255)) for k in range(7)]
    return instances


def equipment_page():
    return _frames((60, 90, 150, 255)) + [
        ("TAP_Ins0000", 400, 280, 70, 30, (90, 90, 90, 255)),
        ("TAP_Ins0012", 20, 10, 90, 28, (60, 120, 200, 255)),
        ("TAP_Ins0010", 120, 10, 90, 28, (60, 160, 200, 255)),
        ("TAP_Ins0011", 220, 10, 90, 28, (60, 200, 200, 255)),
        ("TAP_Ins0020", 10, 130, 30, 40, (120, 120, 160, 255)),
        ("TAP_Ins0021", 440, 130, 30, 40, (120, 120, 160, 255)),
        ("IMG_Btn_006_Ac_Ins0000", 20, 36, 90, 4, (255, 230, 120, 255)),
        ("IMG_Btn_006_Ac_Ins0001", 120, 36, 90, 4, (255, 230, 120, 255)),
        ("IMG_Btn_006_Ac_Ins0002", 220, 36, 90, 4, (255, 230, 120, 255)),
        ("COMMON_Common_CharaInfo_Equ_Ins0000", 40, 50, 200, 120, (40, 50, 90, 255)),
        ("COMMON_Common_Equ_Ins0000", 40, 180, 400, 26, (40, 70, 90, 255)),
        ("COMMON_Common_Parameter_Ins0000", 250, 50, 190, 120, (40, 60, 80, 255)),
        ("SCISSOR_Ins0100", 40, 50, 200, 120, (0, 0, 0, 0)),
        ("SCISSOR_Ins0101", 40, 170, 200, 10, (0, 0, 0, 0)),
        ("MES_CC_hcamp_str_table3_Ins0000", 330, 14, 130, 20, (255, 255, 255, 255)),
        ("MES_LT_h_itm2_mes_Ins0000", 24, 250, 360, 20, (255, 255, 255, 255)),
        ("COMMON_Common_anime_Btn_006_On_Ins0000", 20, 10, 90, 28, (0, 0, 0, 0)),
        ("COMMON_Common_anime_Btn_006_On_Ins0001", 220, 10, 90, 28, (0, 0, 0, 0)),
        ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0000", 10, 130, 30, 40, (0, 0, 0, 0)),
        ("COMMON_Common_anime_Btn_Arrow_00_On_Ins0001", 440, 130, 30, 40, (0, 0, 0, 0))]


# The press-effect screens the pages' tap areas name, with their sizes in points.
EFFECTS = (("Common_anime_Btn_006_On", (90, 28)), ("Common_anime_Btn_007_On", (180, 44)),
           ("Common_anime_Btn_008_On", (90, 30)), ("Common_anime_Btn_008_Re", (140, 17)),
           ("Common_anime_Btn_Arrow_00_On", (30, 40)), ("Common_anime_Cur_S", (16, 16)))


def status_panel():
    """A member's panel (the main menu's four and the status page's): name, level, HP and
    MP with their maxima, the job, five status icons."""
    instances = [("IMG_Win_Status_00_Ins0000", 0, 0, 200, 60, (70, 70, 110, 255)),
                 ("TAP_Ins0000", 0, 0, 200, 60, (0, 0, 0, 0)),
                 ("IMG_Btn_008_Df_Ins0000", 170, 4, 26, 20, (150, 150, 190, 255))]
    for n, name in enumerate(("MES_LC_h_cha_mes", "MES_RC_num_lv", "MES_LC_h_job_mes", "MES_RC_num_hp",
                              "MES_RC_num_maxhp", "MES_RC_num_mp", "MES_RC_num_maxmp")):
        instances.append((name + "_Ins0000", 4 + 80 * (n % 2), 4 + 18 * (n // 2), 70, 16, (230, 230, 230, 255)))
    instances += [("NULL_STATUS_Ins%04d" % n, 4 + 16 * n, 42, 14, 14, (0, 0, 0, 0)) for n in range(5)]
    return instances


def parameter_panel():
    """The nine stats of a member, with the preview column of the equipment page."""
    instances = [("IMG_Win_Parameter_00_Ins0000", 0, 0, 170, 200, (50, 80, 100, 255))]
    for n in range(9):
        instances += [("MES_RC_num_def_Ins%04d" % n, 80, 4 + 21 * n, 40, 18, (230, 230, 230, 255)),
                      ("MES_RC_num_cha_Ins%04d" % n, 124, 4 + 21 * n, 40, 18, (230, 230, 230, 255))]
    return instances


def equipment_slots():
    """The equipment page's six slots (hands, head, body, two accessories): a tap area and
    the worn item's name each, with the places of their cursor, highlight and flash."""
    instances = [("IMG_Win_Slots_00_Ins0000", 0, 0, 200, 120, (50, 60, 110, 255)),
                 ("NULL_FACE_M_Ins0000", 150, 4, 44, 44, (0, 0, 0, 0))]
    for n in range(6):
        x, y = 4, 4 + 19 * n
        instances += [("TAP_Ins%04d" % (30 + n), x, y, 140, 17, (80, 90, 140, 255)),
                      ("MES_LC_h_itm_mes_Ins%04d" % n, x + 2, y, 130, 17, (230, 230, 230, 255))]
        for stem in ("COMMON_Common_anime_Btn_008_On", "COMMON_Common_anime_Cur_S", "COMMON_Common_anime_Btn_008_Re"):
            instances.append(("%s_Ins%04d" % (stem, n), x, y, 140, 17, (0, 0, 0, 0)))
    return instances


def equipment_row():
    """A row of the candidate list: the item's name and how many the inventory holds."""
    return [("IMG_Win_Row_00_Ins0000", 0, 0, 196, 22, (60, 80, 120, 255)),
            ("TAP_Ins0000", 0, 0, 196, 22, (0, 0, 0, 0)),
            ("MES_LC_h_itm_mes_Ins0000", 4, 2, 150, 18, (230, 230, 230, 255)),
            ("MES_RC_num_Ins0000", 160, 2, 32, 18, (230, 230, 230, 255))]


def layouts():
    """The files of the main menu's pages: {path under obb/: layout bytes}."""
    files = {
        "Flb/Ui/Common/Common_Fieldmenu_Chara.flb.gz": named_layout([], party_faces()),
        "Flb/Ui/FieldMenu/FieldMenu_Item.flb.gz": named_layout([(30, 60, 30)], item_page()),
        "Flb/Ui/Common/Common_Item.flb.gz": named_layout([], item_row()),
        "Flb/Ui/FieldMenu/FieldMenu_Status.flb.gz": named_layout([(60, 30, 70)], status_page()),
        "Flb/Ui/FieldMenu/FieldMenu_Equ.flb.gz": named_layout([(30, 50, 80)], equipment_page()),
        "Flb/Ui/Common/Common_Status.flb.gz": named_layout([], status_panel()),
        "Flb/Ui/Common/Common_Parameter.flb.gz": named_layout([], parameter_panel()),
        "Flb/Ui/Common/Common_CharaInfo_Equ.flb.gz": named_layout([], equipment_slots()),
        "Flb/Ui/Common/Common_Equ.flb.gz": named_layout([], equipment_row()),
    }
    # The press effects of the pages' buttons, a light veil over the button.
    for name, size in EFFECTS:
        veil = ("IMG_Effect_Ins0000", 0, 0) + size + ((255, 255, 255, 96),)
        files["Flb/Ui/Common/%s.flb.gz" % name] = named_layout([], [veil])
    return files


def write_files(write):
    """Writes the pages' files; `write(relative, data)` stores one under obb/ (compressed
    by its .gz name)."""
    for relative, data in layouts().items():
        write(relative, data)
