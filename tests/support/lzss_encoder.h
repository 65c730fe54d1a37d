// A plain LZSS encoder for tests: a 2-byte total length (its own bytes included), then
// groups of a flag byte (bit set: a literal byte follows; clear: a 2-byte reference of
// 3-34 bytes into a 2 KB ring that starts cleared, written from 0x7DE).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Greedy, written from the format alone: the ring is modelled as 2048 zero bytes in front
// of the data, so runs of zeros at the start may come from the cleared ring, and a match
// may overlap the bytes it produces.
inline std::vector<uint8_t> LzssEncode(const std::vector<uint8_t>& data) {
    std::vector<uint8_t> hist(2048, 0);
    hist.insert(hist.end(), data.begin(), data.end());
    std::vector<uint8_t> out = {0, 0};
    size_t flagAt = 0;
    int flagBit = 8;
    for (size_t i = 2048; i < hist.size();) {
        if (flagBit == 8) {
            flagAt = out.size();
            out.push_back(0);
            flagBit = 0;
        }
        // The nearest of the longest matches. A candidate can only beat the best so far
        // if it also matches at the best length, so that byte is compared first: the
        // search stays the same, at a fraction of the comparisons.
        const uint8_t* h = hist.data();
        const size_t end = hist.size();
        size_t bestLen = 0, bestFrom = 0;
        for (size_t dist = 1; dist <= 2047 && dist <= i; ++dist) {
            const size_t from = i - dist;
            if (i + bestLen < end && h[from + bestLen] != h[i + bestLen]) continue;
            size_t len = 0;
            while (len < 34 && i + len < end && h[from + len] == h[i + len]) ++len;
            if (len > bestLen) {
                bestLen = len;
                bestFrom = from;
                if (len == 34) break;
            }
        }
        if (bestLen >= 3) {
            const uint32_t ringPos = static_cast<uint32_t>(0x7DE + bestFrom - 2048) & 0x7FF;
            out.push_back(static_cast<uint8_t>(ringPos & 0xFF));
            out.push_back(static_cast<uint8_t>((bestLen - 3) << 3 | ringPos >> 8));
            i += bestLen;
        } else {
            out[flagAt] |= static_cast<uint8_t>(1 << flagBit);
            out.push_back(hist[i]);
            ++i;
        }
        ++flagBit;
    }
    out[0] = static_cast<uint8_t>(out.size());
    out[1] = static_cast<uint8_t>(out.size() >> 8);
    return out;
}
