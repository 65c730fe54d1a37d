"""The message texts of the end-to-end data set: what the player reads on its start-up path,
written as message program data (tools/mes_writer.py) into the data folder's program/.

  write(obb_dir)   writes obb_dir/program/mes_block.bin, mes_labels.bin, mes_game_ids.bin,
                   mes_menu_ids.bin and mes_overrides.bin (no overrides).

Every text is the same in every language but language 2 (which has none), so a player who
chooses another language in the launcher reads them too. What the set holds:

  LAYOUT_TEXTS     a text for every label the data set's layouts name on the path (the
                   title menu and its footer, which the title-logo scene shows too, the
                   field message window, the touch battle commands and the battle list
                   window with the item list's row it shows): no "Not Found Label" shows.
                   Labels whose instances the screens fill themselves (the message lines,
                   the names, the numbers) hold an empty text.
  FIELD_TEXT       message FIELD_MESSAGE, which the object on map 3 shows
                   (make_e2e_dataset.TALK_SCRIPT): field message ids below the game id
                   table's first id are label indexes of their own.
  TRIGGER_TEXT     message TRIGGER_MESSAGE, which the extra trigger's script shows
                   (make_e2e_dataset.EXTRA_TRIGGER_SCRIPT).
  COMMAND_TEXTS    the names on the battle command window's buttons: the leader's two
                   commands, Fight and Magic, and the three every member has, Row, Defend
                   and Equip, at the label indexes the touch battle interface reads for them.
  SPELL_TEXTS      the names of the leader's two spells (e2e_dataset_magic.LEARNED_SPELLS):
                   at the label indexes the battle command buttons read (6472 + spell), and
                   named through the menu id table by the spells' name ids (667 + spell),
                   which the battle list window looks up.
  MONSTER_TEXT     the name of monster 0, which the battle's formation holds.

The two id tables are full size, as the game reads them: the ids not named here lead to the
empty message.
"""

import os

import e2e_dataset_magic
import mes_writer

# Label indexes from here up hold the layouts' labels (menu and port texts, below the empty
# message 8837).
FIRST_LAYOUT_LABEL = 8000
LAYOUT_TEXTS = {
    # The title menu (screens/title_screens: entries 0 to 3; entry 3's instance names
    # table9, its label is table10) and its footer. Entry 0 resumes the quicksave (shown
    # when there is one), 1 starts a new game, 2 loads a file (shown when one is saved), 3
    # quits.
    "hcamp2_str_table1": "Continue",
    "hcamp2_str_table2": "New Game",
    "hcamp2_str_table3": "Load Game",
    "hcamp2_str_table9": "Quit",
    "hcamp2_str_table10": "Quit",
    "hcamp_str_table857": "QX7 synthetic data set",
    # The field message window's lines and choices (filled by the window).
    "S000M": "",
    # The touch battle command window and its buttons (names and commands filled in).
    "h_mon_mes": "",
    "h_com_mes": "",
    # The battle list window: MP, its separator and maximum, the two hands' headers and
    # names; the item list's row: name and number.
    "hcamp_str_table103": "MP",
    "hcamp_str_table557": "/",
    "mp": "",
    "maxmp": "",
    "hcamp_str_table590": "Right",
    "hcamp_str_table591": "Left",
    "h_itm_mes": "",
    "num": "",
}

FIELD_MESSAGE = 1
FIELD_TEXT = "Welcome to the QX7 test field.\r\nThese words come from the message\r\ndata in program/."
# The message of the extra trigger on map 3 (make_e2e_dataset.EXTRA_TRIGGER_SCRIPT).
TRIGGER_MESSAGE = 2
TRIGGER_TEXT = "This tile is known to the program\r\ndata's extra trigger list alone."

# The command window's buttons: the start data's commands (Fight and Magic), then the three
# every member has (change row, defend, equip); battle_ui gives each command's label index.
FIGHT_COMMAND, MAGIC_COMMAND = 0, e2e_dataset_magic.MAGIC_COMMAND
ROW_COMMAND, DEFEND_COMMAND, EQUIP_COMMAND = 20, 21, 30
COMMAND_LABEL_INDEX = {FIGHT_COMMAND: 6150, MAGIC_COMMAND: 6152, ROW_COMMAND: 6170, DEFEND_COMMAND: 6171,
                       EQUIP_COMMAND: 6182}
COMMAND_TEXTS = {FIGHT_COMMAND: "Fight", MAGIC_COMMAND: "Magic", ROW_COMMAND: "Row", DEFEND_COMMAND: "Defend",
                 EQUIP_COMMAND: "Equip"}

SPELL_LABEL_BASE = 6472     # battle_ui: a spell's button label index is 6472 + spell
SPELL_NAME_ID_BASE = 667    # a spell's name id (below spell 54) is 667 + spell, a menu id
SPELL_TEXTS = {1: "Spell One", 2: "Spell Two"}
assert tuple(SPELL_TEXTS) == tuple(e2e_dataset_magic.LEARNED_SPELLS)

MONSTER_LABEL_BASE = 6844   # battle_ui: a monster's name label index is 6844 + monster id
MONSTER_TEXT = "Test Monster"


END = "{C8B5}"   # the end-of-text code every text ends with


def _all(text):
    """A text in every language; an empty text has no bytes at all."""
    return {"*": text + END if text else ""}


def description(extras=()):
    """The mes_writer.py description of the set's message data; each of `extras` (the
    monkey start's screens, make_e2e_dataset.py) adds {"layout_texts": {label: text},
    "texts": {label index: text}, "menu_ids": [[menu id, label index], ...]}."""
    layout_texts = dict(LAYOUT_TEXTS)
    for extra in extras:
        layout_texts.update(extra.get("layout_texts", {}))
    texts, labels = {}, {}
    for n, (label, text) in enumerate(layout_texts.items()):
        index = FIRST_LAYOUT_LABEL + n
        labels[str(index)] = label
        texts[str(index)] = _all(text)
    texts[str(FIELD_MESSAGE)] = _all(FIELD_TEXT)
    texts[str(TRIGGER_MESSAGE)] = _all(TRIGGER_TEXT)
    for command, text in COMMAND_TEXTS.items():
        texts[str(COMMAND_LABEL_INDEX[command])] = _all(text)
    menu_ids = []
    for spell, text in SPELL_TEXTS.items():
        texts[str(SPELL_LABEL_BASE + spell)] = _all(text)
        menu_ids.append([SPELL_NAME_ID_BASE + spell, SPELL_LABEL_BASE + spell])
    texts[str(MONSTER_LABEL_BASE)] = _all(MONSTER_TEXT)
    for extra in extras:
        for index, text in extra.get("texts", {}).items():
            assert str(index) not in texts, "label index %s given twice" % index
            texts[str(index)] = _all(text)
        menu_ids += extra.get("menu_ids", [])
    return {"texts": texts, "labels": labels, "menu_ids": menu_ids, "fill_id_tables": True}


def write(obb_dir, extras=()):
    """Writes the message files into obb_dir/program/; `extras` as for description()."""
    mes_writer.write(description(extras), os.path.join(obb_dir, "program"))
