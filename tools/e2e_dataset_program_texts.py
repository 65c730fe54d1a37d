"""The text tables, glyph fonts, sprite sheet variants and key-symbol code map of the
end-to-end data set (make_e2e_dataset.py), written through program_texts_writer.py as
OBB_DIR/program/, where QX7 reads them at start-up (src/app/program_data_texts.cpp):

  text2.bin        the handheld text table: the machine's text table 0 and the menus'
                   second text block (TABLE_STRINGS, below)
  text1.bin        the menus' first text block: the same table
  font12.bin       the machine's glyph font 0 and the menus' 12-pixel font
  font8.bin, font6.bin   the menus' 8-pixel font and 6-pixel-advance font (8 rows high)
  glyph_font1.bin  the machine's glyph font 1 (as font8.bin)
  text_table3.bin  the machine's text table 3: string 0, the character set
  sheet_variants.bin   every sheet without variants: each sheet is drawn from its own
                   charNN file, as the set's character sheets are
  key_glyph_map.bin    key code c shown by character c mod 20 of string 208

The fonts: glyph g is GLYPH_WIDTH pixels wide, pixel value 1 (the text colour) in column 0
of rows 0-6 and, in columns 1-4 of rows 0-6, where glyph_pixel(g, x, y) says so; glyphs 0
and 32 (the space) are blank. Special code b of a font is glyph b, so the texts' codes are
their characters' own codes (ASCII), and code 0 ends a text.

The table's strings (TABLE_STRINGS): the handheld-style menus' labels of the bestiary
(e2e_dataset_handheld.py's menus draw with these files), string 0 (the characters from 32
up, which the menus' single-character drawer picks from), string 208 (the 20 key and table
symbols), 5093 + c (character c's default name, "CHARc"), 5474 + k (the map-name window's
name of map name k, "MAP k": the window is centred by its width) and 5668 (the name
character set: capitals, small letters, digits). write(obb_dir, texts) lays texts of its
own over these ({id: text}), so that the widths the machine measures for the messages the
set shows (a centred battle message, a map name) match their texts.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import program_texts_writer  # noqa: E402

GLYPH_WIDTH = 6
GLYPH_COUNT = 400
STRING_COUNT = 6200

# The handheld-style bestiary's list labels and its first row's texts.
MENU_STRINGS = {
    6093: "BESTIARY", 6094: "RATE", 6095: "%", 2514: "VIEW", 2483: "BACK",
    2513: "?", 1039: "SLIME", 2468: "X",
}
CHARACTER_SET = "".join(chr(c) for c in range(32, 216))
KEY_SYMBOLS = "ABLR<>^v+-*/=XYZSTUW"
NAME_SET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
DEFAULT_NAME = 5093
MAP_NAME = 5474
NAME_CHARACTER_SET = 5668


def table_strings():
    strings = {0: CHARACTER_SET, 208: KEY_SYMBOLS, NAME_CHARACTER_SET: NAME_SET}
    for c in range(16):
        strings[DEFAULT_NAME + c] = "CHAR%d" % c
    for k in range(256):
        strings[MAP_NAME + k] = "MAP %d" % k
    strings.update(MENU_STRINGS)
    return strings


TABLE_STRINGS = table_strings()


def glyph_pixel(g, x, y):
    """Whether glyph g sets pixel (x, y) (x 0-5, y 0-7)."""
    if g in (0, 32) or y > 6 or x > 4:
        return False
    return x == 0 or (g >> ((x - 1 + y) % 8)) & 1 == 1


def font(height):
    def glyph(g):
        rows = [[1 if glyph_pixel(g, x, y) else 0 for x in range(GLYPH_WIDTH)] for y in range(height)]
        return GLYPH_WIDTH, rows
    return program_texts_writer.glyph_font(height, GLYPH_COUNT, glyph)


def text_table(texts=None):
    strings = dict(TABLE_STRINGS)
    strings.update(texts or {})
    return program_texts_writer.text_table(strings, STRING_COUNT)


def menu_files(texts=None):
    """The menus' texts and fonts (text1.bin, text2.bin, font8.bin, font12.bin,
    font6.bin) by name."""
    table = text_table(texts)
    return {"text1.bin": table, "text2.bin": table, "font8.bin": font(8), "font12.bin": font(12),
            "font6.bin": font(8)}


def files(texts=None):
    """Every file of this group by name."""
    out = menu_files(texts)
    out["glyph_font1.bin"] = font(8)
    out["text_table3.bin"] = program_texts_writer.text_table({0: CHARACTER_SET}, 1)
    out["sheet_variants.bin"] = program_texts_writer.sheet_variants({})
    out["key_glyph_map.bin"] = program_texts_writer.key_glyph_map({c: c % 20 for c in range(256)})
    return out


def write(obb_dir, texts=None):
    """Writes the files into OBB_DIR/program/; `texts` ({id: text}) over the table's."""
    program_texts_writer.write(files(texts), os.path.join(obb_dir, "program"))
