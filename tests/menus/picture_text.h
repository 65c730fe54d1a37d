// What the player reads and sees of a menu on the emulated picture: the glyphs of the test
// font (menu_text_font.h) as a background layer shows them through its map, its scroll and
// the display windows, with the palette each glyph was drawn in; and a copy of the picture
// taken during a frame of a running menu, put back for reading once the menu has gone.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "machine/memory_map.h"
#include "support/picture_probe.h"

namespace picture_text {

struct ShownGlyph {
    int x, y, code, colourSet, palette;
};

// Whether background `bg` shows at screen pixel (x, y) through windows 0 and 1.
inline bool WindowLets(int bg, int x, int y) {
    using picture_probe::Io16;
    const uint16_t dispcnt = picture_probe::Dispcnt();
    if ((dispcnt & 0x6000) == 0) return true;
    for (int w = 0; w < 2; ++w) {
        if ((dispcnt & (0x2000 << w)) == 0) continue;
        const uint16_t h = Io16(0x40 + 2 * w), v = Io16(0x44 + 2 * w);
        const int x1 = h >> 8, x2 = h & 0xFF, y1 = v >> 8, y2 = v & 0xFF;
        const bool insideX = x1 <= x2 ? x >= x1 && x < x2 : x >= x1 || x < x2;
        const bool insideY = y1 <= y2 ? y >= y1 && y < y2 : y >= y1 || y < y2;
        if (insideX && insideY) return (Io16(0x48) >> (8 * w) & (1 << bg)) != 0;
    }
    return (Io16(0x4A) & (1 << bg)) != 0;
}

// The palette index background `bg` shows at (x, y), 0 where it shows nothing.
inline int Shown(int bg, int x, int y) { return WindowLets(bg, x, y) ? picture_probe::BgColourIndexAt(bg, x, y) : 0; }

// Every glyph the background shows, in reading order of their top-left corners.
inline std::vector<ShownGlyph> GlyphsOn(int bg) {
    constexpr int kW = picture_probe::kWidth, kH = picture_probe::kHeight;
    std::vector<int> picture(static_cast<size_t>(kW) * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) picture[static_cast<size_t>(y) * kW + x] = Shown(bg, x, y);
    std::vector<bool> seen(picture.size());
    std::vector<ShownGlyph> out;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int marker = picture[static_cast<size_t>(y) * kW + x];
            if (marker == 0 || seen[static_cast<size_t>(y) * kW + x]) continue;
            const int set = ((marker & 15) - 3) / 3;
            int code = 0;
            for (int r = 0; r < 6 && y + r < kH; ++r) {
                seen[static_cast<size_t>(y + r) * kW + x] = true;
                if (x + 1 >= kW) continue;
                seen[static_cast<size_t>(y + r) * kW + x + 1] = true;
                const int v = picture[static_cast<size_t>(y + r) * kW + x + 1] & 15;
                if (v != 0) code |= (v - 3 * set) << (2 * r);
            }
            out.push_back({x, y, code, set, marker >> 4});
        }
    return out;
}

// The glyph of `code` the background shows with its corner at (x, y); palette -1 when none.
inline ShownGlyph GlyphAt(int bg, int code, int x, int y) {
    for (const ShownGlyph& g : GlyphsOn(bg))
        if (g.code == code && g.x == x && g.y == y) return g;
    return {x, y, code, -1, -1};
}

inline bool ShowsGlyph(int bg, int code, int x, int y) { return GlyphAt(bg, code, x, y).palette >= 0; }

// Video, palette and sprite memory and the I/O registers as they were at one moment.
class Picture {
public:
    void Take() {
        Copy(EmuMemory::Vram(), kEmuVramSize, vram_);
        Copy(EmuMemory::Palette(), kEmuPaletteSize, palette_);
        Copy(EmuMemory::Oam(), kEmuOamSize, oam_);
        Copy(EmuMemory::Io(), EmuMemory::Size(EmuRegion::Io), io_);
        taken_ = true;
    }
    bool Taken() const { return taken_; }
    // Puts the copy back into the emulated memories, for the probes to read.
    void Show() const {
        if (!taken_) return;
        std::memcpy(EmuMemory::Vram(), vram_.data(), vram_.size());
        std::memcpy(EmuMemory::Palette(), palette_.data(), palette_.size());
        std::memcpy(EmuMemory::Oam(), oam_.data(), oam_.size());
        std::memcpy(EmuMemory::Io(), io_.data(), io_.size());
    }

private:
    static void Copy(const uint8_t* from, size_t bytes, std::vector<uint8_t>& to) { to.assign(from, from + bytes); }

    std::vector<uint8_t> vram_, palette_, oam_, io_;
    bool taken_ = false;
};

}  // namespace picture_text
