// Silhouette masks: a window sprite with tile 384 gets a 16 x 16 mask image made from the
// transparent pixels of the earlier sprite that overlaps it, so that sprite shows through.
#include <cstring>

#include "machine/memory_map.h"
#include "native/field_display.h"
#include "native/sprite_list.h"
#include "wram/native.h"

// Kept outside the emulated work RAM: where the game had room for only two images, the
// third and fourth would lie on the sprite list itself.
uint8_t SpriteMaskImages[kMaxSpriteMaskImages][kSpriteMaskImageBytes] = {};

namespace {

constexpr uint32_t kObjTileOffset = 0x10000;  // object tiles from 0x06010000
constexpr uint32_t kTileBytes = 32;

// The 16 x 16 source pixels of a tile number (four tiles: t, t + 1, t + 32, t + 33).
// Bytes past the end of video memory read as transparent.
void ReadSource(uint32_t t, uint8_t pixels[16][16]) {
    const uint8_t* vram = EmuMemory::Vram();
    for (uint32_t r = 0; r < 16; ++r) {
        for (uint32_t c = 0; c < 16; ++c) {
            const uint32_t tile = t + (c >> 3) + 32 * (r >> 3);
            const uint32_t at = kObjTileOffset + kTileBytes * tile + 4 * (r & 7) + ((c & 7) >> 1);
            const uint8_t b = at < kEmuVramSize ? vram[at] : 0;
            pixels[r][c] = (c & 1) ? (b >> 4) : (b & 0x0F);
        }
    }
}

}  // namespace

extern "C" {

void NFldBuildSpriteMask(int i, int mx, int my, uint32_t q) {
    if (i < 0 || i >= static_cast<int>(kMaxSpriteMaskImages)) return;
    const FieldOamEntry& e = *FieldOamAt(q);
    uint8_t source[16][16];
    ReadSource(e.attr2 & 0x3FF, source);
    const int dx = OamX(e) - mx, dy = OamY(e) - my;
    const bool hf = (e.attr1 & 0x1000) != 0, vf = (e.attr1 & 0x2000) != 0;
    uint8_t* image = SpriteMaskImages[i];
    std::memset(image, 0, kSpriteMaskImageBytes);
    for (int r = 0; r < 16; ++r) {
        for (int m = 0; m < 16; ++m) {
            uint8_t pixel;
            if (dx == 0 && dy == 0 && !vf) {
                pixel = source[r][hf ? 15 - m : m] == 0 ? 15 : 0;
            } else {
                int s = m - dx, t = r - dy;
                if (s < 0 || s > 15) {
                    pixel = 0;
                } else if (t < 0 || t > 15) {
                    pixel = 1;
                } else {
                    if (hf) s = 15 - s;
                    if (vf) t = 15 - t;
                    pixel = source[t][s] == 0 ? 1 : 0;
                }
            }
            const uint32_t at = kTileBytes * ((m >> 3) + 2 * (r >> 3)) + 4 * (r & 7) + ((m & 7) >> 1);
            image[at] = static_cast<uint8_t>(image[at] | ((m & 1) ? pixel << 4 : pixel));
        }
    }
}

void NFldBuildSpriteMasks(uint32_t end) {
    if (end > kFieldOamBufferEnd) end = kFieldOamBufferEnd;
    uint32_t i = 0;
    for (uint32_t m = wram::kFieldOamBuffer; m < end && i < kMaxSpriteMaskImages; m += 8) {
        FieldOamEntry& me = *FieldOamAt(m);
        if ((me.attr0 & 0x0C00) != 0x0800 || (me.attr2 & 0x3FF) != kMaskSpriteTile) continue;
        const int mx = OamX(me), my = OamY(me);
        bool taken = false;
        for (uint32_t q = wram::kFieldOamBuffer; q < m; q += 8) {
            const FieldOamEntry& qe = *FieldOamAt(q);
            const int qx = OamX(qe), qy = OamY(qe);
            if ((qe.attr2 & 0x1F) >= 16) continue;
            if (qx <= mx - 16 || qx >= mx + 16 || qy <= my - 16 || qy >= my + 16) continue;
            if (OamPriority(qe) > OamPriority(me)) continue;
            NFldBuildSpriteMask(static_cast<int>(i), mx, my, q);
            taken = true;
        }
        if (taken) {
            me.attr2 = static_cast<uint16_t>((me.attr2 & 0xFC00) | (kFirstMaskImageTile + 2 * i));
            ++i;
        }
    }
    MaskImageCount = static_cast<uint8_t>(i);
}

}  // extern "C"
