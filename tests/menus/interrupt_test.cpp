// The interrupt object's frame wait, VBlank dispatch and mosaic pulse, over real host
// frames in the menu system's screen mode.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "machine/memory_map.h"
#include "menus/interrupt.h"
#include "menu_frame_driver.h"

namespace interrupt_test {
namespace {

constexpr uint32_t kInterruptCheck = 0x03007FF8;
constexpr uint32_t kMosaic = 0x0400004C;

// Counts its VBlanks and notes the mosaic register and its own wait flag at each.
class Recorder : public cInterrupt {
public:
    void OnVBlank() override {
        flagsSeen.push_back(waitFlag);
        mosaics.push_back(EmuMapRead16(kMosaic));
    }
    std::vector<int> flagsSeen;
    std::vector<uint16_t> mosaics;
};

using MenuInterruptTest = MenuFrameTest;

TEST_F(MenuInterruptTest, AFrameWaitRunsOneHostFrameAndOneVBlankOfTheCurrentObject) {
    Recorder menu;
    EXPECT_EQ(cInterrupt::SetCurrent(&menu), nullptr);
    EmuMapWrite16(kInterruptCheck, 0);
    for (bool wait : {true, false}) {
        menu.flagsSeen.clear();
        menu.WaitFrame(wait);
        EXPECT_EQ(menu.flagsSeen, std::vector<int>{1}) << wait;
        EXPECT_EQ(menu.waitFlag, 0) << wait;
    }
    EXPECT_EQ(EmuMapRead16(kInterruptCheck), 1);
    EXPECT_EQ(cInterrupt::SetCurrent(nullptr), &menu);
}

TEST_F(MenuInterruptTest, WithNoCurrentObjectTheDispatchOnlySetsTheCheckBit) {
    Recorder menu;
    cInterrupt::SetCurrent(&menu);
    EXPECT_EQ(cInterrupt::SetCurrent(nullptr), &menu);
    EmuMapWrite16(kInterruptCheck, 0x8000);
    cInterrupt::DispatchVBlank();
    EXPECT_EQ(EmuMapRead16(kInterruptCheck), 0x8001);
    EXPECT_TRUE(menu.flagsSeen.empty());
}

TEST_F(MenuInterruptTest, AWaitThatNoVBlankReachesStillEndsAfterItsFrame) {
    Recorder current;
    Recorder other;
    cInterrupt::SetCurrent(&current);
    other.WaitFrame(true);  // not current: its flag is never cleared
    EXPECT_EQ(other.waitFlag, 1);
    EXPECT_TRUE(other.flagsSeen.empty());
    EXPECT_EQ(current.flagsSeen.size(), 1u) << "the frame ran";

    EmuMapWrite16(0x04000208, 0);  // interrupts off: no VBlank work at all
    current.WaitFrame(true);
    EXPECT_EQ(current.flagsSeen.size(), 1u);
}

TEST_F(MenuInterruptTest, MosaicPulsesForTenFramesAndEndsClear) {
    Recorder menu;
    cInterrupt::SetCurrent(&menu);
    EmuMapWrite16(kMosaic, 0x2222);
    menu.PulseMosaic();
    EXPECT_EQ(menu.mosaics, (std::vector<uint16_t>{0, 0, 0, 0, 0x1111, 0x1111, 0, 0, 0, 0}));
    EXPECT_EQ(EmuMapRead16(kMosaic), 0);
}

}  // namespace
}  // namespace interrupt_test
