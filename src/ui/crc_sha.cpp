/*
 * Computes a CRC-32 through zlib and, separately, a SHA-1 written out here. The SHA-1 calls share
 * one UiSha1State: Init, then Update as often as needed, then Final. Update collects bytes in the
 * state's block and passes each full 64 bytes to UiSha1Block.
 */
#include "ui/crc_sha.h"

#include <zlib.h>

#include <climits>
#include <cstring>

extern "C" uint32_t UiCrc32Seeded(uint32_t start, const void* bytes, size_t length) {
    // Null answers the start value unchanged, whatever the length.
    if (bytes == nullptr) return start;
    uLong crc = start;
    const auto* p = static_cast<const Bytef*>(bytes);
    // zlib takes lengths as uInt: feed very long buffers in pieces.
    while (length > 0) {
        uInt piece = length > UINT_MAX ? UINT_MAX : static_cast<uInt>(length);
        crc = crc32(crc, p, piece);
        p += piece;
        length -= piece;
    }
    return static_cast<uint32_t>(crc);
}

namespace {

// n must be 1 to 31: with 0 the right shift would be by 32, which is undefined.
uint32_t Rotl(uint32_t v, int n) { return (v << n) | (v >> (32 - n)); }

}  // namespace

void UiSha1Block(uint32_t h[5], const uint8_t block[64]) {
    uint32_t w[80];
    // Words are read big-endian on any machine: bytes 61 62 63 80 become 0x61626380.
    for (int i = 0; i < 16; ++i) {
        w[i] = uint32_t{block[4 * i]} << 24 | uint32_t{block[4 * i + 1]} << 16 |
               uint32_t{block[4 * i + 2]} << 8 | uint32_t{block[4 * i + 3]};
    }
    for (int i = 16; i < 80; ++i) w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);

    uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        uint32_t t = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = t;
    }
    // Adding to the incoming values chains the blocks, so they must be fed in order.
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

void UiSha1Init(UiSha1State* state) {
    state->h[0] = 0x67452301;
    state->h[1] = 0xEFCDAB89;
    state->h[2] = 0x98BADCFE;
    state->h[3] = 0x10325476;
    state->h[4] = 0xC3D2E1F0;
    state->length = 0;
    state->used = 0;
    std::memset(state->block, 0, sizeof state->block);
}

void UiSha1Update(UiSha1State* state, const void* bytes, size_t length) {
    if (bytes == nullptr) return;
    const auto* p = static_cast<const uint8_t*>(bytes);
    state->length += length;
    while (length > 0) {
        // With 60 bytes held and 10 new ones, 4 complete the block and 6 start the next.
        size_t take = 64 - state->used;
        if (take > length) take = length;
        std::memcpy(state->block + state->used, p, take);
        state->used += static_cast<uint32_t>(take);
        p += take;
        length -= take;
        if (state->used == 64) {
            UiSha1Block(state->h, state->block);
            state->used = 0;
        }
    }
}

void UiSha1Final(UiSha1State* state, uint8_t digest[20]) {
    // Taken before padding, because the padding goes through UiSha1Update and raises length. Only
    // length is put back afterwards; h stays padded, so the state needs UiSha1Init before new
    // data.
    uint64_t bits = state->length * 8;
    uint8_t pad = 0x80;
    uint64_t keep = state->length;
    UiSha1Update(state, &pad, 1);
    // Zeros leave 8 bytes for the bit count. If more than 56 bytes are used, they run on into
    // another block.
    uint8_t zero = 0;
    while (state->used != 56) UiSha1Update(state, &zero, 1);
    uint8_t count[8];
    for (int i = 0; i < 8; ++i) count[i] = static_cast<uint8_t>(bits >> (56 - 8 * i));
    UiSha1Update(state, count, 8);
    state->length = keep;
    for (int i = 0; i < 5; ++i) {
        digest[4 * i] = static_cast<uint8_t>(state->h[i] >> 24);
        digest[4 * i + 1] = static_cast<uint8_t>(state->h[i] >> 16);
        digest[4 * i + 2] = static_cast<uint8_t>(state->h[i] >> 8);
        digest[4 * i + 3] = static_cast<uint8_t>(state->h[i]);
    }
}
