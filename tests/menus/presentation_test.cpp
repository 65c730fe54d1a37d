// The presentation base over real host frames: run order, the sixteen fade frames, the
// blend weights, fading from what is on screen, and queued work at deletion.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "machine/memory_map.h"
#include "menus/presentation.h"
#include "menu_frame_driver.h"

namespace presentation_test {
namespace {

uint16_t PaletteColour(int c) { return EmuMapRead16(0x05000000u + 2u * static_cast<uint32_t>(c)); }

// Notes its steps and, at each blank, colour 0 of the palette after the queued work ran.
class Recorder : public cMPBase {
public:
    void OnVBlank() override {
        cMPBase::OnVBlank();
        colours.push_back(PaletteColour(0));
        log += 'v';
    }
    void Init() override {
        log += 'I';
        if (initWrites) {
            static const cReg16SetTask::Record colour0[] = {{0x05000000, 0x1234}};
            regTask.records = colour0;
            regTask.count = 1;
            tasks.Append(&regTask);
        }
    }
    void Main() override {
        log += 'M';
        currentInMain = cInterrupt::Current();
    }
    void Cleanup() override { log += 'C'; }

    bool initWrites = false;
    cInterrupt* currentInMain = nullptr;
    std::string log;
    std::vector<uint16_t> colours;
};

using MenuPresentationTest = MenuFrameTest;

TEST_F(MenuPresentationTest, AnEmptyPresentationFadesInAndOutOverSixteenFrames) {
    std::memset(EmuMemory::Palette(), 0, 1024);
    Recorder p;
    for (int c = 0; c < 512; ++c) p.targetPalette[c] = static_cast<uint16_t>(c * 61 & 0x7FFF);
    p.Run();
    EXPECT_EQ(p.log, "IvvvvvvvvMvvvvvvvvC");
    EXPECT_EQ(p.currentInMain, &p);
    EXPECT_EQ(cInterrupt::Current(), nullptr) << "the object before is current again";
    for (int c = 0; c < 512; ++c) ASSERT_EQ(PaletteColour(c), 0) << c;
    // The last fade-in frame showed the target exactly.
    EXPECT_EQ(p.colours[7], p.targetPalette[0]);
}

TEST_F(MenuPresentationTest, FadeWeightsRunFromTheScreenToTheTargetAndFromTheTargetToBlack) {
    // White on screen, a red target: the red channel stays, the others follow the weight.
    for (int c = 0; c < 512; ++c) EmuMapWrite16(0x05000000u + 2u * c, 0x7FFF);
    Recorder p;
    p.targetPalette[0] = 0x001F;
    cInterrupt::SetCurrent(&p);
    p.Fade(0);
    std::vector<uint16_t> expected;
    for (int w : {28, 24, 20, 16, 12, 8, 4, 0}) {
        const uint16_t g = static_cast<uint16_t>(31 * w >> 5);
        expected.push_back(static_cast<uint16_t>(31 | g << 5 | g << 10));
    }
    EXPECT_EQ(p.colours, expected) << "blended from the colours on screen, not from black";
    p.colours.clear();
    p.Fade(1);
    expected.clear();
    for (int w : {4, 8, 12, 16, 20, 24, 28, 32}) expected.push_back(static_cast<uint16_t>(31 * (32 - w) >> 5));
    EXPECT_EQ(p.colours, expected);
    cInterrupt::SetCurrent(nullptr);
}

TEST_F(MenuPresentationTest, InitsUploadsRunBeforeTheFirstBlendedPaletteReplacesThem) {
    std::memset(EmuMemory::Palette(), 0, 1024);
    Recorder p;
    p.initWrites = true;
    p.targetPalette[0] = 0x7C00;
    p.Run();
    // The direct write (0x1234) landed first and the fade's copy (weight 28) replaced it.
    EXPECT_EQ(p.colours.front(), 3 << 10);
    EXPECT_EQ(p.colours[7], 0x7C00);
}

TEST_F(MenuPresentationTest, DeletingAPresentationLeavesItsQueuedTasksUnrun) {
    cDma16ClrTask fill;
    fill.Set(EmuHostAddress(EmuMemory::Vram()), 0x7777, 2);
    EmuMapWrite16(0x06000000, 0);
    {
        auto* p = new Recorder;
        p->tasks.Append(&fill);
        delete static_cast<cInterrupt*>(p);
    }
    EXPECT_FALSE(fill.IsQueued());
    EXPECT_EQ(EmuMapRead16(0x06000000), 0);
}

}  // namespace
}  // namespace presentation_test
