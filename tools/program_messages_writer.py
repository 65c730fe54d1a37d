#!/usr/bin/env python3
"""Writes the program data of the message group: the message files (through mes_writer.py)
and the UI bridges' three tables.

  program_messages_writer.py DESCRIPTION.json OUTDIR [--gzip]

DESCRIPTION "-" reads standard input. Each key present writes its files into OUTDIR (the
data folder's program/); under --gzip each is gzip-compressed with ".gz" added to its name,
a form the game reads where the plain file is absent:

  "messages": a mes_writer.py description -> mes_block.bin, mes_labels.bin,
      mes_game_ids.bin, mes_menu_ids.bin, mes_overrides.bin (layouts: mes_writer.py).
  "album_conditions": {"ROW": {"label": "DL_A00000", "codes": [c0, c1, c2, c3]}}
      -> album_conditions.bin: "ALBM", u32 441, 441 rows of 24 bytes: the label (16 bytes,
      NUL-padded; empty for none), four u16 condition codes (0 none; bit 15 a progress
      flag; else an event flag, bit 14 the port flag array).
  "navigation_hints": {"ROW": {"label": "navi_mes001", "start": c, "end": c, "gate": c,
      "place": [x, y]}} -> navigation_hints.bin: "NAVH", u32 131, 131 rows of 32 bytes: the
      message label (16 bytes, NUL-padded; empty for a row not used), i32 start, end and
      gate conditions (-1 none; bit 31 negates; with bit 15 below 0x80B0 a progress flag,
      else an album row; 0x80B0 and 0x80B1 event flags 702 and 134), u16 place x and y.
      Conditions not given are -1, places (0, 0).
  "message_progress": [[message id, progress flag], ...] -> message_progress.bin: "MPRG",
      u32 158, 158 pairs of 8 bytes {i32 message id, i32 flag}; the last pair is {-1, -1}.
All little-endian. Labels are printable ASCII of at most 15 characters. Numbers may be
written as JSON numbers or as strings such as "0x800080B0".

The rows the game program knows are written where the description does not give them, so
that a table always matches them: album rows 0 and 440, hint rows 0 and 129, the first
message-progress pair. Rows not given are empty (album: no codes; hints: no label, which
the hint scan skips). Message-progress pairs fewer than 157 are followed by repeats of
the first pair up to 157: a later pair of the same message never counts, so the repeats
change nothing.
"""
import json
import struct
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import mes_writer  # noqa: E402
from program_writer_common import number, write_files  # noqa: E402

ALBUM_ROWS = 441
HINT_ROWS = 131
PROGRESS_PAIRS = 158
NONE = -1
KNOWN_ALBUM = {0: ("DL_A00000", (0x02E0, 0x02F0, 0x010B, 0x01E3)), 440: ("EVT_STATUES", (0x0072, 0x0073, 0x0074, 0))}
KNOWN_HINTS = {0: ("navi_mes001", 0x8083, 3, NONE), 129: ("navi_mes119", 440, NONE, 0x800080B0 - (1 << 32))}
KNOWN_PROGRESS = (25, 0x8001)


def signed32(value):
    value = number(value)
    return value - (1 << 32) if value >= 1 << 31 else value


def label_field(label):
    raw = (label or "").encode("ascii")
    if len(raw) > 15 or any(c <= 0x20 or c > 0x7E for c in raw):
        sys.exit("program_messages_writer: label %r is not printable ASCII of at most 15 characters" % label)
    return raw.ljust(16, b"\0")


def album_conditions(rows):
    given = {int(r): v for r, v in rows.items()}
    out = b"ALBM" + struct.pack("<I", ALBUM_ROWS)
    for r in range(ALBUM_ROWS):
        if r in given:
            label, codes = given[r].get("label"), [number(c) for c in given[r].get("codes", [])]
        elif r in KNOWN_ALBUM:
            label, codes = KNOWN_ALBUM[r][0], list(KNOWN_ALBUM[r][1])
        else:
            label, codes = None, []
        codes = (codes + [0, 0, 0, 0])[:4]
        out += label_field(label) + struct.pack("<4H", *codes)
    return out


def navigation_hints(rows):
    given = {int(r): v for r, v in rows.items()}
    out = b"NAVH" + struct.pack("<I", HINT_ROWS)
    for r in range(HINT_ROWS):
        if r in given:
            g = given[r]
            label = g.get("label")
            start, end, gate = (signed32(g.get(k, NONE)) for k in ("start", "end", "gate"))
            x, y = (number(v) for v in g.get("place", (0, 0)))
        elif r in KNOWN_HINTS:
            label, start, end, gate = KNOWN_HINTS[r]
            x, y = 0, 0
        else:
            label, start, end, gate, x, y = None, NONE, NONE, NONE, 0, 0
        out += label_field(label) + struct.pack("<iiiHH", start, end, gate, x, y)
    return out


def message_progress(pairs):
    pairs = [(number(m), number(f)) for m, f in pairs]
    if not pairs or pairs[0] != KNOWN_PROGRESS:
        pairs.insert(0, KNOWN_PROGRESS)
    if len(pairs) > PROGRESS_PAIRS - 1:
        sys.exit("program_messages_writer: %d message-progress pairs, more than %d" % (len(pairs), PROGRESS_PAIRS - 1))
    pairs += [KNOWN_PROGRESS] * (PROGRESS_PAIRS - 1 - len(pairs))
    pairs.append((NONE, NONE))
    return b"MPRG" + struct.pack("<I", PROGRESS_PAIRS) + b"".join(struct.pack("<ii", m, f) for m, f in pairs)


def files(desc):
    """{file name: bytes} of a description."""
    out = {}
    if "messages" in desc:
        out.update(mes_writer.files(desc["messages"]))
    if "album_conditions" in desc:
        out["album_conditions.bin"] = album_conditions(desc["album_conditions"])
    if "navigation_hints" in desc:
        out["navigation_hints.bin"] = navigation_hints(desc["navigation_hints"])
    if "message_progress" in desc:
        out["message_progress.bin"] = message_progress(desc["message_progress"])
    return out


def write(desc, outdir, compress=False):
    """Writes the files of a description into outdir (made when missing); answers their names."""
    return write_files(files(desc), outdir, compress)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    if len(args) != 2:
        sys.exit(__doc__)
    desc = json.loads(Path(args[0]).read_text()) if args[0] != "-" else json.load(sys.stdin)
    write(desc, args[1], "--gzip" in sys.argv)


if __name__ == "__main__":
    main()
