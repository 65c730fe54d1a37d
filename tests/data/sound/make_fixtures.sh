#!/bin/sh
# Remakes the sound fixtures in this folder (see README.md). Signals and MS-ADPCM come
# from sox, Ogg Vorbis from oggenc; the references are the same tools' own decodings
# (sox for MS-ADPCM, oggdec for Vorbis) as raw 16-bit little-endian PCM; the AKB
# wrappers come from tools/akb_writer.py.
set -eu
cd "$(dirname "$0")"
writer="python3 ../../../tools/akb_writer.py"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
raw="-t raw -e signed -b 16 -L"

# ---- MS-ADPCM ---------------------------------------------------------------------------
# Mono, 32000 Hz, 3036 frames = 3 blocks of 512 bytes (1012 frames each): a sweep, then
# a full-scale square burst that drives the predictor into clamping.
sox -R -r 32000 -n -c 1 -b 16 "$work/sweep.wav" synth 2000s sine 200:6000 gain -1
sox -R -r 32000 -n -c 1 -b 16 "$work/burst.wav" synth 1036s square 900 gain -0.1
sox "$work/sweep.wav" "$work/burst.wav" "$work/mono.wav"
sox "$work/mono.wav" -e ms-adpcm mono_adpcm.wav
sox mono_adpcm.wav $raw mono_adpcm.raw

# Stereo, 32000 Hz, 2024 frames = 2 blocks of 1024 bytes: different tones left and right.
sox -R -r 32000 -n -c 2 -b 16 "$work/stereo.wav" synth 2024s sine 440 square 1300 gain -2
sox "$work/stereo.wav" -e ms-adpcm stereo_adpcm.wav
sox stereo_adpcm.wav $raw stereo_adpcm.raw

# Trailing partial blocks: the data chunks cut inside a block (mono: 2 blocks + 100
# bytes; stereo: 1 block + 301 bytes), with the fact chunk's sample count set to what
# the cut block holds, so that sox decodes the whole partial block.
python3 - <<'PY'
import struct

def cut(src, dst, keep):
    blob = bytearray(open(src, "rb").read())
    out = bytearray(blob[:12])
    at = 12
    channels, align, per_block = None, None, None
    while at < len(blob):
        cid, size = bytes(blob[at:at + 4]), struct.unpack_from("<I", blob, at + 4)[0]
        body = blob[at + 8:at + 8 + size]
        if cid == b"fmt ":
            channels = struct.unpack_from("<H", body, 2)[0]
            align = struct.unpack_from("<H", body, 12)[0]
            per_block = struct.unpack_from("<H", body, 20)[0]
        if cid == b"data":
            body = body[:keep]
            size = keep
        if cid == b"fact":
            whole, rest = divmod(keep, align)
            frames = whole * per_block + min(per_block, 2 + (rest - 7 * channels) * 2 // channels)
            body = struct.pack("<I", frames)
        out += cid + struct.pack("<I", size) + body + (b"\0" if size & 1 else b"")
        at += 8 + struct.unpack_from("<I", blob, at + 4)[0]
        at += at & 1
    struct.pack_into("<I", out, 4, len(out) - 8)
    open(dst, "wb").write(out)

cut("mono_adpcm.wav", "mono_partial_adpcm.wav", 2 * 512 + 100)
cut("stereo_adpcm.wav", "stereo_partial_adpcm.wav", 1024 + 301)
PY
sox mono_partial_adpcm.wav $raw mono_partial_adpcm.raw
sox stereo_partial_adpcm.wav $raw stereo_partial_adpcm.raw

$writer file mono_adpcm.wav -o mono_adpcm.akb --version 0
$writer file stereo_adpcm.wav -o stereo_adpcm.akb --version 2 --volume 0.5 --sound-id 42 --priority 3
$writer file mono_partial_adpcm.wav -o mono_partial_adpcm.akb
$writer file stereo_partial_adpcm.wav -o stereo_partial_adpcm.akb
$writer file mono_adpcm.wav -o mono_adpcm_scrambled.akb --version 3 --scramble
# Loop from frame 100 to frame 3000: decoding wraps from block 2 back into block 0.
$writer file mono_adpcm.wav -o mono_adpcm_loop.akb --version 1 --loop 100 3000

# ---- Ogg Vorbis ------------------------------------------------------------------------
# Stereo, 8000 Hz, 2000 frames.
sox -R -r 8000 -n -c 2 -b 16 "$work/vorbis.wav" synth 2000s sine 330 sine 520 gain -3
oggenc -Q -q 2 --serial 7 -o stereo.ogg "$work/vorbis.wav"
oggdec -Q -R -o stereo_ogg.raw stereo.ogg
$writer file stereo.ogg -o stereo_vorbis.akb --version 3
$writer file stereo.ogg -o stereo_vorbis_scrambled.akb --version 3 --scramble
# Loop from frame 500 to frame 1800 (the loop end frame plays).
$writer file stereo.ogg -o stereo_vorbis_loop.akb --version 1 --loop 500 1800
# The same stream with its residue classbooks given dimension 0 in the setup header.
python3 damage_vorbis_setup.py stereo.ogg "$work/bad_setup.ogg"
$writer file "$work/bad_setup.ogg" -o stereo_vorbis_bad_setup.akb --version 3
# The same stream with a residue classbook whose codeword lengths no longer fill its
# code tree, looping like stereo_vorbis_loop.akb.
python3 damage_vorbis_setup.py stereo.ogg "$work/incomplete_code.ogg" incomplete
$writer file "$work/incomplete_code.ogg" -o stereo_vorbis_incomplete_code.akb --version 1 --loop 500 1800

# ---- the bridge's banks ------------------------------------------------------------------
# A mono 32000 Hz tone of 1600 frames (50 ms), looping over all of it and one-shot; the
# bridge tests copy them to the game's file names.
sox -R -r 32000 -n -c 1 -b 16 "$work/tone.wav" synth 1600s sine 440 gain -6
$writer file "$work/tone.wav" -o bridge_loop.akb --version 1 --loop 0 1600
$writer file "$work/tone.wav" -o bridge_oneshot.akb --version 1

# ---- a bank ----------------------------------------------------------------------------
# Sound 0: sequential, the mono MS-ADPCM (looping) and the Vorbis stream; sound 1:
# random by weight over one PCM material; sound 2: empty.
sox "$work/stereo.wav" -t wav -e signed -b 16 "$work/pcm.wav" trim 0 300s
cp "$work/pcm.wav" pcm_source.wav
cat > "$work/bank.json" <<'JSON'
{"version": 1,
 "sounds": [
  {"play_type": 3, "volume": 0.75, "sound_id": 11, "priority": 4, "version": 1, "category": 2,
   "distance": [1.5, 30.0], "rules": "0102030405060708",
   "materials": [{"input": "mono_adpcm.wav", "weight": 10, "loop": [100, 3000]},
                 {"input": "stereo.ogg", "weight": 90}]},
  {"play_type": 2, "volume": 1.0, "sound_id": 12, "priority": 1, "version": 0, "flags": 3,
   "random_volume": [0.5, 1.0], "random_pitch": [0.9, 1.1],
   "materials": [{"input": "pcm_source.wav", "weight": 100}]},
  {"play_type": 0, "sound_id": 13, "materials": []}
 ]}
JSON
cp mono_adpcm.wav stereo.ogg "$work/"
cp pcm_source.wav "$work/"
$writer bank "$work/bank.json" -o bank.akb
rm pcm_source.wav
sox "$work/pcm.wav" $raw bank_pcm.raw

# The WAV and Ogg files are only inputs of the wrappers, which hold them whole.
rm -f mono_adpcm.wav stereo_adpcm.wav mono_partial_adpcm.wav stereo_partial_adpcm.wav stereo.ogg
ls -l
