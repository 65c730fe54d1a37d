#!/usr/bin/env python3
"""Writes message program data (text block, labels, id tables, overrides).

  mes_writer.py DESCRIPTION.json OUTDIR [--gzip]

Writes OUTDIR/mes_block.bin, mes_labels.bin, mes_game_ids.bin, mes_menu_ids.bin and
mes_overrides.bin (under --gzip each gzip-compressed with ".gz" added to its name, a form the
game reads where the plain file is absent). DESCRIPTION "-" reads standard input.

Text block (little-endian u32): 0, "TXET", 13 languages, 8838 messages, block size,
54 ranges; the 54 font-size ranges (bits 0-30 first label index, bit 31 small font;
ascending, ending with 8838); 8838 x 13 text offsets (entry index x 13 + language); the
texts, each running to the next offset (the last to the block size).
Labels: 8838 NUL-terminated ASCII strings, nothing after. Id tables: {i16 id, i16 label
index} pairs, sorted by id; the game reads exactly 2369 game and 2664 menu pairs
(fill_id_tables below). Overrides: u32 count, then 1040-byte entries {i32 label index,
i32 length, i32 language (-1 every language), i32 expand flag, 1024 bytes of text
NUL-padded}.

Description (JSON), every key optional:
  {"texts": {"INDEX": {"LANGUAGE": "text"}},     texts not given are empty (no bytes);
                                                 LANGUAGE "*": every language but 2 (none)
   "labels": {"INDEX": "label"},                 other labels read "L" + 4-digit index
   "ranges": [[first index, small 0|1], ...],    padded with the sentinel 8838
   "game_ids": [[id, index], ...], "menu_ids": [[id, index], ...],
   "overrides": [{"index", "language", "expand", "text", "length"}],
   "fill_id_tables": true}    pads the game table to 2369 pairs with ids from 3262 up and
                              the menu table to 2664 pairs with ids from 0 up, skipping the
                              ids given, each naming the empty message 8837
In texts, "{XXXX}" (four hex digits) is a control code: a 0 byte and the code big-endian;
"{1:XXXX}" writes the escape byte 1 instead. Override lengths default to the text's bytes.
"""
import json
import re
import struct
import sys
from pathlib import Path

from program_writer_common import write_files

LANGUAGES = 13
MESSAGES = 8838
RANGES = 54
EMPTY_MESSAGE = MESSAGES - 1
NO_LANGUAGE = 2
GAME_ID_PAIRS, GAME_FIRST_ID = 2369, 3262
MENU_ID_PAIRS, MENU_FIRST_ID = 2664, 0


def encode(text):
    out = bytearray()
    for part in re.split(r"(\{(?:1:)?[0-9A-Fa-f]{4}\})", text):
        m = re.fullmatch(r"\{(1:)?([0-9A-Fa-f]{4})\}", part)
        if m:
            out += bytes([1 if m.group(1) else 0]) + int(m.group(2), 16).to_bytes(2, "big")
        else:
            out += part.encode("utf-8")
    return bytes(out)


def given_texts(desc):
    texts = {}
    for i, langs in desc.get("texts", {}).items():
        for l, t in langs.items():
            for lang in (range(LANGUAGES) if l == "*" else [int(l)]):
                if l == "*" and lang == NO_LANGUAGE:
                    continue
                texts[(int(i), lang)] = encode(t)
    return texts


def block(desc):
    texts = given_texts(desc)
    ranges = [(int(s) & 0x7FFFFFFF) | (0x80000000 if small else 0) for s, small in desc.get("ranges", [[0, 1]])]
    ranges = ranges[: RANGES - 1]
    ranges += [MESSAGES] * (RANGES - len(ranges))
    head = 24 + 4 * RANGES
    start = head + 4 * MESSAGES * LANGUAGES
    offsets, parts, at = [], [], start
    for index in range(MESSAGES):
        for lang in range(LANGUAGES):
            offsets.append(at)
            text = texts.get((index, lang), b"")
            parts.append(text)
            at += len(text)
    out = struct.pack("<I4sIIII", 0, b"TXET", LANGUAGES, MESSAGES, at, RANGES)
    out += struct.pack("<%dI" % RANGES, *ranges)
    out += struct.pack("<%dI" % len(offsets), *offsets)
    return out + b"".join(parts)


def labels(desc):
    given = {int(i): l for i, l in desc.get("labels", {}).items()}
    return b"".join((given.get(i, "L%04d" % i)).encode("ascii") + b"\0" for i in range(MESSAGES))


def full_pairs(pairs, count, first_id):
    """`pairs` padded to `count` with unused ids from `first_id` up, each naming the empty message."""
    pairs = [(int(i), int(x)) for i, x in pairs]
    if len(pairs) > count:
        sys.exit("mes_writer: %d id pairs given, more than the %d of a full table" % (len(pairs), count))
    used = {i for i, _ in pairs}
    next_id = first_id
    while len(pairs) < count:
        if next_id not in used:
            pairs.append((next_id, EMPTY_MESSAGE))
        next_id += 1
    return pairs


def ids(pairs):
    return b"".join(struct.pack("<hh", i, x) for i, x in sorted((int(i), int(x)) for i, x in pairs))


def overrides(desc):
    entries = desc.get("overrides", [])
    out = struct.pack("<I", len(entries))
    for e in entries:
        text = encode(e.get("text", ""))
        length = e.get("length", len(text))
        out += struct.pack("<iiii", e["index"], length, e.get("language", -1), e.get("expand", 0))
        out += text[:1024].ljust(1024, b"\0")
    return out


def files(desc):
    """{file name: bytes} of a description."""
    game, menu = desc.get("game_ids", []), desc.get("menu_ids", [])
    if desc.get("fill_id_tables"):
        game = full_pairs(game, GAME_ID_PAIRS, GAME_FIRST_ID)
        menu = full_pairs(menu, MENU_ID_PAIRS, MENU_FIRST_ID)
    return {
        "mes_block.bin": block(desc),
        "mes_labels.bin": labels(desc),
        "mes_game_ids.bin": ids(game),
        "mes_menu_ids.bin": ids(menu),
        "mes_overrides.bin": overrides(desc),
    }


def write(desc, outdir, compress=False):
    """Writes the files of a description into outdir (made when missing)."""
    write_files(files(desc), outdir, compress)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 2:
        sys.exit(__doc__)
    desc = json.loads(Path(args[0]).read_text()) if args[0] != "-" else json.load(sys.stdin)
    write(desc, args[1], "--gzip" in sys.argv)


if __name__ == "__main__":
    main()
