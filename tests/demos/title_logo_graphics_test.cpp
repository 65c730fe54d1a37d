// The logo loaders: the block unpacked from the ROM image, the opening's and the title
// logo's video-memory layouts, and a stored pointer that leaves the image.
#include "game/demos/title_logo_graphics.h"

#include <cstring>

#include "demo_test_support.h"
#include "machine/dma.h"
#include "opening_rom.h"

namespace title_logo_graphics_test {

namespace {

using namespace demotest;
using openingrom::kLogoBlock;

// Fills video memory before a load, so a word that no loader wrote reads 0xABAB.
constexpr uint8_t kUntouched = 0xAB;

class LogoGraphicsTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        std::memset(EmuMemory::Vram(), kUntouched, kEmuVramSize);
        saved_ = EmuObjVramWindow;
        openingrom::PlantLogoBlock();
    }
    void TearDown() override {
        EmuObjVramWindow = saved_;
        DemoTest::TearDown();
    }
    // Takes a word address: word 0x7C00 is byte 0xF800.
    static uint16_t VramWord(uint32_t word) { return R16(0x06000000 + 2 * word); }
    EmuObjVramWindowState saved_{};
};

TEST_F(LogoGraphicsTest, TheOpeningsMapWordsOverlayTheStartOfItsBlock) {
    DemoLoadOpeningLogoGraphics();
    // The map words cover 0x220 words, or 0x440 bytes. The block under them is not shifted: word
    // 0x7E20 still comes from 0x23C0 + 0x440 = 0x2800 in the source.
    for (uint32_t word = 0x7C00; word < 0x7E20; ++word) ASSERT_EQ(VramWord(word), 0xF287) << std::hex << word;
    for (uint32_t word = 0x7E20; word < 0x8000; ++word)
        ASSERT_EQ(VramWord(word), R16(kLogoBlock + 0x23C0 + 2 * (word - 0x7C00))) << std::hex << word;
    // The planar tiles behind the first block, as converted, copied for the mode-7 tiles.
    for (uint32_t i = 0; i < 0x400; i += 2) ASSERT_EQ(R16(0x0201B000 + i), R16(kLogoBlock + 0x0940 + i));
    EXPECT_EQ(VramWord(0x4000), R16(kLogoBlock + 0x53C0));
}

TEST_F(LogoGraphicsTest, TheTitleLogoFillsItsMapsAddsItsOffsetsAndLeavesTheSpriteWindow) {
    // Starts from a different window, so the values checked afterwards must come from the loader.
    EmuObjVramWindow = {0x1000, 0x2000, 0};
    DemoLoadTitleLogoGraphics();
    EXPECT_EQ(EmuObjVramWindow.start, 0x6000);
    EXPECT_EQ(EmuObjVramWindow.end, 0x8000);
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1);
    // The first and last words of the two filled maps, 0x400 words each.
    for (uint32_t word : {0x0400u, 0x07FFu, 0x0C00u, 0x0FFFu}) EXPECT_EQ(VramWord(word), 0x1387) << std::hex << word;
    EXPECT_EQ(VramWord(0x1900), (R16(kLogoBlock + 0x7930) + 0x1000) & 0xFFFF);
    EXPECT_EQ(VramWord(0x1100), (R16(kLogoBlock + 0x81A0) + 0x0080) & 0xFFFF);
    EXPECT_EQ(VramWord(0x0500), (R16(kLogoBlock + 0x8B60) + 0x1380) & 0xFFFF);
    // 0x140 bytes are 0xA0 words, so the last one is word 0x9F at source byte 0x13E; the word
    // after it still shows the fill.
    EXPECT_EQ(VramWord(0x0500 + 0x9F), (R16(kLogoBlock + 0x8B60 + 0x13E) + 0x1380) & 0xFFFF);
    EXPECT_EQ(VramWord(0x0500 + 0xA0), 0x1387) << "0x140 bytes of that map go over the fill";
}

TEST_F(LogoGraphicsTest, TheStoredTilePointerIsFollowedOnlyInsideTheImage) {
    struct Case {
        uint8_t bankByte;
        bool followed;
    };
    // Bank byte 0x17 gives 0xE8 + 0x17 - 0x80 = 0x7F, a source 0x7F1234 past the image's base.
    // 0x18 gives 0x801234, which must not be read.
    for (const Case& c : {Case{0x01, true}, Case{0x17, true}, Case{0x18, false}}) {
        SCOPED_TRACE(c.bankByte);
        // Refilled for every case; otherwise the last one would find 0xC35A left at word 0x4000 by
        // the case before it.
        std::memset(EmuMemory::Vram(), kUntouched, kEmuVramSize);
        // The address is stored low byte first, with the bank byte right after it.
        RomImageSandbox::Plant(0x08722C7F, "3412");
        RomImageSandbox::At(0x08722C81) = c.bankByte;
        const uint32_t source = kEmuRomBase + (0xE8 + c.bankByte - 0x80) * 0x10000 + 0x1234;
        // The marker bytes are planted only when the source lies inside the image, since the other
        // address has no place in it.
        if (c.followed) {
            RomImageSandbox::At(source) = 0x5A;
            RomImageSandbox::At(source + 1) = 0xC3;
        }
        DemoLoadTitleLogoGraphics();
        EXPECT_EQ(VramWord(0x4000), c.followed ? 0xC35A : kUntouched * 0x101);
    }
}

}  // namespace

}  // namespace title_logo_graphics_test
