// The word writers into video memory: counts, the addend's wrap, the sprite window, and
// counts that are odd or 0.
#include "game/demos/scene_vram_writers.h"

#include <cstring>

#include "demo_test_support.h"
#include "machine/dma.h"
#include "support/scene_animation_rom.h"

namespace scene_vram_writers_test {

namespace {

using namespace demotest;

// Saves the sprite window around each test, because EmuObjVramWindow is global and one test here
// replaces it.
class VramWritersTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        std::memset(EmuMemory::Vram(), 0, kEmuVramSize);
        saved_ = EmuObjVramWindow;
    }
    void TearDown() override {
        EmuObjVramWindow = saved_;
        DemoTest::TearDown();
    }
    // Source bank:address, count, addend.
    static void Operands(uint32_t bank, uint32_t address, uint32_t count, uint32_t addend) {
        // Address and bank byte lie side by side, so they form one 24-bit source pointer; the
        // count is in bytes.
        W16(0x020000E7, address);
        W8(0x020000E9, bank);
        W16(0x020000EB, count);
        W16(0x020000ED, addend);
    }
    // Takes a byte offset, whereas Y holds a word address, so Y = 0x0800 is read back at 0x1000.
    static uint16_t Vram16(uint32_t offset) { return EmuMapRead16(0x06000000 + offset); }
    EmuObjVramWindowState saved_{};
};

TEST_F(VramWritersTest, EachWordPlusTheAddendGoesOutAndYEndsAtTheCount) {
    EmuMapWrite16(scenerom::RomAt(0xE5, 0x4000), 0x0005);
    EmuMapWrite16(scenerom::RomAt(0xE5, 0x4002), 0xF001);
    EmuMapWrite16(scenerom::RomAt(0xE5, 0x4004), 0x7777);
    // Four bytes are two words. 0xF001 + 0x1000 = 0x10001, which keeps 0x0001; 0x7777 lies just
    // past the count and would show an overrun.
    Operands(0xE5, 0x4000, 4, 0x1000);
    EmuSetY(0x0800);
    SceneWriteVramWords();
    EXPECT_EQ(Vram16(0x1000), 0x1005);
    EXPECT_EQ(Vram16(0x1002), 0x0001) << "16-bit wrap";
    EXPECT_EQ(Vram16(0x1004), 0);
    EXPECT_EQ(EmuGetY(), 4);

    Operands(0xE5, 0x4004, 2, 0);
    EmuSetY(0x0900);
    SceneWriteVramWords();
    EXPECT_EQ(Vram16(0x1200), 0x7777) << "a count of 2 writes one word";
    EXPECT_EQ(Vram16(0x1202), 0);
}

TEST_F(VramWritersTest, OddAndZeroCountsEnd) {
    for (uint32_t i = 0; i < 8; ++i) W8(0x02005000 + i, 0x11 * (i + 1));
    Operands(0x7E, 0x5000, 3, 0);
    EmuSetY(0x0100);
    SceneWriteVramWords();
    // Words are read low byte first, so 0x11, 0x22 give 0x2211. A count of 3 still takes the word
    // at offset 2.
    EXPECT_EQ(Vram16(0x0200), 0x2211);
    EXPECT_EQ(Vram16(0x0202), 0x4433) << "the last whole word holding the odd byte";
    EXPECT_EQ(Vram16(0x0204), 0);
    Operands(0x7E, 0x5000, 0, 0);
    EmuSetY(0x0300);
    SceneWriteVramWords();
    EXPECT_EQ(Vram16(0x0600), 0);
    EXPECT_EQ(EmuGetY(), 0);
}

TEST_F(VramWritersTest, SpriteWordsGoToTheSpriteAreaWithoutTheAddend) {
    EmuSetObjVramWindow(0x6000, 0x8000, 1);
    W16(0x02005000, 0x1234);
    W16(0x02005002, 0x5678);
    Operands(0x7E, 0x5000, 4, 0x1000);
    // Y is 0x10 words past the window's start at 0x6000, hence byte 0x20 of the sprite area; the
    // addend of 0x1000 must not show.
    EmuSetY(0x6010);
    SceneWriteObjVramWords();
    EXPECT_EQ(EmuMapRead16(kEmuObjVram + 0x20), 0x1234);
    EXPECT_EQ(EmuMapRead16(kEmuObjVram + 0x22), 0x5678);
    EXPECT_EQ(Vram16(2 * 0x6010), 0) << "not at the plain address";
}

}  // namespace

}  // namespace scene_vram_writers_test
