"""The field's buttons in the end-to-end data set's monkey start (make_e2e_dataset.py --start
monkey): the overlays the idle field opens over the map, and those of the world map's
flight view, so that they come up and take their keys.

  Flb/Ui/Field/Field_MenuIcon.flb.gz      the menu icon: its tap, its picture and the place
                        of its press effect (the menu key decides it).
  Flb/Ui/Field/Field_Question.flb.gz      the navigation hint: its two taps (hint shown,
                        hint hidden), the places of their press effects, the button and the
                        question mark, the navigator's picture and the hint's text line.
  Flb/Ui/Common/Common_anime_Question.flb.gz   the hint's speech bubble and its two buttons.
  Flb/Ui/Field/Field_Dashoes.flb.gz       the dash button: its tap, button and icon place.
  Graphic/Ui/ICON/Ico_Dashoes_01.png      the dash button's icon (shown while dashing).
  Flb/Ui/Field/Field_PartyChange.flb.gz   the party-change button.
  Flb/Ui/Field/Field_Blow.flb.gz          the action bubble: its three icons and the pop-up.
  Graphic/Ui/ICON/Ico_Navi_Vodo_00.png    the navigator beside the hint's text.
  Flb/Ui/Field/Field_Compass.flb.gz, Field_Rd.flb.gz, Field_GroundArrow.flb.gz   the flight
                        view's compass, ascend and descend buttons and ground arrow.
  Flb/Ui/Field/Field_Navimap.flb.gz and Flb/Ui/Common/Common_Navimap*.flb.gz   the world
                        map's navigation map in its three sizes, and its markers.
  Flb/Ui/Common/Common_anime_Btn_019_On, _020_On, _029_On, _UpDown_Up_On, _UpDown_Down_On
                        the buttons' press effects.

The idle field opens the menu icon, the navigation hint and the dash button; the hint's
text comes from the program data's navigation hints, which the set does not carry, so the
hint shows its no-label text. The dash button's tap is the pad's cancel button on the field.
"""

import struct
import zlib

from e2e_dataset_flb import named_layout

PLACE = (0, 0, 0, 0)
TEXT = (230, 230, 230, 255)


def effect_layout(size):
    return named_layout(None, [("IMG_Effect_Ins0000", 0, 0) + size + ((255, 255, 255, 110),)])


def png(width, height, rgb):
    """An 8-bit RGB PNG of one colour."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + bytes(rgb) * width for _ in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def menu_icon():
    return [("IMG_Btn_019_Df_Ins0000", 424, 8, 48, 40, (60, 80, 140, 255)),
            ("TAP_Ins0000", 424, 8, 48, 40, (60, 80, 140, 255)),
            ("COMMON_Common_anime_Btn_019_On_Ins0000", 424, 8, 48, 40, PLACE),
            ("IMG_Ico_menu_00_Ins0000", 432, 14, 32, 28, (220, 220, 240, 255)),
            ("NULL_IMG_Ico_airship_a_00_Ins0000", 432, 14, 32, 28, PLACE),
            ("NULL_IMG_Ico_airship_b_00_Ins0000", 432, 14, 32, 28, PLACE)]


def question():
    return [("IMG_Btn_019_Df_Ins0000", 8, 8, 48, 40, (140, 100, 60, 255)),
            ("TAP_Ins0000", 8, 8, 48, 40, (140, 100, 60, 255)),
            ("COMMON_Common_anime_Btn_019_On_Ins0000", 8, 8, 48, 40, PLACE),
            ("TAP_Ins0001", 8, 8, 48, 40, (140, 100, 60, 255)),
            ("COMMON_Common_anime_Btn_020_On_Ins0000", 8, 8, 48, 40, PLACE),
            ("IMG_Ico_question_00_Ins0000", 20, 12, 24, 32, (250, 230, 120, 255)),
            ("NULL_IMG_Ico_navi_vodo_Ins0000", 60, 8, 40, 40, PLACE),
            ("MES_LC_navi_mes_Ins0000", 104, 16, 300, 20, TEXT)]


def question_bubble():
    return [("IMG_Btn_020_Df_Ins0000", 56, 8, 48, 40, (200, 200, 120, 255)),
            ("IMG_Btn_020_Df_Ins0001", 56, 8, 48, 40, (120, 200, 200, 255))]


def dash_button():
    return [("IMG_Btn_029_Df_Ins0000", 424, 270, 48, 40, (60, 120, 80, 255)),
            ("TAP_Ins0000", 424, 270, 48, 40, (60, 120, 80, 255)),
            ("NULL_Ico_Dashoes_01_Ins0000", 432, 276, 32, 28, PLACE)]


def party_change():
    return [("IMG_Btn_019_Df_Ins0000", 8, 270, 48, 40, (120, 60, 120, 255)),
            ("TAP_Ins0000", 8, 270, 48, 40, (120, 60, 120, 255)),
            ("COMMON_Common_anime_Btn_019_On_Ins0000", 8, 270, 48, 40, PLACE),
            ("IMG_Ico_PatyChange_00_Ins0000", 16, 276, 32, 28, (220, 180, 220, 255))]


def action_bubble():
    return [("IMG_Ico_Blow_Pop_00_Ins0000", -20, -40, 40, 36, (240, 240, 240, 255)),
            ("IMG_Ico_blow_down_00_Ins0000", -12, -36, 24, 24, (80, 160, 80, 255)),
            ("IMG_Ico_blow_exclamation_00_Ins0000", -12, -36, 24, 24, (200, 80, 80, 255)),
            ("IMG_Ico_blow_ride_00_Ins0000", -12, -36, 24, 24, (80, 80, 200, 255))]


def ascend_descend():
    return [("IMG_Btn_UpDown_Up_Df_Ins0000", 424, 180, 48, 40, (80, 120, 160, 255)),
            ("COMMON_Common_anime_Btn_UpDown_Up_On_Ins0000", 424, 180, 48, 40, PLACE),
            ("IMG_Btn_UpDown_Down_Df_Ins0000", 424, 226, 48, 40, (160, 120, 80, 255)),
            ("COMMON_Common_anime_Btn_UpDown_Down_On_Ins0000", 424, 226, 48, 40, PLACE)]


def navigation_map():
    """The world map's navigation map: its twelve map pictures (three sizes, four frames
    each), the sixteen airship pictures, the four corners and four taps."""
    instances = [("TAP_Ins%04d" % t, 8 + 40 * t, 40, 36, 36, (90, 90, 120, 255)) for t in range(4)]
    for variant in range(3):
        for frame in range(4):
            instances.append(("IMG_Navimap_00_Ins%04d" % (10 * variant + frame), 8, 40, 150, 100,
                              (40 + 30 * variant, 80, 60 + 20 * frame, 255)))
    for family in range(3, 7):
        for frame in range(4):
            instances.append(("IMG_Navimap_%02d_Ins%04d" % (family, frame), 60, 80, 12, 12, (230, 230, 230, 255)))
    for corner in range(2):
        for n in range(2):
            instances.append(("IMG_Navimap_Corner_%02d_Ins%04d" % (corner, n), 150, 132, 8, 8, (200, 200, 200, 255)))
    return instances


def layouts():
    """{path under obb/: layout bytes}."""
    return {
        "Flb/Ui/Field/Field_MenuIcon.flb.gz": named_layout(None, menu_icon()),
        "Flb/Ui/Field/Field_Question.flb.gz": named_layout(None, question()),
        "Flb/Ui/Common/Common_anime_Question.flb.gz": named_layout(None, question_bubble()),
        "Flb/Ui/Field/Field_Dashoes.flb.gz": named_layout(None, dash_button()),
        "Flb/Ui/Field/Field_PartyChange.flb.gz": named_layout(None, party_change()),
        "Flb/Ui/Field/Field_Blow.flb.gz": named_layout(None, action_bubble()),
        "Flb/Ui/Field/Field_Compass.flb.gz": named_layout(None, [("IMG_Compass_00_Ins0000", 8, 8, 40, 40,
                                                                  (200, 200, 200, 255))]),
        "Flb/Ui/Field/Field_Rd.flb.gz": named_layout(None, ascend_descend()),
        "Flb/Ui/Field/Field_GroundArrow.flb.gz": named_layout(None, [("IMG_Arrow_00_Ins0000", -8, -8, 16, 16,
                                                                      (240, 200, 60, 255))]),
        "Flb/Ui/Field/Field_Navimap.flb.gz": named_layout(None, navigation_map()),
        "Flb/Ui/Common/Common_NavimapPoint.flb.gz": named_layout(None, [("IMG_Navimap_Plus_00_Ins0000", -4, -4, 8, 8,
                                                                         (250, 250, 80, 255))]),
        "Flb/Ui/Common/Common_NavimapPlace.flb.gz": named_layout(None, [("IMG_Navimap_Place_00_Ins0000", -4, -4, 8, 8,
                                                                         (250, 80, 80, 255))]),
        "Flb/Ui/Common/Common_NavimapAirship.flb.gz": named_layout(None, [("IMG_Navimap_Airship_00_Ins0000", -4, -4,
                                                                           8, 8, (80, 250, 250, 255))]),
        "Flb/Ui/Common/Common_anime_Btn_019_On.flb.gz": effect_layout((48, 40)),
        "Flb/Ui/Common/Common_anime_Btn_020_On.flb.gz": effect_layout((48, 40)),
        "Flb/Ui/Common/Common_anime_Btn_029_On.flb.gz": effect_layout((48, 40)),
        "Flb/Ui/Common/Common_anime_Btn_UpDown_Up_On.flb.gz": effect_layout((48, 40)),
        "Flb/Ui/Common/Common_anime_Btn_UpDown_Down_On.flb.gz": effect_layout((48, 40)),
    }


def write_files(write):
    """Writes the layouts and the dash icon; `write(relative, data)` stores one under obb/."""
    for relative, data in layouts().items():
        write(relative, data)
    write("Graphic/Ui/ICON/Ico_Dashoes_01.png", png(32, 28, (240, 200, 80)))
    write("Graphic/Ui/ICON/Ico_Navi_Vodo_00.png", png(40, 40, (120, 200, 160)))
