#!/usr/bin/env python3
"""Writes a program data set of full size: every table of obb/program/ at the row count
and about the byte size the game's own has, with synthetic contents.

  python3 tools/make_full_program_data.py OUT_DIR

Writes OUT_DIR/obb/program/ through the writers of tools/ (mes_writer.py and the
program_*_writer.py of each group), imported as modules. The contents are made up and
deterministic (one fixed seed): plausible shapes, never the game's data. Every file is
one that QX7's checks take; bench/program_data_load.cpp reads the set and names any file
that is refused.

The sizes:
  messages   8838 messages in 13 languages (texts of about 54 bytes, a block of about
             6.5 MB), 8838 labels, 2369 game id pairs, 2664 menu id pairs, 236 overrides
  texts      text1.bin and text2.bin: 6096 strings in 6 languages; font12.bin 1820 glyphs
             of 12 rows; font8.bin and font6.bin 365 glyphs of 8 rows; text_table3.bin (64
             strings) and glyph_font1.bin (128 glyphs) small; sheet_variants.bin 164
             records; key_glyph_map.bin 256 entries
  battle     406 magic and 35 summon effect rows, 143 weapon records, 5 shop titles, 6
             equipment row labels, about 40 KB of title graphics
  field      328 extra triggers, 144 tile animation records, the longest list of tile
             writes (77) for each of the 53 maps whose writes are not built in (4081
             rows), 165 sprite tile sources, 64 pose rows, 172 palette programs, 128
             sprite groups
  scenes     the rail ride (37 curve blocks, 20 kinds, 52 track records: the ride ends in
             record 37 and its record offset stays below 0x100), the scene metasprites
             filling their 5078 bytes, 165 character graphics and 58 pose rows, 11 credit
             pages of up to 4 lines, 256 tile rows, the final picture's two blocks of
             16 KB unpacked
"""

import os
import random
import sys
from pathlib import Path

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import mes_writer  # noqa: E402
import program_messages_writer  # noqa: E402
import program_battle_writer  # noqa: E402
import program_field_writer  # noqa: E402
import program_scenes_writer  # noqa: E402
import program_texts_writer  # noqa: E402
import program_writer_common  # noqa: E402

SEED = 0x51C7


# ---- messages ----------------------------------------------------------------------------

MESSAGES, LANGUAGES = mes_writer.MESSAGES, mes_writer.LANGUAGES
GAME_ID_PAIRS, GAME_IDS, GAME_LABELS = 2369, range(3262, 6112), range(3277, 5658)
MENU_ID_PAIRS, MENU_IDS, MENU_LABELS = 2664, range(0, 2694), range(5658, 8838)
OVERRIDES = 236
SYLLABLES = ["ka", "ri", "to", "mu", "sel", "an", "dor", "vi", "el", "ro", "na", "qua", "zen", "po", "li",
             "ber", "ta", "ish", "un", "go"]
# Letters of the languages whose texts take two and three bytes a character in UTF-8.
ACCENTED = "".join(chr(c) for c in range(0xE0, 0x100))
SYLLABARY = "".join(chr(c) for c in range(0x3041, 0x3097))
LABEL_KINDS = ["FIELD", "EVENT", "BATTLE", "MENU", "SHOP", "HELP", "ITEM", "MAGIC", "NAVI"]


def latin_text(rng, length, accents):
    words = []
    while sum(len(w) + 1 for w in words) < length:
        word = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(1, 3)))
        if accents and rng.random() < 0.3:
            place = rng.randrange(len(word))
            word = word[:place] + rng.choice(ACCENTED) + word[place + 1:]
        words.append(word.capitalize() if not words else word)
    return " ".join(words)[:length].rstrip() + "."


def message_text(rng, language):
    """A text of about 54 bytes in UTF-8: language 0 in three-byte characters, 1-3 with
    accented letters, the others plain."""
    if language == 0:
        return "".join(rng.choice(SYLLABARY) for _ in range(rng.randint(4, 32)))
    return latin_text(rng, rng.randint(14, 92), accents=1 <= language <= 3)


def messages_description(rng):
    texts = {}
    for index in range(MESSAGES):
        # A few messages have no text in any language, as unused entries do.
        if rng.random() < 0.02:
            continue
        texts[index] = {lang: message_text(rng, lang) for lang in range(LANGUAGES)}
    labels = {i: "%s_%04d" % (LABEL_KINDS[i * len(LABEL_KINDS) // MESSAGES], i) for i in range(MESSAGES)}
    # 53 font-size ranges over the label indexes, every other one in the small font.
    starts = sorted(rng.sample(range(1, MESSAGES), 52))
    ranges = [[0, 0]] + [[s, n % 2] for n, s in enumerate(starts, 1)]
    game = sorted(rng.sample(GAME_IDS, GAME_ID_PAIRS))
    menu = sorted(rng.sample(MENU_IDS, MENU_ID_PAIRS))
    overrides = []
    for n in range(OVERRIDES):
        language = rng.choice([-1] + list(range(LANGUAGES)))
        overrides.append({"index": rng.randrange(MESSAGES), "language": language, "expand": n % 2,
                          "text": message_text(rng, max(language, 0))})
    return {"texts": texts, "labels": labels, "ranges": ranges,
            "game_ids": [[i, rng.choice(GAME_LABELS)] for i in game],
            "menu_ids": [[i, rng.choice(MENU_LABELS)] for i in menu],
            "overrides": overrides}


def message_files(rng):
    return mes_writer.files(messages_description(rng))


# The message group's own tables at their full row counts: 441 album rows, 131 navigation
# hints (the last one empty), 157 message-progress pairs (tools/program_messages_writer.py).
def message_program_files(rng):
    album = {str(r): {"label": "DL_A%05d" % r, "codes": [rng.randrange(1, 0x300) for _ in range(rng.randint(1, 4))]}
             for r in range(1, program_messages_writer.ALBUM_ROWS - 1)}
    hints = {str(r): {"label": "navi_mes%03d" % r, "start": 0x8000 + rng.randrange(0x80), "end": rng.randrange(441),
                      "place": [rng.randrange(256), rng.randrange(256)]}
             for r in range(1, program_messages_writer.HINT_ROWS - 1) if r != 129}
    progress = [[1000 + 7 * n, 0x8000 + n] for n in range(program_messages_writer.PROGRESS_PAIRS - 2)]
    return program_messages_writer.files(
        {"album_conditions": album, "navigation_hints": hints, "message_progress": progress})


# ---- texts and fonts ------------------------------------------------------------------------

TEXT_STRINGS, TEXT_LANGUAGES = 6096, 6
LARGE_GLYPHS, SMALL_GLYPHS = 1820, 365
KEY_SYMBOL_STRING, NAME_CHARACTER_SET = 208, 5668


def text_table(rng, glyphs):
    """TEXT_STRINGS strings in TEXT_LANGUAGES languages, codes below the font's glyph count:
    names, menu words and short descriptions, a few strings empty."""
    strings = {0: list(range(32, min(glyphs, 256))), KEY_SYMBOL_STRING: list(range(33, 53)),
               NAME_CHARACTER_SET: list(range(65, 91)) + list(range(97, 123)) + list(range(48, 58))}
    for s in range(1, TEXT_STRINGS):
        if s in strings or rng.random() < 0.03:
            continue
        long_text = rng.random() < 0.25
        strings[s] = {str(lang): [rng.randrange(32, glyphs) for _ in range(rng.randint(12, 48) if long_text
                                                                             else rng.randint(2, 12))]
                      for lang in range(TEXT_LANGUAGES)}
    return program_texts_writer.text_table(strings, TEXT_STRINGS, TEXT_LANGUAGES)


def font(rng, height, count, widest):
    shapes = []
    for g in range(count):
        width = rng.randint(max(1, widest - 4), widest)
        shapes.append((width, [[rng.choice((0, 0, 1, 2, 3)) for _ in range(width)] for _ in range(height)]))
    return program_texts_writer.glyph_font(height, count, lambda g: shapes[g])


def text_files(rng):
    table2, table1 = text_table(rng, LARGE_GLYPHS), text_table(rng, SMALL_GLYPHS)
    return {
        "text2.bin": table2,
        "font12.bin": font(rng, 12, LARGE_GLYPHS, 12),
        "text1.bin": table1,
        "font8.bin": font(rng, 8, SMALL_GLYPHS, 8),
        "font6.bin": font(rng, 8, SMALL_GLYPHS, 6),
        "text_table3.bin": program_texts_writer.text_table(
            {s: [rng.randrange(32, 128) for _ in range(rng.randint(4, 24))] for s in range(64)}, 64),
        "glyph_font1.bin": font(rng, 8, 128, 8),
        "sheet_variants.bin": program_texts_writer.sheet_variants(
            {s: [rng.randrange(4), rng.randrange(16)] for s in range(0, 164, 3)}),
        "key_glyph_map.bin": program_texts_writer.key_glyph_map({c: c % 20 for c in range(256)}),
    }


# ---- battle effects and the menus' tables ------------------------------------------------------


def effect_row(rng):
    return {"target_animation": rng.randrange(0x300), "layer1_animation": rng.choice([0xFFFF, rng.randrange(0x200)]),
            "layer2_animation": rng.choice([0xFFFF, rng.randrange(0x200)]), "sprite_palette_row": rng.randrange(16),
            "effect_palette": rng.randrange(256), "layer_palette_row": rng.randrange(16),
            "effect_number": rng.randrange(64), "sprite_group": rng.choice([0xFFFF, rng.randrange(128)]),
            "target_delay": rng.randrange(8), "layer_bits": rng.randrange(4)}


def tiles(rng, count):
    return {"depth": 0, "tiles": [bytes(rng.randrange(256) for _ in range(32)).hex() for _ in range(count)]}


def palette(rng, colours):
    return {"colours": [rng.randrange(0x8000) for _ in range(colours)]}


def weapon_record(rng):
    return {"swing": rng.randrange(64), "palette_entry": rng.randrange(16), "hit": rng.randrange(64),
            "palette": rng.randrange(256), "mode": rng.randrange(8), "hit_parameter": rng.randrange(7)}


def battle_files(rng):
    description = {
        "magic_effects": {"rows": {str(r): effect_row(rng) for r in range(program_battle_writer.MAGIC_ROWS)}},
        "summon_effects": {"rows": {str(r): effect_row(rng) for r in range(program_battle_writer.SUMMON_ROWS)}},
        "weapon_effects": {table: {str(n): weapon_record(rng) for n in range(count)}
                           for table, count in program_battle_writer.WEAPON_TABLES},
        "shop_titles": [rng.randrange(8838) for _ in range(program_battle_writer.SHOP_TITLES)],
        "equipment_row_labels": [rng.randrange(8838) for _ in range(program_battle_writer.EQUIPMENT_ROWS)],
        # About 40 KB: two 384-tile sets and a 400-tile set, two 256-colour palettes, the
        # cursor's 24 tiles, 16 colours and 8 frames of 4 sprites in 4 animations.
        "title_graphics": {
            "set_a_tiles": [tiles(rng, 384), tiles(rng, 384)],
            "set_a_palettes": [palette(rng, 256), palette(rng, 256)],
            "set_b_tiles": tiles(rng, 400),
            "cursor_tiles": tiles(rng, 24),
            "cursor_palette": palette(rng, 16),
            "cursor_frames": {"frames": [[[rng.randrange(160), 0x4000 | rng.randrange(240), rng.randrange(24)]
                                          for _ in range(4)] for _ in range(8)],
                              "animations": [[[f, 4 + rng.randrange(8)] for f in range(8)] for _ in range(4)]},
        },
    }
    return program_battle_writer.build(description)


# ---- field, map, object and palette tables ----------------------------------------------------

# The maps with tile writes, less those whose writes are built in and those sharing
# another map's.
PATCH_MAPS = [21, 57, 59, 60, 70, 76, 78, 98, 100, 113, 116, 117, 119, 123, 126, 147, 154, 168, 175, 187, 188,
              195, 196, 197, 198, 206, 217, 219, 237, 242, 250, 253, 262, 269, 270, 271, 288, 297, 300, 305,
              306, 323, 329, 334, 343, 346, 384, 385, 397, 410, 417, 420, 421]
PATCHES_PER_MAP = 77


def sprite_group(rng):
    parts = [{"dx": rng.randint(-64, 64), "dy": rng.randint(-64, 64), "width": rng.choice([8, 16, 32]),
              "height": rng.choice([8, 16, 32]), "attr0": rng.randrange(0x4000), "attr1": rng.randrange(0x10000),
              "attr2": rng.randrange(0x10000)} for _ in range(rng.randint(1, 8))]
    group_tiles = [{"source": rng.randrange(0x10000), "destination": rng.randrange(1024), "size": rng.randint(1, 8),
                    "count": rng.randint(1, 4), "mode": rng.choice([0, 1, 255]), "stride": rng.randrange(4)}
                   for _ in range(rng.randint(1, 4))]
    return {"y": rng.randint(-32, 96), "list": rng.randrange(5), "parts": parts, "tiles": group_tiles}


def field_files(rng):
    description = {
        "extra_triggers": [{"map": 1 + rng.randrange(511), "x": rng.randrange(64), "y": rng.randrange(64),
                            "script": rng.randrange(0x10000), "bank": rng.randrange(6)}
                           for _ in range(program_field_writer.EXTRA_TRIGGER_ROWS)],
        "tile_animation_frames": [{"record": r, "speed": rng.choice([1, 0x80, 0x100, 0x200, 0x400]),
                                   "frames": [rng.randrange(0x800) * 32 % 0x10000 for _ in range(4)]}
                                  for r in range(program_field_writer.TILE_ANIMATION_RECORDS)],
        "map_tile_patches": [{"map": m, "layer": 1 + w % 3, "x": w % 64, "y": rng.randrange(64),
                              "tile": rng.randrange(256)} for m in PATCH_MAPS for w in range(PATCHES_PER_MAP)],
        "sprite_tile_sources": [{"sheet": s, "bank": rng.randrange(0x80, 0x100), "offset": rng.randrange(0x800) * 32}
                                for s in range(program_field_writer.SPRITE_TILE_SHEETS)],
        "pose_tiles": [{"pose": p, "offsets": [rng.randrange(0x80) * 32 for _ in range(6)]}
                       for p in range(program_field_writer.POSES)],
        "palette_programs": [{"map": 1 + rng.randrange(511), "a": rng.randrange(256), "b": rng.randrange(256),
                              "c": rng.randrange(256), "d": rng.randrange(256), "e": rng.randrange(256),
                              "kind": r % 10 - 1, "p": [rng.randint(-1, 255) for _ in range(5)]}
                             for r in range(program_field_writer.PALETTE_PROGRAMS)],
        "sprite_groups": [sprite_group(rng) for _ in range(program_field_writer.SPRITE_GROUPS)],
    }
    return program_field_writer.build(description)


# ---- world map, rail ride, scene and credit data ------------------------------------------------

RAIL_TRACK_RECORDS, RAIL_END_RECORD = 52, 37
FINAL_BLOCK_BYTES = 16384


def rail_ride(rng):
    blocks = {}
    for n in range(program_scenes_writer.CURVE_BLOCKS):
        if n >= program_scenes_writer.KIND_BLOCKS_FROM:
            blocks[str(n)] = [rng.randrange(program_scenes_writer.KINDS) for _ in range(32)]
        else:
            blocks[str(n)] = [rng.randrange(256) for _ in range(32)]
    kinds = {str(k): [[e, rng.randrange(240), rng.randrange(160), rng.randrange(0x400)]
                      for e in range(program_scenes_writer.KIND_ENTRIES)] for k in range(program_scenes_writer.KINDS)}
    track = []
    for r in range(RAIL_TRACK_RECORDS):
        record = [rng.randint(0, most) for most in program_scenes_writer.TRACK_BLOCK_MOST]
        if r <= 40:
            record[3] = 0  # the ride's first records keep the bend profile of block 28
        command = 0
        if r == RAIL_END_RECORD:
            command = program_scenes_writer.END_OF_RIDE
        elif r % 9 == 3:
            command = 0xE0 + r // 9 % 3  # a battle
        elif r % 11 == 5:
            command = 0x80 + r  # a change of course
        track.append(record + [command])
    return {"curve_blocks": blocks, "kinds": kinds, "track": track}


def scene_metasprites(rng):
    # Number 1 shares number 0's record; the others fill the 5078 bytes.
    sprites, room = {}, program_scenes_writer.METASPRITE_DATA_BYTES
    numbers = [0] + list(range(2, program_scenes_writer.METASPRITES))
    for k, n in enumerate(numbers):
        pieces = min(255, (room - (len(numbers) - k - 1) * 5 - 1) // 4, 11 + (k % 3))
        sprites[str(n)] = [[rng.randint(-32, 31), rng.randint(-32, 31), rng.randrange(256), rng.randrange(256)]
                           for _ in range(pieces)]
        room -= 1 + 4 * pieces
    return sprites


def picture(rng, length):
    """Tiles of 32 bytes drawn from a small set of shapes, as a picture's are: it packs."""
    shapes = [bytes(rng.randrange(256) for _ in range(32)) for _ in range(48)]
    return bytes(b"".join(rng.choice(shapes) for _ in range(length // 32))).hex()


def scene_files(rng):
    description = {
        "rail_ride": rail_ride(rng),
        "scene_metasprites": scene_metasprites(rng),
        "character_graphics": {
            "graphics": {str(g): [rng.randrange(0x800) * 32, rng.randint(0xF6, 0xF9)]
                         for g in range(program_scenes_writer.CHARACTER_GRAPHICS)},
            "poses": {str(r): [rng.randrange(0x40) * 32 for _ in range(6)]
                      for r in range(program_scenes_writer.POSE_ROWS)}},
        "credit_pages": [[rng.randrange(8838) for _ in range(1 + p % 4)] for p in range(11)],
        "tile_rows": {str(t): 16 * rng.randrange(16) for t in range(program_scenes_writer.TILE_ROWS)},
        "final_picture": [picture(rng, FINAL_BLOCK_BYTES), picture(rng, FINAL_BLOCK_BYTES)],
    }
    return program_scenes_writer.files(description)


# ---- the set -------------------------------------------------------------------------------------


def files():
    """Every file of the set by name."""
    out = {}
    for make in (message_files, message_program_files, text_files, battle_files, field_files, scene_files):
        made = make(random.Random("%d %s" % (SEED, make.__name__)))
        assert not set(made) & set(out), "two groups write %s" % sorted(set(made) & set(out))
        out.update(made)
    return out


def main(argv):
    if len(argv) != 2:
        sys.exit(__doc__)
    program = Path(argv[1]) / "obb" / "program"
    made = files()
    program_writer_common.write_files(made, program)
    print("make_full_program_data: %d files, %d bytes in %s" % (len(made), sum(map(len, made.values())), program))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
