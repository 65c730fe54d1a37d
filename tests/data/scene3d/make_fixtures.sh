#!/usr/bin/env bash
# Remakes the model fixtures of the scene tests (tests/render/scene3d_test.cpp) with
# tools/tmb_writer.py. Run from anywhere:
#   tests/data/scene3d/make_fixtures.sh
#
#   square.tmb.gz:  square.json, gzip-compressed: one blue square 20 x 20 at height 0
#                   around the origin, drawn from vertex colours.
#   square_cut.tmb: the same, uncompressed and cut inside its strip table.
#   square_loop.tmb: the same with node 0 naming itself as its first child.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
writer="$here/../../../tools/tmb_writer.py"
cd "$here"
python3 "$writer" write square.json square.tmb.gz
python3 "$writer" write square.json square.tmb
python3 "$writer" damage square.tmb square_cut.tmb --truncate 0x200
python3 "$writer" damage square.tmb square_loop.tmb --patch 0x1B8 0
rm square.tmb
