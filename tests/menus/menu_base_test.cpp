// The menu base over real host frames: the gradation table and DMA0, palette fades,
// bounded waits that keep the step word, queued work at frame waits, and the storage
// pool that coexisting menus share.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "machine/memory_map.h"
#include "menus/menu_base.h"
#include "menu_frame_driver.h"

namespace menu_base_test {
namespace {

constexpr uint32_t kDma0Source = 0x040000B0;
constexpr uint32_t kDma0Dest = 0x040000B4;
constexpr uint32_t kDma0Count = 0x040000B8;
constexpr uint32_t kDma0Control = 0x040000BA;

uint16_t PaletteColour(int c) { return EmuMapRead16(0x05000000u + 2u * static_cast<uint32_t>(c)); }
uint16_t Entry(const uint16_t* p, int i) { return EmuLoadLe16(reinterpret_cast<const uint8_t*>(p + i)); }

// A menu that scribbles on its step word at every blank, as a running menu's frames may.
class Menu : public cGradation {
public:
    void OnVBlank() override {
        cGradation::OnVBlank();
        ++blanks;
        auxWord1 = 0xBEEF;
    }
    int blanks = 0;
};

class MenuBaseTest : public MenuFrameTest {
protected:
    void SetUp() override {
        MenuFrameTest::SetUp();
        std::memset(EmuMemory::Palette(), 0, 1024);
    }
};

TEST_F(MenuBaseTest, StartGradationRampsZeroToTenAndArmsDma0AtEveryBlankUntilStopped) {
    Menu menu;
    cInterrupt::SetCurrent(&menu);
    menu.StartGradation();
    EXPECT_EQ(menu.blanks, 1);
    EXPECT_EQ(menu.gradationOn, 1);
    // The copy queued by the build reached the front half in that frame.
    EXPECT_EQ(Entry(menu.gradationTable, 0), 0);
    EXPECT_EQ(Entry(menu.gradationTable, 4), 0);
    EXPECT_EQ(Entry(menu.gradationTable, 15), 1);
    EXPECT_EQ(Entry(menu.gradationTable, 159), 10);
    EXPECT_EQ(EmuMapRead16(0x04000004) & 0x7800, 0x7800);
    EXPECT_EQ(EmuMapRead32(kDma0Source), EmuHostAddress(menu.gradationTable)) << "the front half";
    EXPECT_EQ(EmuMapRead32(kDma0Dest), 0x04000054u);
    EXPECT_EQ(EmuMapRead32(kDma0Count), 0xA2400001u);

    // A reshaped ramp reaches the front half only at the next blank.
    menu.levelValue[31] = 16;
    menu.SetGradationRamp(0, 1);
    menu.SetGradationRamp(100, 2);
    EmuStoreLe16(reinterpret_cast<uint8_t*>(menu.lineLevel + 200), 31);
    menu.BuildGradation();
    menu.BuildGradation();  // once queued is enough
    EXPECT_EQ(Entry(menu.gradationTable, 200), 0);
    menu.WaitFrame(false);
    EXPECT_EQ(Entry(menu.gradationTable, 200), 16);
    EXPECT_EQ(Entry(menu.gradationTable, 100), 0);
    EXPECT_EQ(Entry(menu.gradationTable, 101), 5) << "the second line of a 2-line ramp is level 16";

    menu.StopGradation();
    EXPECT_EQ(EmuMapRead32(kDma0Source), 0u);
    EXPECT_EQ(EmuMapRead16(kDma0Count), 0u);
    menu.WaitFrame(true);
    EXPECT_EQ(EmuMapRead16(kDma0Control) & 0x8000, 0) << "left off while the gradation is off";
    EXPECT_EQ(EmuMapRead32(kDma0Source), 0u);
}

TEST_F(MenuBaseTest, AMenuDestroyedWithItsGradationRunningLeavesDma0Off) {
    {
        Menu menu;
        cInterrupt::SetCurrent(&menu);
        menu.StartGradation();
        cInterrupt::SetCurrent(nullptr);
        ASSERT_NE(EmuMapRead16(kDma0Control) & 0x8000, 0);
    }
    EXPECT_EQ(EmuMapRead16(kDma0Control) & 0x8000, 0);
    EXPECT_EQ(EmuMapRead32(kDma0Source), 0u);
}

TEST_F(MenuBaseTest, PaletteFadesTakeNineFramesAndEndAtThePaletteAndAtBlack) {
    Menu menu;
    cInterrupt::SetCurrent(&menu);
    for (int c = 0; c < 512; ++c) EmuStoreLe16(reinterpret_cast<uint8_t*>(menu.palette + c), (c * 37 + 5) & 0x7FFF);
    menu.FadeInPalette();
    EXPECT_EQ(menu.blanks, 9);
    EXPECT_EQ(std::memcmp(EmuMemory::Palette(), menu.palette, 1024), 0);

    // The fade-out starts from what is on screen, not from the composed palette.
    EmuMapWrite16(0x05000002, 0x7FFF);
    menu.FadeOutPalette();
    EXPECT_EQ(menu.blanks, 18);
    EXPECT_EQ(Entry(menu.palette, 1), 0x7FFF);
    for (int c = 0; c < 512; ++c) ASSERT_EQ(PaletteColour(c), 0) << c;
}

TEST_F(MenuBaseTest, WaitsAreBoundedAndGiveBackTheStepWord) {
    Menu menu;
    cInterrupt::SetCurrent(&menu);
    menu.auxWord1 = 0x8017;
    menu.WaitSoundEffects(true);
    EXPECT_EQ(menu.blanks, 1) << "no menu sound plays: one frame";
    EXPECT_EQ(menu.auxWord1, 0x8017);
    // No fade manager here: the fade never reports finished.
    menu.FadeOutScreen(0, 16);
    EXPECT_EQ(menu.blanks, 601);
    EXPECT_EQ(menu.auxWord1, 0x8017);
    EXPECT_EQ(menu.frameCount, 601);
}

TEST_F(MenuBaseTest, ATouchGuardWithoutScreenOrNameIsIgnored) {
    Menu menu;
    menu.SetTouchGuard(-1, "SCISSOR_Ins0001");
    menu.SetTouchGuard(3, nullptr);
    menu.SetTouchGuard(3, "");
    EXPECT_EQ(menu.guardScreen, -1);
    EXPECT_EQ(menu.guardTap, -1);
    EXPECT_STREQ(menu.guardName, "");
    menu.EnableTouchGuard();
    menu.RemoveTouchGuard();
}

TEST_F(MenuBaseTest, CoexistingMenusGetTheirOwnStorageAndAFreedSlotIsReused) {
    auto* first = new Menu;
    Menu second;
    EXPECT_NE(first->palette, second.palette);
    EXPECT_NE(first->gradationTable, second.gradationTable);
    EXPECT_EQ(second.state, 0xFF);
    EXPECT_EQ(second.setupDone, 0);
    uint16_t* const freed = first->palette;
    EmuStoreLe16(reinterpret_cast<uint8_t*>(freed), 0x1234);
    delete first;
    Menu third;
    EXPECT_EQ(third.palette, freed);
    EXPECT_EQ(Entry(third.palette, 0), 0) << "cleared for the new menu";
}

}  // namespace
}  // namespace menu_base_test
