// A ROM image for the party figure tests: every graphic's tile data made of tiles that
// carry their own byte offset (and the graphic's number), and the figure palettes at
// F9:E896 whose colours carry their palette and colour numbers.
#pragma once

#include <array>
#include <cstdint>

#include "battle_display/frame_steps_fixture.h"

namespace figure_rom_fixture {

// Tile data of graphic g: ROM image address of the graphic's first tile.
inline constexpr std::array<uint32_t, 24> kGraphicTiles = {
    0x08760000, 0x087616A0, 0x08762D40, 0x087643E0, 0x08765A80, 0x08767120, 0x087687C0, 0x08769E60,
    0x0876B500, 0x0876CBA0, 0x0876E240, 0x0876F8E0, 0x08770F80, 0x08772620, 0x08773CC0, 0x08775360,
    0x08776A00, 0x08777F60, 0x087794C0, 0x0877AA20, 0x0877BF80, 0x0877D4E0, 0x0877EA40, 0x08773CC0};
inline constexpr uint32_t kTileDataBytes = 0x14A0;  // offsets 0x0000-0x1480
inline constexpr uint32_t kFigurePalettes = 0x0879E896;

// Byte i of the tile at offset `offset` of graphic g: the offset's two bytes, then the
// graphic, then bytes that differ in both halves so that a nibble swap shows.
inline uint8_t TileByte(uint32_t g, uint32_t offset, uint32_t i) {
    if (i == 0) return static_cast<uint8_t>(offset);
    if (i == 1) return static_cast<uint8_t>(offset >> 8);
    if (i == 2) return static_cast<uint8_t>(g);
    return static_cast<uint8_t>(0x10 * (i & 0xF) + ((i + offset / 32) & 0xF));
}
// Colour c of palette p: 0x0100 x p + c.
inline uint16_t PaletteColour(uint32_t p, uint32_t c) { return static_cast<uint16_t>(0x100 * p + c); }

class FigureRomTest : public frame_steps_test::FrameStepsRomTest {
protected:
    void SetUp() override {
        FrameStepsRomTest::SetUp();
        // Graphics 14 and 23 share their tiles: 23 is planted last but is the same data.
        for (uint32_t g = 0; g < kGraphicTiles.size(); ++g) {
            if (g == 23) continue;
            for (uint32_t off = 0; off < kTileDataBytes; off += 32)
                for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(kGraphicTiles[g] + off + i) = TileByte(g, off, i);
        }
        for (uint32_t p = 0; p < 8; ++p)
            for (uint32_t c = 0; c < 16; ++c) {
                const uint16_t v = PaletteColour(p, c);
                RomImageSandbox::At(kFigurePalettes + 32 * p + 2 * c) = static_cast<uint8_t>(v);
                RomImageSandbox::At(kFigurePalettes + 32 * p + 2 * c + 1) = static_cast<uint8_t>(v >> 8);
            }
    }
    static std::array<uint8_t, 32> Tile(uint32_t g, uint32_t offset) {
        std::array<uint8_t, 32> t{};
        for (uint32_t i = 0; i < 32; ++i) t[i] = TileByte(g, offset, i);
        return t;
    }
};

}  // namespace figure_rom_fixture
