#!/usr/bin/env python3
"""Writes the program data files of the text tables, glyph fonts, sprite sheet variants and
key-symbol code map that QX7 reads from the data folder's program/ at start-up
(src/app/program_data_texts.cpp), from a readable description.

  python3 tools/program_texts_writer.py DESCRIPTION.json OUTDIR

DESCRIPTION is a JSON object {file name: description}; each file is written into OUTDIR
under its name (text2.bin, font12.bin, text1.bin, font8.bin, font6.bin, text_table3.bin,
glyph_font1.bin, sheet_variants.bin, key_glyph_map.bin). A description names its "kind":

text_table -- the program's text table, little-endian:
    0   4        zero (the program's prefix)
    4   4        "TEXT"
    8   1        language count L
    9   3        string count N
    12  4        end offset of the last string
    16  4 x N x L  start offset of string s in language l at index s x L + l
    then the strings in that order, UTF-8 (code points up to 0xFFFF), each running to the
    next start offset.
  {"kind": "text_table", "languages": L (1), "count": N (one more than the highest id),
   "terminator": a code put after every given string (0; null for none),
   "strings": {"id": text}}
  A text is a string (its characters are the codes), a list of code points, or an object
  {"language": text} for a string that differs by language (the others empty). A string
  not given is empty, without a terminator.

glyph_font -- the program's glyph font, little-endian:
    0   4        zero (the program's prefix)
    4   4        "FONT"
    8   1        glyph height H in pixel rows
    10  2        glyph count G
    12  2 x 128  special codes 0-127 (code 0 ends the texts drawn with the font)
    268 4 x G    offset of each glyph from the start of the font
    then each glyph: its width in pixels, its bytes per row (2 bits a pixel, the fewest
    that hold its width), and H rows of that many bytes, pixel 0 in the lowest bits.
  {"kind": "glyph_font", "height": H, "count": G, "width": the width of glyphs not listed
   (5), "style": the pixels of glyphs not listed: "marked" (a marker pixel of value 3 at
   the top-left corner and, in the column to its right, the glyph's number plus
   "mark_offset" two bits a row over the first six rows, low bits first; the test fonts'
   look, read back by tests/menus/menu_text_font.h) or "blank" (none); "mark_offset" (0),
   "special": {"n": code} (special code n is n unless given here),
   "glyphs": {"g": {"width": w, "rows": ["0123", ...]}} (pixel values by row, top first)}

sheet_variants -- ours: "SHTV", a 32-bit count of 164, then 164 records {default variant,
  variant mask} of one byte each, sheet by sheet (336 bytes).
  {"kind": "sheet_variants", "sheets": {"sheet": [default variant, variant mask]}}; sheets
  not given are [0, 0] (no variants).

key_glyph_map -- ours: "KEYG", a 32-bit count of 256, then 256 bytes: byte c is the place
  in string 208 of the character that shows key code c (264 bytes).
  {"kind": "key_glyph_map", "map": {"code": place}}; codes not given are 255 (a place past
  any character: the symbol is left blank).

Every size the program fixes (164 sheets, 256 codes, 128 special codes) is written in full,
so a description of any size up to the real tables' writes a set of that size.
"""

import json
import struct
import sys

from program_writer_common import write_files

SPECIAL_CODES = 128
SHEET_COUNT = 164
KEY_CODES = 256


def _codes(text):
    if isinstance(text, str):
        return [ord(c) for c in text]
    return [int(c) for c in text]


def utf8(codes):
    out = bytearray()
    for c in codes:
        if c < 0 or c > 0xFFFF:
            raise ValueError("code point %d is outside 0-0xFFFF" % c)
        if c < 0x80:
            out.append(c)
        elif c < 0x800:
            out += bytes([0xC0 | c >> 6, 0x80 | (c & 0x3F)])
        else:
            out += bytes([0xE0 | c >> 12, 0x80 | (c >> 6 & 0x3F), 0x80 | (c & 0x3F)])
    return bytes(out)


def text_table(strings, count=None, languages=1, terminator=0):
    """A text table: `strings` maps an id to its codes (a str or a list of code points, the
    same in every language) or to {language: codes}."""
    ids = [int(i) for i in strings]
    if count is None:
        count = max(ids) + 1 if ids else 0
    if any(i < 0 or i >= count for i in ids):
        raise ValueError("a string id lies outside the %d strings" % count)
    if not 1 <= languages <= 255 or count >= 1 << 24:
        raise ValueError("1-255 languages and fewer than 2^24 strings")
    by_id = {int(i): t for i, t in strings.items()}
    blob = bytearray(16 + 4 * count * languages)
    blob[4:8] = b"TEXT"
    blob[8] = languages
    blob[9:12] = count.to_bytes(3, "little")
    for s in range(count):
        text = by_id.get(s)
        for lang in range(languages):
            struct.pack_into("<I", blob, 16 + 4 * (s * languages + lang), len(blob))
            if text is None:
                continue
            if isinstance(text, dict):
                one = text.get(str(lang), text.get(lang))
                if one is None:
                    continue
            else:
                one = text
            codes = _codes(one)
            if terminator is not None:
                codes.append(int(terminator))
            blob += utf8(codes)
    struct.pack_into("<I", blob, 12, len(blob))
    return bytes(blob)


def row_bytes(width):
    return max(1, min(4, (2 * width + 7) // 8))


def marked_rows(number, height):
    """The rows of a marked glyph: marker 3 at (0, 0), `number` two bits a row in column 1."""
    rows = []
    for r in range(height):
        row = [3 if r == 0 else 0, (number >> (2 * r)) & 3 if r < 6 else 0]
        rows.append(row)
    return rows


def glyph_font(height, count, glyph, special=None):
    """A glyph font of `count` glyphs `height` rows high; glyph(g) answers (width, rows),
    rows a list of `height` lists of pixel values (left first, shorter lists padded)."""
    if not 1 <= height <= 255 or not 0 <= count <= 0xFFFF:
        raise ValueError("height 1-255 and at most 65535 glyphs")
    blob = bytearray(268 + 4 * count)
    blob[4:8] = b"FONT"
    blob[8] = height
    struct.pack_into("<H", blob, 10, count)
    codes = {n: n for n in range(SPECIAL_CODES)}
    codes.update({int(n): int(c) for n, c in (special or {}).items()})
    for n in range(SPECIAL_CODES):
        struct.pack_into("<H", blob, 12 + 2 * n, codes[n])
    for g in range(count):
        width, rows = glyph(g)
        if not 0 <= width <= 16:
            raise ValueError("glyph %d is %d pixels wide, more than 16" % (g, width))
        per_row = row_bytes(width)
        struct.pack_into("<I", blob, 268 + 4 * g, len(blob))
        blob += bytes([width, per_row])
        for r in range(height):
            pixels = rows[r] if r < len(rows) else []
            value = 0
            for x, v in enumerate(pixels[:4 * per_row]):
                value |= (int(v) & 3) << (2 * x)
            blob += value.to_bytes(per_row, "little")
    return bytes(blob)


def sheet_variants(sheets):
    blob = bytearray(b"SHTV" + struct.pack("<I", SHEET_COUNT) + bytes(2 * SHEET_COUNT))
    for sheet, (default, mask) in sheets.items():
        s = int(sheet)
        if not 0 <= s < SHEET_COUNT:
            raise ValueError("sheet %d is not one of the 164" % s)
        blob[8 + 2 * s] = int(default)
        blob[9 + 2 * s] = int(mask)
    return bytes(blob)


def key_glyph_map(mapping):
    table = bytearray([255] * KEY_CODES)
    for code, place in mapping.items():
        table[int(code)] = int(place)
    return b"KEYG" + struct.pack("<I", KEY_CODES) + bytes(table)


def _font_from_description(d):
    height = int(d["height"])
    width = int(d.get("width", 5))
    style = d.get("style", "marked")
    offset = int(d.get("mark_offset", 0))
    listed = {int(g): v for g, v in d.get("glyphs", {}).items()}

    def glyph(g):
        if g in listed:
            rows = [[int(ch) for ch in row] for row in listed[g].get("rows", [])]
            return int(listed[g].get("width", width)), rows
        if style == "marked":
            return width, marked_rows(g + offset, height)
        if style == "blank":
            return width, []
        raise ValueError("unknown glyph style %r" % style)

    return glyph_font(height, int(d["count"]), glyph, d.get("special"))


def build(description):
    """The bytes of every file of a description, by file name."""
    files = {}
    for name, d in description.items():
        kind = d.get("kind")
        if kind == "text_table":
            files[name] = text_table(d.get("strings", {}), d.get("count"), int(d.get("languages", 1)),
                                     d.get("terminator", 0))
        elif kind == "glyph_font":
            files[name] = _font_from_description(d)
        elif kind == "sheet_variants":
            files[name] = sheet_variants(d.get("sheets", {}))
        elif kind == "key_glyph_map":
            files[name] = key_glyph_map(d.get("map", {}))
        else:
            raise ValueError("%s: unknown kind %r" % (name, kind))
    return files


def write(files, out_dir):
    write_files(files, out_dir)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1]) as f:
        description = json.load(f)
    write(build(description), argv[2])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
