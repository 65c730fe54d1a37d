// Reader of AKB sound data.
//
// AKB comes in two containers: the single-sound file ("AKB ", one sound that is also
// its own material) and the bank ("AKB2", a table of sound records, each choosing among
// materials). The accessors below are stateless: each decides whether the pointer holds
// a valid "AKB " header and reads that header's field, or else reads the field at the
// sound record or material layout. All values are little-endian.
//
// The accessors trust the offsets and sizes they read. Data from a file must pass
// SndCheckAkbData, which proves that everything the accessors, the transfers and the
// MS-ADPCM decoder will read lies inside the buffer, before a sound is made from it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// Format codes of a material.
inline constexpr uint8_t kAkbFormatPcm = 1;
inline constexpr uint8_t kAkbFormatMsAdpcm = 2;
inline constexpr uint8_t kAkbFormatVorbis = 5;

// Two floats of a random range or a distance pair, in file order.
struct AkbRange {
    float first;
    float second;
};

// The fixed table with which scrambled sample data is XORed: byte n of the sample data
// is stored XORed with entry (n mod 256). tools/akb_writer.py builds the same table.
extern const uint8_t kAkbScrambleTable[256];

// ---- containers ----------------------------------------------------------------------
bool SndIsAkbHeader(const void* data);   // a valid "AKB " header
bool SndIsAkb2Header(const void* data);  // a valid "AKB2" header

uint16_t SndGetAkbVersion(const void* data);     // 0xFFFF for neither container
uint16_t SndGetAkbHeaderSize(const void* data);  // 0xFFFF for neither container
uint32_t SndGetAkbFileSize(const void* data);    // 0 for neither container
// Offset of sound record `index` of a bank; -1 when index >= entry count, 0 when the
// data is not a valid bank.
int64_t SndGetAkbEntryOffset(const void* bank, uint32_t index);
// The sound for a request: an "AKB " file is its own sound; a bank gives the record of
// entry `index` (null when the index is outside its table); anything else null.
const uint8_t* SndGetAkbSound(const void* data, uint32_t index);
uint16_t SndGetAkbExtensionSize(const void* file);  // 0 for version 0

// ---- sound (an "AKB " file or a bank's sound record) ------------------------------------
// -1 for a version 0 file and for a file whose extension is too small to hold a rule
// block (28 bytes).
int64_t SndGetAkbRuleBlockOffset(const void* sound);
uint32_t SndGetAkbSoundId(const void* sound);
uint8_t SndGetAkbPriority(const void* sound);
float SndGetAkbVolume(const void* sound);
uint8_t SndGetAkbLastMaterial(const void* sound);  // 255 = none
void SndSetAkbLastMaterial(void* sound, uint8_t index);  // no effect on an "AKB " file
uint8_t SndGetAkbPlayType(const void* sound);  // record play type; 1 for an "AKB " file
uint32_t SndGetAkbMaterialCount(const void* sound);
uint8_t SndGetAkbMaterialWeight(const void* sound, uint32_t index);
// Offset of material `index` from the sound's start; 0 for an "AKB " file and for an
// index outside the material table.
uint32_t SndGetAkbMaterialOffset(const void* sound, uint32_t index);
// The material itself: sound start + SndGetAkbMaterialOffset.
const uint8_t* SndGetAkbMaterial(const void* sound, uint32_t index);
bool SndHasAkbRandomVolume(const void* sound);
bool SndHasAkbRandomPitch(const void* sound);
AkbRange SndGetAkbRandomVolumeRange(const void* sound);
AkbRange SndGetAkbRandomPitchRange(const void* sound);
// Category number (1-based, 0 none) and distance pair, read at 0x14 and 0x18 whenever
// the structure's first byte is not 0. Nothing in this system uses them.
uint32_t SndGetAkbCategory(const void* sound);
AkbRange SndGetAkbDistanceRange(const void* sound);

// ---- material (an "AKB " file or a bank's material header) ------------------------------
uint32_t SndGetAkbCodecBlockOffset(const void* material);
uint32_t SndGetAkbCodecBlockSize(const void* material);
uint32_t SndGetAkbDataOffset(const void* material);
uint32_t SndGetAkbDataSize(const void* material);
uint8_t SndGetAkbFormat(const void* material);
uint8_t SndGetAkbChannels(const void* material);
uint16_t SndGetAkbSampleRate(const void* material);
uint32_t SndGetAkbLength(const void* material);
uint32_t SndGetAkbLoopStart(const void* material);
uint32_t SndGetAkbLoopEnd(const void* material);
bool SndHasAkbLoop(const void* material);  // loop start < loop end
// MS-ADPCM codec block: block size in bytes, length, loop start and loop end in frames.
uint16_t SndGetAkbBlockSize(const void* material);
uint32_t SndGetAkbAdpcmLength(const void* material);
uint32_t SndGetAkbAdpcmLoopStart(const void* material);
uint32_t SndGetAkbAdpcmLoopEnd(const void* material);
// Byte position in the sample data of the Ogg page that streaming playback continues
// from after the loop end; -1 when the format is not Vorbis or there is no codec block.
int64_t SndGetAkbVorbisLoopPage(const void* material);
bool SndIsAkbScrambled(const void* material);
// The loop start as a byte position within the sample data (streaming playback wraps
// there): PCM frames x channels x 2, MS-ADPCM the start of the block holding the codec
// loop start, Vorbis the loop page, other formats 0.
int64_t SndGetAkbLoopStartBytePos(const void* material);

// Frames held by one MS-ADPCM block: 2 x block size / channels - 12 (0 for 0 channels).
uint32_t SndAdpcmFramesPerBlock(uint32_t block_size, uint32_t channels);

// Checks that `size` bytes at `data` hold a single-sound file or a bank whose every
// header, table, record, material, codec block and sample data lies inside the buffer,
// and whose values cannot make playback divide by zero or read outside the data
// (channels 1 or 2, a sample rate, an MS-ADPCM block that holds its header, loop points
// inside the data). Answers false at the first fault, which it logs as a warning, or,
// given `problem`, describes there instead (for a caller that names the file); true when
// the data is safe to play.
bool SndCheckAkbData(const void* data, size_t size, std::string* problem = nullptr);
