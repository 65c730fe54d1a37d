#!/usr/bin/env python3
"""Writes message program data (text block, labels, id tables, overrides) for tests.

  mes_writer.py DESCRIPTION.json OUTDIR [--gzip]

Writes OUTDIR/mes_block.bin, mes_labels.bin, mes_game_ids.bin, mes_menu_ids.bin and
mes_overrides.bin (each with ".gz" added under --gzip).

Text block (little-endian u32): 0, "TXET", 13 languages, 8838 messages, block size,
54 ranges; the 54 font-size ranges (bits 0-30 first label index, bit 31 small font;
ascending, ending with 8838); 8838 x 13 text offsets (entry index x 13 + language); the
texts, each running to the next offset (the last to the block size).
Labels: 8838 NUL-terminated ASCII strings. Id tables: {i16 id, i16 label index} pairs,
sorted by id. Overrides: u32 count, then 1040-byte entries {i32 label index, i32 length,
i32 language (-1 every language), i32 expand flag, 1024 bytes of text NUL-padded}.

Description (JSON), every key optional:
  {"texts": {"INDEX": {"LANGUAGE": "text"}},     texts not given are empty (no bytes)
   "labels": {"INDEX": "label"},                 other labels read "L" + 4-digit index
   "ranges": [[first index, small 0|1], ...],    padded with the sentinel 8838
   "game_ids": [[id, index], ...], "menu_ids": [[id, index], ...],
   "overrides": [{"index", "language", "expand", "text", "length"}]}
In texts, "{XXXX}" (four hex digits) is a control code: a 0 byte and the code big-endian;
"{1:XXXX}" writes the escape byte 1 instead. Override lengths default to the text's bytes.
"""
import gzip
import json
import re
import struct
import sys
from pathlib import Path

LANGUAGES = 13
MESSAGES = 8838
RANGES = 54


def encode(text):
    out = bytearray()
    for part in re.split(r"(\{(?:1:)?[0-9A-Fa-f]{4}\})", text):
        m = re.fullmatch(r"\{(1:)?([0-9A-Fa-f]{4})\}", part)
        if m:
            out += bytes([1 if m.group(1) else 0]) + int(m.group(2), 16).to_bytes(2, "big")
        else:
            out += part.encode("utf-8")
    return bytes(out)


def block(desc):
    texts = {(int(i), int(l)): encode(t) for i, langs in desc.get("texts", {}).items() for l, t in langs.items()}
    ranges = [(int(s) & 0x7FFFFFFF) | (0x80000000 if small else 0) for s, small in desc.get("ranges", [[0, 1]])]
    ranges = ranges[: RANGES - 1]
    ranges += [MESSAGES] * (RANGES - len(ranges))
    head = 24 + 4 * RANGES
    start = head + 4 * MESSAGES * LANGUAGES
    offsets, body = [], bytearray()
    for index in range(MESSAGES):
        for lang in range(LANGUAGES):
            offsets.append(start + len(body))
            body += texts.get((index, lang), b"")
    size = start + len(body)
    out = struct.pack("<I4sIIII", 0, b"TXET", LANGUAGES, MESSAGES, size, RANGES)
    out += struct.pack("<%dI" % RANGES, *ranges)
    out += struct.pack("<%dI" % len(offsets), *offsets)
    return out + bytes(body)


def labels(desc):
    given = {int(i): l for i, l in desc.get("labels", {}).items()}
    return b"".join((given.get(i, "L%04d" % i)).encode("ascii") + b"\0" for i in range(MESSAGES))


def ids(pairs):
    return b"".join(struct.pack("<hh", i, x) for i, x in sorted(pairs))


def overrides(entries):
    out = struct.pack("<I", len(entries))
    for e in entries:
        text = encode(e.get("text", ""))
        length = e.get("length", len(text))
        out += struct.pack("<iiii", e["index"], length, e.get("language", -1), e.get("expand", 0))
        out += text[:1024].ljust(1024, b"\0")
    return out


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 2:
        sys.exit(__doc__)
    desc = json.loads(Path(args[0]).read_text()) if args[0] != "-" else json.load(sys.stdin)
    outdir = Path(args[1])
    outdir.mkdir(parents=True, exist_ok=True)
    files = {
        "mes_block.bin": block(desc),
        "mes_labels.bin": labels(desc),
        "mes_game_ids.bin": ids(desc.get("game_ids", [])),
        "mes_menu_ids.bin": ids(desc.get("menu_ids", [])),
        "mes_overrides.bin": overrides(desc.get("overrides", [])),
    }
    for name, data in files.items():
        if "--gzip" in sys.argv:
            (outdir / (name + ".gz")).write_bytes(gzip.compress(data, 9, mtime=0))
        else:
            (outdir / name).write_bytes(data)


if __name__ == "__main__":
    main()
