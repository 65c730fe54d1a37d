// The battle menu windows put away before a battle message and restored after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_menu/window_geometry_support.h"
#include "battle_ui/parts/battle_views.h"
#include "common/pending_call.h"
#include "machine/vblank.h"
#include "game/battle/battle_window_geometry.h"
#include "machine/bank.h"
#include "support/rom_image.h"
#include "battle_ui/battle_cmd.h"

namespace window_geometry_hiding_test {

using namespace window_geometry;

constexpr uint32_t kReady = 0x02004001, kBusy = 0x02007B9D, kAway = 0x020064A8;
constexpr uint32_t kState = 0x02007B95, kQueued = 0x02007B96, kMode = 0x02007BC4;

// What the battle frames saw: one entry per frame.
struct Frame {
    uint32_t ready;  // the four ready bytes
    uint8_t busy, state, queued, away;
    uint16_t copyBytes;  // the byte count of the last VRAM copy (direct-page word 0x36)
};
std::vector<Frame> frames;
// The blank tile word of the second shadow byte's value 6, and the five blank rows' VRAM
// words (two tile-map rows each, one queued piece a frame).
constexpr uint32_t kShadowB = 0x02008952;
constexpr uint16_t kBlankWord = 494;
constexpr uint32_t kRowWords[] = {0x5C00, 0x5C40, 0x5C80, 0x5CC0, 0x5D00};
constexpr uint32_t kRowFrames = 5;

// The end of each battle frame: the frame is recorded, the display works its busy count
// down, the battle logic marks every slot as waiting behind others (positions the ready
// queue leaves alone) and the menu runs the states it was given.
int EndOfFrame() {
    frames.push_back({EmuMapRead32(kReady), B(kBusy), B(kState), B(kQueued), B(kAway), W(0x02000036)});
    if (B(kBusy) != 0) SetB(kBusy, B(kBusy) - 1);
    EmuMapWrite32(kReady, 0x07070707);
    SetB(kState, 0);
    SetB(kMode, 0);
    return 1;
}

// Real battle frames, the battle logic held; the rows marked so that their blanking shows.
void UseFrames() {
    EmuEndFrameHook = &EndOfFrame;
    SetB(0x0200E9C4, 1);
    SetB(kShadowB, 6);
    for (uint32_t i = 0; i < 2 * 0x140 + 2; ++i) EmuMemory::Vram()[2 * 0x5C00 + i] = 0x5A;
}

class WindowHiding : public WindowGeometryTest {
protected:
    void SetUp() override {
        WindowGeometryTest::SetUp();
        frames.clear();
        UseFrames();
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        WindowGeometryTest::TearDown();
    }
    // Every word of the five rows (64 words each) holds the blank tile word.
    static void ExpectRowsBlank() {
        for (uint32_t row : kRowWords)
            for (uint32_t w = 0; w < 64; ++w)
                ASSERT_EQ(EmuMapRead16(0x06000000 + 2 * (row + w)), kBlankWord) << std::hex << row + w;
    }
};

TEST_F(WindowHiding, HidingWaitsForTheDisplayFrameByFrameWithNoSlotReady) {
    SetB(kBusy, 3);
    BMenuHideWindows();
    // Three frames for the display, one for each blank row, then the menu's own states.
    ASSERT_EQ(frames.size(), 3 + kRowFrames + 1);
    for (uint32_t i = 0; i < 4; ++i) EXPECT_EQ(frames[i].ready, 0xFFFFFFFFu) << i;
    EXPECT_EQ(frames[2].busy, 1);
    EXPECT_EQ(frames[3].busy, 0);
    EXPECT_EQ(frames[3].away, 0) << "away only once the rows are blank";
    EXPECT_EQ(frames.back().state, 1);
    EXPECT_EQ(frames.back().queued, 59);
    EXPECT_EQ(frames.back().away, 1);
    EXPECT_EQ(B(kAway), 1);

    ExpectRowsBlank();
    EXPECT_EQ(EmuMapRead16(0x06000000 + 2 * 0x5D40), 0x5A5A) << "128 bytes a row, no more";
    // The touch interface hears once the windows are away.
    EXPECT_EQ(BCmdIsEventWindowRequested(), 1);
    BCmdClearMessageWindowRequest();
}

TEST_F(WindowHiding, AnIdleDisplayStillGetsTheReadyBytesCleared) {
    EmuMapWrite32(kReady, 0x00FF0000);
    SetB(0x02004005, 0x12);
    BMenuHideWindows();
    EXPECT_EQ(frames.size(), kRowFrames + 1);  // the blank rows and the menu's states only
    EXPECT_EQ(frames[0].ready, 0xFFFFFFFFu);
    EXPECT_EQ(B(0x02004005), 0x12);
    EXPECT_EQ(B(0x02004000), 0);
}

TEST_F(WindowHiding, HidingTwiceBlanksAndQueuesOnce) {
    BMenuHideWindows();
    PendingReset();
    UseFrames();
    frames.clear();
    EmuMapWrite32(kReady, 0);
    SetB(kBusy, 1);
    BMenuHideWindows();
    ASSERT_EQ(frames.size(), 1u);  // the display's frame alone
    EXPECT_EQ(EmuMapRead32(kReady), 0xFFFFFFFFu);
    EXPECT_EQ(B(kState), 0);
    EXPECT_EQ(B(kAway), 1);
}

TEST_F(WindowHiding, RestoringShownWindowsChangesNothing) {
    SetB(kState, 5);
    const std::vector<uint8_t> before = Bytes(0x02000000, 0x10000);
    BMenuRestoreWindows();
    EXPECT_EQ(Bytes(0x02000000, 0x10000), before);
}

TEST_F(WindowHiding, EveryRestoreThatReloadsSendsRowsGraphicsAndTiles) {
    struct Case {
        void (*restore)();
        uint8_t away;
        size_t frames;
    };
    for (const Case& c : {Case{BMenuRestoreWindows, 1, 0}, Case{BMenuRestoreWindowsAndWait, 1, 1},
                          Case{BMenuRestoreWindowsAndWait, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << "frames " << c.frames << " away " << int{c.away});
        ClearMachine();
        UseFrames();
        frames.clear();
        RomImageSandbox rom(RomImageSandbox::Fill::Noise);
        SetB(kAway, c.away);
        SetB(kMode, 7);
        BCmdRequestMessageWindow();
        c.restore();
        EXPECT_EQ(BCmdIsEventWindowRequested(), 0) << "the touch interface's request withdrawn";
        ExpectRowsBlank();
        // The window graphics block F2:D618 went to VRAM word 0x7000 (0x2000 bytes); the
        // window tiles below overwrite part of it. The frame after the restore reuses the
        // count word, so a waiting restore shows it to its frame.
        if (c.frames == 0) {
            EXPECT_EQ(W(0x02000036), 0x2000);
        }
        const uint32_t source = EmuBankToRegionBase(0xF2) + 0xD618;
        for (uint32_t i = 288; i < 0x400; ++i) ASSERT_EQ(EmuMemory::Vram()[0xE000 + i], EmuMapRead8(source + i)) << i;
        for (uint32_t i = 0x400 + 1632; i < 0x2000; ++i)
            ASSERT_EQ(EmuMemory::Vram()[0xE000 + i], EmuMapRead8(source + i)) << i;
        // The window tiles are back in video memory.
        for (uint32_t i = 0; i < 1632; ++i)
            ASSERT_EQ(EmuMemory::Vram()[0xE400 + i], RomImageSandbox::At(0x0879F840 + i)) << i;
        EXPECT_EQ(B(kState), c.frames ? 0 : 2);  // the frame ran the states
        ASSERT_EQ(frames.size(), kRowFrames + c.frames);
        if (c.frames) {
            EXPECT_EQ(frames.back().state, 2);
            EXPECT_EQ(frames.back().queued, 60);
            EXPECT_EQ(frames.back().away, c.away);  // still away while the frame runs
            EXPECT_EQ(frames.back().copyBytes, 0x2000);
        }
        EXPECT_EQ(B(kQueued), 60);
        EXPECT_EQ(B(kAway), 0);
    }
}

}  // namespace window_geometry_hiding_test
