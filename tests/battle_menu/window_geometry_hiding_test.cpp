// The battle menu windows put away before a battle message and restored after it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "battle_menu/window_geometry_support.h"
#include "common/pending_call.h"
#include "machine/vblank.h"
#include "game/battle/battle_window_geometry.h"
#include "machine/bank.h"
#include "support/rom_image.h"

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
// The byte count (direct-page word 0x10) each blank row was queued with.
std::vector<uint16_t> blankRowBytes;
void SeeBlankRowBytes() { blankRowBytes.push_back(static_cast<uint16_t>(EmuMapRead16(0x02000010))); }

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

// Real battle frames, the battle logic held.
void UseFrames() {
    blankRowBytes.clear();
    PendingSetAction("BGfxQueueVramTransfer", SeeBlankRowBytes);
    EmuEndFrameHook = &EndOfFrame;
    SetB(0x0200E9C4, 1);
}

// The calls a battle frame's own steps make.
bool FromTheFrame(const std::string& name) {
    static const std::vector<std::string> frameSteps = {
        "BCmdIsActive", "BCmdIsPaused", "BCmdTargetCursorClose", "BGfxNumberToDigits", "BGfxServeSoundRequests",
        "BGfxServeVramTransfer", "BMenuDrainItemOverflow", "GfxIsPartyFigureEffectActive", "UiPlayTimeClose"};
    for (const std::string& s : frameSteps)
        if (s == name) return true;
    return false;
}

std::vector<std::string> CallNames() {
    std::vector<std::string> out;
    for (const PendingCallRecord& r : PendingCallLog())
        if (!FromTheFrame(r.name)) out.push_back(r.name);
    return out;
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
    static std::vector<int64_t> BlankRowAddresses() {
        std::vector<int64_t> out;
        for (const PendingCallRecord& r : PendingCallLog())
            if (r.name == "BGfxQueueVramTransfer") {
                EXPECT_EQ(r.args[0], 0x7E);
                EXPECT_EQ(r.args[1], 0xE714);
                out.push_back(r.args[2]);
            }
        return out;
    }
    static const std::vector<int64_t>& AllRows() {
        static const std::vector<int64_t> rows = {0x5C00, 0x5C40, 0x5C80, 0x5CC0, 0x5D00};
        return rows;
    }
};

TEST_F(WindowHiding, HidingWaitsForTheDisplayFrameByFrameWithNoSlotReady) {
    SetB(kBusy, 3);
    BMenuHideWindows();
    // Three frames for the display, then the menu's own states.
    ASSERT_EQ(frames.size(), 4u);
    for (const Frame& f : frames) EXPECT_EQ(f.ready, 0xFFFFFFFFu);
    EXPECT_EQ(frames[2].busy, 1);
    EXPECT_EQ(frames[3].busy, 0);
    EXPECT_EQ(frames[3].state, 1);
    EXPECT_EQ(frames[3].queued, 59);
    EXPECT_EQ(frames[3].away, 1);
    EXPECT_EQ(B(kAway), 1);

    EXPECT_EQ(BlankRowAddresses(), AllRows());
    EXPECT_EQ(blankRowBytes, std::vector<uint16_t>(AllRows().size(), 128)) << "each blank row's byte count";
    const std::vector<std::string> names = CallNames();
    // The blank row is made before it is sent, and the touch interface hears last.
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names.front(), "BFxClearMapBuffer");
    EXPECT_EQ(names.back(), "BCmdRequestMessageWindow");
}

TEST_F(WindowHiding, AnIdleDisplayStillGetsTheReadyBytesCleared) {
    EmuMapWrite32(kReady, 0x00FF0000);
    SetB(0x02004005, 0x12);
    BMenuHideWindows();
    EXPECT_EQ(frames.size(), 1u);  // the menu's states only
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
    EXPECT_EQ(CallNames(), std::vector<std::string>{}) << "the frame's own steps only";
}

TEST_F(WindowHiding, RestoringShownWindowsChangesNothing) {
    SetB(kState, 5);
    const std::vector<uint8_t> before = Bytes(0x02000000, 0x10000);
    BMenuRestoreWindows();
    EXPECT_EQ(Bytes(0x02000000, 0x10000), before);
    EXPECT_TRUE(PendingCallLog().empty());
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
        c.restore();
        const std::vector<std::string> names = CallNames();
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "BCmdClearMessageWindowRequest");
        EXPECT_EQ(BlankRowAddresses(), AllRows());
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
        ASSERT_EQ(frames.size(), c.frames);
        if (c.frames) {
            EXPECT_EQ(frames[0].state, 2);
            EXPECT_EQ(frames[0].queued, 60);
            EXPECT_EQ(frames[0].away, c.away);  // still away while the frame runs
            EXPECT_EQ(frames[0].copyBytes, 0x2000);
        }
        EXPECT_EQ(B(kQueued), 60);
        EXPECT_EQ(B(kAway), 0);
    }
}

}  // namespace window_geometry_hiding_test
