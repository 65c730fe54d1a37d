// The opening's picture set-up: the perspective tables with their line count and step,
// the ground camera's position, the mode-7 map build, the tile blocks' offsets and the
// screen layers.
#include "game/demos/opening_picture.h"

#include <cstring>
#include <vector>

#include "demo_test_support.h"
#include "machine/wram.h"
#include "game/demos/title_logo_graphics.h"
#include "opening_rom.h"
#include "support/scene_animation_rom.h"
#include "wram/demos.h"
#include "wram/native.h"

namespace opening_picture_test {

namespace {

using namespace demotest;
using namespace wram::demo;

// Four tables of 224 words, one word per screen line, lie end to end: 224 * 2 = 0x1C0 bytes each.
// A and D get the scale, B and C get 0.
constexpr uint32_t kTableA = 0x02000300, kTableB = 0x020004C0, kTableC = 0x02000680, kTableD = 0x02000840;

class PerspectiveTest : public DemoTest {
protected:
    static void Inputs(uint32_t lines, uint32_t start, uint32_t end) {
        kDemoPerspectiveInput.Set(lines);
        kDemoPerspectiveDividend.Set(0x4000);
        kDemoPerspectiveStart.Set(start);
        kDemoPerspectiveEnd.Set(end);
    }
    static uint16_t A(uint32_t line) { return R16(kTableA + 2 * line); }
};

TEST_F(PerspectiveTest, TheOpeningsInputsGiveTheFloorsScales) {
    DemoInitOpeningMode7();
    // The four tables take 0x380 words; filling 0x390 also marks 16 words behind them, so a write
    // past the end can be seen.
    for (uint32_t i = 0; i < 0x390; ++i) W16(kTableA + 2 * i, 0x7777);
    DemoComputeOpeningPerspective();
    EXPECT_EQ(kDemoPerspectiveLines.Get(), 0xE0);
    EXPECT_EQ(A(0), 0xFFFF) << "a divisor of 0";
    EXPECT_EQ(A(1), 0x4000);
    EXPECT_EQ(A(2), 0x2000);
    EXPECT_EQ(A(223), 0x0040);
    for (uint32_t n = 1; n < 224; ++n) {
        ASSERT_EQ(A(n), 0x4000 / ((n * 0x124) >> 8)) << n;
        ASSERT_EQ(R16(kTableD + 2 * n), A(n));
        ASSERT_EQ(R16(kTableB + 2 * n), 0);
        ASSERT_EQ(R16(kTableC + 2 * n), 0);
    }
    // The ground camera stands at the mode-7 centre, not at what earlier code left.
    EXPECT_EQ(wram::wm::kWmGroundX.Get(), 0x0100);
    EXPECT_EQ(wram::wm::kWmGroundY.Get(), 0x0080);
}

TEST_F(PerspectiveTest, TheLineCountIsMirroredAndKeptToTheTables) {
    struct Case {
        uint32_t input, lines;
    };
    // Counts above 0xE0 are mirrored as 0x1C0 - input, so 0xE1 gives 0xDF, and a result of 0 is
    // raised to 1. Past 0x1C0 the 16-bit subtraction wraps: 0x1C1 gives 0xFFFF, which is cut to
    // the 224 lines the tables hold.
    for (const Case& c : {Case{0xE0, 0xE0}, Case{0xE1, 0xDF}, Case{0x0100, 0xC0}, Case{0x01BF, 1}, Case{0x01C0, 1},
                          Case{0, 1}, Case{0x01C1, 224}, Case{0xFFFF, 224}}) {
        SCOPED_TRACE(c.input);
        for (uint32_t i = 0; i < 0x390; ++i) W16(kTableA + 2 * i, 0x7777);
        Inputs(c.input, 0x0100, 0x0200);
        DemoComputeOpeningPerspective();
        EXPECT_EQ(kDemoPerspectiveLines.Get(), c.lines);
        EXPECT_NE(A(c.lines - 1), 0x7777) << "the last line is written";
        // With all 224 lines in use the next word is already the first of table B, so there is no
        // marker to look at.
        if (c.lines < 224) {
            EXPECT_EQ(A(c.lines), 0x7777) << "nothing past the count";
        }
        EXPECT_EQ(R16(kTableD + 2 * 224), 0x7777) << "nothing past the tables";
    }
}

TEST_F(PerspectiveTest, AnEndBelowTheStartStepsDown) {
    // The step is the difference divided by the line count, (0x0400 - 0x0800) / 4, and the end
    // value itself is not reached.
    Inputs(4, 0x0800, 0x0400);  // step -0x100: divisors 8, 7, 6, 5
    DemoComputeOpeningPerspective();
    EXPECT_EQ(A(0), 0x4000 / 8);
    EXPECT_EQ(A(1), 0x4000 / 7);
    EXPECT_EQ(A(3), 0x4000 / 5);
    // Here the step is -0x80, so the second line's value 0x0080 has a whole part of 0.
    Inputs(2, 0x0100, 0x0000);  // divisors 1, then 0
    DemoComputeOpeningPerspective();
    EXPECT_EQ(A(0), 0x4000);
    EXPECT_EQ(A(1), 0xFFFF);
}

class Mode7MapTest : public DemoTest {};

TEST_F(Mode7MapTest, TwoSourceBlocksLieSideBySideTwiceOnTheEvenBytesOfTheFirstRows) {
    for (uint32_t i = 0; i < 0x4000; ++i) W8(0x0201B800 + i, 0xEE);
    // The i >> 8 term makes the two source blocks differ; i * 7 alone repeats every 256 bytes and
    // would hide a swap of the blocks.
    for (uint32_t i = 0; i < 0x800; ++i) W8(0x02010BC0 + i, i * 7 + (i >> 8));
    EmuSetX(0x1234);
    DemoBuildOpeningMode7Map();
    EXPECT_EQ(EmuGetX(), 0x1234);
    auto cell = [](uint32_t row, uint32_t column) { return R8(0x0201B800 + row * 0x100 + 2 * column); };
    auto source = [](uint32_t block, uint32_t row, uint32_t column) {
        return R8(0x02010BC0 + 0x400 * block + 32 * row + column);
    };
    for (uint32_t row = 0; row < 32; ++row)
        for (uint32_t column = 0; column < 128; ++column) {
            // Columns 0-31 and 64-95 show block 0, the others block 1: column 70 is block 0,
            // column 6. The odd bytes must survive because mode 7 keeps its tile pixels there,
            // interleaved with the map.
            ASSERT_EQ(cell(row, column), source((column / 32) & 1, row, column % 32)) << row << "," << column;
            ASSERT_EQ(R8(0x0201B800 + row * 0x100 + 2 * column + 1), 0xEE) << "odd bytes kept";
        }
    EXPECT_EQ(R8(0x0201B800 + 32 * 0x100), 0xEE) << "row 32 kept";
    EXPECT_EQ(R8(0x0201B800 + 0x3FFF), 0xEE);
}

TEST_F(Mode7MapTest, TileBlocksComeFromBankE8PlusTheirStoredOffsets) {
    // The loader unpacks the logo block, so a valid packed one has to be in the image first.
    openingrom::PlantLogoBlock();
    // The offsets: the first entry's low half carries into its bank byte with the extra 0x800.
    RomImageSandbox::Plant(0x08722BFB, "00FC00" "001000" "000000" "002001");
    RomImageSandbox::At(scenerom::RomAt(0xE9, 0x0400)) = 0x11;  // 0xE8:FC00 + 0x800
    RomImageSandbox::At(scenerom::RomAt(0xE8, 0x1000)) = 0x22;
    RomImageSandbox::At(scenerom::RomAt(0xE9, 0x2000)) = 0x33;
    DemoLoadOpeningMode7Graphics();
    // The blocks are not stored in table order: the fourth entry, 0x012000 low byte first, fills
    // the first place, then come the first entry and the second.
    EXPECT_EQ(R8(0x02019800), 0x33);
    EXPECT_EQ(R8(0x0201A000), 0x11);
    EXPECT_EQ(R8(0x0201A800), 0x22);
    EXPECT_EQ(EmuGetA(), 0);

    // An offset whose bank runs past the image leaves its block as the unpacking left it.
    RomImageSandbox::Plant(0x08722BFE, "000018");
    DemoLoadOpeningLogoGraphics();
    // The copy is taken after the unpacking alone, so equality after the full load shows that the
    // block out of range was not written.
    std::vector<uint8_t> unpacked;
    for (uint32_t i = 0; i < 0x800; ++i) unpacked.push_back(R8(0x0201A800 + i));
    DemoLoadOpeningMode7Graphics();
    for (uint32_t i = 0; i < 0x800; ++i) ASSERT_EQ(R8(0x0201A800 + i), unpacked[i]) << i;
}

TEST_F(Mode7MapTest, TheScreenLayersPutLayersOneToThreeAndSpritesInFrontAndLayerTwoBehind) {
    ppu::kTm.Set(0);
    ppu::kTs.Set(0);
    ppu::kColdata.Set(0);
    DemoSetOpeningScreenLayers();
    // Bits 0 to 2 are layers 1 to 3 and bit 4 the sprites. Layer 2 is on both screens, as 0x02
    // below is its bit on the sub screen.
    EXPECT_EQ(ppu::kTm.Get(), 0x17);
    EXPECT_EQ(ppu::kTs.Get(), 0x02);
    // The top three bits select red, green and blue with an intensity of 0, which makes the fixed
    // colour black.
    EXPECT_EQ(ppu::kColdata.Get(), 0xE0);
}

}  // namespace

}  // namespace opening_picture_test
