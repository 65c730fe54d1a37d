"""The world-map, ending and opening starts of the end-to-end data set (make_e2e_dataset.py).

Each start replaces what the new-game script does after it has set up the first party
(make_e2e_dataset.PARTY): instead of the change to field map 3, its own event commands.

  worldmap  sets event flag 441 (the flying vehicle is parked, so the party can board it
            where it lands) and changes to world map 0 at tile WORLD_ARRIVAL with the vehicle
            state 1: the world map opens in its flight view. A confirm there lands the
            vehicle on the tile below; on the ground a confirm on the vehicle's tile boards it
            and the flight view comes back.
  ending    runs ending 0 (0xBA 0x00), the ending without a real-time wait before it; when it
            returns, the script goes to field map 3 as the field start does.
  opening   runs the opening scene (0xAA); then field map 3 likewise.

Every table these paths read that is not written here reads as zeros in the ROM image: a
world map of one terrain on which a landing is allowed, and scenes without pictures.
"""

STARTS = ("worldmap", "ending", "opening")

WORLD_ARRIVAL = (0x80, 0x80)   # world map 0, tile (x, y)
VEHICLE_FLIGHT = 0x01          # the map-entry byte of a world-map change: bits 0-1 the vehicle state
FLAG_VEHICLE_PARKED = 441      # an event flag of page 1 (0x100-0x1FF)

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
        return bytes([0xBA, 0x00]) + _BACK_TO_FIELD
    if start == "opening":
        return bytes([0xAA]) + _BACK_TO_FIELD
    raise ValueError("no world-map start named %r" % start)


def _ground_model():
    """One ground cell of the world's 3-D scene: a 6 x 6 square, textured by the cell's picture."""
    import tmb_writer
    green, brown = [60, 160, 60, 255], [150, 110, 50, 255]
    return tmb_writer.build({
        "materials": [{"diffuse": [1, 1, 1, 1], "ambient": [1, 1, 1, 1], "emission": [1, 1, 1, 1], "texture": 0}],
        "nodes": [{"mesh": 0}],
        "meshes": [{"first_strip": 0, "strips": 1}],
        "strips": [{"material": 0,
                    "vertices": [[0, 0, 0], [6, 0, 0], [0, 0, 6], [6, 0, 6]],
                    "uv": [[0, 0], [1, 0], [0, 1], [1, 1]],
                    "colours": [green, brown, brown, green]}],
    })


def _png(width, height, pixel):
    """An 8-bit RGB PNG; pixel(x, y) gives (r, g, b)."""
    import struct
    import zlib

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def write_files(write, start):
    """The files of `start` beyond the common set; `write(relative, data)` stores one under obb/."""
    if start == "worldmap":
        # The first world's ground: one model for every cell, a texture per cell of a 16 x 16
        # grid, a checker of two colours that change with the cell.
        write("world/ground/Ground.tmb", _ground_model())
        for row in range(16):
            for column in range(16):
                light = (40 + 12 * row, 120 + 8 * column, 60)
                dark = (light[0] // 2, light[1] // 2, 30)
                write("world/ground/world00_ground%02d%02d.png" % (row, column),
                      _png(16, 16, lambda x, y: light if (x // 4 + y // 4) % 2 == 0 else dark))
