#!/bin/sh
# Remakes the message data fixtures in this folder with tools/mes_writer.py from
# description.json: a full-size text block (8838 messages x 13 languages, nearly all
# empty), its labels, both id tables and an override table, each gzip-compressed.
# Labels 5700 "hx_l98cu" and 5701 "hx_pvdba" share one CRC-32 (0xD1556491, found with
# Python's zlib.crc32 over "hx_" + five letters or digits).
set -eu
cd "$(dirname "$0")"
python3 -c 'import zlib,sys; a,b=(zlib.crc32(s.encode()) for s in ("hx_l98cu","hx_pvdba")); sys.exit(a!=b)'
python3 ../../../tools/mes_writer.py description.json . --gzip
