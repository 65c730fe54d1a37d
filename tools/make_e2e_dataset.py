#!/usr/bin/env python3
"""Builds the synthetic data set that the end-to-end tests start the real game on.

  make_e2e_dataset.py OUT_DIR [--font TTF] [--rom-size BYTES]
                      [--start title|field|monkey|worldmap|ending|opening] [--halve-program-data]

Writes OUT_DIR/obb/, a data folder as the game reads it from its working folder (and
OUT_DIR/save/, below). Every
byte is made here (or by our other writers, imported as modules); nothing comes from any
original data. The output depends only on the options, so two runs give identical files.

  misc/rom.bin.gz       the ROM image (8 MB of zeros unless --rom-size): the event script
                        bank 0xFA (ROM 0x7A0000) holds the new-game script at offset 0x0003
                        (ROM_NEW_GAME_SCRIPT below), and tile property set 0 lets the leader
                        step anywhere (ROM_TILE_PROPERTIES), map 3 has a long exit to map 4
                        (ROM_LONG_EXITS) and an object at (8, 5) whose event shows message 1
                        (ROM_MAP_OBJECTS), map 4 has an event tile that starts a battle
                        once (ROM_TRIGGERS, BATTLE_SCRIPT) and map 23's own entrance script
                        returns at once.
                        The battle: character start-data entry 0 has HP, MP, speed and
                        the commands Fight and Magic (ROM_START_DATA), formation 0 holds
                        monster 0 in three slots (ROM_FORMATIONS), a monster held still
                        with one HP (ROM_MONSTERS), an AI script that closes
                        (ROM_MONSTER_SCRIPTS), a picture mask of 4 x 4 tiles
                        (ROM_MONSTER_MASKS) and places of that size (ROM_MONSTER_LAYOUTS),
                        fight aims at a monster (ROM_COMMANDS), every battle
                        display script ends at once (ROM_ACTION_SCRIPTS,
                        ROM_ACTION_SEQUENCES), the effect animations the battle builds
                        have one frame each (ROM_ANIMATION_HEADERS), and the touch battle
                        interface has its
                        command layouts (battle_command_layouts). The leader's two spells
                        and the battle list window: e2e_dataset_magic.py; the pause icon
                        and pause screen: e2e_dataset_pause.py.
                        Formation set 0 and layer-3 graphics 0 unpack whole (tools/
                        e2e_dataset_map_graphics.py).
                        Every other table reads as zeros.
  misc/vpad.bin.gz      the virtual-pad picture: a 64 x 64 32-bit TGA.
  font/Arial-Bold.ttf   a copy of --font (default: fonts-liberation2's bold sans).
  Flb/Ui/Title/Title_Logo_KORV.flb.gz    the start logo: a full-screen picture of three
                        bands, 60 frames long.
  Flb/Ui/Title/Title.flb.gz, Title_RightBottomCorner.flb.gz,
  Flb/Ui/Common/Common_anime_Cur_Bar_00.flb.gz   the title menu with its four entries,
                        footer and title pictures, its corner buttons and the cursor bar.
  Flb/TitleLogo/Demo_TitleLogo.flb.gz    the title-logo scene's layout: bands and the
                        scene's text instance, LOGO_SCENE_FRAMES frames long.
  field/map/map003.bin.gz, map004.bin.gz, map023.bin.gz   field maps (field_map_writer.py's
                        test picture): 3, where the new game begins; 4, behind its exit;
                        23, the title scene's map.
  Flb/Ui/FieldMenu/FieldMenu_Top.flb.gz, Flb/Ui/Common/Common_Fieldmenu_Cmd.flb.gz,
  Flb/Ui/Load/LoadSave.flb.gz   the main menu's command list and party positions and the
                        save menu's buttons, enough for keys to choose Save, a file and the
                        confirmation, and to reorder the party; the
                        save point on map 3, the buttons' press effects and the loading
                        of a saved file from the title: e2e_dataset_load.py.
  Flb/Ui/Field/Field_Win_mes.flb.gz and the 3-line message window: e2e_dataset_message.py.
  The main menu's items, status and equipment pages: e2e_dataset_menus.py.
  battle/bg/Land000.tga.gz, Land001.tga.gz   battle backgrounds: the virtual pad's picture.
  character/charNN.bmp.gz   the character sheets' palettes (an 8-bit grey ramp), 00-0d
                        and ff.
  program/              the program data: the handheld-style menus' window tiles and the
                        bestiary's frame map (e2e_dataset_handheld.py); the text tables,
                        glyph fonts and key-symbol map (e2e_dataset_program_texts.py); the
                        message data with the texts of the title menu, the two field
                        messages, the battle commands and the spells
                        (e2e_dataset_program_messages.py); the
                        magic and summon effect rows of the leader's two spells
                        (e2e_dataset_program_battle.py); an extra trigger on map 3 at
                        EXTRA_TRIGGER_TILE, which runs EXTRA_TRIGGER_SCRIPT, and the records
                        of tile animation set 1 (e2e_dataset_program_field.py); the opening's credit pages, for the
                        title and opening starts (e2e_dataset_program_scenes.py).

Beside obb/: save/data, the save image the handheld-style bestiary's stage starts with
(e2e_dataset_handheld.py).

The event bank: offset 0 is the idle position, where the script pointer rests while no
event runs (IDLE_SCRIPT); offset 1 only returns, and every map's entrance script is that
return (ROM_ENTRANCE_SCRIPTS), so that no map runs an entrance event; the
new-game script at 0x0003 runs 0xA9 (title-logo scene and title menu, repeated until the
player chooses, and run again when the scene ends with no choice: TITLE), 0xAB (acts
on the choice) and, for a new game, 0xAA (the opening scene), which --start field leaves
out; then it sets up character 0 from
start-data entry 0 as the leader of party 1 (0x40, 0x3D, 0x3F, 0x41, 0x46, 0x45, 0x47)
under the player's control (0x3A), changes to field map 3 at tile (8, 8) (0x6B, fading in)
and returns (0xFE), which ends the event and hands the leader to the player. TALK_SCRIPT
and BATTLE_SCRIPT are the object's and the event tile's scripts.

--start monkey begins as the title start does and adds what a key monkey needs to reach
every screen a player reaches by keys: e2e_dataset_monkey.py lists it, with the keys that
lead to each screen from the new game's first field frame.
"""
import argparse
import gzip
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import e2e_dataset_handheld  # noqa: E402
import e2e_dataset_load  # noqa: E402
import e2e_dataset_magic  # noqa: E402
import e2e_dataset_map_graphics  # noqa: E402
from e2e_dataset_flb import band_shape, named_layout, rectangle  # noqa: E402
import e2e_dataset_menus  # noqa: E402
import e2e_dataset_message  # noqa: E402
import e2e_dataset_monkey  # noqa: E402
import e2e_dataset_party  # noqa: E402
import e2e_dataset_pause  # noqa: E402
import e2e_dataset_program_battle  # noqa: E402
import e2e_dataset_program_field  # noqa: E402
import e2e_dataset_program_messages  # noqa: E402
import e2e_dataset_program_scenes  # noqa: E402
import e2e_dataset_program_texts  # noqa: E402
import e2e_dataset_worldmap  # noqa: E402
import field_map_writer  # noqa: E402
import flb_writer  # noqa: E402

ROM_SIZE = 0x800000
EVENT_BANK = 0x7A0000            # ROM offset of bank 0xFA, the event scripts
ROM_NEW_GAME_SCRIPT = EVENT_BANK + 0x0003
# Offset 0 of the bank is the idle position: the interpreter runs the command there on
# every field frame that no event runs, so it must do nothing. A stop in place (0xFF) keeps
# the pointer there and clears the touch screens' event-running flag. A return (0xFE) there
# would pop an empty call stack on every idle frame.
# Offset 1 is a script that only returns: every map's entrance script (3 bytes a map at
# ROM 0x710B90, an offset from the bank, bank byte last), which the map load tests for a
# return before it runs an entrance event.
IDLE_SCRIPT = bytes([0xFF])
RETURN_SCRIPT_OFFSET = 0x0001
RETURN_SCRIPT = bytes([0xFE])
ROM_ENTRANCE_SCRIPTS = 0x710B90
ENTRANCE_MAPS = 0x200                     # map numbers 0-0x1FF
# The tile property sets: a table of word offsets at ROM 0x5F589A into bank 0xF5 from
# 0xBDFC; set 0's offset is 0.
ROM_TILE_PROPERTIES = 0x750000 + 0xBDFC
# The long map exits (a row or a column of tiles): word offsets per map at ROM 0x5FD5D2,
# then 7-byte entries (x, y, span with bit 7 for a column, destination word, arrival tile
# word). Map 3 has one: the column x = 20 (all rows) leads to map 4, tile (5, 5).
ROM_LONG_EXITS = 0x5FD5D2
# Map 23 has an entrance script of the program's own at event offset 0x03D2F0 (bank 0xFD):
# it only returns here.
ROM_MAP23_ENTRANCE = 0x7DD2F0
LONG_EXIT_ENTRIES = 0x0800
EXIT_COLUMN = 20
EXIT_DESTINATION = 4
EXIT_ARRIVAL = (5, 5)
# The event tiles: word offsets per map at ROM 0x5F5EF0, then 5-byte entries (tile word,
# script offset, bank - 0xFA). Map 4 has one at (7, 5), two steps right of its arrival:
# an event battle with formation set 0 (BATTLE_SCRIPT).
#
# A tile's script runs again on every idle frame on which the leader stands on the tile,
# and the battle's return puts the leader back on it (0x4D keeps the tile as the arrival).
# So the script is a one-time event: it fights only while BATTLE_DONE_FLAG is clear, sets
# the flag after the battle, and otherwise returns at once, which hands the leader back in
# the same frame. 0x4D also asks the reload after the battle for no fade-in: the script
# fades the field in itself.
ROM_TRIGGERS = 0x5F5EF0
TRIGGER_ENTRIES = 0x0800
TRIGGER_TILE = (7, 5)
BATTLE_SCRIPT_OFFSET = 0x0100
BATTLE_DONE_FLAG = 0x010                  # event flag 0x010 (page 0): the tile's battle was fought
BATTLE_SCRIPT_END = BATTLE_SCRIPT_OFFSET + 12
BATTLE_SCRIPT = bytes([
    0xC0, BATTLE_DONE_FLAG & 0xFF, 0x80 | BATTLE_DONE_FLAG >> 8,   # on while the flag is clear,
    BATTLE_SCRIPT_END & 0xFF, BATTLE_SCRIPT_END >> 8, 0x00,       # else straight to the return
    0x4D, 0x00, 0x00,                     # a battle here: event formation 0, the map's background
    0xD0, BATTLE_DONE_FLAG & 0xFF,        # the battle is fought: set the flag
    0x96,                                 # fade the field in (0x4D's return asks for no fade-in)
    0xFE,                                 # return: the event ends
])
assert BATTLE_SCRIPT[BATTLE_SCRIPT_END - BATTLE_SCRIPT_OFFSET] == 0xFE
# The map objects: word offsets per map at ROM 0x71D34C, then 9-byte entries (script
# offset, bank bits and palette in e2 with the object flag number in bits 6-15 of e2-e3,
# x, y, sprite sheet, control, facing). Map 3 has one: at (8, 5), facing down, object flag
# 1 (set in the new-game object flags at ROM 0x79C8B4), talking runs TALK_SCRIPT.
ROM_MAP_OBJECTS = 0x71D34C
MAP_OBJECT_ENTRIES = 0x0400
NPC_TILE = (8, 5)
NPC_FLAG = 1
ROM_OBJECT_FLAGS = 0x79C8B4
TALK_SCRIPT_OFFSET = 0x0200
TALK_SCRIPT = bytes([
    0x48, 0x01, 0x00,                     # message 1 in the field message window
    0x49,                                 # wait until the window is closed
    0x94,                                 # wait 60 frames
    0xFE,                                 # return: the event ends
])
# The extra trigger of the program data (e2e_dataset_program_field.py): a tile of map 3 that
# the ROM's trigger table does not know, two steps left of where a new game begins. Its
# script shows message 2 and waits for the window to close, once: like the battle tile it
# fires on every idle frame the leader stands on it, so a flag makes it return at once
# after its first run.
EXTRA_TRIGGER_TILE = (6, 8)
EXTRA_TRIGGER_MESSAGE = e2e_dataset_program_messages.TRIGGER_MESSAGE
EXTRA_TRIGGER_DONE_FLAG = 0x011           # event flag 0x011 (page 0): the message was read
EXTRA_TRIGGER_SCRIPT_OFFSET = 0x0400
EXTRA_TRIGGER_SCRIPT_END = EXTRA_TRIGGER_SCRIPT_OFFSET + 12
EXTRA_TRIGGER_SCRIPT = bytes([
    0xC0, EXTRA_TRIGGER_DONE_FLAG & 0xFF, 0x80 | EXTRA_TRIGGER_DONE_FLAG >> 8,  # on while the flag is clear,
    EXTRA_TRIGGER_SCRIPT_END & 0xFF, EXTRA_TRIGGER_SCRIPT_END >> 8, 0x00,      # else straight to the return
    0x48, EXTRA_TRIGGER_MESSAGE, 0x00,    # the message in the field message window
    0x49,                                 # wait until the window is closed
    0xD0, EXTRA_TRIGGER_DONE_FLAG & 0xFF,  # the message was read: set the flag
    0xFE,                                 # return: the event ends
])
assert EXTRA_TRIGGER_SCRIPT[EXTRA_TRIGGER_SCRIPT_END - EXTRA_TRIGGER_SCRIPT_OFFSET] == 0xFE
# The battle's records. Character start-data entry 0 (22 bytes at ROM 0x62ACAC): byte 0 the
# HP and byte 1 the MP at level 1, bytes 2-5 the four menu commands (Fight and Magic:
# e2e_dataset_magic.py), bytes 6-9 the four stats (7: speed), byte 10 the bare hands'
# power, bytes 15-20 the worn items (0xFF: none).
ROM_START_DATA = 0x62ACAC
START_HP = 50
START_STATS = (10, 40, 10, 10)
HAND_POWER = 50
# The command table (2 bytes a command at ROM 0x62A5D8): byte 1 is the command's targeting
# byte; fight's 0x41 aims at one monster, the nearest by default.
ROM_COMMANDS = 0x62A5D8
FIGHT_TARGETING = 0x41
# Formation 0's 15-byte record at ROM 0x61C33C: byte 1 is the mask of the monster slots
# in use, bytes 2-7 the low bytes of their monster ids: slots 0-2 hold monster 0, one for
# each of the leader's two spells and its fight.
ROM_FORMATIONS = 0x61C33C
FORMATION_SLOTS = 0x07
# Monster 0's 32-byte record at ROM 0x7379A6: byte 0 its speed, bytes 8-9 its HP, bytes
# 0x1B-0x1C the statuses it enters with: 0x8000 holds it still (it takes no turn) and
# lets every attack hit; one hit of any strength ends it.
ROM_MONSTERS = 0x7379A6
MONSTER_SPEED = 1
MONSTER_HP = 1
MONSTER_STATUS = 0x8000
# Monster 0's AI script: its entry in the script offsets (ROM 0x727FD8) is 0, so it starts
# the script area (ROM 0x728326). A turn script that queues nothing, closed by 0xFF, then a
# second 0xFF: no reaction script. The monster never takes a turn, but the battle reads
# its script when it loads the monster.
ROM_MONSTER_SCRIPTS = 0x728326
MONSTER_SCRIPT = bytes([0xFF, 0xFF])
# Monster 0's picture as the battle display measures it: graphics record 0 (6 bytes at ROM
# 0x6E7004) is all zeros, which names an 8-row mask of byte rows at mask offset 0 (ROM
# 0x6EAA90) and tile data offset 0 (ROM 0x58FF64, the ROM's zeros: blank tiles). The mask
# marks MONSTER_TILES (width, height) from its top-left corner: its first row is never empty.
ROM_MONSTER_MASKS = 0x6EAA90
MONSTER_TILES = (4, 4)
MONSTER_MASK = bytes([(0xFF00 >> MONSTER_TILES[0]) & 0xFF] * MONSTER_TILES[1] + [0] * (8 - MONSTER_TILES[1]))
# Monster layout 0 (the formation record's byte 0, bits 4-7): the layout table at ROM
# 0x6203B4 points into bank 0xE2 at six 4-byte slot records (canvas offset of the top-left
# tile, largest width and height in tiles). The places are 4 x 4 tiles, three to a row of
# the 16-tile-wide monster tile canvas; the records follow the 16 entries of the table.
ROM_MONSTER_LAYOUTS = 0x6203B4
MONSTER_LAYOUT_RECORDS = 0x03D4
MONSTER_PLACES = [(4 * (s % 3), 4 * (s // 3)) for s in range(6)]   # (column, row) in tiles
MONSTER_PLACE_SIZE = (4, 4)
# The battle display's scripts: every entry of the action script table (bank 0xE7 from
# 0x9800), of the action sequence tables and of the animation table (bank 0xE2) is 0, so
# each names offset 0 of its bank, which holds the script's end byte (0xFF) and the
# sequence's (0xFE); an animation's script follows its 2-byte head, so offset 2 of bank
# 0xE2 holds the animation's end byte (0xFF).
ROM_ACTION_SCRIPTS = 0x670000
ROM_ACTION_SEQUENCES = 0x620000
# The effect animations a battle of the data set builds before an effect plays: the seven
# fixed sprite animations 0x42-0x48, built for every effect, and the swing (0x24) and hit
# (0x08) pictures of weapon effect 0, the bare hands' fight. Each has a 6-byte header at ROM
# 0x63E81B + 6 x animation (frame count in bits 0-5, a spare byte, first frame word, x and
# y in 8-pixel units): one frame, frame 0, at (0, 0). Frame 0's cell list runs from entry 0
# to entry 1 of the frame offset table (ROM 0x63F7F9), both 0: a frame with no cells.
ROM_ANIMATION_HEADERS = 0x63E81B
BATTLE_ANIMATIONS = tuple(range(0x42, 0x49)) + (0x24, 0x08)
ANIMATION_HEADER = struct.pack("<BBHBB", 1, 0, 0, 0, 0)
# The title. 0xA9 ends with a choice or, when the title-logo scene played to its end with
# no key, without one. Every way of 0xA9 that brings a choice sets bit 7 of 0x2001EDF, the
# flag that 0xAB then turns into the loaded-game flag (e2e_dataset_load.py); so the script
# clears it first, and while it is still clear after 0xA9 it goes back to the 0xA9, whose
# second run opens the title menu. Going on to 0xAB instead would act on a choice never
# made: it opens the load menu, and leaving that starts a game with no party.
TITLE_OFFSET = ROM_NEW_GAME_SCRIPT - EVENT_BANK
TITLE_COMMAND = TITLE_OFFSET + 2          # the 0xA9, behind the flag's clear
TITLE_HEAD = bytes([
    0xD5, e2e_dataset_load.FLAG_GAME_LOADED & 0xFF,   # clear flag 767 (page 2)
    0xA9,                                 # title-logo scene and title menu
    0xC0,                                 # go on when a choice was made,
]) + struct.pack("<HHB", e2e_dataset_load.FLAG_GAME_LOADED, TITLE_COMMAND, 0) + bytes([  # else back to the 0xA9
    0xAB,                                 # act on the title choice
])
assert TITLE_HEAD[TITLE_COMMAND - TITLE_OFFSET] == 0xA9 and e2e_dataset_load.FLAG_GAME_LOADED >> 8 == 2
TITLE = TITLE_HEAD + e2e_dataset_load.after_title(TITLE_OFFSET + len(TITLE_HEAD))  # a loaded game reloads its file
# The first party: character 0 from start-data entry 0, present, in party 1, shown, then
# party 1 current with its objects rebuilt and the leader the player's (control and saved
# control 2). The monkey start sets up characters 1 and 2 beside it (e2e_dataset_party.py).
PARTY = e2e_dataset_party.script((0,))
assert PARTY == bytes([0x40, 0x00, 0x00, 0x3D, 0x00, 0x3F, 0x00, 0x01, 0x41, 0x00, 0x46, 0x01, 0x45, 0x47, 0x3A])
# A new game runs the opening scene before the party set-up, as the game's own script does:
# the title menu's new-game choice leaves tap-to-advance on (a released key or touch presses
# the emulated A button) and the opening turns it off again. Left on, every released Enter
# in a battle would also confirm the pad-driven battle menu's command under its cursor.
OPENING = bytes([0xAA])
TO_FIRST_MAP = bytes([
    0x6B, 0x03, 0x00, 0x08, 0x08, 0x80,   # change to map 3 at once, tile (8, 8), fading in
    0xFE,                                 # return: the event ends, the player takes over
])


# The starts that begin with the title and, for a new game, the opening scene.
TITLE_STARTS = ("title", "monkey")


def new_game_script(start):
    if start in e2e_dataset_worldmap.STARTS:
        return PARTY + e2e_dataset_worldmap.script(start)
    if start == "monkey":
        return TITLE + OPENING + e2e_dataset_monkey.new_game_commands() + TO_FIRST_MAP
    return (TITLE + OPENING if start == "title" else b"") + PARTY + TO_FIRST_MAP


# Field maps with a map file: 3, where a new game begins, 4, behind map 3's exit, and 23,
# where the title-logo scene leaves the field.
FIELD_MAPS = (3, 4, 23)
LOGO_FRAMES = 60
LOGO_SCENE_FRAMES = 600
DEFAULT_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"

# 480 x 320 points in twips (20 to a point).


def write(out_dir, relative, data, compress=None):
    path = os.path.join(out_dir, "obb", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if compress is None:
        compress = relative.endswith(".gz")
    if compress:
        data = gzip.compress(bytes(data), 9, mtime=0)
    with open(path, "wb") as f:
        f.write(data)


def animated_layout(colours, frames, names=()):
    """A layout whose root timeline shows a band picture for `frames` frames, with a small
    square placed under each of `names` (instances the screen's code looks up)."""
    square = {"id": 2, "entries": [{"fill": 0, "colour": [255, 255, 255, 255], "vertices": rectangle(0, 0, 200, 200)}]}
    first = [{"place": {"depth": 1, "character": 1}}]
    for n, name in enumerate(names):
        first.append({"place": {"depth": 2 + n, "character": 2, "name": name,
                                "matrix": {"tx": 20 * (40 + 12 * n), "ty": 20 * 280}}})
    timeline = {"frames": [first] + [[] for _ in range(frames - 1)], "frame_count": frames}
    data, _ = flb_writer.build({"shapes": [band_shape(1, colours), square], "timeline": timeline})
    return data


def title_menu_layout():
    """The title menu: four entries (tap area, cursor bar, label) stacked in the middle,
    the footer line and the two title pictures."""
    instances = [("IMG_Title_JP_00_Ins0000", 140, 40, 200, 60, (200, 60, 60, 255)),
                 ("IMG_Title_US_00_Ins0000", 140, 40, 200, 60, (60, 60, 200, 255)),
                 ("MES_CC_hcamp_str_table857_Ins0000", 140, 296, 200, 16, (255, 255, 255, 255))]
    labels = ("hcamp2_str_table1", "hcamp2_str_table2", "hcamp2_str_table3", "hcamp2_str_table9")
    for e, label in enumerate(labels):
        y = 140 + 36 * e
        instances += [("TAP_Ins%04d" % e, 160, y, 160, 28, (40, 40, 40, 255)),
                      ("COMMON_Common_anime_Cur_Bar_00_Ins%04d" % e, 160, y + 24, 160, 4, (250, 210, 60, 255)),
                      ("MES_CC_%s_Ins0000" % label, 170, y + 4, 140, 20, (230, 230, 230, 255))]
    return named_layout([(20, 20, 60), (40, 40, 90)], instances)


def title_corner_layout():
    """The title's corner buttons: help and the cup pictures with their tap areas."""
    return named_layout([(0, 0, 0)], [("TAP_Ins0000", 420, 270, 40, 40, (90, 90, 90, 255)),
                                      ("TAP_Ins0001", 370, 270, 40, 40, (90, 90, 90, 255)),
                                      ("IMG_Ico_Help_00_Ins0000", 424, 274, 32, 32, (200, 200, 80, 255)),
                                      ("IMG_Ico_Cup_00_Ins0000", 374, 274, 32, 32, (80, 200, 200, 255)),
                                      ("IMG_Ico_Cup_01_Ins0000", 374, 274, 32, 32, (80, 200, 120, 255))])


def battle_command_layouts():
    """The touch battle interface's command layouts: the root with the four members'
    window places (closed and open), a member's command window with its button area, tap
    area and labels, and one command button."""
    places = []
    for slot in range(4):
        for state, y in ((0, 300), (1, 200)):
            places.append(("COMMON_Common_Battle_Cmd_Ins00%d%d" % (slot + 1, state), 10 + 118 * slot, y, 110, 8,
                           (60, 60, 60, 255)))
    window = [("SCISSOR_Ins%04d" % n, 4, 24, 100, 90, (30, 30, 80, 255)) for n in range(5)]
    window += [("TAP_Ins0000", 0, 0, 110, 20, (80, 80, 120, 255)),
               ("AREA_Ins0000", 0, 0, 110, 118, (20, 20, 60, 255)),
               ("MES_CC_h_mon_mes_Ins0000", 4, 2, 100, 16, (230, 230, 230, 255))]
    button = [("TAP_Ins0000", 0, 0, 100, 22, (200, 120, 40, 255)),
              ("MES_CC_h_mon_mes_Ins0000", 4, 2, 90, 16, (240, 240, 240, 255)),
              ("MES_LC_h_com_mes_Ins0000", 4, 2, 90, 16, (240, 240, 240, 255))]
    return {"Flb/Ui/Battle/Battle_Cmd.flb.gz": named_layout([(0, 0, 0)], places),
            "Flb/Ui/Common/Common_Battle_Cmd.flb.gz": named_layout([(40, 40, 100)], window),
            "Flb/Ui/Common/Common_Battle_CmdButton.flb.gz": named_layout([(90, 50, 20)], button)}


# The main menu's command list: its place on the screen, the row pitch of its nine
# buttons, how many rows its area shows, and each button's colour.
COMMAND_LIST = (20, 40)
COMMAND_PITCH = 26
COMMAND_ROWS_SHOWN = 6
COMMAND_COLOURS = tuple((60 + 20 * b, 60, 120) for b in range(9))
# The four party positions beside the command list, one under the other: each a tap over
# the position's button, whose picture stands a little to the right when the member is in
# the back row, and right of it the place of the member's status panel
# (e2e_dataset_menus.status_panel, 200 x 60 points).
HELP_LINE_Y = 204               # the command under the cursor's help line, below the list
POSITIONS = (200, 46)
POSITION_PITCH = 60
POSITION_SIZE = (36, 56)
BACK_ROW_SHIFT = 12
STATUS_PANEL_X = 240


def save_path_layouts():
    """The main menu and the save menu, as far as keys drive them: the main menu's top
    layout with its command list's place and hit areas, the help line of the command under
    the cursor (below the list) and the four party positions
    (POSITIONS: "TAP_Ins0010" to "TAP_Ins0013" over the front-row and back-row buttons of
    each position, and the places of the members' status panels), the command list's cell
    and nine buttons (Save is the fifth), each of its own colour (COMMAND_COLOURS), and the
    save and load screen's file, Yes, No and back buttons. The list's area holds the six
    rows the main menu shows at a time (COMMAND_ROWS_SHOWN), below the top's title band; the
    command screen moves up as the list scrolls, and has no background of its own, so that
    the positions beside the list show through. Down past the last command, or Up past the
    first, goes on to the positions, where a press picks a member and a second press swaps
    two members or moves one between the rows."""
    list_height = COMMAND_PITCH * COMMAND_ROWS_SHOWN
    top = [("COMMON_Common_Fieldmenu_Cmd_Ins0000", COMMAND_LIST[0], COMMAND_LIST[1], 160, list_height,
            (30, 30, 70, 255)),
           ("AREA_Ins0000", COMMAND_LIST[0], COMMAND_LIST[1], 160, list_height, (20, 20, 50, 255)),
           ("AREA_Ins0001", COMMAND_LIST[0] + 164, COMMAND_LIST[1], 8, list_height, (60, 60, 60, 255)),
           ("TAP_Ins0000", 400, 280, 70, 30, (90, 90, 90, 255)),
           ("MES_CC_hcamp_str_Ins0000", COMMAND_LIST[0], HELP_LINE_Y, 170, 20, (230, 230, 230, 255))]
    width, height = POSITION_SIZE
    for p in range(4):
        x, y = POSITIONS[0], POSITIONS[1] + POSITION_PITCH * p
        top += [("IMG_Btn_Position_00_Ins%04d" % p, x, y, width - BACK_ROW_SHIFT, height, (90, 130, 90, 255)),
                ("IMG_Btn_Position_01_Ins%04d" % p, x + BACK_ROW_SHIFT, y, width - BACK_ROW_SHIFT, height,
                 (90, 90, 130, 255)),
                ("TAP_Ins%04d" % (10 + p), x, y, width, height, (90, 90, 90, 255)),
                ("COMMON_Common_Status_Ins%04d" % p, STATUS_PANEL_X, y, 200, 60, (0, 0, 0, 0))]
    commands = [("AREA_Ins0000", 0, 0, 150, COMMAND_PITCH, (0, 0, 0, 0))]
    for b, colour in enumerate(COMMAND_COLOURS):
        # A tap area is not drawn: the button's picture under it shows the command.
        commands += [("IMG_Btn_Cmd_Ins%04d" % b, 0, COMMAND_PITCH * b, 150, COMMAND_PITCH - 2, colour + (255,)),
                     ("TAP_Ins%04d" % b, 0, COMMAND_PITCH * b, 150, COMMAND_PITCH - 2, colour + (255,))]
    load_save = [("TAP_Ins%04d" % k, 20, 20 + 44 * k, 300, 40, (50, 50 + 30 * k, 100, 255)) for k in range(5)]
    load_save += [("TAP_Ins0005", 340, 200, 60, 30, (60, 160, 60, 255)),
                  ("TAP_Ins0006", 410, 200, 60, 30, (160, 60, 60, 255)),
                  ("TAP_Ins0007", 400, 280, 70, 30, (90, 90, 90, 255))]
    return {"Flb/Ui/FieldMenu/FieldMenu_Top.flb.gz": named_layout([(10, 20, 40)], top),
            "Flb/Ui/Common/Common_Fieldmenu_Cmd.flb.gz": named_layout(None, commands),
            "Flb/Ui/Load/LoadSave.flb.gz": named_layout([(20, 40, 40)], load_save)}


def tga_rgba(width, height):
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 8)
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            on = (x // 8 + y // 8) % 2 == 0
            pixels += bytes((200, 120, 40, 160) if on else (0, 0, 0, 0))  # B, G, R, A
    return head + pixels


def lzss_literals(data):
    """A block in the LZSS form the map loader unpacks, all literals: a length word that
    counts itself, then per 8 bytes a flag byte 0xFF (all literal) and the bytes."""
    body = bytearray()
    for i in range(0, len(data), 8):
        chunk = data[i:i + 8]
        body.append((1 << len(chunk)) - 1)
        body += chunk
    return struct.pack("<H", len(body) + 2) + body


def rom_image(size, start):
    rom = bytearray(size)
    # Tile property set 0 (the set a zero map record names): property 1 all 0 (ground, no
    # wall), property 2 0x0F (a step leaves every tile in all four directions).
    properties = lzss_literals(bytes(256) + bytes([0x0F]) * 256)
    rom[ROM_TILE_PROPERTIES:ROM_TILE_PROPERTIES + len(properties)] = properties
    e2e_dataset_map_graphics.fill_rom(rom, lzss_literals)
    exit_entry = struct.pack("<BBBHH", EXIT_COLUMN, 0, 0x80 | 0x7F, EXIT_DESTINATION,
                             EXIT_ARRIVAL[0] | EXIT_ARRIVAL[1] << 8)
    struct.pack_into("<HH", rom, ROM_LONG_EXITS + 2 * 3, LONG_EXIT_ENTRIES, LONG_EXIT_ENTRIES + len(exit_entry))
    rom[ROM_LONG_EXITS + LONG_EXIT_ENTRIES:ROM_LONG_EXITS + LONG_EXIT_ENTRIES + len(exit_entry)] = exit_entry
    rom[EVENT_BANK:EVENT_BANK + len(IDLE_SCRIPT)] = IDLE_SCRIPT
    rom[EVENT_BANK + RETURN_SCRIPT_OFFSET:EVENT_BANK + RETURN_SCRIPT_OFFSET + len(RETURN_SCRIPT)] = RETURN_SCRIPT
    entrance = struct.pack("<HB", RETURN_SCRIPT_OFFSET, 0)
    rom[ROM_ENTRANCE_SCRIPTS:ROM_ENTRANCE_SCRIPTS + len(entrance) * ENTRANCE_MAPS] = entrance * ENTRANCE_MAPS
    rom[ROM_MAP23_ENTRANCE] = 0xFE
    rom[EVENT_BANK + BATTLE_SCRIPT_OFFSET:EVENT_BANK + BATTLE_SCRIPT_OFFSET + len(BATTLE_SCRIPT)] = BATTLE_SCRIPT
    rom[EVENT_BANK + TALK_SCRIPT_OFFSET:EVENT_BANK + TALK_SCRIPT_OFFSET + len(TALK_SCRIPT)] = TALK_SCRIPT
    rom[EVENT_BANK + EXTRA_TRIGGER_SCRIPT_OFFSET:EVENT_BANK + EXTRA_TRIGGER_SCRIPT_OFFSET + len(EXTRA_TRIGGER_SCRIPT)] = \
        EXTRA_TRIGGER_SCRIPT
    flag_bits = NPC_FLAG << 6
    npc = struct.pack("<HBBBBBBB", TALK_SCRIPT_OFFSET, flag_bits & 0xFF, flag_bits >> 8, NPC_TILE[0], NPC_TILE[1], 0, 0, 2)
    # Map 3's entries begin at MAP_OBJECT_ENTRIES; maps 4 and 23 have none.
    struct.pack_into("<HHH", rom, ROM_MAP_OBJECTS + 2 * 3, MAP_OBJECT_ENTRIES, MAP_OBJECT_ENTRIES + len(npc),
                     MAP_OBJECT_ENTRIES + len(npc))
    rom[ROM_MAP_OBJECTS + MAP_OBJECT_ENTRIES:ROM_MAP_OBJECTS + MAP_OBJECT_ENTRIES + len(npc)] = npc
    rom[ROM_OBJECT_FLAGS + NPC_FLAG // 8] |= 1 << (NPC_FLAG % 8)
    trigger = struct.pack("<HHB", TRIGGER_TILE[0] | TRIGGER_TILE[1] << 8, BATTLE_SCRIPT_OFFSET, 0)
    # Maps 3 and 4 begin their entries at TRIGGER_ENTRIES; only map 4 has one.
    struct.pack_into("<HHH", rom, ROM_TRIGGERS + 2 * 3, TRIGGER_ENTRIES, TRIGGER_ENTRIES,
                     TRIGGER_ENTRIES + len(trigger))
    rom[ROM_TRIGGERS + TRIGGER_ENTRIES:ROM_TRIGGERS + TRIGGER_ENTRIES + len(trigger)] = trigger
    rom[ROM_START_DATA] = START_HP
    rom[ROM_START_DATA + 1] = e2e_dataset_magic.START_MP
    rom[ROM_START_DATA + 2:ROM_START_DATA + 6] = bytes(e2e_dataset_magic.START_COMMANDS)
    rom[ROM_START_DATA + 6:ROM_START_DATA + 10] = bytes(START_STATS)
    rom[ROM_START_DATA + 10] = HAND_POWER
    rom[ROM_START_DATA + 15:ROM_START_DATA + 21] = bytes([0xFF]) * 6
    rom[ROM_COMMANDS + 1] = FIGHT_TARGETING
    rom[ROM_COMMANDS + 2 * e2e_dataset_magic.MAGIC_COMMAND + 1] = e2e_dataset_magic.MAGIC_TARGETING
    e2e_dataset_magic.fill_rom(rom)
    rom[ROM_FORMATIONS + 1] = FORMATION_SLOTS
    rom[ROM_MONSTERS] = MONSTER_SPEED
    struct.pack_into("<H", rom, ROM_MONSTERS + 8, MONSTER_HP)
    struct.pack_into("<H", rom, ROM_MONSTERS + 0x1B, MONSTER_STATUS)
    rom[ROM_MONSTER_SCRIPTS:ROM_MONSTER_SCRIPTS + len(MONSTER_SCRIPT)] = MONSTER_SCRIPT
    rom[ROM_MONSTER_MASKS:ROM_MONSTER_MASKS + len(MONSTER_MASK)] = MONSTER_MASK
    bank_e2 = ROM_MONSTER_LAYOUTS & ~0xFFFF
    struct.pack_into("<H", rom, ROM_MONSTER_LAYOUTS, MONSTER_LAYOUT_RECORDS)
    for s, (column, row) in enumerate(MONSTER_PLACES):
        struct.pack_into("<HBB", rom, bank_e2 + MONSTER_LAYOUT_RECORDS + 4 * s, 512 * row + 32 * column,
                         *MONSTER_PLACE_SIZE)
    rom[ROM_ACTION_SCRIPTS] = 0xFF
    rom[ROM_ACTION_SEQUENCES] = 0xFE
    rom[ROM_ACTION_SEQUENCES + 2] = 0xFF
    for animation in BATTLE_ANIMATIONS:
        at = ROM_ANIMATION_HEADERS + len(ANIMATION_HEADER) * animation
        rom[at:at + len(ANIMATION_HEADER)] = ANIMATION_HEADER
    script = new_game_script(start)
    assert ROM_NEW_GAME_SCRIPT + len(script) <= EVENT_BANK + BATTLE_SCRIPT_OFFSET
    rom[ROM_NEW_GAME_SCRIPT:ROM_NEW_GAME_SCRIPT + len(script)] = script
    e2e_dataset_load.add_save_point(rom, EVENT_BANK, ROM_TRIGGERS)
    if start == "monkey":
        e2e_dataset_monkey.fill_rom(rom, EVENT_BANK, ROM_TRIGGERS, ROM_MAP_OBJECTS, ROM_OBJECT_FLAGS,
                                    ROM_ANIMATION_HEADERS, ANIMATION_HEADER)
    return rom


def build(out_dir, font, rom_size, start):
    write(out_dir, "misc/rom.bin.gz", rom_image(rom_size, start))
    write(out_dir, "misc/vpad.bin.gz", tga_rgba(64, 64))
    os.makedirs(os.path.join(out_dir, "obb", "font"), exist_ok=True)
    shutil.copyfile(font, os.path.join(out_dir, "obb", "font", "Arial-Bold.ttf"))

    write(out_dir, "Flb/Ui/Title/Title_Logo_KORV.flb.gz",
          animated_layout([(240, 240, 240), (30, 60, 160), (240, 240, 240)], LOGO_FRAMES))
    write(out_dir, "Flb/Ui/Title/Title.flb.gz", title_menu_layout())
    write(out_dir, "Flb/Ui/Title/Title_RightBottomCorner.flb.gz", title_corner_layout())
    write(out_dir, "Flb/Ui/Common/Common_anime_Cur_Bar_00.flb.gz", animated_layout([(250, 210, 60)], 8))
    write(out_dir, "Flb/TitleLogo/Demo_TitleLogo.flb.gz",
          animated_layout([(10, 10, 40), (160, 40, 40), (220, 180, 60), (10, 10, 40)], LOGO_SCENE_FRAMES,
                          ["MES_CC_hcamp_str_table857_Ins0000"]))

    for name, data in battle_command_layouts().items():
        write(out_dir, name, data)
    for name, data in (list(save_path_layouts().items()) + list(e2e_dataset_load.layouts().items()) +
                       list(e2e_dataset_magic.layouts().items()) + list(e2e_dataset_pause.layouts().items())):
        write(out_dir, name, data)
    e2e_dataset_message.write_files(lambda relative, data: write(out_dir, relative, data))
    e2e_dataset_menus.write_files(lambda relative, data: write(out_dir, relative, data))

    for number in FIELD_MAPS:
        map_path = os.path.join(out_dir, "obb", "field", "map", "map%03d.bin.gz" % number)
        os.makedirs(os.path.dirname(map_path), exist_ok=True)
        field_map_writer.cmd_map(argparse.Namespace(out=map_path, picture=None, cell=None))
    for name in ("battle/bg/Land000.tga.gz", "battle/bg/Land001.tga.gz"):
        write(out_dir, name, tga_rgba(256, 256))
    for n in list(range(0x0E)) + [0xFF]:
        write(out_dir, "character/char%02x.bmp.gz" % n, field_map_writer.bmp8(16, 16, lambda x, y: (x + 16 * y) % 256))
    if start in e2e_dataset_worldmap.STARTS:
        e2e_dataset_worldmap.write_files(lambda relative, data: write(out_dir, relative, data), start)
    if start == "monkey":
        e2e_dataset_monkey.write_files(lambda relative, data: write(out_dir, relative, data))
    if start in TITLE_STARTS:
        e2e_dataset_worldmap.write_files(lambda relative, data: write(out_dir, relative, data), "opening")
    e2e_dataset_handheld.write(out_dir)
    obb = os.path.join(out_dir, "obb")
    e2e_dataset_program_texts.write(obb)
    e2e_dataset_program_messages.write(obb, e2e_dataset_monkey.messages() if start == "monkey" else ())
    e2e_dataset_program_battle.write(obb, e2e_dataset_monkey.SHOP_TITLE_IDS if start == "monkey" else None)
    e2e_dataset_program_field.write(obb, tile=EXTRA_TRIGGER_TILE, script=EXTRA_TRIGGER_SCRIPT_OFFSET)
    if start in TITLE_STARTS + ("opening",):
        e2e_dataset_program_scenes.write(obb)


def halve_program_data(out_dir):
    """Cuts every file of obb/program/ to the first half of its bytes: the program data as a
    damaged copy would leave it, which the game must refuse file by file and play on."""
    folder = os.path.join(out_dir, "obb", "program")
    for name in sorted(os.listdir(folder)):
        path = os.path.join(folder, name)
        with open(path, "rb") as f:
            data = f.read()
        with open(path, "wb") as f:
            f.write(data[:len(data) // 2])


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out_dir")
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--rom-size", type=lambda s: int(s, 0), default=ROM_SIZE)
    parser.add_argument("--start", choices=("title", "field", "monkey") + e2e_dataset_worldmap.STARTS, default="title",
                        help="field: the new-game script leaves out the title and goes to the field at once; "
                             "monkey: the title start with every screen a key monkey is to reach "
                             "(e2e_dataset_monkey.py); "
                             "the others: see e2e_dataset_worldmap.py")
    parser.add_argument("--halve-program-data", action="store_true",
                        help="cut every file of obb/program/ to half its size (a damaged copy)")
    args = parser.parse_args()
    if not os.path.isfile(args.font):
        sys.exit("make_e2e_dataset: no font at %s (install fonts-liberation2 or give --font)" % args.font)
    if args.rom_size < ROM_NEW_GAME_SCRIPT + len(new_game_script(args.start)) or args.rom_size > ROM_SIZE:
        sys.exit("make_e2e_dataset: --rom-size must hold the event scripts and fit the 8 MB ROM")
    build(args.out_dir, args.font, args.rom_size, args.start)
    if args.halve_program_data:
        halve_program_data(args.out_dir)


if __name__ == "__main__":
    main()
