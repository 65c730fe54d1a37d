// The large picture's palette loaded into palette row 11 or row 3 of both battle palettes.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_graphics_commands.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace picture_palette_rows_test {

constexpr uint32_t kWork = 0x02007DD4, kCopy = 0x02007BD4;
constexpr uint32_t kBaseWord = 0x086E7002, kPalettes = 0x086E7004;

class PicturePaletteRows : public frame_steps_test::FrameStepsRomTest {
protected:
    // 32 distinct colour bytes at palette offset `at`, both palettes filled around them.
    static std::vector<uint8_t> Plant(uint32_t at) {
        std::vector<uint8_t> colours(32);
        for (uint32_t i = 0; i < 32; ++i) colours[i] = static_cast<uint8_t>(0x40 + 3 * i);
        for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(kPalettes + at + i) = colours[i];
        Fill(kWork, 512, 0x11);
        Fill(kCopy, 512, 0x22);
        return colours;
    }
};

TEST_F(PicturePaletteRows, OnlyTheChosenRowOfBothPalettesChanges) {
    struct Case {
        void (*load)();
        uint32_t row;
    };
    for (const Case& c : {Case{BGfxLoadPicturePaletteRow11, 11}, Case{BGfxLoadPicturePaletteRow3, 3}}) {
        SCOPED_TRACE(c.row);
        RomImageSandbox::At(kBaseWord) = 0x40;  // base word 0x0140, palette field 0x0230
        RomImageSandbox::At(kBaseWord + 1) = 0x01;
        SetW(0x0200613C, 0x0230);
        const std::vector<uint8_t> colours = Plant(0x0370);
        c.load();
        for (uint32_t r = 0; r < 16; ++r) {
            const std::vector<uint8_t> work = Bytes(kWork + 32 * r, 32), copy = Bytes(kCopy + 32 * r, 32);
            EXPECT_EQ(work, r == c.row ? colours : std::vector<uint8_t>(32, 0x11)) << r;
            EXPECT_EQ(copy, r == c.row ? colours : std::vector<uint8_t>(32, 0x22)) << r;
        }
        EXPECT_EQ(emu::Get<16>(emu::kX), 0x0370u + 32);
        EXPECT_EQ(emu::Get<16>(emu::kY), 32u);
    }
}

TEST_F(PicturePaletteRows, ThePaletteAddressIsA24BitSum) {
    // Base 0xFFF0 + field 0x0020 wraps the 16-bit index to 0x0010; an index near the end of
    // the bank reads on into the next one.
    RomImageSandbox::At(kBaseWord) = 0xF0;
    RomImageSandbox::At(kBaseWord + 1) = 0xFF;
    SetW(0x0200613C, 0x0020);
    std::vector<uint8_t> colours = Plant(0x0010);
    BGfxLoadPicturePaletteRow3();
    EXPECT_EQ(Bytes(kWork + 32 * 3, 32), colours);

    RomImageSandbox::At(kBaseWord) = 0x00;
    SetW(0x0200613C, 0xFFF0);  // base 0xFF00: index 0xFEF0, read from bank EF
    colours = Plant(0xFEF0);
    BGfxLoadPicturePaletteRow11();
    EXPECT_EQ(Bytes(kCopy + 32 * 11, 32), colours);
}

}  // namespace picture_palette_rows_test
