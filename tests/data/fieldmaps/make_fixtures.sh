#!/bin/sh
# Remakes the field map fixtures with tools/field_map_writer.py (formulas of their
# pictures and colours in the writer's help).
set -eu
cd "$(dirname "$0")"
writer=../../../tools/field_map_writer.py
# A map without a map picture.
python3 $writer map map_plain.bin.gz
# A map with a map picture; layers 0 and 1 of 16 x 16 cells.
python3 $writer map map_picture.bin.gz --picture 16 16 16 16 \
    --cell 0 2 3 5 --cell 0 3 3 6 --cell 1 4 1 7 --cell 0 15 15 1
# Four frames of animated tiles; a strip sheet of 512 x 256; 40 palette-animation rows.
python3 $writer anim mapanm.bmp.gz --frames 4
python3 $writer strip strip.bmp.gz --width 512 --height 256
python3 $writer palanim mappalanm.bin.gz --rows 40
# A palette file made by ImageMagick (an 8-bit BMP with 20 colours of a gradient):
# entry 1 is (120, 53, 80), entry 5 (190, 60, 10).
convert-im6.q16 -size 1x20 gradient:'rgb(0,40,200)-rgb(190,60,10)' -type Palette BMP3:char9a.bmp
gzip -n -9 -f char9a.bmp
# Two character sheets made by ImageMagick (8-bit uncompressed BMP): 48 x 96 of a
# gradient from red to blue, and 48 x 48 of a gradient from green to yellow.
convert-im6.q16 -size 48x96 gradient:'rgb(200,30,40)-rgb(20,90,220)' -depth 8 -type Palette -compress none BMP3:sheet_a.bmp
convert-im6.q16 -size 48x48 gradient:'rgb(10,160,20)-rgb(240,230,30)' -depth 8 -type Palette -compress none BMP3:sheet_b.bmp
gzip -n -9 -f sheet_a.bmp sheet_b.bmp
