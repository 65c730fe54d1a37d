#!/usr/bin/env python3
"""Builds the synthetic data set that the end-to-end tests start the real game on.

  make_e2e_dataset.py OUT_DIR [--font TTF] [--rom-size BYTES]

Writes OUT_DIR/obb/, a data folder as the game reads it from its working folder. Every
byte is made here (or by our other writers, imported as modules); nothing comes from any
original data. The output depends only on the options, so two runs give identical files.

  misc/rom.bin.gz       the ROM image (8 MB of zeros unless --rom-size): the event script
                        bank 0xFA (ROM 0x7A0000) holds the new-game script at offset 0x0003
                        (ROM_NEW_GAME_SCRIPT below). Every other table reads as zeros.
  misc/vpad.bin.gz      the virtual-pad picture: a 64 x 64 32-bit TGA.
  font/Arial-Bold.ttf   a copy of --font (default: fonts-liberation2's bold sans).
  Flb/Ui/Title/Title_Logo_KORV.flb.gz    the start logo: a full-screen picture of bands
                        with a frame, 60 frames long.
  Flb/TitleLogo/Demo_TitleLogo.flb.gz    the title-logo scene's layout: bands and the
                        scene's text instance, LOGO_SCENE_FRAMES frames long.
  field/map/map003.bin.gz, map023.bin.gz   field maps (field_map_writer.py's test
                        picture): 3, where the new game begins; 23, the title scene's map.
  character/charNN.bmp.gz   the character sheets' palettes (an 8-bit grey ramp), 00-0d
                        and ff.

The event bank: offset 0 ends the event (what a zero script pointer leads to); the
new-game script at 0x0003 runs 0xA9 (title-logo scene and title menu, repeated until the
player chooses), 0xAB (acts on the choice), 0x6B (to field map 3 at tile 8, 8), then 0xFF
(the event stops in place).
"""
import argparse
import gzip
import os
import shutil
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import field_map_writer  # noqa: E402
import flb_writer  # noqa: E402

ROM_SIZE = 0x800000
EVENT_BANK = 0x7A0000            # ROM offset of bank 0xFA, the event scripts
ROM_NEW_GAME_SCRIPT = EVENT_BANK + 0x0003
# Offset 0 of the bank is where a script pointer of zero leads (a map without an entrance
# event): a return with nothing on the call stack, which ends the event.
IDLE_SCRIPT = bytes([0xFE, 0xFE, 0xFE])
NEW_GAME_SCRIPT = bytes([
    0xA9,                                 # title-logo scene and title menu
    0xAB,                                 # act on the title choice
    0x6B, 0x03, 0x00, 0x08, 0x08, 0x40,   # change to map 3 at once, tile (8, 8)
    0xFF,                                 # stop in place
])

# Field maps with a map file: 3, where a new game begins, and 23, where the title-logo
# scene leaves the field.
FIELD_MAPS = (3, 23)
LOGO_FRAMES = 60
LOGO_SCENE_FRAMES = 240
DEFAULT_FONT = "/usr/share/fonts/truetype/liberation2/LiberationSans-Bold.ttf"

# 480 x 320 points in twips (20 to a point).
SCREEN_W = 480 * 20
SCREEN_H = 320 * 20


def write(out_dir, relative, data, compress=None):
    path = os.path.join(out_dir, "obb", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if compress is None:
        compress = relative.endswith(".gz")
    if compress:
        data = gzip.compress(bytes(data), 9, mtime=0)
    with open(path, "wb") as f:
        f.write(data)


def rectangle(x, y, w, h):
    return [[x, y], [x + w, y], [x + w, y + h], [x, y + h]]


def band_shape(shape_id, colours):
    """A full-screen shape of horizontal bands, one per colour."""
    band = SCREEN_H // len(colours)
    return {"id": shape_id,
            "entries": [{"fill": 0, "colour": list(c) + [255], "vertices": rectangle(0, i * band, SCREEN_W, band)}
                        for i, c in enumerate(colours)]}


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


def tga_rgba(width, height):
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 8)
    pixels = bytearray()
    for y in range(height):
        for x in range(width):
            on = (x // 8 + y // 8) % 2 == 0
            pixels += bytes((200, 120, 40, 160) if on else (0, 0, 0, 0))  # B, G, R, A
    return head + pixels


def rom_image(size):
    rom = bytearray(size)
    rom[EVENT_BANK:EVENT_BANK + len(IDLE_SCRIPT)] = IDLE_SCRIPT
    rom[ROM_NEW_GAME_SCRIPT:ROM_NEW_GAME_SCRIPT + len(NEW_GAME_SCRIPT)] = NEW_GAME_SCRIPT
    return rom


def build(out_dir, font, rom_size):
    write(out_dir, "misc/rom.bin.gz", rom_image(rom_size))
    write(out_dir, "misc/vpad.bin.gz", tga_rgba(64, 64))
    os.makedirs(os.path.join(out_dir, "obb", "font"), exist_ok=True)
    shutil.copyfile(font, os.path.join(out_dir, "obb", "font", "Arial-Bold.ttf"))

    write(out_dir, "Flb/Ui/Title/Title_Logo_KORV.flb.gz",
          animated_layout([(240, 240, 240), (30, 60, 160), (240, 240, 240)], LOGO_FRAMES))
    write(out_dir, "Flb/TitleLogo/Demo_TitleLogo.flb.gz",
          animated_layout([(10, 10, 40), (160, 40, 40), (220, 180, 60), (10, 10, 40)], LOGO_SCENE_FRAMES,
                          ["MES_CC_hcamp_str_table857_Ins0000"]))

    for number in FIELD_MAPS:
        map_path = os.path.join(out_dir, "obb", "field", "map", "map%03d.bin.gz" % number)
        os.makedirs(os.path.dirname(map_path), exist_ok=True)
        field_map_writer.cmd_map(argparse.Namespace(out=map_path, picture=None, cell=None))
    for n in list(range(0x0E)) + [0xFF]:
        write(out_dir, "character/char%02x.bmp.gz" % n, field_map_writer.bmp8(16, 16, lambda x, y: (x + 16 * y) % 256))


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("out_dir")
    parser.add_argument("--font", default=DEFAULT_FONT)
    parser.add_argument("--rom-size", type=lambda s: int(s, 0), default=ROM_SIZE)
    args = parser.parse_args()
    if not os.path.isfile(args.font):
        sys.exit("make_e2e_dataset: no font at %s (install fonts-liberation2 or give --font)" % args.font)
    if args.rom_size < ROM_NEW_GAME_SCRIPT + len(NEW_GAME_SCRIPT) or args.rom_size > ROM_SIZE:
        sys.exit("make_e2e_dataset: --rom-size must hold the event scripts and fit the 8 MB ROM")
    build(args.out_dir, args.font, args.rom_size)


if __name__ == "__main__":
    main()
