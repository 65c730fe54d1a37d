// Colour steps, the window and font graphics with their colours, and the menu flash.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "battle_display/frame_steps_fixture.h"
#include "game/battle_display/battle_screen_data.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "support/rom_image.h"

namespace screen_data_palettes_test {

// Checks the battle's colour arithmetic and the set-up built on it. Colours are 15-bit words with
// red in bits 0-4, green in 5-9 and blue in 10-14, and Entry gives the address of one in the work
// palette. BGfxMakeColourSteps spreads a step over the three fields, then the darken and brighten
// routines apply it to the colour in A. The later tests check the menu flash, the full window and
// palette load, and the window style selection by their results in work RAM, VRAM and registers.
constexpr uint32_t Entry(uint32_t e) { return 0x02007DD4 + 2 * e; }

class BattlePalettes : public frame_steps_test::FrameStepsTest {
protected:
    static uint32_t Darken(uint32_t colour, uint32_t step) { return Step(colour, step, BGfxDarkenColour); }
    static uint32_t Brighten(uint32_t colour, uint32_t step) { return Step(colour, step, BGfxBrightenColour); }
    // Order matters: the step word must be stored before BGfxMakeColourSteps reads it, and the
    // colour goes into A only afterwards because that call leaves the step there. X and Y get
    // distinct markers since the colour routines must preserve both, and the result must also
    // stand in the word 0x02000032.
    static uint32_t Step(uint32_t colour, uint32_t step, void (*routine)()) {
        SetW(0x0200002C, step);
        BGfxMakeColourSteps();
        emu::Put<16>(emu::kA, colour);
        emu::Put<16>(emu::kX, 0x1111);
        emu::Put<16>(emu::kY, 0x2222);
        routine();
        EXPECT_EQ(emu::Get<16>(emu::kX), 0x1111u);
        EXPECT_EQ(emu::Get<16>(emu::kY), 0x2222u);
        EXPECT_EQ(W(0x02000032), emu::Get<16>(emu::kA));
        return emu::Get<16>(emu::kA);
    }
};

TEST_F(BattlePalettes, StepsComeFromBitsZeroToFour) {
    // 0x35 & 0x1F is 0x15; the next two words hold the same step moved up to the green and blue
    // fields.
    SetW(0x0200002C, 0x0035);  // 0x15 counts, bit 5 does not
    BGfxMakeColourSteps();
    EXPECT_EQ(W(0x0200002C), 0x15);
    EXPECT_EQ(W(0x0200002E), 0x15 << 5);
    EXPECT_EQ(W(0x02000030), 0x15 << 10);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0x15u);
}

struct StepCase {
    const char* what;
    bool brighten;
    uint32_t colour, step, want;
};

TEST_F(BattlePalettes, DarkenAndBrightenStopAtTheFieldEnds) {
    // Fields clamp separately, with no borrow or carry between them. 0x7C1F darkened by 2 takes
    // red and blue from 31 to 29 and leaves green at 0. 0x037A brightened by 5 takes red from 26
    // to 31, green from 27 to 31 instead of 32, and blue from 0 to 5. Step 0x21 counts as 1, so 5,
    // 5, 5 becomes 4, 4, 4.
    const StepCase cases[] = {
        {"step 0 keeps the fields", false, 0x1234, 0, 0x1234},
        {"step 0 clears bit 15 on the way", false, 0xFFFF, 0, 0x7FFF},
        {"step 0 brighten of 0xFFFF", true, 0xFFFF, 0, 0x7FFF},
        {"brighten of 0xFFFF saturates, bit 15 kept", true, 0xFFFF, 1, 0xFFFF},
        {"brighten of 0xFFFF by 31", true, 0xFFFF, 31, 0xFFFF},
        {"field equal to the step", false, 0x14A5, 5, 0x0000},
        {"field below the step", false, 0x0C63, 5, 0x0000},
        {"only the low five step bits", false, 0x14A5, 0x21, 0x1084},
        {"one field each way", false, 0x7C1F, 2, 0x741D},
        {"reaching 31 exactly, passing it, from 0", true, 0x037A, 5, 0x17FF},
    };
    for (const StepCase& c : cases) {
        const uint32_t got = c.brighten ? Brighten(c.colour, c.step) : Darken(c.colour, c.step);
        EXPECT_EQ(got, c.want) << c.what << std::hex << ": got 0x" << got;
    }
}

TEST_F(BattlePalettes, FlashInvertsAndDarkensTheTableColours) {
    const uint16_t flash[] = {0x7FE0, 0x7FE0, 0x6F18, 0x4A10, 0x2928, 0x037F,
                              0x0254, 0x018E, 0x001F, 0x0016, 0x7CC1, 0x6CE3};
    const uint16_t greys[] = {0x739C, 0x6318, 0x5294, 0x4210, 0x318C, 0x2108, 0x1084, 0x0000};
    for (uint32_t step : {0x00u, 0x80u}) {  // the menu's start value 0x80 acts as 0
        SetW(0x02007B56, step);
        BGfxSetMenuFlashColours();
        // XOR with 0x7FFF turns each field f into 31 - f and keeps bit 15 clear.
        for (uint32_t i = 0; i < 12; ++i) EXPECT_EQ(W(Entry(20 + i)), flash[i] ^ 0x7FFF) << i;
        for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(W(Entry(40 + i)), greys[i] ^ 0x7FFF) << i;
        EXPECT_EQ(W(Entry(40)), 0x0C63);
        EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
        EXPECT_EQ(emu::Get<16>(emu::kX), 0x0010u);
    }
    // A field ends as 31 - f - 28, floored at 0, so a table field of 0 ends as 3 and one of 3 or
    // more ends as 0.
    SetW(0x02007B56, 28);  // only table fields 0-2 keep a value
    BGfxSetMenuFlashColours();
    EXPECT_EQ(W(Entry(40)), 0x0000);
    EXPECT_EQ(W(Entry(47)), 0x0C63);
    EXPECT_EQ(W(Entry(28)), 0x0C60) << "0x001F: red gone, green and blue 3";
    EXPECT_EQ(W(Entry(27)), 0x0C00) << "0x018E: red 14 and green 12 gone, blue 3";
}

TEST_F(BattlePalettes, SetUpSendsGraphicsAndWritesTheColours) {
    RomImageSandbox rom(RomImageSandbox::Fill::Noise);
    SetB(0x02002F34, 9);  // style 9 is style 1
    SetW(0x02001D55, 0x1357);
    const uint16_t set1[] = {0x0000, 0x7FFF, 0x5AD6, 0x0421, 0x6000, 0x001A, 0x4631};
    // Each window colour set is seven words, 14 bytes, so set 1 starts 14 bytes in. Its values
    // come from work RAM, not from the ROM image.
    for (uint32_t i = 0; i < 7; ++i) SetW(0x02001D57 + 14 + 2 * i, set1[i]);
    SetW(0x02001D57, 0x1111);  // set 0, not chosen
    BGfxLoadWindowsAndPalettes();

    EXPECT_EQ(B(0x02002F34), 1);
    EXPECT_EQ(Bytes(0x06000000 + 2 * 0x4A00, 0x380), RomImageSandbox::Read(0x086EB5B0 + 0x380, 0x380));
    const uint8_t tiles[] = {0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5A, 0x5B, 0x5C, 0x5D,
                             0x5E, 0x5F, 0xCE, 0x77, 0xC3, 0x89, 0x63, 0x2C, 0x2F, 0xFF};
    // A tile is 32 bytes or 16 VRAM words: the listed tiles are picked from scattered places in
    // the font and packed one after another from word 0x0480.
    for (uint32_t i = 0; i < 21; ++i)
        EXPECT_EQ(Bytes(0x06000000 + 2 * (0x0480 + 16 * i), 32), RomImageSandbox::Read(0x0872D618 + 32 * tiles[i], 32)) << i;
    // The window tiles loaded after it cover the block's first 0xA60 bytes.
    EXPECT_EQ(Bytes(0x06000000 + 2 * 0x7000 + 0xA60, 0x15A0), RomImageSandbox::Read(0x0872D618 + 0xA60, 0x15A0));

    for (uint32_t e = 0; e < 16; ++e)
        if (e != 3) { EXPECT_EQ(W(Entry(e)), W(0x0879E196 + 2 * e)) << e; }
    EXPECT_EQ(W(Entry(3)), 0x1357) << "the configured text colour";
    // Set 1 with 8 added to every field, stopping at 31: 0x5AD6 has fields of 22 and becomes 30s,
    // 0x7BDE, while the red 26 of 0x001A stops at 31.
    const uint16_t brightened[] = {0x2108, 0x7FFF, 0x7BDE, 0x2529, 0x7D08, 0x211F, 0x6739};
    for (uint32_t i = 0; i < 7; ++i) EXPECT_EQ(W(Entry(33 + i)), brightened[i]) << i;
    // 0x0879E1BE is 40 bytes into the table at 0x0879E196, so entry e still comes from that
    // table's word e.
    for (uint32_t e = 20; e < 32; ++e) EXPECT_EQ(W(Entry(e)), W(0x0879E1BE + 2 * (e - 20))) << e;
    EXPECT_EQ(W(Entry(32)), 0) << "entry 32 is not the window colours'";
    EXPECT_EQ(W(Entry(40)), 0);
}

TEST_F(BattlePalettes, SelectWindowStyleMasksAndPointsAtTheGraphics) {
    SetB(0x02002F34, 0x0F);
    BGfxSelectWindowStyle();
    EXPECT_EQ(B(0x02002F34), 7);
    // X holds only the low 16 bits of the graphics address: 0xB5B0 + 0x1880 = 0xCE30. Y and the
    // word 0x02000010 both carry the size of one style.
    EXPECT_EQ(emu::Get<16>(emu::kX), (0xB5B0u + 7 * 0x380) & 0xFFFF);
    EXPECT_EQ(emu::Get<16>(emu::kY), 0x0380u);
    EXPECT_EQ(W(0x02000010), 0x0380);
    EXPECT_EQ(emu::Get<16>(emu::kA), 0u);
}

}  // namespace screen_data_palettes_test
