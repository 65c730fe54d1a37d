"""The map graphics blocks of the e2e data set's ROM image (make_e2e_dataset.py).

Every map of the data set names graphics number 0 in its zero property record, so one
block of each kind serves them all:
  formation set 0   ROM 0x520000 (the formation set table at 0x53B3E8 reads 0): the four
                    quadrant tile words of 1024 metatiles, all 0 (tile 0, palette 0), as
                    1024 low bytes then 1024 high bytes.
  layer-3 graphics  ROM 0x793000 (bank 0xF9 at 0x3000 + the table's word 0): the 64-byte
                    palette head and 8 KB of tiles, all 0.
Both unpack to their whole size, so the map loader builds its tables from these bytes
alone and never from what another screen (a battle) left in its unpack buffer.
"""
ROM_FORMATION_SET_0 = 0x520000
FORMATION_SET_BYTES = 2048
ROM_BG3_GRAPHICS_0 = 0x790000 + 0x3000
BG3_GRAPHICS_BYTES = 64 + 0x2000


def fill_rom(rom, pack):
    """Writes both blocks into `rom`, packed by `pack` (make_e2e_dataset.lzss_literals)."""
    for at, size in ((ROM_FORMATION_SET_0, FORMATION_SET_BYTES), (ROM_BG3_GRAPHICS_0, BG3_GRAPHICS_BYTES)):
        block = pack(bytes(size))
        if any(rom[at:at + len(block)]):
            raise ValueError("map graphics block at ROM 0x%X overlaps other data" % at)
        rom[at:at + len(block)] = block
