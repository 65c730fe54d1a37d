// The battle display's entry leaves every piece of native display state at its start, and
// its pause runs host frames (driven here through the end-of-frame hook) until the touch
// command interface lets go.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "machine/bios.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "native/sprite_table.h"
#include "machine/vblank.h"
#include "native/battle_display.h"
#include "native/battle_video.h"
#include "native/battle_window_hooks.h"
#include "sound/sound_bridge.h"
#include "support/battle_display_state.h"
#include "support/memory_snapshot.h"
#include "support/command_interface_state.h"

namespace battle_display_entry_test {

namespace {

// Starts and ends each test with no pending calls. A derived fixture that installs a frame hook
// relies on the TearDown here to remove it, or the hook would outlive its test.
class BattleDisplayEntry : public ::testing::Test {
protected:
    void SetUp() override {
        PendingReset();
    }
    void TearDown() override {
        EmuEndFrameHook = nullptr;
        PendingReset();
    }

    // Every piece of state the entry sets, scribbled over.
    static void Scribble() {
        // The first three fills run past what the entry rewrites, so a write that goes too far
        // shows. 0x11 covers 0x300 to 0x5FF while the entry stops at 0x4FF; the 1200 bytes of 0x22
        // outlast 564 halfwords (1128 bytes); the 256 bytes of 0x33 outlast 64 halfwords (128
        // bytes).
        std::memset(EmuMemory::WorkRam() + 0x300, 0x11, 0x300);
        std::memset(EmuMemory::WorkRam() + 0x5AD6, 0x22, 1200);
        std::memset(EmuMemory::Vram() + 0x11200, 0x33, 256);
        std::memset(&BattleDisplayFlags, 0x44, sizeof BattleDisplayFlags);
        BattleEffectLayerCache = {{5, 6}, {7, 8}};
        BattlePendingTransfer = {0x02010000, 0x06000000, 1};
        std::memset(BattlePointerSprites, 0x55, kBattlePointerSpriteCount * sizeof(BattlePointerSprite));
        FigureOverlaySelection = 3;
        figurePriorityOverride = 9;
        WindowStrip = {1, 7, 2, 1};
        BattleVideoState.mode7Dirty = 1;
        EmuScreenMode = 0;
        EmuObjSizeSelect = 3;
        EmuDisplayDefaults.dispcntExtraBits = 0x20;
        EmuOamEntriesInUse = 40;
        EmuSetObjVramWindow(0x6000, 0x8000, 0);
    }

private:
    BattleDisplayStateKeeper displayState_;
};

// n counts halfwords, not bytes: 564 covers 1128 bytes. The first mismatch ends the scan, and n =
// 0 gives true.
bool AllHalfwords(const uint8_t* p, uint32_t n, uint16_t v) {
    for (uint32_t i = 0; i < n; ++i)
        if (EmuLoadLe16(p + 2 * i) != v) return false;
    return true;
}

TEST_F(BattleDisplayEntry, LeavesEveryStateAtItsStart) {
    Scribble();
    NBtlEnterBattleDisplay();

    EXPECT_EQ(EmuScreenMode, kScreenModeBattle);
    EXPECT_EQ(EmuObjSizeSelect, 1u);
    EXPECT_EQ(EmuDisplayDefaults.dispcntExtraBits, 0);
    EXPECT_EQ(EmuOamEntriesInUse, 128u);
    EXPECT_EQ(EmuObjVramWindow.start, 0x2000);
    EXPECT_EQ(EmuObjVramWindow.end, 0x4000);
    EXPECT_EQ(EmuObjVramWindow.exclusive, 1);
    EXPECT_EQ(EmuBiosAddrMapped, 1u);

    const uint8_t* wramBytes = EmuMemory::WorkRam();
    for (uint32_t i = 0x300; i < 0x500; ++i) ASSERT_EQ(wramBytes[i], 0xE0) << i;
    EXPECT_EQ(wramBytes[0x500], 0x11) << "512 bytes only";
    EXPECT_TRUE(AllHalfwords(wramBytes + 0x5AD6, 564, 0x01FF));
    EXPECT_EQ(wramBytes[0x5AD6 + 1128], 0x22);
    EXPECT_TRUE(AllHalfwords(EmuMemory::Vram() + 0x11200, 64, 0xFFFF));
    EXPECT_EQ(EmuMemory::Vram()[0x11280], 0x33);
    EXPECT_TRUE(AllHalfwords(reinterpret_cast<const uint8_t*>(BattlePointerSprites), 64, 0));

    const BattleDisplayFlagsState& f = BattleDisplayFlags;
    // The fields differ in type, so each is widened to uint32_t to fit one initializer list; the
    // braces would reject a narrowing conversion at compile time.
    for (uint32_t v : {uint32_t{f.messageKind}, uint32_t{f.effectFlagA}, uint32_t{f.animationFlagA},
                       uint32_t{f.animationFlagB}, uint32_t{f.animationFlagC}, uint32_t{f.effectWord},
                       uint32_t{BattleVideoState.mapsSaved}, uint32_t{BattleVideoState.tilesSaved}, uint32_t{f.objectWindowMask},
                       uint32_t{f.window0Request}, uint32_t{f.splitActive}, uint32_t{f.bottomArea}})
        EXPECT_EQ(v, 0u);
    EXPECT_EQ(f.defaultBlendAlpha, 0x1F1F);
    EXPECT_EQ(f.splitLine, 0x44) << "the split line is the line builder's to set";
    // A key of -1 matches no real frame key, so the first effect refresh of the battle has to
    // draw.
    EXPECT_EQ(BattleEffectLayerCache.key[0], -1);
    EXPECT_EQ(BattleEffectLayerCache.key[1], -1);
    EXPECT_EQ(BattleEffectLayerCache.mode[0], 0);
    EXPECT_EQ(BattleEffectLayerCache.mode[1], 0);
    EXPECT_EQ(BattlePendingTransfer.source, 0u);
    EXPECT_EQ(BattlePendingTransfer.destination, 0u);
    EXPECT_EQ(BattlePendingTransfer.armed, 0);
    EXPECT_EQ(FigureOverlaySelection, 0);
    EXPECT_EQ(figurePriorityOverride, 0);
    EXPECT_EQ(WindowStrip.enabled, 0) << "the strip of the last battle's scripts";
    EXPECT_EQ(BattleVideoState.mode7Dirty, 0);
}

// Running the entry again must change no byte: nothing it sets may depend on what its first run
// left, as a toggle or a counter would.
TEST_F(BattleDisplayEntry, TwiceEqualsOnce) {
    Scribble();
    NBtlEnterBattleDisplay();
    // One snapshot from the start of OAM to the end of work RAM, which works because that stretch
    // of emulated memory is contiguous. BattleDisplayFlags is a separate object and needs its own
    // byte copy.
    const MemorySnapshot once(EmuMemory::Oam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
    const std::vector<uint8_t> flags(reinterpret_cast<const uint8_t*>(&BattleDisplayFlags),
                                     reinterpret_cast<const uint8_t*>(&BattleDisplayFlags + 1));
    NBtlEnterBattleDisplay();
    EXPECT_EQ(std::memcmp(once.data(), EmuMemory::Oam(), once.size()), 0);
    EXPECT_EQ(std::memcmp(flags.data(), &BattleDisplayFlags, flags.size()), 0);
}

// ---- pause --------------------------------------------------------------------------------

int g_frames = 0;
int g_pausedFrames = 0;        // frames to run before the interface lets go
uint32_t g_stateInFrame = 0;   // channel 0's state during the last frame

// Notes channel 0 before it lets the interface go, so g_stateInFrame shows the state during the
// pause and not after the resume. With g_pausedFrames at 3, frames 1 and 2 leave the pause on and
// frame 3 calls Reset; without that call the wait would not end.
int CountingFrame() {
    ++g_frames;
    g_stateInFrame = SndGetChannel(0)->state;
    if (g_frames >= g_pausedFrames) cmdui::Reset();
    return 1;
}

class BattlePause : public BattleDisplayEntry {
protected:
    void SetUp() override {
        BattleDisplayEntry::SetUp();
        saved_ = *SndGetChannel(0);
        // An active, unpaused channel without a sound of the library behind it.
        SndGetChannel(0)->entry = reinterpret_cast<const SoundEntry*>(&saved_);
        // Active is 1; a suspended channel reads 0x80000001, the same state with bit 31 set.
        SndGetChannel(0)->state = 1;
        SndGetChannel(0)->handle = 0;
        g_frames = 0;
        g_stateInFrame = 0;
        EmuEndFrameHook = &CountingFrame;
    }
    void TearDown() override {
        *SndGetChannel(0) = saved_;
        // By now the channel is restored, so its entry no longer points at saved_, which dies with
        // the fixture.
        BattleDisplayEntry::TearDown();
    }
    SoundChannel saved_{};
};

TEST_F(BattlePause, UnpausedRunsNoFrame) {
    NBtlWaitWhilePaused();
    EXPECT_EQ(g_frames, 0);
    EXPECT_EQ(SndGetChannel(0)->state, 1u);
}

TEST_F(BattlePause, RunsFramesUntilTheInterfaceLetsGo) {
    for (int frames : {1, 3}) {
        // Left at 1 from the first round, the count would reach 3 after only two frames of the
        // second.
        g_frames = 0;
        g_pausedFrames = frames;
        cmdui::SetPaused(true);
        NBtlWaitWhilePaused();
        EXPECT_EQ(g_frames, frames);
        EXPECT_EQ(g_stateInFrame, 0x80000001u) << "channels suspended while paused";
        EXPECT_EQ(SndGetChannel(0)->state, 1u) << "and resumed after";
    }
}

// The wait still holds for its one frame, but with the tutorial shown the channel keeps state 1
// throughout instead of gaining bit 31.
TEST_F(BattlePause, TheTutorialSuspendsNothing) {
    g_pausedFrames = 1;
    cmdui::SetPaused(true);
    cmdui::SetTutorialShown(true);
    NBtlWaitWhilePaused();
    EXPECT_EQ(g_frames, 1);
    EXPECT_EQ(g_stateInFrame, 1u);
    EXPECT_EQ(SndGetChannel(0)->state, 1u);
}

}  // namespace

}  // namespace battle_display_entry_test
