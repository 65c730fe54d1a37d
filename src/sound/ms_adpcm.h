// Decoder of MS-ADPCM sample data (the 4-bit ADPCM of WAVE format tag 2).
//
// A block of `block size` bytes holds, per channel, a predictor index byte, a 16-bit
// initial delta and two stored samples, then two 4-bit codes a byte, high nibble first,
// channels interleaved: 2 x block size / channels - 12 frames in all. A trailing partial
// block (data whose size is not a whole number of blocks) that still holds its header
// gives its two header frames and one frame per complete group of codes, as a WAVE
// reader would; a shorter tail gives nothing.
#pragma once

#include <cstdint>

struct AdpcmDecoder;  // one per playing sound, owned by its transfer

// Opens a decoder over `data_size` bytes of sample data in memory (not copied). Playback
// begins at the start of the block holding `start_frame`. When loop_start < loop_end the
// decoder jumps back from the loop end to the loop start for ever; scrambled data is
// descrambled as it is read. Null (with a warning) when memory runs out or the block
// cannot hold its header.
AdpcmDecoder* SndAdpcmOpen(const uint8_t* data, uint32_t data_size, uint32_t channels,
                           uint32_t block_size, uint32_t loop_start, uint32_t loop_end,
                           uint32_t start_frame, bool scrambled);

// Writes up to `length` bytes of 16-bit interleaved PCM (whole frames); answers the bytes
// written, 0 once the data is exhausted and no loop applies.
uint32_t SndAdpcmRead(AdpcmDecoder* decoder, int16_t* destination, uint32_t length);

void SndAdpcmClose(AdpcmDecoder* decoder);

// One call of the streaming path: whole blocks from `source` (readable bytes) into
// `destination` (its size in bytes), without loop, descrambling or dropped frames.
struct AdpcmDecodeRequest {
    const uint8_t* source;
    int32_t source_size;
    int16_t* destination;
    int32_t destination_size;
    int32_t consumed;  // result: source bytes used
    int32_t produced;  // result: destination bytes written
    uint32_t block_size;
    uint32_t channels;
};
void SndAdpcmDecodeBlocks(AdpcmDecodeRequest* request);

// Decodes one block (or a trailing partial block of `length` < block_size bytes) into
// `out` (room for a whole block); answers the frames written. Exposed for tests and the
// benchmark.
uint32_t SndAdpcmDecodeBlock(const uint8_t* block, uint32_t length, uint32_t block_size,
                             uint32_t channels, int16_t* out);
