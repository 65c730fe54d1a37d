// A model of the native transfers that copy the field layers' strips and refresh images
// into emulated VRAM, and of the 32 x 32-tile map a layer should show for its 16 x 16-cell
// window. Written from what the layers are meant to do, independently of the builders.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "machine/memory_map.h"

namespace layermodel {

inline uint8_t R8(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t R16(uint32_t a) { return EmuMapRead16(a); }
inline void W8(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void W16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
inline uint32_t VramByte(uint32_t word) { return 0x06000000u + 2u * (word & 0xFFFF); }

// Images marked for copying by the tile map transfer (layers 1-3).
inline std::array<bool, 3> g_marked{};

// The refresh image transfer: the first state byte that is 1 or 2 is marked and cleared;
// once all three are 0, every marked 2 KB image goes to its VRAM word address.
inline void FlushBgTilemaps() {
    for (uint32_t k = 0; k < 3; ++k) {
        const uint8_t s = R8(0x0200055A + k);
        if (s == 1 || s == 2) {
            g_marked[k] = true;
            W8(0x0200055A + k, 0);
            break;
        }
    }
    if (R8(0x0200055A) | R8(0x0200055B) | R8(0x0200055C)) return;
    static constexpr uint32_t kImage[3] = {0x0201D9C0, 0x0201E1C0, 0x0201E9C0};
    static constexpr uint32_t kVram[3] = {0x02000091, 0x02000097, 0x0200009D};
    for (uint32_t k = 0; k < 3; ++k) {
        if (!g_marked[k]) continue;
        const uint32_t to = VramByte(R16(kVram[k]));
        for (uint32_t i = 0; i < 0x800; i += 2) W16(to + i, R16(kImage[k] + i));
        g_marked[k] = false;
    }
}

// A column strip: 32 words, one per 32-word tile row.
inline void CopyColumn(uint32_t strip, uint32_t vramWordPlace) {
    const uint32_t to = VramByte(R16(vramWordPlace));
    for (uint32_t i = 0; i < 32; ++i) W16(to + 64 * i, R16(strip + 2 * i));
}
inline void CopyRow(uint32_t strip, uint32_t vramWordPlace) {
    const uint32_t to = VramByte(R16(vramWordPlace));
    for (uint32_t i = 0; i < 64; ++i) W16(to + 2 * i, R16(strip + 2 * i));
}

// The strip transfer of each frame.
inline void FlushTileTransfers() {
    if (R8(0x02000586) == 2) {
        CopyColumn(0x0201D840, 0x02000093);
        CopyColumn(0x0201D880, 0x02000095);
        W8(0x02000586, 0);
    }
    if (R8(0x02000588) == 2) {
        CopyColumn(0x0201D8C0, 0x02000099);
        CopyColumn(0x0201D900, 0x0200009B);
        W8(0x02000588, 0);
    } else {
        if (R8(0x02000585) == 2) {
            CopyRow(0x02020800, 0x02021C00);
            W8(0x02000585, 0);
        }
        if (R8(0x02000587) == 2) {
            CopyRow(0x02020880, 0x02021C02);
            W8(0x02000587, 0);
        }
    }
    if (R8(0x0200058A) == 2) {
        CopyColumn(0x0201D940, 0x0200009F);
        CopyColumn(0x0201D980, 0x020000A1);
        W8(0x0200058A, 0);
    } else if (R8(0x02000589) == 2) {
        CopyRow(0x0201E9C0, 0x0200009D);
        W8(0x02000589, 0);
    }
}

// The four tile words of a cell by quadrant (top-left, top-right, bottom-left, bottom-right).
inline std::array<uint16_t, 4> CellWords(uint32_t k, uint8_t cell) {
    std::array<uint16_t, 4> w{};
    if (k < 2) {
        const uint32_t tables = k == 0 ? 0x0201C000 : 0x0201C800;
        for (uint32_t q = 0; q < 4; ++q) w[q] = R16(tables + 0x200 * q + 2 * cell);
        return w;
    }
    const uint32_t g = cell & 0x3F, h = (cell >> 6) & 1, v = (cell >> 7) & 1;
    const uint32_t palette = 8 + ((R8(0x0201D000 + g) >> 4) & 7);
    for (uint32_t p = 0; p < 4; ++p) {
        const uint32_t quadrant = p ^ (h | v << 1);
        w[p] = static_cast<uint16_t>((0x100 + 4 * g + quadrant) | h << 10 | v << 11 | palette << 12);
    }
    return w;
}

// The 1024 words the layer's VRAM map should hold for its window: cells X - 7 .. X + 8 and
// Y - 7 .. Y + 8 (8-bit, then masked), cell (c, r) at tile (2 (c & 15), 2 (r & 15)).
inline std::vector<uint16_t> ExpectedMap(uint32_t k) {
    std::vector<uint16_t> map(1024);
    const uint8_t x = R8(0x02000541 + 2 * k), y = R8(0x02000542 + 2 * k);
    const uint8_t wMask = R8(0x02000086 + 2 * k), hMask = R8(0x02000087 + 2 * k);
    for (int dr = -7; dr <= 8; ++dr) {
        for (int dc = -7; dc <= 8; ++dc) {
            const uint8_t c = static_cast<uint8_t>(x + dc) & wMask, r = static_cast<uint8_t>(y + dr) & hMask;
            const uint8_t cell = R8(0x02010000 + 0x4000 * k + 256u * r + c);
            const auto w = CellWords(k, cell);
            const uint32_t at = 2 * (r & 15u) * 32 + 2 * (c & 15u);
            map[at] = w[0];
            map[at + 1] = w[1];
            map[at + 32] = w[2];
            map[at + 33] = w[3];
        }
    }
    return map;
}

// The layer's VRAM map as it stands (base: the high byte of its map word x 256).
inline std::vector<uint16_t> VramMap(uint32_t k) {
    std::vector<uint16_t> map(1024);
    const uint32_t base = VramByte(R8(0x0200058C + 2 * k) << 8);
    for (uint32_t i = 0; i < 1024; ++i) map[i] = R16(base + 2 * i);
    return map;
}

inline void WriteVramMap(uint32_t k, const std::vector<uint16_t>& map) {
    const uint32_t base = VramByte(R8(0x0200058C + 2 * k) << 8);
    for (uint32_t i = 0; i < 1024; ++i) W16(base + 2 * i, map[i]);
}

}  // namespace layermodel
