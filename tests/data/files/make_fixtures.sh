#!/bin/sh
# Remakes the data-file fixtures in this folder. Gzip members come from the real gzip
# tool; archives from tools/obb_pack.py; sizes and CRC-32 values quoted by the tests
# come from Python's zlib (printed at the end).
set -eu
cd "$(dirname "$0")"
tools=../../../tools
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

rm -rf obb archives
mkdir -p obb/misc archives

# Payloads: deterministic text, so gzip output is stable and compresses.
python3 -c 'import sys; sys.stdout.write("".join("line %05d of the image\n" % i for i in range(900)))' > "$work/image.bin"
python3 -c 'import sys; sys.stdout.write("".join("entry %04d\n" % i for i in range(500)))' > "$work/entry.bin"
printf '0123456789' > obb/misc/ten.bin
printf 'FOLDER' > obb/misc/both.bin
printf 'ARCHIVE' > "$work/both_archive.bin"
python3 -c 'import sys; sys.stdout.buffer.write(bytes(range(64)))' > "$work/plain64.bin"
: > "$work/empty.bin"

# Good gzip members.
gzip -9 -n -c "$work/image.bin" > obb/misc/rom.bin.gz
gzip -9 -n -c "$work/empty.bin" > obb/misc/empty.bin.gz
gzip -9 -n -c "$work/entry.bin" > "$work/arc.bin.gz"

# Damaged copies of rom.bin.gz (trailer: CRC-32 at -8, ISIZE at -4).
python3 - <<'PY'
import struct
good = open("obb/misc/rom.bin.gz", "rb").read()
crc, isize = struct.unpack("<II", good[-8:])
def put(name, data):
    open("obb/misc/" + name, "wb").write(data)
put("bad_crc.bin.gz", good[:-8] + struct.pack("<II", crc ^ 0xFF, isize))
put("short_isize.bin.gz", good[:-4] + struct.pack("<I", isize - 1))
put("long_isize.bin.gz", good[:-4] + struct.pack("<I", isize + 100))
put("huge_isize.bin.gz", good[:-4] + struct.pack("<I", 0xFFFFFFF0))
body = bytearray(good)
body[len(body) // 2] ^= 0x55
put("corrupt_body.bin.gz", bytes(body))
put("tiny.bin.gz", good[:10])
PY

# Archives (seed 0x1234ABCD): hash table (kind 0), linear scan (kind 2), and one whose
# two entries share a hash (c/x10079 and c/x17900, found with `obb_pack.py collide`).
python3 $tools/obb_pack.py pack archives/main.obb --seed 0x1234ABCD --kind 0 \
  misc/arc.bin.gz="$work/arc.bin.gz" misc/plain.bin="$work/plain64.bin" misc/both.bin="$work/both_archive.bin"
python3 $tools/obb_pack.py pack archives/main_linear.obb --seed 0x1234ABCD --kind 2 \
  misc/arc.bin.gz="$work/arc.bin.gz" misc/plain.bin="$work/plain64.bin" misc/both.bin="$work/both_archive.bin"
printf 'first' > "$work/c1"; printf 'second' > "$work/c2"
python3 $tools/obb_pack.py pack archives/main_collide.obb --seed 0x1234ABCD --kind 0 \
  c/x10079="$work/c1" c/x17900="$work/c2"

# Values the tests quote.
python3 - "$work" <<'PY'
import sys, zlib
w = sys.argv[1]
for name in ("image.bin", "entry.bin", "plain64.bin"):
    data = open(w + "/" + name, "rb").read()
    print("%-12s size %6d crc32 0x%08X" % (name, len(data), zlib.crc32(data)))
PY
