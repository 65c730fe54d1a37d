// The demo frame step: pad timing, the frame counters, the VBlank transfers of palette,
// sprite table, video-memory block and layer scrolls, the registers written each frame,
// and the two resets of a demo's set-up.
#include "game/demos/demo_frame.h"

#include <cstring>
#include <vector>

#include "native/sprite_table.h"
#include "demo_test_support.h"
#include "machine/display_regs.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "wram/demos.h"

namespace demo_frame_test {

namespace {

using namespace demotest;
using namespace wram::demo;

// Each test starts from the reset frame state, with no video-memory block pending and the timer,
// counter and brightness at 0, and sets only the values it is about.
class DemoFrameTest : public DemoTest {
protected:
    void SetUp() override {
        DemoTest::SetUp();
        DemoResetFrameState();
    }
};

std::vector<uint32_t> g_padByFrame;  // the pad the host frame n leaves, n from 1
// Sampled inside the host frame, because the automatic pad read is already off again when
// DemoFrameStep returns.
uint32_t g_interruptsInFrame, g_autoReadInFrame;
// Stands in for the player during the host frame. Frames count from 1, hence the index g_frames -
// 1; frames past the end of the list leave the pad released.
void PressDuringFrames() {
    W16(kEmuJoy1, g_frames <= static_cast<int>(g_padByFrame.size()) ? g_padByFrame[g_frames - 1] : 0);
    g_interruptsInFrame = R8(kEmuNmitimen);
    g_autoReadInFrame = EmuJoypadAutoRead;
}

// The bit is pressed during host frame 2 only. Held shows it after step 2, new after step 3, when
// held has already dropped to 0, so code that tests both words in the same frame would miss a
// one-frame press.
TEST_F(DemoFrameTest, APadBitIsHeldAfterItsFrameAndNewOneFrameLaterOnce) {
    g_padByFrame = {0, 0x0080, 0, 0};
    g_onFrame = &PressDuringFrames;
    std::vector<uint32_t> held, fresh;
    for (int i = 0; i < 4; ++i) {
        DemoFrameStep();
        held.push_back(kDemoPadHeld.Get());
        fresh.push_back(kDemoPadNew.Get());
    }
    EXPECT_EQ(held, (std::vector<uint32_t>{0, 0x80, 0, 0}));
    EXPECT_EQ(fresh, (std::vector<uint32_t>{0, 0, 0x80, 0}));
    EXPECT_EQ(g_interruptsInFrame, 0x81u);
    EXPECT_EQ(g_autoReadInFrame, 1u) << "the pad is read during the host frame";
    EXPECT_EQ(EmuJoypadAutoRead, 0) << "and not after it";
}

// The timer goes 2, 1, 0 and stays at 0 rather than wrapping, while the counter is a byte that
// runs 0xFE, 0xFF, 0, 1, 2.
TEST_F(DemoFrameTest, TheTimerStopsAtZeroWhileTheCounterCountsAndRegistersSurvive) {
    kDemoFrameTimer.Set(2);
    kDemoFrameCounter.Set(0xFE);
    EmuSetA(0x1234), EmuSetX(0x5678), EmuSetY(0x9ABC), SetDataBank(0x7E), SetCarry(true);
    std::vector<uint32_t> timer, counter;
    for (int i = 0; i < 4; ++i) {
        DemoFrameStep();
        timer.push_back(kDemoFrameTimer.Get());
        counter.push_back(kDemoFrameCounter.Get());
        EXPECT_EQ(kDemoFramePending.Get(), 0);
    }
    EXPECT_EQ(timer, (std::vector<uint32_t>{1, 0, 0, 0}));
    EXPECT_EQ(counter, (std::vector<uint32_t>{0xFF, 0, 1, 2}));
    EXPECT_EQ(g_frames, 4);
    EXPECT_EQ(EmuGetA(), 0x1234);
    EXPECT_EQ(EmuGetX(), 0x5678);
    EXPECT_EQ(EmuGetY(), 0x9ABC);
    EXPECT_EQ(DataBank(), 0x7E);
}

TEST_F(DemoFrameTest, BrightnessAndLineDmaReachTheirRegistersEveryFrame) {
    kDemoBrightness.Set(0x0F);
    kDemoLineDmaEnable.Set(0x06);
    DemoFrameStep();
    EXPECT_EQ(R8(0x03007100), 0x0F);
    EXPECT_EQ(R8(0x0300720C), 0x06);
    // The reset clears the two work bytes; the step after it carries them to the registers.
    DemoResetFrameState();
    DemoFrameStep();
    EXPECT_EQ(R8(0x03007100), 0) << "black after the reset";
    EXPECT_EQ(R8(0x0300720C), 0);
}

TEST_F(DemoFrameTest, TheSixScrollWordsReachTheSixLayerScrollRegistersAndNoOther) {
    // Word i holds 0x11 * (i + 1) in its high byte and 0x22 in its low byte, so the first is
    // 0x1122 and the sixth 0x6622. A seventh word, 0x7722, is filled too, so a transfer running
    // one layer too far would change the 0x5A at 0x03007113.
    for (uint32_t i = 0; i < 7; ++i) W16(kEmuDemoScrollWords + 2 * i, 0x1100 * (i + 1) + 0x22);
    for (uint32_t a = 0x0300710D; a <= 0x03007114; ++a) W8(a, 0x5A);
    DemoFrameStep();
    // Each register is written twice, low byte then high byte; the high byte stays.
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(R8(0x0300710D + i), 0x11 * (i + 1)) << i;
    EXPECT_EQ(R8(0x03007113), 0x5A) << "the register after the six";
}

TEST_F(DemoFrameTest, APendingBlockGoesOutEveryFrameUntilWithdrawn) {
    for (uint32_t i = 0; i < 32; ++i) W8(0x02005000 + i, 0xA0 + i);
    // The video-memory address counts words, so 0x2000 is byte 0x4000 of Vram(). The source
    // 0x7E:0x5000 is the work RAM at 0x02005000.
    kDemoVramAddress.Set(0x2000);
    kDemoVramSource.Set(0x5000);
    kDemoVramSourceBank.Set(0x7E);
    kDemoVramCount.Set(32);
    uint8_t* vram = EmuMemory::Vram();
    for (int frame = 0; frame < 3; ++frame) {
        // Wiped before each step, so the bytes found afterwards were sent again in that frame. The
        // 64 bytes cleared are twice the block's 32, which lets the check at offset 32 catch an
        // overrun.
        std::memset(vram + 0x4000, 0, 64);
        DemoFrameStep();
        for (uint32_t i = 0; i < 32; ++i) ASSERT_EQ(vram[0x4000 + i], 0xA0 + i) << frame << " " << i;
        EXPECT_EQ(vram[0x4000 + 32], 0);
    }
    // An address of 0xFFFF means no block is pending; the source and count are left as they were,
    // so the address alone stops the transfer.
    kDemoVramAddress.Set(0xFFFF);
    std::memset(vram + 0x4000, 0, 64);
    DemoFrameStep();
    EXPECT_EQ(vram[0x4000], 0);
}

TEST_F(DemoFrameTest, PaletteBufferAndSpriteTableReachPaletteAndSpriteMemory) {
    for (uint32_t i = 0; i < 512; ++i) W8(kDemoPaletteBuffer + i, i * 7);
    for (uint32_t e = 0; e < 128; ++e) EmuMapWrite32(0x02000300 + 4 * e, 0x0001E001);
    EmuMapWrite32(0x02000300, 0x30052040);  // x 0x40, y 0x20, tile 5, attributes 0x30
    // The first byte after the 128 four-byte entries holds two extra bits for each of four
    // sprites; 0x02 sets the size bit of sprite 0.
    W8(0x02000500, 0x02);
    uint8_t* oam = EmuMemory::Oam();
    std::memset(oam, 0, 1024);
    DemoFrameStep();
    for (uint32_t i = 0; i < 512; ++i) ASSERT_EQ(R8(kEmuGameColours + i), (i * 7) & 0xFF) << i;
    // The expected result comes from the converter itself: keep what the step sent, clear sprite
    // memory, convert the same 544 bytes (512 of entries and 32 of extra bits) directly and
    // compare. The last check rules out two empty tables matching.
    const std::vector<uint8_t> sent(oam, oam + 1024);
    std::memset(oam, 0, 1024);
    EmuConvertOamTable(0x02000300, 544);
    EXPECT_EQ(sent, std::vector<uint8_t>(oam, oam + 1024));
    EXPECT_NE(sent, std::vector<uint8_t>(1024, 0));
}

TEST_F(DemoFrameTest, FrameStateResetPresetsTheLineTableAndWithdrawsTheBlock) {
    for (uint32_t a = 0x02000004; a < 0x02000037; ++a) W8(a, 0xEE);
    // One byte more than the 0xA80 the reset writes; the last one must still be 0x55 afterwards,
    // which fixes the table's end.
    for (uint32_t i = 0; i < 0xA81; ++i) W8(kEmuDemoLineTable + i, 0x55);
    DemoResetFrameState();
    EXPECT_EQ(kDemoVramAddress.Get(), 0xFFFF);
    EXPECT_EQ(kDemoVramSourceBank.Get(), 0x7E);
    for (EmuWord w : {kDemoFrameTimer, kDemoPadHeld, kDemoPadNew, kDemoPadPrevious, kDemoVramSource, kDemoVramCount})
        EXPECT_EQ(w.Get(), 0) << std::hex << w.address;
    for (EmuByte b : {kDemoControl, kDemoFrameCounter, kDemoSceneState, kDemoFramePending, kDemoLineDmaEnable,
                      kDemoBrightness, kDemoScratch1A, kDemoScratch36})
        EXPECT_EQ(b.Get(), 0) << std::hex << b.address;
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(R16(kEmuDemoScrollWords + 2 * i), 0);
    for (uint32_t line = 0; line < 224; ++line) {
        const uint32_t first = line >= 63 && line <= 111 ? 0x0100 : 0;
        const uint32_t second = line >= 104 && line <= 111 ? 0 : 0x011F;
        ASSERT_EQ(R16(kEmuDemoLineTable + 4 * line), first) << line;
        ASSERT_EQ(R16(kEmuDemoLineTable + 4 * line + 2), second) << line;
    }
    // The 224 lines take 0x380 bytes; the rest of the table up to 0xA80 is cleared.
    for (uint32_t i = 224 * 4; i < 0xA80; ++i) ASSERT_EQ(R8(kEmuDemoLineTable + i), 0) << i;
    EXPECT_EQ(R8(kEmuDemoLineTable + 0xA80), 0x55);
}

TEST_F(DemoFrameTest, VideoRegisterResetSetsTheDemosStartValues) {
    // Filled with 0xFF so that the registers expected to be 0 must have been written by the reset.
    for (uint32_t a = 0x03007100; a < 0x03007240; ++a) W8(a, 0xFF);
    for (uint16_t& s : EmuPpuRegisters.scroll) s = 0x1111;
    SetDataBank(0x7E);
    DemoResetVideoRegisters();
    struct Set {
        uint32_t address, value;
    };
    const Set sets[] = {{0x03007101, 0x63}, {0x03007105, 0x01}, {0x03007107, 0x03}, {0x03007108, 0x11},
                        {0x03007109, 0x19}, {0x0300710A, 0x19}, {0x0300710B, 0x24}, {0x0300710C, 0x22},
                        {0x03007115, 0x80}, {0x03007201, 0xFF}, {0x03007183, 0x7E}, {0x0300712C, 0x13},
                        {0x0300712D, 0x04}, {0x03007130, 0x02}, {0x03007131, 0x42}, {0x03007132, 0xE0}};
    for (const Set& s : sets) EXPECT_EQ(R8(s.address), s.value) << std::hex << s.address;
    const uint32_t zeros[] = {0x03007181, 0x03007182, 0x03007102, 0x03007103, 0x03007104, 0x03007106,
                              0x03007116, 0x03007117, 0x03007118, 0x03007119, 0x0300711A, 0x03007121,
                              0x03007122, 0x03007123, 0x0300712B, 0x0300712E, 0x0300712F, 0x03007133,
                              0x03007200, 0x03007202, 0x03007206, 0x03007207, 0x0300720A, 0x0300720B,
                              0x0300720C};
    for (uint32_t a : zeros) EXPECT_EQ(R8(a), 0) << std::hex << a;
    // The register byte keeps its fill, yet the scroll values held in EmuPpuRegisters are cleared
    // from index 2 to 7.
    EXPECT_EQ(R8(0x0300710D), 0xFF) << "the scroll registers are the frame step's";
    for (int i = 2; i < 8; ++i) EXPECT_EQ(EmuPpuRegisters.scroll[i], 0) << i;
    EXPECT_EQ(DataBank(), 0x7E);
}

}  // namespace

}  // namespace demo_frame_test
