"""The battle's pause in the end-to-end data set (make_e2e_dataset.py): the touch battle
interface's pause icon, its press effect and the pause screen, so that the real program
builds them and the pause keys have a screen to bring up and leave.

  Flb/Ui/Battle/Battle_PauseIcon.flb.gz   the pause icon in the screen's top right corner:
                its tap and the place of its press effect.
  Flb/Ui/Battle/Battle_Pause.flb.gz       the pause screen: a dark band over the whole
                screen with its tap (the resume) over all of it.
  Flb/Ui/Common/Common_anime_Btn_013_On.flb.gz   the icon's press effect.
"""

from e2e_dataset_flb import named_layout

ICON = (432, 8, 40, 40)
EFFECT_ANCHOR = "COMMON_Common_anime_Btn_013_On_Ins0000"


def layouts():
    x, y, w, h = ICON
    icon = [("TAP_Ins0000", x, y, w, h, (220, 220, 220, 255)),
            (EFFECT_ANCHOR, x, y, w, h, (250, 250, 120, 255))]
    pause = [("TAP_Ins0000", 140, 120, 200, 80, (200, 200, 230, 255))]
    effect = [("IMG_Btn_013_On_Ins0000", 0, 0, w, h, (250, 200, 60, 255))]
    return {"Flb/Ui/Battle/Battle_PauseIcon.flb.gz": named_layout(None, icon),
            "Flb/Ui/Battle/Battle_Pause.flb.gz": named_layout([(16, 16, 32)], pause),
            "Flb/Ui/Common/Common_anime_Btn_013_On.flb.gz": named_layout(None, effect)}
