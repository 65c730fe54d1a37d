#!/usr/bin/env python3
"""Writes AKB sound data: single-sound files ("AKB ") and banks ("AKB2").

Materials come from real files:
  - a WAV file of 16-bit PCM (format 1) -> PCM material;
  - a WAV file of MS-ADPCM (format tag 2, as `sox -e ms-adpcm` writes) -> MS-ADPCM
    material, its blocks copied as they are;
  - an Ogg Vorbis stream (as oggenc writes) -> Vorbis material.

Single file:
  akb_writer.py file IN -o OUT [--version 0-3] [--loop START END] [--scramble] ...

Bank, described by a JSON file:
  akb_writer.py bank DESCRIPTION.json -o OUT
  {"version": 1,
   "sounds": [{"play_type": 3, "volume": 1.0, "sound_id": 7, "priority": 2,
               "version": 1, "category": 0, "flags": 0,
               "random_volume": [1.0, 1.0], "random_pitch": [1.0, 1.0],
               "rules": "hex bytes of the instance rule block" or a description
                        (see rule_block; absent: a block without rules),
               "materials": [{"input": "a.wav", "weight": 50, "loop": [0, 100],
                              "scramble": false}]}]}
  Input paths are relative to the JSON file.

Loop points are in sample frames; a material loops when loop start < loop end. For
MS-ADPCM the codec block's loop points (which the decoder uses) follow --loop unless
--codec-loop gives others; for Vorbis the loop page is the byte position of the page on
which the loop start frame is completed, unless --loop-page gives it.
"""

import argparse
import json
import os
import struct
import sys

FORMAT_PCM = 1
FORMAT_MSADPCM = 2
FORMAT_VORBIS = 5

STANDARD_COEFFICIENTS = [(256, 0), (512, -256), (0, 0), (192, 64), (240, 0), (460, -208), (392, -232)]

AKB_HEADER_SIZES = {0: 0x20, 1: 0x2C, 2: 0x44, 3: 0x44}


def scramble_table():
    """The fixed table that scrambled sample data is XORed with (the reader's own)."""
    table = []
    state = 0x2545F491
    for _ in range(256):
        state = (state * 1664525 + 1013904223) & 0xFFFFFFFF
        table.append(state >> 24)
    return bytes(table)


def scramble(data):
    table = scramble_table()
    return bytes(b ^ table[i & 0xFF] for i, b in enumerate(data))


class Material:
    """Encoded samples with what the headers say about them."""

    def __init__(self, fmt, channels, rate, length, data, codec=b"", block_size=0):
        self.format = fmt
        self.channels = channels
        self.rate = rate
        self.length = length
        self.data = data
        self.codec = codec  # filled by finish()
        self.block_size = block_size
        self.loop = (0, 0)
        self.scrambled = False

    def finish(self, loop=(0, 0), codec_loop=None, loop_page=None, scrambled=False):
        self.loop = tuple(loop)
        if self.format == FORMAT_MSADPCM:
            cl = tuple(codec_loop) if codec_loop is not None else self.loop
            self.codec = struct.pack("<HHIII", 2, self.block_size, self.length, cl[0], cl[1])
        elif self.format == FORMAT_VORBIS:
            page = loop_page if loop_page is not None else vorbis_loop_page(self.data, self.loop[0])
            self.codec = struct.pack("<II", 0, page)
        else:
            self.codec = b""
        if scrambled:
            self.data = scramble(self.data)
            self.scrambled = True
        return self


def read_chunks(blob):
    if blob[0:4] != b"RIFF" or blob[8:12] != b"WAVE":
        raise ValueError("not a RIFF WAVE file")
    chunks = {}
    at = 12
    while at + 8 <= len(blob):
        cid, size = blob[at:at + 4], struct.unpack_from("<I", blob, at + 4)[0]
        chunks.setdefault(cid, blob[at + 8:at + 8 + size])
        at += 8 + size + (size & 1)
    return chunks


def material_from_wav(blob):
    chunks = read_chunks(blob)
    fmt = chunks[b"fmt "]
    tag, channels, rate, _, align, bits = struct.unpack_from("<HHIIHH", fmt, 0)
    data = chunks[b"data"]
    if tag == 1 or (tag == 0xFFFE and bits == 16):
        if bits != 16:
            raise ValueError("PCM must be 16-bit")
        return Material(FORMAT_PCM, channels, rate, len(data) // (2 * channels), data)
    if tag == 2:
        extra, per_block, count = struct.unpack_from("<HHH", fmt, 16)
        coefficients = [struct.unpack_from("<hh", fmt, 22 + 4 * i) for i in range(count)]
        if coefficients[:7] != STANDARD_COEFFICIENTS:
            raise ValueError("MS-ADPCM with other than the standard coefficients")
        if per_block != 2 * align // channels - 12:
            raise ValueError("MS-ADPCM frames per block do not match the block size")
        if b"fact" in chunks:
            length = struct.unpack_from("<I", chunks[b"fact"], 0)[0]
        else:
            whole, rest = divmod(len(data), align)
            length = whole * per_block
            if rest >= 7 * channels:
                length += min(per_block, 2 + (rest - 7 * channels) * 2 // channels)
        return Material(FORMAT_MSADPCM, channels, rate, length, data, block_size=align)
    raise ValueError("unsupported WAVE format tag %d" % tag)


def ogg_pages(data):
    """(offset, granule position, header type, serial, payload) of each Ogg page."""
    at = 0
    while at + 27 <= len(data):
        if data[at:at + 4] != b"OggS":
            raise ValueError("Ogg page expected at %d" % at)
        header_type = data[at + 5]
        granule, serial = struct.unpack_from("<qI", data, at + 6)
        segments = data[at + 26]
        lacing = data[at + 27:at + 27 + segments]
        size = 27 + segments + sum(lacing)
        yield at, granule, header_type, serial, data[at + 27 + segments:at + size]
        at += size


def material_from_ogg(blob):
    pages = list(ogg_pages(blob))
    ident = pages[0][4]
    if ident[0:7] != b"\x01vorbis":
        raise ValueError("not an Ogg Vorbis stream")
    channels = ident[11]
    rate = struct.unpack_from("<I", ident, 12)[0]
    length = max(p[1] for p in pages)
    return Material(FORMAT_VORBIS, channels, rate, length, blob)


def vorbis_loop_page(data, loop_start):
    for offset, granule, _, _, _ in ogg_pages(data):
        if granule >= loop_start and granule > 0:
            return offset
    return 0


def load_material(path):
    with open(path, "rb") as f:
        blob = f.read()
    if blob[0:4] == b"OggS":
        return material_from_ogg(blob)
    return material_from_wav(blob)


def akb_file(material, version=3, volume=1.0, sound_id=0xFFFFFFFF, priority=0, flags=0,
             random_volume=(1.0, 1.0), random_pitch=(1.0, 1.0), extension=b""):
    """A single-sound "AKB " file."""
    header_size = AKB_HEADER_SIZES[version]
    if version == 0:
        extension = b""
    if material.scrambled and version == 3:
        flags |= 0x08
    body = extension + material.codec + material.data
    file_size = header_size + len(body)
    header = b"AKB " + struct.pack("<HHIBBHIIII", version, header_size, file_size, material.format,
                                   material.channels, material.rate, material.length,
                                   material.loop[0], material.loop[1], len(material.codec))
    if version >= 1:
        header += struct.pack("<fIHBB", volume, sound_id, len(extension), priority, flags)
    if version >= 2:
        header += struct.pack("<ffff", random_volume[0], random_volume[1], random_pitch[0], random_pitch[1])
        header += bytes(8)
    assert len(header) == header_size
    return header + body


def material_header(material, version=1):
    """An AKB2 material: 0x20-byte header, codec block, sample data."""
    codec_offset = 0x20
    flags = 0x08 if material.scrambled and version >= 1 else 0
    header = struct.pack("<BBBBHHIIIII", version, material.format, material.channels, flags,
                         codec_offset, material.rate, len(material.data), material.length,
                         material.loop[0], material.loop[1], len(material.codec))
    header += bytes(codec_offset - len(header))
    return header + material.codec + material.data


CONDITION_KINDS = {"always": 0, "play_time": 1, "volume": 2, "count": 4, "priority": 5, "tag": 6}
COMPARISONS = {">=": 0x00, ">": 0x10, "<": 0x20, "<=": 0x30, "==": 0x40, "!=": 0x50}


def rule_action(action):
    """12 bytes: new-sound action, others action, 2 unused, the two parameters. A
    parameter is an integer, or a float (stored as its bits)."""
    action = action or {}

    def word(value):
        return struct.pack("<f", value) if isinstance(value, float) else struct.pack("<i", value)

    return (struct.pack("<BBxx", action.get("new", 0), action.get("others", 0)) +
            word(action.get("new_param", 0)) + word(action.get("others_param", 0)))


def rule_block(rules):
    """The instance rule block of a sound record: hex bytes as they stand, or a
    description {"group", "target_group", "match": [names], "id_range": [low, high],
    "default": action, "rules": [{"conditions": [[kind, comparison, value], ...],
    "combine": 0, "action": action}]}. None gives a block without rules whose default
    action does nothing, so the sound always may play."""
    if isinstance(rules, str):
        return bytes.fromhex(rules)
    rules = rules or {}
    match_bits = {"group": 0x01, "id_range": 0x02, "same_id": 0x04, "same_thousand": 0x08, "same_tag": 0x10}
    flags = 0
    for name in rules.get("match", []):
        flags |= match_bits[name]
    low, high = rules.get("id_range", (0, 0))
    listed = rules.get("rules", [])
    block = struct.pack("<HHHBBII", 0, rules.get("group", 0), rules.get("target_group", 0), flags, len(listed),
                        low, high)
    block += rule_action(rules.get("default"))
    for rule in listed:
        conditions = rule.get("conditions", [])
        codes, values = [0, 0], [0, 0]
        for i, (kind, comparison, value) in enumerate(conditions[:2]):
            codes[i] = CONDITION_KINDS[kind] | COMPARISONS[comparison]
            values[i] = struct.unpack("<I", struct.pack("<f", value))[0] if isinstance(value, float) else value & 0xFFFFFFFF
        block += struct.pack("<BBBBII", codes[0], codes[1], rule.get("combine", 0), len(conditions), values[0],
                             values[1])
        block += rule_action(rule.get("action"))
    return block


def akb_bank(sounds, version=1):
    """An "AKB2" bank. `sounds`: dicts as in the JSON description, materials as Material."""
    header_size = 0x10 if version == 0 else 0x18
    table_size = 16 * len(sounds)
    records = []
    at = header_size + table_size
    for sound in sounds:
        materials = sound["materials"]
        rules = rule_block(sound.get("rules"))
        record_version = sound.get("version", 1)
        # The flags byte is also the high byte of the material table offset.
        flags = sound.get("flags", 0)
        table_offset = (flags << 8) | 0x38
        blobs = [material_header(m, sound.get("material_version", 1)) for m in materials]
        material_at = table_offset + 16 * len(materials) + len(rules)
        material_at += (-material_at) % 4
        table = b""
        offsets = []
        for blob in blobs:
            offsets.append(material_at)
            material_at += len(blob) + ((-len(blob)) % 4)
        for m, offset in zip(sound["materials_spec"], offsets):
            table += struct.pack("<BBHI", 0, m.get("weight", 0), 16, offset) + bytes(8)
        rv = sound.get("random_volume", (1.0, 1.0))
        rp = sound.get("random_pitch", (1.0, 1.0))
        distance = sound.get("distance", (0.0, 0.0))
        record = struct.pack("<BBH", record_version, sound.get("play_type", 1), table_offset)
        record += struct.pack("<fI", sound.get("volume", 1.0), sound.get("sound_id", 0xFFFFFFFF))
        record += bytes(2) + struct.pack("<BB", sound.get("priority", 0), len(materials))
        record += struct.pack("<B", 255) + bytes(3)
        record += struct.pack("<Iff", sound.get("category", 0), distance[0], distance[1]) + bytes(8)
        record += struct.pack("<ffff", rv[0], rv[1], rp[0], rp[1])
        assert len(record) == 0x38
        body = record + bytes(table_offset - len(record)) + table + rules
        body += bytes((-len(body)) % 4)
        for blob in blobs:
            body += blob + bytes((-len(blob)) % 4)
        records.append((at, body))
        at += len(body)
    entries = b"".join(struct.pack("<II", 0, offset) + bytes(8) for offset, _ in records)
    file_size = header_size + table_size + sum(len(b) for _, b in records)
    header = b"AKB2" + struct.pack("<BBHIH", version, 0, header_size, file_size, len(sounds))
    header += bytes(header_size - len(header))
    return header + entries + b"".join(b for _, b in records)


def main(argv):
    parser = argparse.ArgumentParser(description="Write AKB sound data.")
    sub = parser.add_subparsers(dest="command", required=True)
    single = sub.add_parser("file", help="a single-sound AKB file")
    single.add_argument("input")
    single.add_argument("-o", "--output", required=True)
    single.add_argument("--version", type=int, default=3, choices=range(4))
    single.add_argument("--loop", type=int, nargs=2, default=(0, 0), metavar=("START", "END"))
    single.add_argument("--codec-loop", type=int, nargs=2, metavar=("START", "END"))
    single.add_argument("--loop-page", type=int)
    single.add_argument("--scramble", action="store_true")
    single.add_argument("--volume", type=float, default=1.0)
    single.add_argument("--sound-id", type=int, default=0xFFFFFFFF)
    single.add_argument("--priority", type=int, default=0)
    single.add_argument("--flags", type=int, default=0)
    single.add_argument("--random-volume", type=float, nargs=2, default=(1.0, 1.0))
    single.add_argument("--random-pitch", type=float, nargs=2, default=(1.0, 1.0))
    single.add_argument("--extension", default="", help="hex bytes (the instance rule block first)")
    bank = sub.add_parser("bank", help="an AKB2 bank from a JSON description")
    bank.add_argument("description")
    bank.add_argument("-o", "--output", required=True)
    args = parser.parse_args(argv)

    if args.command == "file":
        material = load_material(args.input).finish(args.loop, args.codec_loop, args.loop_page, args.scramble)
        out = akb_file(material, args.version, args.volume, args.sound_id, args.priority, args.flags,
                       args.random_volume, args.random_pitch, bytes.fromhex(args.extension))
    else:
        with open(args.description) as f:
            description = json.load(f)
        base = os.path.dirname(os.path.abspath(args.description))
        sounds = []
        for sound in description["sounds"]:
            materials = []
            for m in sound["materials"]:
                material = load_material(os.path.join(base, m["input"]))
                materials.append(material.finish(m.get("loop", (0, 0)), m.get("codec_loop"),
                                                 m.get("loop_page"), m.get("scramble", False)))
            sounds.append(dict(sound, materials=materials, materials_spec=sound["materials"]))
        out = akb_bank(sounds, description.get("version", 1))
    with open(args.output, "wb") as f:
        f.write(out)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
