// The two digests of the layout library: a seeded CRC-32 for names and SHA-1 for the
// keys of pictures made at run time.
#pragma once

#include <cstddef>
#include <cstdint>

// Start value of the CRC-32 behind object name keys, instance keys and scissor-group
// members; file name keys start from the seed stored in each flb file instead.
inline constexpr uint32_t FlbFixedNameSeed = 0x2006776E;

extern "C" {
// zlib's CRC-32 (reflected polynomial 0xEDB88320) over `length` bytes, continued from
// `start`: the register starts as ~start and the result is complemented, so feeding a
// buffer in pieces, each continuing from the last answer, gives the same value.
uint32_t UiCrc32Seeded(uint32_t start, const void* bytes, size_t length);
}

// SHA-1 as FIPS 180 defines it.
struct UiSha1State {
    uint32_t h[5];
    uint64_t length;      // bytes hashed so far
    uint8_t block[64];    // the unfinished block
    uint32_t used;        // bytes in `block`
};

void UiSha1Init(UiSha1State* state);
void UiSha1Update(UiSha1State* state, const void* bytes, size_t length);
// Pads, finishes and writes the 20-byte digest (words big-endian).
void UiSha1Final(UiSha1State* state, uint8_t digest[20]);
// The compression function over one 64-byte block.
void UiSha1Block(uint32_t h[5], const uint8_t block[64]);
