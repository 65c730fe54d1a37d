"""The world-map, ending and opening starts of the end-to-end data set (make_e2e_dataset.py).

Each start replaces what the new-game script does after it has set up the first party
(make_e2e_dataset.PARTY): instead of the change to field map 3, its own event commands.

  worldmap  sets event flag 441 (the flying vehicle is parked, so the party can board it
            where it lands) and changes to world map 0 at tile WORLD_ARRIVAL with the vehicle
            state 1: the world map opens in its flight view. Confirm held flies forward, cancel
            lands the vehicle on the tile below; on the ground, confirm on the vehicle's tile
            boards it and the flight view comes back. Files: the world map's character sheets (charec,
            chared, chare6) and the first world's 3-D ground (world/ground/: a model and 256
            cell pictures), sea (a tile model and its water picture) and sky (Sky/).
  ending    runs the ending's run that begins at scene 2 (0xBA 0x02): the cloud shot over its
            floor picture, about 255 frames; when it returns, the script goes to field map 3
            as the field start does.
  opening   runs the opening scene (0xAA) with its pictures; then field map 3 likewise.

Every table these paths read that is not written here reads as zeros in the ROM image: a
world map of one terrain on which a landing is allowed, and scenes that show only the
pictures written here. The monkey start reaches the same world map from an event tile of
map 3 (FIELD_EXIT_TILE, fill_field_exit), with the worldmap start's files.
"""

import math
import struct
import zlib

import e2e_dataset_tables
import field_map_writer
import tmb_writer

STARTS = ("worldmap", "ending", "opening")

WORLD_ARRIVAL = (0x80, 0x80)   # world map 0, tile (x, y)
VEHICLE_FLIGHT = 0x01          # the map-entry byte of a world-map change: bits 0-1 the vehicle state
FLAG_VEHICLE_PARKED = 441      # an event flag of page 1 (0x100-0x1FF)
ENDING_FIRST_SCENE = 2         # the cloud shot: scenes 2, 3 (240 frames later), 0, 1 (15), the end
OPENING_PICTURES = ("op_snow_field.png", "armour_suit_op2.png", "armour_suit_op3.png", "Demo_Opening_Town.png",
                    "Demo_Opning_Snow_00.png", "Demo_Opning_Snow_01.png", "snow.png")

# Field map 3 at tile (8, 8), then the event ends (what the field start does).
_BACK_TO_FIELD = bytes([
    0x6B, 0x03, 0x00, 0x08, 0x08, 0x40,
    0xFE,
])


def script(start):
    """The new-game script's commands after the party set-up, for one of STARTS."""
    if start == "worldmap":
        return bytes([
            0xD2, FLAG_VEHICLE_PARKED - 0x100,            # set the parked-vehicle flag
            0x6B, 0x00, 0x00, WORLD_ARRIVAL[0], WORLD_ARRIVAL[1], VEHICLE_FLIGHT,  # world map 0, flying
            0xFF,                                         # the world map's script ends
        ])
    if start == "ending":
        return bytes([0xBA, ENDING_FIRST_SCENE]) + _BACK_TO_FIELD
    if start == "opening":
        return bytes([0xAA]) + _BACK_TO_FIELD
    raise ValueError("no world-map start named %r" % start)


# The monkey start's way to the world map (e2e_dataset_monkey.py): an event tile of map 3
# whose script does what the worldmap start does after its party set-up: the world map opens
# in its flight view, with the worldmap start's files.
FIELD_EXIT_TILE = (14, 5)
FIELD_EXIT_SCRIPT_OFFSET = 0x0680


def fill_field_exit(rom, event_bank, triggers, field_map=3):
    """Writes the field exit's script into the event bank at `event_bank` and its tile into
    map `field_map`'s entries of the event tile table at `triggers`."""
    exit_script = script("worldmap")
    rom[event_bank + FIELD_EXIT_SCRIPT_OFFSET:event_bank + FIELD_EXIT_SCRIPT_OFFSET + len(exit_script)] = exit_script
    e2e_dataset_tables.insert_map_entries(rom, triggers, field_map,
                                          e2e_dataset_tables.trigger_entry(FIELD_EXIT_TILE, FIELD_EXIT_SCRIPT_OFFSET))


def write_files(write, start):
    """The files of `start` beyond the common set; `write(relative, data)` stores one under obb/."""
    if start == "worldmap":
        # The character sheets of the world map's sprites (the vehicle, the party): a checker
        # of two greys, and the figure sheet's picture.
        for sheet in ("ec", "ed"):
            write("character/char%s.bmp.gz" % sheet,
                  field_map_writer.bmp8(128, 128, lambda x, y: 100 + 120 * ((x // 8 + y // 8) % 2)))
        write("character/chare6.tga.gz", _tga_checker(128, 128))
        # The first world's 3-D ground: one model for all 256 cells (16 x 16), each cell with
        # its own picture, a checker whose light colour changes with the cell.
        write("world/ground/Ground.tmb", _ground_cell_model())
        for row in range(16):
            for column in range(16):
                light = (40 + 12 * row, 120 + 8 * column, 60)
                write("world/ground/world00_ground%02d%02d.png" % (row, column),
                      _png(16, 16, lambda x, y, light=light: light if (x // 4 + y // 4) % 2 == 0 else (20, 60, 30)))
        _write_sea(write)
        _write_sky(write)
    elif start == "ending":
        write("Graphic/Ending/EndCloud.png", _png(256, 256, _bands((200, 210, 240), (90, 120, 200))))
    elif start == "opening":
        for n, name in enumerate(OPENING_PICTURES):
            write("Graphic/Opening/" + name, _png(256, 256, _bands((230, 230, 240), (40 + 25 * n, 70, 120))))


def _ground_cell_model():
    """A ground cell of the world's 3-D scene: a square of 96 x 96 scene units (a cell's
    size) around the cell's centre, textured by the cell's picture."""
    return tmb_writer.build({
        "materials": [{"diffuse": [1, 1, 1, 1], "ambient": [1, 1, 1, 1], "emission": [1, 1, 1, 1], "texture": 0}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"first_strip": 0, "strips": 1}],
        "strips": [{"material": 0,
                    "vertices": [[-48, 0, -48], [48, 0, -48], [-48, 0, 48], [48, 0, 48]],
                    "restart": [1, 1, 0, 0, 1],   # one strip of two triangles
                    "uv": [[0, 0], [1, 0], [0, 1], [1, 1]]}],
    })


def _write_sea(write):
    """The first world's sea: the tile model that lies under every cell in view and its
    water picture.

    The world's own cell table gives many cells no ground model at all (the open sea,
    among them the cells around WORLD_ARRIVAL): there the sea tiles are all that is drawn.
    Without them the flight view showed a black band across its middle, where the sea
    cells ahead of the vehicle lie, between the ground under it and the ground beyond.
    """
    write("world/ground/Sea.tmb", _ground_cell_model())
    write("world/ground/world00_water.png",
          _png(32, 32, lambda x, y: (40, 90, 190) if (x // 8 + y // 4) % 2 == 0 else (70, 130, 220)))


def _write_sky(write):
    """The sky of the first world's flight and riding views: one upright sheet far
    ahead of the camera, from below the ground's edge to above the view, its picture
    blue at the top and the fog's colour at the bottom, with light cloud bands.

    The scene hangs the sky model from a point 155 units beyond the camera target in the
    view's direction and about 67 above the ground, tilted back by 70 degrees about X in
    the flight view (80 when riding) and turned with the heading; the sheet is written
    tilted forward by 70 degrees, so that it stands upright facing the camera. Without a
    sky, everything above the far ground's edge stayed black.
    """
    tilt = math.radians(70)

    def upright(x, height):
        return [x, height * math.cos(tilt), -height * math.sin(tilt)]

    top, bottom, half_width = 100, -70, 400
    sky = tmb_writer.build({
        "materials": [{"diffuse": [1, 1, 1, 1], "ambient": [1, 1, 1, 1], "emission": [1, 1, 1, 1], "texture": 0}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"first_strip": 0, "strips": 1}],
        "strips": [{"material": 0,
                    "vertices": [upright(-half_width, top), upright(half_width, top),
                                 upright(-half_width, bottom), upright(half_width, bottom)],
                    "restart": [1, 1, 0, 0, 1],
                    "uv": [[0, 0.02], [1, 0.02], [0, 0.98], [1, 0.98]]}],
    })
    write("Sky/Sky.tmb.gz", sky)  # the writer packs ".gz" names

    def colour(x, y):
        t = y / 63.0
        base = [int(60 + (222 - 60) * t), int(110 + (230 - 110) * t), int(200 + (247 - 200) * t)]
        if (y // 6) % 3 == 0 and (x // 16 + y // 6) % 2 == 0:
            base = [min(255, c + 12) for c in base]
        return tuple(base)
    write("Sky/sky0.png", _png(64, 64, colour))


def _bands(a, b):
    return lambda x, y: a if (y // 16) % 2 == 0 else b


def _png(width, height, pixel):
    """An 8-bit RGB PNG; pixel(x, y) gives (r, g, b)."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def _tga_checker(width, height):
    """A 32-bit TGA of an orange and clear checker."""
    head = struct.pack("<BBBHHBHHHHBB", 0, 0, 2, 0, 0, 0, 0, 0, width, height, 32, 8)
    on, off = bytes((40, 120, 200, 255)), bytes(4)  # B, G, R, A
    return head + b"".join(on if (x // 8 + y // 8) % 2 == 0 else off for y in range(height) for x in range(width))
