// An LZ77 encoder for test fixtures, in the handheld's type 0x10 format: a 4-byte header
// (0x10, then the unpacked size in 24 bits), then groups of a flag byte read from its
// most significant bit (set: a two-byte reference, length 3-18 and distance 1-4096 back
// into the output; clear: a literal byte).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Greedy longest match, the nearest first; written from the format alone. With
// `literalsOnly` every byte is stored as a literal.
inline std::vector<uint8_t> Lz77Encode(const std::vector<uint8_t>& data, bool literalsOnly = false) {
    const size_t n = data.size();
    std::vector<uint8_t> out = {0x10, static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16)};
    size_t flagAt = 0;
    int bit = -1;
    for (size_t i = 0; i < n;) {
        if (bit < 0) {
            flagAt = out.size();
            out.push_back(0);
            bit = 7;
        }
        size_t bestLen = 0, bestDist = 0;
        if (!literalsOnly) {
            for (size_t dist = 1; dist <= 4096 && dist <= i; ++dist) {
                size_t len = 0;
                while (len < 18 && i + len < n && data[i + len - dist] == data[i + len]) ++len;
                if (len > bestLen) {
                    bestLen = len;
                    bestDist = dist;
                    if (len == 18) break;
                }
            }
        }
        if (bestLen >= 3) {
            out[flagAt] |= static_cast<uint8_t>(1 << bit);
            const size_t d = bestDist - 1;
            out.push_back(static_cast<uint8_t>((bestLen - 3) << 4 | d >> 8));
            out.push_back(static_cast<uint8_t>(d));
            i += bestLen;
        } else {
            out.push_back(data[i++]);
        }
        --bit;
    }
    return out;
}
