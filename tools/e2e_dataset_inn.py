"""The inn of the end-to-end data set's monkey start (make_e2e_dataset.py --start monkey): an
innkeeper on map 3 who asks whether the party wants to rest, a question with two answers in
the field message window.

  ROM   the innkeeper (map 3's object at KEEPER_TILE, object flag KEEPER_FLAG, set in the
        new-game object flags) and its talk script at TALK_SCRIPT_OFFSET of the event bank:
        event command 0x48 with QUESTION (the field message window), 0x49 (wait until the
        window is closed: the player has answered), 0xB6 (jump by the answer the message
        left): the first answer restores every member's HP (0x8B, character n, 0x7F: to the
        maximum) and shows RESTED, the second returns at once.
  messages   QUESTION_TEXT: one line, a line feed (0xC3B3), then two answers, each begun by
        the choice code 0xC3AB. The message's page takes the window of one line and two
        choices (its page record counts the line before the answers and two choices).
        RESTED_TEXT: one line in the 3-line window.
  layouts    Flb/Ui/Common/Common_Field_win_1line_2select.flb.gz: the window of one line and
        two choices (the line's text, the two choices' texts and taps, the places of their
        press effects); Flb/Ui/Common/Common_anime_Btn_017_On.flb.gz, the choice cursor.

The answers are the window's pad cursor group: Up and Down move between them, the confirm
key takes the one under the cursor.
"""

import e2e_dataset_tables
from e2e_dataset_flb import named_layout

MAP = 3
KEEPER_TILE = (6, 5)
KEEPER_FLAG = 3                           # object flag: set in the new-game object flags
TALK_SCRIPT_OFFSET = 0x0520
QUESTION, RESTED = 3, 4                   # field message numbers (label indexes of their own)
QUESTION_TEXT = "Will you rest here for the night?{C3B3}{C3AB}Rest{C3AB}Leave"
RESTED_TEXT = "The party rests. Every member's HP is restored."
MEMBERS = (0, 1, 2)

_REST = TALK_SCRIPT_OFFSET + 14           # the first answer's commands
_LEAVE = _REST + 3 * len(MEMBERS) + 5     # the second answer's return
TALK_SCRIPT = bytes([
    0x48, QUESTION, 0x00,                 # the question in the field message window
    0x49,                                 # wait until the window is closed
    0xB6,                                 # jump by the answer:
    _REST & 0xFF, _REST >> 8, 0x00,       #   the first rests,
    _LEAVE & 0xFF, _LEAVE >> 8, 0x00,     #   the second leaves
    0xFE, 0xFE, 0xFE,                     # (not reached)
]) + b"".join(bytes([0x8B, n, 0x7F]) for n in MEMBERS) + bytes([   # every member's HP to its maximum
    0x48, RESTED, 0x00,                   # the party has rested
    0x49,                                 # wait until the window is closed
    0xFE,                                 # return: the event ends
    0xFE,                                 # the second answer: return at once
])
assert TALK_SCRIPT[_REST - TALK_SCRIPT_OFFSET] == 0x8B and TALK_SCRIPT[_LEAVE - TALK_SCRIPT_OFFSET] == 0xFE
assert TALK_SCRIPT[_LEAVE - TALK_SCRIPT_OFFSET - 1] == 0xFE


def fill_rom(rom, event_bank, objects, object_flags):
    """Writes the innkeeper (appended to map MAP's entries of the map object table at
    `objects`; its flag set in the new-game object flags at `object_flags`) and its talk
    script into the event bank at `event_bank`."""
    rom[event_bank + TALK_SCRIPT_OFFSET:event_bank + TALK_SCRIPT_OFFSET + len(TALK_SCRIPT)] = TALK_SCRIPT
    entry = e2e_dataset_tables.object_entry(KEEPER_TILE, TALK_SCRIPT_OFFSET, KEEPER_FLAG)
    e2e_dataset_tables.insert_map_entries(rom, objects, MAP, entry)
    rom[object_flags + KEEPER_FLAG // 8] |= 1 << (KEEPER_FLAG % 8)


def messages():
    """The two messages, for the data set's message data."""
    return {"texts": {QUESTION: QUESTION_TEXT, RESTED: RESTED_TEXT}}


TEXT = (230, 230, 230, 255)
PLACE = (0, 0, 0, 0)


def question_window():
    """A framed box with the line at the top and the two choices below it side by side."""
    return [("IMG_Win_Mes_00_Ins0000", 0, 0, 448, 80, (24, 32, 120, 255)),
            ("MES_LT_S000M_Ins0000", 16, 8, 416, 20, TEXT),
            ("TAP_Ins0000", 40, 40, 170, 30, (40, 60, 140, 255)),
            ("COMMON_Common_anime_Btn_017_On_Ins0000", 40, 40, 170, 30, PLACE),
            ("MES_LC_S000M_Ins0001", 48, 45, 150, 20, TEXT),
            ("TAP_Ins0001", 238, 40, 170, 30, (40, 60, 140, 255)),
            ("COMMON_Common_anime_Btn_017_On_Ins0001", 238, 40, 170, 30, PLACE),
            ("MES_LC_S000M_Ins0002", 246, 45, 150, 20, TEXT)]


def layouts():
    """{path under obb/: layout bytes}."""
    return {"Flb/Ui/Common/Common_Field_win_1line_2select.flb.gz": named_layout(None, question_window()),
            "Flb/Ui/Common/Common_anime_Btn_017_On.flb.gz":
                named_layout(None, [("IMG_Effect_Ins0000", 0, 0, 170, 30, (255, 255, 255, 110))])}
