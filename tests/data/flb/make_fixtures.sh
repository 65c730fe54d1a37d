#!/bin/sh
# Remakes the layout fixtures in this folder: layouts written by tools/flb_writer.py from
# the descriptions in descriptions/, damaged copies of them (the writer's --patch and
# --truncate), a gzip member made by the real gzip, and CRC-32 and SHA-1 test vectors
# computed by Python's zlib.crc32 and by sha1sum.
set -eu
cd "$(dirname "$0")"
writer=../../../tools/flb_writer.py
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf layouts damaged vectors
mkdir -p layouts damaged vectors

# One frame of 256 placements (the most a frame may hold) and one of 257.
python3 - <<'PY'
import json
def frame(tags):
    return {"shapes": [{"id": 2, "entries": [{"fill": 0}]}],
            "timeline": {"depth_count": 1,
                         "frames": [[{"place": {"depth": 1, "character": 2}}] * tags]}}
json.dump(frame(256), open("descriptions/max_tags.json", "w"), indent=1)
json.dump(frame(257), open("descriptions/damaged/too_many_tags.json", "w"), indent=1)

# 60 named instances of a 4-frame sprite of 4 quads: 300 objects for the benchmark.
quad = {"fill": 0, "colour": [200, 100, 50, 255], "vertices": [[0, 0], [200, 0], [200, 200], [0, 200]]}
inner = [[{"place": {"depth": d, "character": 2, "matrix": {"tx": 240 * d}}} for d in range(1, 5)],
         [{"place": {"depth": d, "move": True, "matrix": {"tx": 240 * d, "ty": 40}}} for d in range(1, 5)],
         [{"place": {"depth": d, "move": True, "colour": [256, 128, 128, 200, 0, 0, 0, 0]}} for d in range(1, 5)],
         [{"remove": 4}]]
root = [[{"place": {"depth": i + 1, "character": 10, "name": "Item_Ins%04d" % i,
                    "matrix": {"tx": (i % 6) * 1600, "ty": (i // 6) * 600}}} for i in range(60)],
        [{"place": {"depth": i + 1, "move": True, "matrix": {"tx": (i % 6) * 1600 + 20, "ty": (i // 6) * 600}}}
         for i in range(0, 60, 2)]]
json.dump({"shapes": [{"id": 2, "entries": [quad]}], "sprites": [{"id": 10, "timeline": {"frames": inner}}],
           "timeline": {"frames": root}}, open("descriptions/many.json", "w"), indent=1)

# A sprite of 32767 frames (768 KB of frame lists in memory) named by 10001 entries of
# the sprite table that share its offset: read once, it loads. And 200 such sprites, each
# its own record: about 150 MB for a file of 30 KB, which is refused.
long_sprite = {"frame_count": 32767, "frames": [[{"place": {"depth": 1, "character": 2}}]]}
json.dump({"shapes": [{"id": 2, "entries": [quad]}],
           "sprites": [{"id": 10, "timeline": long_sprite}, {"same_as": 0, "times": 10000}],
           "timeline": {"frames": [[{"place": {"depth": 1, "character": 10}}]]}},
          open("descriptions/shared_sprite.json", "w"), indent=1)
json.dump({"shapes": [{"id": 2, "entries": [quad]}],
           "sprites": [{"id": 10 + i, "timeline": long_sprite} for i in range(200)],
           "timeline": {"frames": [[{"place": {"depth": 1, "character": 10}}]]}},
          open("descriptions/damaged/sprites_ask_too_much_memory.json", "w"), indent=1)

# Screens: a 10-pixel quad in a sprite, placed as an anchor instance, the start of a
# scissor group ("Member_Ins0000" is its member) and a picture holder.
box = {"fill": 0, "colour": [255, 255, 255, 255], "vertices": [[0, 0], [200, 0], [200, 200], [0, 200]]}
json.dump({"shapes": [{"id": 2, "entries": [box]}],
           "sprites": [{"id": 10, "timeline": {"frames": [[{"place": {"depth": 1, "character": 2}}]]}}],
           "timeline": {"names": ["SCISSOR_clip", "Member_Ins0000", "SCISSOR_end"],
                        "frames": [[{"place": {"depth": 1, "character": 10, "name": "Anchor_Ins0000",
                                               "matrix": {"tx": 2000, "ty": 1000}}},
                                    {"place": {"depth": 2, "character": 10, "name": "SCISSOR_clip",
                                               "matrix": {"tx": 400, "ty": 600}}},
                                    {"place": {"depth": 3, "character": 10, "name": "NULL_Pic_Ins0000"}}]]}},
          open("descriptions/screen.json", "w"), indent=1)

# Tap screens: 64 TAP_ instances of 40 x 20 pixels in a grid of 8 x 8 (column c, row r
# at x 10 + 55 c, y 10 + 30 r), the flick area "AREA_Ins0100" (200 x 40 at 140, 260), a
# clip source "Clip_Ins0000" (480 x 200 at 0, 11) and an effect anchor at (123, 45).
def sized(w, h):
    return {"fill": 0, "colour": [255, 255, 255, 255], "vertices": [[0, 0], [w * 20, 0], [w * 20, h * 20], [0, h * 20]]}
def holder(sprite, shape):
    return {"id": sprite, "timeline": {"frames": [[{"place": {"depth": 1, "character": shape}}]]}}
taps = [{"place": {"depth": i + 1, "character": 10, "name": "TAP_Ins%04d" % i,
                   "matrix": {"tx": (10 + 55 * (i % 8)) * 20, "ty": (10 + 30 * (i // 8)) * 20}}} for i in range(64)]
taps += [{"place": {"depth": 65, "character": 11, "name": "AREA_Ins0100", "matrix": {"tx": 140 * 20, "ty": 260 * 20}}},
         {"place": {"depth": 66, "character": 12, "name": "Clip_Ins0000", "matrix": {"tx": 0, "ty": 11 * 20}}},
         {"place": {"depth": 67, "character": 10, "name": "NULL_Eff_Ins0000", "matrix": {"tx": 123 * 20, "ty": 45 * 20}}}]
json.dump({"shapes": [{"id": 2, "entries": [sized(40, 20)]}, {"id": 3, "entries": [sized(200, 40)]},
                      {"id": 4, "entries": [sized(480, 200)]}],
           "sprites": [holder(10, 2), holder(11, 3), holder(12, 4)],
           "timeline": {"frames": [taps]}}, open("descriptions/taps.json", "w"), indent=1)

# Paletted pictures: 3 x 2 of 4-bit indexes (16 colours), 2 x 2 of 8-bit indexes (256
# colours; the unused entries grey), and one 32-bit pixel (alpha, red, green, blue).
palette16 = [[16 * i, 255 - 16 * i, 8 * i, 255] for i in range(16)]
palette256 = [[128, 128, 128, 255]] * 256
palette256[0], palette256[7], palette256[200], palette256[255] = [255, 0, 0, 255], [0, 255, 0, 255], [0, 0, 255, 128], [9, 8, 7, 6]
json.dump({"pictures": [{"id": 1, "format": 1, "width": 3, "height": 2, "palette": palette16,
                         "pixels": [0, 5, 15, 9, 1, 14]},
                        {"id": 2, "format": 2, "width": 2, "height": 2, "palette": palette256,
                         "pixels": [0, 7, 200, 255]},
                        {"id": 3, "format": 0, "width": 1, "height": 1, "pixels": [[255, 10, 20, 30]]}]},
          open("descriptions/palettes.json", "w"), indent=1)
PY

for description in descriptions/*.json; do
    name=$(basename "$description" .json)
    python3 "$writer" build "$description" "layouts/$name.flb"
done
gzip -9 -n -c layouts/full.flb > layouts/full.flb.gz

# Damaged copies of full.flb: each must be refused.
full=descriptions/full.json
size=$(wc -c < layouts/full.flb)
damage() {
    out=$1
    shift
    python3 "$writer" build "$full" "damaged/$out.flb" "$@"
}
damage truncated_header --truncate 12
damage truncated_offsets --truncate 30
damage truncated_half --truncate $((size / 2))
damage truncated_last_entry --truncate $((size - 3))
damage wrong_magic --patch header+0=u32:0x58424C46
damage wrong_version --patch header+4=u32:0x32303130
damage section_count_past_end --patch header+12=u32:0x10000000
damage section_offset_past_end --patch header+36=u32:0x7FFFFFF0
damage picture_count_past_end --patch section:0+8=u32:0x40000000
damage picture_pixels_past_end --patch item:0:0+24=u16:0x3FFF --patch item:0:0+26=u16:0xFFFF
damage item_offset_past_end --patch section:1+12=u32:0x7FFFFFFF
damage shape_entries_past_end --patch item:1:0+4=u32:0x7FFFFFFF
damage sprite_subblock_past_end --patch item:2:0+8=u32:0x7FFFFFFF
damage button_states_past_end --patch item:3:0+12=u32:0x10000000
damage button_conditions_past_end --patch item:3:0+66=u32:0x00100000
damage timeline_counts_too_large --patch sub:0+0=u16:0xFFFF
damage matrices_past_end --patch sub:1+0=u32:0x10000000
damage names_past_end --patch sub:3+0=u32:0x01000000
damage placements_past_end --patch sub:4+0=u32:0x10000000
damage name_index_past_end --patch sub:4+16=u16:50
damage action_lists_past_end --patch sub:6+0=u32:0x00010000
damage tags_past_end --patch sub:7+0=u32:0x40000000
damage tags_open_extra_frame --patch sub:0+0=u16:1
damage depth_table_past_end --patch sub:8+0=u32:0x40000000
# Refused by their shape rather than cut or patched: 257 tags in a frame, 10 sub-blocks.
for description in descriptions/damaged/*.json; do
    name=$(basename "$description" .json)
    python3 "$writer" build "$description" "damaged/$name.flb"
done

# Test vectors: CRC-32 from zlib (Python's zlib.crc32) and SHA-1 from sha1sum.
: > vectors/empty.bin
printf 'abc' > vectors/abc.bin
printf 'The quick brown fox jumps over the lazy dog' > vectors/fox.bin
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(256)))' > vectors/bytes256.bin
python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 31 + 7) & 255 for i in range(1000)))' > vectors/block1000.bin
# Not committed (the test makes the same bytes): byte i = (i * 31 + 7) & 255, 100000 bytes.
python3 -c 'import sys; sys.stdout.buffer.write(bytes((i * 31 + 7) & 255 for i in range(100000)))' > "$work/pattern100000"
(cd vectors && sha1sum empty.bin abc.bin fox.bin bytes256.bin block1000.bin) > vectors/sha1sums.txt
(cd "$work" && sha1sum pattern100000) >> vectors/sha1sums.txt
python3 - "$work/pattern100000" > vectors/crc32.txt <<'PY'
import sys, zlib
files = ["empty.bin", "abc.bin", "fox.bin", "bytes256.bin", "block1000.bin"]
data = {name: open("vectors/" + name, "rb").read() for name in files}
data["pattern100000"] = open(sys.argv[1], "rb").read()
print("# file seed crc32: zlib.crc32(bytes, seed)")
for name, blob in data.items():
    for seed in (0, 0x2006776E, 0x1234ABCD, 0xFFFFFFFF):
        print("%s %08x %08x" % (name, seed, zlib.crc32(blob, seed) & 0xFFFFFFFF))
PY
