/*
 * Reads the fields of sound data in two layouts, a single-sound file marked "AKB " and a bank
 * marked "AKB2", and checks such data before it is used. A caller goes from the file to a sound
 * and on to a material, whose offsets lead to the codec block and samples. In a single-sound file
 * all three share one address, so the accessors tell the layouts apart by testing for its header.
 * They know no buffer size and check no bounds, so SndCheckAkbData has to accept a buffer first.
 * It uses the same accessors, each after the bytes it reads are known to be present.
 */
#include "sound/akb_reader.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>

#include "sound/sound_log.h"
#include "sound/vorbis_check.h"

namespace {

// Scramble table: the top bytes of a linear congruential sequence. Any fixed table
// serves as long as the writer (tools/akb_writer.py) builds the same one.
constexpr std::array<uint8_t, 256> MakeScrambleTable() {
    std::array<uint8_t, 256> table{};
    uint32_t state = 0x2545F491u;
    for (auto& entry : table) {
        // Unsigned arithmetic wraps at 32 bits, which is the sequence's modulus. The top byte is
        // taken because the low bits of such a sequence repeat after short periods.
        state = state * 1664525u + 1013904223u;
        entry = static_cast<uint8_t>(state >> 24);
    }
    return table;
}

constexpr std::array<uint8_t, 256> kTable = MakeScrambleTable();

const uint8_t* Bytes(const void* p) { return static_cast<const uint8_t*>(p); }

uint8_t Read8(const void* p, size_t at) { return Bytes(p)[at]; }

// Assembling single bytes reads little-endian values on any host and at any alignment, which
// offsets taken from a file do not guarantee.
uint16_t Read16(const void* p, size_t at) {
    const uint8_t* b = Bytes(p) + at;
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
}

uint32_t Read32(const void* p, size_t at) {
    const uint8_t* b = Bytes(p) + at;
    // The bytes are widened before shifting; a byte promoted to int and shifted by 24 could reach
    // the sign bit.
    return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) |
           (static_cast<uint32_t>(b[2]) << 16) | (static_cast<uint32_t>(b[3]) << 24);
}

float ReadFloat(const void* p, size_t at) {
    uint32_t bits = Read32(p, at);
    float value;
    // Copying the bits avoids reading an integer object through a float pointer, which the
    // language does not allow.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// "AKB " single-sound header fields.
constexpr size_t kAkbVersion = 0x04, kAkbHeaderSize = 0x06, kAkbFileSize = 0x08,
                 kAkbFormat = 0x0C, kAkbChannels = 0x0D, kAkbRate = 0x0E, kAkbLength = 0x10,
                 kAkbLoopStart = 0x14, kAkbLoopEnd = 0x18, kAkbCodecSize = 0x1C,
                 kAkbVolume = 0x20, kAkbSoundId = 0x24, kAkbExtSize = 0x28,
                 kAkbPriority = 0x2A, kAkbFlags = 0x2B, kAkbRandVolume = 0x2C,
                 kAkbRandPitch = 0x34;

// "AKB2" bank fields.
constexpr size_t kBankVersion = 0x04, kBankHeaderSize = 0x06, kBankFileSize = 0x08,
                 kBankCount = 0x0C, kBankEntrySize = 16;

// Sound record fields.
constexpr size_t kRecVersion = 0x00, kRecPlayType = 0x01, kRecTable = 0x02, kRecFlags = 0x03,
                 kRecVolume = 0x04, kRecSoundId = 0x08, kRecPriority = 0x0E,
                 kRecCount = 0x0F, kRecLast = 0x10, kRecCategory = 0x14,
                 kRecDistance = 0x18, kRecRandVolume = 0x28, kRecRandPitch = 0x30,
                 kRecSize = 0x38, kTableEntrySize = 16;

// Material header fields.
constexpr size_t kMatVersion = 0x00, kMatFormat = 0x01, kMatChannels = 0x02, kMatFlags = 0x03,
                 kMatCodecOffset = 0x04, kMatRate = 0x06, kMatDataSize = 0x08,
                 kMatLength = 0x0C, kMatLoopStart = 0x10, kMatLoopEnd = 0x14,
                 kMatCodecSize = 0x18, kMatSize = 0x1C;

// MS-ADPCM codec block fields.
constexpr size_t kAdpcmBlockSize = 0x02, kAdpcmLength = 0x04, kAdpcmLoopStart = 0x08,
                 kAdpcmLoopEnd = 0x0C, kAdpcmCodecSize = 0x10;
// Vorbis codec block: the loop page.
constexpr size_t kVorbisLoopPage = 0x04, kVorbisCodecSize = 0x08;

// The instance rule block: 28 bytes, then 24 bytes per rule (the count at byte 7).
constexpr uint32_t kRuleBlockHead = 28, kRuleSize = 24;

// The size shows which fields a version has. Version 0 ends at 0x20, before the volume; version 1
// ends at 0x2C, just after the flags; versions 2 and 3 have room for the random ranges. The
// accessors' version tests follow these limits.
uint16_t AkbHeaderSizeFor(uint16_t version) {
    switch (version) {
        case 0: return 0x20;
        case 1: return 0x2C;
        default: return 0x44;
    }
}

}  // namespace

// An array cannot be initialised from a std::array, so the macros spell out its elements: 4 per
// QX7_T, 16 per QX7_T16, and 16 uses make 256.
const uint8_t kAkbScrambleTable[256] = {
#define QX7_T(i) kTable[i], kTable[i + 1], kTable[i + 2], kTable[i + 3]
#define QX7_T16(i) QX7_T(i), QX7_T(i + 4), QX7_T(i + 8), QX7_T(i + 12)
    QX7_T16(0),   QX7_T16(16),  QX7_T16(32),  QX7_T16(48),  QX7_T16(64),  QX7_T16(80),
    QX7_T16(96),  QX7_T16(112), QX7_T16(128), QX7_T16(144), QX7_T16(160), QX7_T16(176),
    QX7_T16(192), QX7_T16(208), QX7_T16(224), QX7_T16(240),
#undef QX7_T16
#undef QX7_T
};

// Needs 8 readable bytes. The header size has to fit the version, so the four letters alone are
// not enough to pass.
bool SndIsAkbHeader(const void* data) {
    if (std::memcmp(data, "AKB ", 4) != 0) return false;
    uint16_t version = Read16(data, kAkbVersion);
    return version < 4 && Read16(data, kAkbHeaderSize) == AkbHeaderSizeFor(version);
}

bool SndIsAkb2Header(const void* data) {
    if (std::memcmp(data, "AKB2", 4) != 0) return false;
    // The bank's version is a single byte, while the single-sound header has 16 bits at the same
    // place.
    uint8_t version = Read8(data, kBankVersion);
    uint16_t size = Read16(data, kBankHeaderSize);
    return version < 2 && size == (version == 0 ? 0x10 : 0x18);
}

uint16_t SndGetAkbVersion(const void* data) {
    if (SndIsAkbHeader(data)) return Read16(data, kAkbVersion);
    if (SndIsAkb2Header(data)) return Read8(data, kBankVersion);
    // 0xFFFF marks data of neither layout; no accepted version or header size reaches it.
    return 0xFFFF;
}

uint16_t SndGetAkbHeaderSize(const void* data) {
    if (SndIsAkbHeader(data)) return Read16(data, kAkbHeaderSize);
    if (SndIsAkb2Header(data)) return Read16(data, kBankHeaderSize);
    return 0xFFFF;
}

uint32_t SndGetAkbFileSize(const void* data) {
    if (SndIsAkbHeader(data)) return Read32(data, kAkbFileSize);
    if (SndIsAkb2Header(data)) return Read32(data, kBankFileSize);
    return 0;
}

// The signed 64-bit result keeps -1 for a bad index apart from every 32-bit offset. Data that is
// no bank gives 0. In a bank with a 0x10 header, entry 2 has its offset field at 0x10 + 2 * 16 + 4
// = 0x34.
int64_t SndGetAkbEntryOffset(const void* bank, uint32_t index) {
    if (!SndIsAkb2Header(bank)) return 0;
    if (index >= Read16(bank, kBankCount)) return -1;
    return Read32(bank, Read16(bank, kBankHeaderSize) + size_t{index} * kBankEntrySize + 4);
}

const uint8_t* SndGetAkbSound(const void* data, uint32_t index) {
    // A single-sound file is its own only sound, so the index is ignored.
    if (SndIsAkbHeader(data)) return Bytes(data);
    if (SndIsAkb2Header(data)) {
        int64_t offset = SndGetAkbEntryOffset(data, index);
        if (offset < 0) return nullptr;
        return Bytes(data) + offset;
    }
    return nullptr;
}

uint16_t SndGetAkbExtensionSize(const void* file) {
    // A version 0 header ends before this field; reading it there would pick up the bytes that
    // follow the header.
    if (SndIsAkbHeader(file) && Read16(file, kAkbVersion) >= 1) return Read16(file, kAkbExtSize);
    return 0;
}

// The result is relative to the sound, and -1 means there is no block. In a bank record the block
// follows the material table.
int64_t SndGetAkbRuleBlockOffset(const void* sound) {
    if (SndIsAkbHeader(sound)) {
        // The block lies in the extension that follows the header; a file whose
        // extension has no room for it has none (its codec block or samples follow).
        if (Read16(sound, kAkbVersion) == 0 || Read16(sound, kAkbExtSize) < kRuleBlockHead) return -1;
        return Read16(sound, kAkbHeaderSize);
    }
    uint32_t count = Read8(sound, kRecCount);
    uint32_t table = Read16(sound, kRecTable);
    // With no table entries there is no stride to read, so the block would start where the table
    // does.
    if (count == 0) return table;
    // The stride comes from the first table entry. A table at 0x38 with 3 entries of 16 bytes puts
    // the block at 0x38 + 48 = 0x68.
    return int64_t{table} + int64_t{count} * Read16(sound, table + 2);
}

uint32_t SndGetAkbSoundId(const void* sound) {
    if (SndIsAkbHeader(sound)) {
        // Version 0 has no id field; all ones stands for "no id".
        return Read16(sound, kAkbVersion) == 0 ? 0xFFFFFFFFu : Read32(sound, kAkbSoundId);
    }
    return Read32(sound, kRecSoundId);
}

uint8_t SndGetAkbPriority(const void* sound) {
    if (SndIsAkbHeader(sound)) {
        return Read16(sound, kAkbVersion) == 0 ? 0 : Read8(sound, kAkbPriority);
    }
    return Read8(sound, kRecPriority);
}

float SndGetAkbVolume(const void* sound) {
    if (SndIsAkbHeader(sound)) {
        // Version 0 headers stop where the volume would begin, so full volume 1.0 is returned.
        return Read16(sound, kAkbVersion) == 0 ? 1.0f : ReadFloat(sound, kAkbVolume);
    }
    return ReadFloat(sound, kRecVolume);
}

uint8_t SndGetAkbLastMaterial(const void* sound) {
    // A single-sound file has no place to remember a material; 255 is its fixed answer, and the
    // setter below ignores such a file.
    if (SndIsAkbHeader(sound)) return 255;
    return Read8(sound, kRecLast);
}

void SndSetAkbLastMaterial(void* sound, uint8_t index) {
    if (SndIsAkbHeader(sound)) return;
    // Writes into the loaded data itself, so the buffer must be writable and everyone who reads
    // this record sees the change.
    static_cast<uint8_t*>(sound)[kRecLast] = index;
}

uint8_t SndGetAkbPlayType(const void* sound) {
    if (SndIsAkbHeader(sound)) return 1;
    return Read8(sound, kRecPlayType);
}

uint32_t SndGetAkbMaterialCount(const void* sound) {
    if (SndIsAkbHeader(sound)) return 1;
    return Read8(sound, kRecCount);
}

uint8_t SndGetAkbMaterialWeight(const void* sound, uint32_t index) {
    if (SndIsAkbHeader(sound)) return 0;
    // An index beyond the count gives weight 0 instead of reading past the table.
    if (index >= Read8(sound, kRecCount)) return 0;
    return Read8(sound, Read16(sound, kRecTable) + size_t{index} * kTableEntrySize + 1);
}

uint32_t SndGetAkbMaterialOffset(const void* sound, uint32_t index) {
    if (SndIsAkbHeader(sound)) return 0;
    if (index >= Read8(sound, kRecCount)) return 0;
    // The offset counts from the start of the sound record, not of the file.
    return Read32(sound, Read16(sound, kRecTable) + size_t{index} * kTableEntrySize + 4);
}

const uint8_t* SndGetAkbMaterial(const void* sound, uint32_t index) {
    // For a single-sound file the offset is 0, which makes the file itself its material. An index
    // beyond the count also gives offset 0, so the result is then the sound's own address and not
    // null.
    return Bytes(sound) + SndGetAkbMaterialOffset(sound, index);
}

bool SndHasAkbRandomVolume(const void* sound) {
    if (SndIsAkbHeader(sound)) {
        // The flag byte exists from version 1, but the ranges it announces only from version 2, so
        // an earlier flag is ignored. Bit 0 stands for volume and bit 1 for pitch.
        return Read16(sound, kAkbVersion) >= 2 && (Read8(sound, kAkbFlags) & 0x01);
    }
    return Read8(sound, kRecFlags) & 0x01;
}

bool SndHasAkbRandomPitch(const void* sound) {
    if (SndIsAkbHeader(sound)) {
        return Read16(sound, kAkbVersion) >= 2 && (Read8(sound, kAkbFlags) & 0x02);
    }
    return Read8(sound, kRecFlags) & 0x02;
}

AkbRange SndGetAkbRandomVolumeRange(const void* sound) {
    if (SndIsAkbHeader(sound)) {
        // Headers without the fields give the range 1 to 1. The flag is not consulted here;
        // SndHasAkbRandomVolume answers that.
        if (Read16(sound, kAkbVersion) < 2) return {1.0f, 1.0f};
        return {ReadFloat(sound, kAkbRandVolume), ReadFloat(sound, kAkbRandVolume + 4)};
    }
    return {ReadFloat(sound, kRecRandVolume), ReadFloat(sound, kRecRandVolume + 4)};
}

AkbRange SndGetAkbRandomPitchRange(const void* sound) {
    if (SndIsAkbHeader(sound)) {
        if (Read16(sound, kAkbVersion) < 2) return {1.0f, 1.0f};
        return {ReadFloat(sound, kAkbRandPitch), ReadFloat(sound, kAkbRandPitch + 4)};
    }
    return {ReadFloat(sound, kRecRandPitch), ReadFloat(sound, kRecRandPitch + 4)};
}

uint32_t SndGetAkbCategory(const void* sound) {
    if (Read8(sound, kRecVersion) == 0) return 0;
    return Read32(sound, kRecCategory);
}

AkbRange SndGetAkbDistanceRange(const void* sound) {
    if (Read8(sound, kRecVersion) == 0) return {0.0f, 0.0f};
    return {ReadFloat(sound, kRecDistance), ReadFloat(sound, kRecDistance + 4)};
}

uint32_t SndGetAkbCodecBlockOffset(const void* material) {
    if (SndIsAkbHeader(material)) {
        // The extension lies between header and codec block: a 0x44 header with an extension of 28
        // bytes gives 0x60. A bank material stores the offset instead.
        return uint32_t{Read16(material, kAkbHeaderSize)} + SndGetAkbExtensionSize(material);
    }
    return Read16(material, kMatCodecOffset);
}

uint32_t SndGetAkbCodecBlockSize(const void* material) {
    if (SndIsAkbHeader(material)) return Read32(material, kAkbCodecSize);
    return Read32(material, kMatCodecSize);
}

uint32_t SndGetAkbDataOffset(const void* material) {
    // In both layouts the samples follow the codec block directly.
    return SndGetAkbCodecBlockOffset(material) + SndGetAkbCodecBlockSize(material);
}

uint32_t SndGetAkbDataSize(const void* material) {
    if (SndIsAkbHeader(material)) {
        // The single-sound header has no data size, so the samples run to the end of the file: a
        // file of 0x1000 bytes with its data at 0x60 has 0xFA0 bytes of them.
        return Read32(material, kAkbFileSize) - SndGetAkbDataOffset(material);
    }
    return Read32(material, kMatDataSize);
}

uint8_t SndGetAkbFormat(const void* material) {
    return Read8(material, SndIsAkbHeader(material) ? kAkbFormat : kMatFormat);
}

uint8_t SndGetAkbChannels(const void* material) {
    return Read8(material, SndIsAkbHeader(material) ? kAkbChannels : kMatChannels);
}

uint16_t SndGetAkbSampleRate(const void* material) {
    return Read16(material, SndIsAkbHeader(material) ? kAkbRate : kMatRate);
}

uint32_t SndGetAkbLength(const void* material) {
    return Read32(material, SndIsAkbHeader(material) ? kAkbLength : kMatLength);
}

uint32_t SndGetAkbLoopStart(const void* material) {
    return Read32(material, SndIsAkbHeader(material) ? kAkbLoopStart : kMatLoopStart);
}

uint32_t SndGetAkbLoopEnd(const void* material) {
    return Read32(material, SndIsAkbHeader(material) ? kAkbLoopEnd : kMatLoopEnd);
}

bool SndHasAkbLoop(const void* material) {
    // Equal positions, such as 0 and 0, mean that the sound does not loop.
    return SndGetAkbLoopStart(material) < SndGetAkbLoopEnd(material);
}

uint16_t SndGetAkbBlockSize(const void* material) {
    // Meaningful for MS-ADPCM only; other formats keep something else, or nothing, in the codec
    // block. The same holds for the three accessors that follow.
    return Read16(material, SndGetAkbCodecBlockOffset(material) + kAdpcmBlockSize);
}

uint32_t SndGetAkbAdpcmLength(const void* material) {
    return Read32(material, SndGetAkbCodecBlockOffset(material) + kAdpcmLength);
}

uint32_t SndGetAkbAdpcmLoopStart(const void* material) {
    return Read32(material, SndGetAkbCodecBlockOffset(material) + kAdpcmLoopStart);
}

uint32_t SndGetAkbAdpcmLoopEnd(const void* material) {
    return Read32(material, SndGetAkbCodecBlockOffset(material) + kAdpcmLoopEnd);
}

int64_t SndGetAkbVorbisLoopPage(const void* material) {
    // An empty codec block is allowed and means no loop page. The -1 keeps that apart from a loop
    // page at 0.
    if (SndGetAkbFormat(material) != kAkbFormatVorbis || SndGetAkbCodecBlockSize(material) == 0) {
        return -1;
    }
    return Read32(material, SndGetAkbCodecBlockOffset(material) + kVorbisLoopPage);
}

bool SndIsAkbScrambled(const void* material) {
    if (SndIsAkbHeader(material)) {
        // The flag counts in version 3 only; a bank material honours it from version 1 on.
        return Read16(material, kAkbVersion) == 3 && (Read8(material, kAkbFlags) & 0x08);
    }
    return Read8(material, kMatVersion) >= 1 && (Read8(material, kMatFlags) & 0x08);
}

uint32_t SndAdpcmFramesPerBlock(uint32_t block_size, uint32_t channels) {
    if (channels == 0) return 0;
    // Each channel's 7-byte block header carries 2 frames and every further byte 2 samples, which
    // reduces to 2 * size / channels - 12. A block of 140 bytes in stereo gives 280 / 2 - 12 =
    // 128. The signed type lets tiny blocks go negative and end up as 0.
    int64_t frames = 2 * int64_t{block_size} / channels - 12;
    return frames > 0 ? static_cast<uint32_t>(frames) : 0;
}

int64_t SndGetAkbLoopStartBytePos(const void* material) {
    switch (SndGetAkbFormat(material)) {
        case kAkbFormatPcm:
            // PCM samples take 2 bytes each, so the start frame is scaled by the bytes of a whole
            // frame.
            return int64_t{SndGetAkbLoopStart(material)} * SndGetAkbChannels(material) * 2;
        case kAkbFormatMsAdpcm: {
            uint32_t block = SndGetAkbBlockSize(material);
            uint32_t frames = SndAdpcmFramesPerBlock(block, SndGetAkbChannels(material));
            // A block too small to hold frames would otherwise lead to a division by zero.
            if (frames == 0) return 0;
            // Decoding can only begin at a block, so the start is rounded down. With 128 frames in
            // 140 bytes, frame 300 lies in block 2 and gives byte 280; the other 44 frames are not
            // part of the result.
            return int64_t{SndGetAkbAdpcmLoopStart(material) / frames} * block;
        }
        case kAkbFormatVorbis:
            return SndGetAkbVorbisLoopPage(material);
        default:
            return 0;
    }
}

// ---- checking data from a file ----------------------------------------------------------

namespace {

// The byte range [begin, end) of the buffer that a structure may use.
struct Span {
    const uint8_t* base;
    uint64_t begin;
    uint64_t end;

    // The order of the tests matters: once offset <= end is known, end - offset cannot wrap,
    // whereas offset + length could. With end 100, offset 90 holds 10 bytes but not 11, and offset
    // 100 holds only an empty range.
    bool Holds(uint64_t offset, uint64_t length) const {
        return offset >= begin && offset <= end && length <= end - offset;
    }
};

// Where the check in progress on this thread describes its fault, or null to log it.
thread_local std::string* t_problem = nullptr;

// Returns false in every case, so that a check can report and leave in one statement. The position
// is counted from the start of the buffer.
bool Fail(const char* what, uint64_t at) {
    if (t_problem != nullptr) {
        char text[96];
        // A text longer than the array is cut off, never written past its end.
        std::snprintf(text, sizeof text, "%s (at 0x%llx)", what, static_cast<unsigned long long>(at));
        *t_problem = text;
        return false;
    }
    SndLogWarn("akb data damaged: %s (at 0x%llx)", what, static_cast<unsigned long long>(at));
    return false;
}

// A material starting at `at` (its header, codec block and sample data inside `span`).
bool CheckMaterial(const Span& span, uint64_t at) {
    const uint8_t* m = span.base + at;
    bool file = SndIsAkbHeader(m);
    if (!file && !span.Holds(at, kMatSize)) return Fail("material header outside the data", at);

    // The sums are made in 64 bits, so large sizes from the data cannot wrap round to a position
    // inside the span.
    uint64_t codec = at + SndGetAkbCodecBlockOffset(m);
    uint64_t codec_size = SndGetAkbCodecBlockSize(m);
    if (!file && SndGetAkbCodecBlockOffset(m) < kMatSize) {
        return Fail("codec block inside the material header", at);
    }
    if (!span.Holds(codec, codec_size)) return Fail("codec block outside the data", codec);
    uint64_t data = codec + codec_size;
    // A single-sound file's samples reach to the span's end. The codec block was just found inside
    // it, so the subtraction cannot go below zero.
    uint64_t data_size = file ? span.end - data : SndGetAkbDataSize(m);
    if (!span.Holds(data, data_size)) return Fail("sample data outside the data", data);

    uint8_t format = SndGetAkbFormat(m);
    if (format != kAkbFormatPcm && format != kAkbFormatMsAdpcm && format != kAkbFormatVorbis) {
        return true;  // an unknown format reads no data; the voice refuses it
    }
    uint32_t channels = SndGetAkbChannels(m);
    // Comes before the frame calculations, which divide by the channel count.
    if (channels < 1 || channels > 2) return Fail("channel count not 1 or 2", at);
    if (SndGetAkbSampleRate(m) == 0) return Fail("sample rate 0", at);

    bool loops = SndHasAkbLoop(m);
    if (format == kAkbFormatPcm) {
        uint64_t frames = data_size / (channels * 2);
        // The loop end is exclusive and may equal the frame count: 4096 bytes in stereo hold 1024
        // frames, and 1024 is still accepted.
        if (loops && SndGetAkbLoopEnd(m) > frames) return Fail("loop end beyond the sample data", at);
    } else if (format == kAkbFormatMsAdpcm) {
        // The block size and loop fields lie in the codec block, so its size is settled before
        // they are read.
        if (codec_size < kAdpcmCodecSize) return Fail("MS-ADPCM codec block too small", codec);
        uint32_t block = SndGetAkbBlockSize(m);
        // Passing this test also means a block of at least 7 bytes and 2 frames, so the divisions
        // below have no zero divisor.
        if (block < 7 * channels) return Fail("MS-ADPCM block smaller than its header", codec);
        uint64_t per_block = SndAdpcmFramesPerBlock(block, channels);
        // Frames the data holds, a trailing partial block counted as the decoder plays it.
        uint64_t frames = data_size / block * per_block;
        uint64_t rest = data_size % block;
        // With blocks of 140 bytes in stereo, 330 bytes hold two full blocks and 50 bytes more:
        // 256 + 2 + 36 = 294 frames. A rest shorter than the 14-byte header adds nothing.
        if (rest >= 7 * channels) frames += std::min<uint64_t>(2 + (rest - 7 * channels) * 2 / channels, per_block);
        if (loops) {
            // The general loop fields decide whether the sound loops, but the positions tested
            // here are the codec block's own, which SndGetAkbLoopStartBytePos uses.
            uint32_t start = SndGetAkbAdpcmLoopStart(m), end = SndGetAkbAdpcmLoopEnd(m);
            if (start >= end || end > frames) return Fail("MS-ADPCM loop outside the sample data", codec);
        }
    } else {  // Vorbis
        // Size 0 is valid and means no loop page; any other size must have room for the page
        // field.
        if (codec_size != 0 && codec_size < kVorbisCodecSize) return Fail("Vorbis codec block too small", codec);
        int64_t page = SndGetAkbVorbisLoopPage(m);
        if (page >= 0 && static_cast<uint64_t>(page) > data_size) return Fail("Vorbis loop page beyond the sample data", codec);
        // The decoder trusts the stream's setup header; one it could not survive is
        // refused here, before any sound is made from it.
        uint64_t page_at = 0;
        if (const char* fault = SndCheckVorbisHeaders(span.base + data, data_size, SndIsAkbScrambled(m), &page_at)) {
            // The reported page position counts from the sample data, so the data's own position
            // is added.
            return Fail(fault, data + page_at);
        }
    }
    return true;
}

// The instance rules read the block's head and every rule it counts.
bool CheckRuleBlock(const Span& span, uint64_t at) {
    // The head has to be inside before the rule count at byte 7 is read. A block with 2 rules then
    // needs 28 + 48 = 76 bytes.
    if (!span.Holds(at, kRuleBlockHead)) return Fail("rule block outside the file", at);
    const uint64_t rules = span.base[at + 7];
    if (!span.Holds(at + kRuleBlockHead, rules * kRuleSize)) return Fail("rules beyond the file", at);
    return true;
}

}  // namespace

namespace {

bool CheckAkbData(const void* data, size_t size) {
    const uint8_t* base = Bytes(data);
    // Eight bytes cover the mark, the version and the header size, which is all that the header
    // tests read.
    if (data == nullptr || size < 8) return Fail("too short for a header", 0);

    if (std::memcmp(base, "AKB ", 4) == 0) {
        if (!SndIsAkbHeader(base)) return Fail("unknown AKB version or header size", 4);
        uint32_t header = SndGetAkbHeaderSize(base);
        // The whole header must be present before the file size and later fields are read from it.
        if (size < header) return Fail("header beyond the data", 0);
        uint32_t file_size = SndGetAkbFileSize(base);
        // The buffer may be longer than the file it holds, but the span ends at the stated file
        // size, so nothing may lie in the surplus.
        if (file_size > size || file_size < header) return Fail("file size does not match the data", kAkbFileSize);
        Span span{base, 0, file_size};
        if (!span.Holds(header, SndGetAkbExtensionSize(base))) return Fail("extension beyond the file", header);
        const int64_t rules = SndGetAkbRuleBlockOffset(base);
        if (rules >= 0 && !CheckRuleBlock(span, static_cast<uint64_t>(rules))) return false;
        return CheckMaterial(span, 0);
    }

    if (std::memcmp(base, "AKB2", 4) == 0) {
        if (!SndIsAkb2Header(base)) return Fail("unknown AKB2 version or header size", 4);
        uint32_t header = SndGetAkbHeaderSize(base);
        if (size < header) return Fail("header beyond the data", 0);
        uint32_t file_size = SndGetAkbFileSize(base);
        if (file_size > size || file_size < header) return Fail("file size does not match the data", kBankFileSize);
        Span span{base, 0, file_size};
        uint32_t count = Read16(base, kBankCount);
        if (!span.Holds(header, uint64_t{count} * kBankEntrySize)) return Fail("entry table beyond the file", header);
        for (uint32_t i = 0; i < count; ++i) {
            // The index is below the count, so the offset is never the -1 that this cast would
            // turn into a huge number.
            uint64_t record = static_cast<uint64_t>(SndGetAkbEntryOffset(base, i));
            if (!span.Holds(record, kRecSize)) return Fail("sound record outside the file", record);
            const uint8_t* r = base + record;
            // Never read as a record: a record that looks like a single-sound header.
            if (SndIsAkbHeader(r)) return Fail("sound record holds a file header", record);
            uint32_t materials = SndGetAkbMaterialCount(r);
            // Table and material offsets count from the record, so its position is added for the
            // span tests.
            uint64_t table = record + Read16(r, kRecTable);
            if (!span.Holds(table, uint64_t{materials} * kTableEntrySize)) {
                return Fail("material table outside the file", table);
            }
            // Computed after the table test because it reads the stride from the first table
            // entry.
            int64_t rules = SndGetAkbRuleBlockOffset(r);
            // A record without materials never plays, so its rules are never read.
            if (materials > 0 && !CheckRuleBlock(span, record + static_cast<uint64_t>(rules))) return false;
            for (uint32_t j = 0; j < materials; ++j) {
                uint64_t material = record + SndGetAkbMaterialOffset(r, j);
                if (!span.Holds(material, kMatSize)) return Fail("material outside the file", material);
                // The accessors would take such a material for a whole file and read its fields
                // from other places than those checked here.
                if (SndIsAkbHeader(base + material)) return Fail("material holds a file header", material);
                if (!CheckMaterial(span, material)) return false;
            }
        }
        return true;
    }
    return Fail("not AKB data", 0);
}

}  // namespace

bool SndCheckAkbData(const void* data, size_t size, std::string* problem) {
    // The previous target is put back at the end, so a nested check leaves the outer one's intact
    // and no pointer to the caller's string stays behind. A string passed in is written only on a
    // fault; with null the fault goes to the log.
    std::string* const outer = t_problem;
    t_problem = problem;
    const bool safe = CheckAkbData(data, size);
    t_problem = outer;
    return safe;
}
