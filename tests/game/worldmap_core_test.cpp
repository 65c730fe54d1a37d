// World-map core: the position advance, the flight descent step and the counted frame
// waits of the world-map loop.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/worldmap_core.h"
#include "machine/cpu_state.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "native/worldmap_view.h"

namespace worldmap_core_test {

namespace {

uint16_t W(uint32_t a) { return EmuMapRead16(a); }
void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
uint8_t B(uint32_t a) { return EmuMapRead8(a); }
void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }

// The end of frame of a wait: counts, and lets the frame interrupt raise the frame flag
// on the frames a test chooses (every frame unless told otherwise).
int g_frames = 0;
// 1 raises the flag at each end of frame, 3 at frames 3, 6, 9 and so on, and 0 at none, which
// leaves a wait to its own limit.
int g_flagEvery = 1;
int CountingEndOfFrame() {
    ++g_frames;
    if (g_flagEvery > 0 && g_frames % g_flagEvery == 0) SetB(0x02000024, B(0x02000024) + 1);
    return 1;
}

// The code under test and the checks share emulated RAM by fixed address, so each test starts from
// zeroed memory and puts back what was there before.
class WorldMapCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        // Saved before EmuInitLineTables and the mode change below; taken later, the copies would
        // hold the test's own set-up and TearDown would restore that.
        savedTables_ = EmuLineTables;
        savedMode_ = EmuScreenMode;
        EmuInitLineTables();
        EmuSetLineRecordSize(46);
        EmuScreenMode = kScreenModeWorldFlight;
        PendingReset();
        g_frames = 0;
        g_flagEvery = 1;
        EmuEndFrameHook = &CountingEndOfFrame;
        WmFlashActive = 0;
        // Frame interrupt states that do nothing: the end of frame above alone raises the flag.
        SetB(0x02001500, 6);
        SetB(0x02001504, 6);
    }
    void TearDown() override {
        // The hook comes off first, so that no later end of frame counts or writes the flag into
        // the restored RAM.
        EmuEndFrameHook = nullptr;
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        EmuLineTables = savedTables_;
        EmuScreenMode = savedMode_;
        EmuSetWhiteFade(0, 0);
        WmFlashActive = 0;
        PendingReset();
    }
    // Positions are 24 bits wide: the lowest byte is the fraction in 1/256 pixel, the two above it
    // the whole pixel. So 0x080000 is pixel 2048, and the word at 0x02000034 reads the whole x
    // alone.
    static uint32_t X24() { return uint32_t{B(0x02000035)} << 16 | W(0x02000033); }
    static uint32_t Y24() { return uint32_t{B(0x02000039)} << 16 | W(0x02000037); }
    static void SetX24(uint32_t v) { SetW(0x02000033, v & 0xFFFF), SetB(0x02000035, v >> 16); }
    static void SetY24(uint32_t v) { SetW(0x02000037, v & 0xFFFF), SetB(0x02000039, v >> 16); }

    std::vector<uint8_t> savedWram_, savedIram_;
    EmuLineTablesState savedTables_{};
    uint8_t savedMode_ = 0;
};

// ---- position -------------------------------------------------------------------------

TEST_F(WorldMapCoreTest, PositionMovesAlongTheHeading) {
    // At speed 256 the shift by 8 cancels the speed, so a step equals the table's value, 255 at
    // the quarter turns and not a full pixel. The up and left flags follow the heading, not the
    // movement: heading 0 sets left although dx is 0.
    const struct {
        uint16_t heading;
        int dx, dy;  // in 1/256 pixel at speed 256
        uint8_t up, left;
    } cases[] = {{0, 0, -255, 1, 1}, {90, -255, 0, 0, 1}, {180, 0, 255, 0, 0}, {270, 255, 0, 1, 0}};
    for (const auto& c : cases) {
        SetX24(0x080000);
        SetY24(0x080000);
        SetW(0x0200003C, 0x1000);
        SetW(0x02000040, 0x1000);
        SetW(0x02000073, c.heading);
        SetW(0x02000026, 256);
        WmAdvancePosition();
        EXPECT_EQ(static_cast<int>(X24()) - 0x080000, c.dx) << c.heading;
        EXPECT_EQ(static_cast<int>(Y24()) - 0x080000, c.dy) << c.heading;
        // Cut to 16 bits and read as signed, so a counter that fell by 255 gives -255 and not
        // 65281.
        EXPECT_EQ(static_cast<int16_t>(W(0x0200003C) - 0x1000), c.dx) << c.heading;
        EXPECT_EQ(static_cast<int16_t>(W(0x02000040) - 0x1000), c.dy) << c.heading;
        EXPECT_EQ(B(0x0200005A), c.up) << c.heading;
        EXPECT_EQ(B(0x0200005B), c.left) << c.heading;
        EXPECT_EQ(B(0x0200006C), 0);
    }
    // 30 degrees: sine 127, cosine 220, and their next table bytes.
    SetW(0x02000073, 30);
    SetW(0x02000026, 0x0123);
    SetX24(0x080000);
    SetY24(0x080000);
    WmAdvancePosition();
    // The factor is kept as a word whose high half is the following table byte; the step uses the
    // low byte alone. Here that gives 127 * 291 >> 8 = 144 and 220 * 291 >> 8 = 250. Cosines start
    // 184 bytes into the table.
    EXPECT_EQ(W(0x0200009B), WmSineTable()[31] << 8 | 127);
    EXPECT_EQ(W(0x0200009D), WmSineTable()[184 + 31] << 8 | 220);
    EXPECT_EQ(0x080000 - static_cast<int>(X24()), (127 * 0x0123) >> 8);
    EXPECT_EQ(0x080000 - static_cast<int>(Y24()), (220 * 0x0123) >> 8);
}

TEST_F(WorldMapCoreTest, PositionWrapsAt4096WhileScrollCountersRunOn) {
    SetW(0x02000026, 256);
    SetX24(0x000010);  // x 0, fraction 0x10: moving left wraps
    SetW(0x0200003C, 0x0005);
    SetW(0x02000073, 90);
    WmAdvancePosition();
    // 0x000010 - 0xFF wraps to 0x0FFF11: pixel 4095, fraction 0x11. The scroll counter has no such
    // edge and simply goes to 0xFF06.
    EXPECT_EQ(W(0x02000034), 4095);
    EXPECT_EQ(B(0x02000033), 0x11);
    EXPECT_EQ(W(0x0200003C), static_cast<uint16_t>(5 - 255));
    SetX24(0x0FFFF0);
    SetW(0x02000073, 270);
    WmAdvancePosition();
    EXPECT_EQ(W(0x02000034), 0);
    EXPECT_EQ(B(0x02000033), 0xEF);
    // The alternative heading while bit 5 of the view mode is set.
    SetW(0x0200001E, 0x0020);
    SetW(0x02000075, 180);
    // Heading 0 would move up, away from the edge. Only the 180 in the alternative word carries y
    // over it: 0x0FFF80 + 0xFF = 0x10007F, which wraps to pixel 0, fraction 0x7F.
    SetW(0x02000073, 0);
    SetY24(0x0FFF80);
    WmAdvancePosition();
    EXPECT_EQ(W(0x02000038), 0);
    EXPECT_EQ(B(0x02000037), 0x7F);
}

TEST_F(WorldMapCoreTest, SpeedZeroOrAHeadingOutsideTheTableKeepsThePosition) {
    SetX24(0x012345);
    SetY24(0x067890);
    SetW(0x02000073, 45);
    SetW(0x02000026, 0);
    WmAdvancePosition();
    EXPECT_EQ(X24(), 0x012345u);
    EXPECT_EQ(Y24(), 0x067890u);
    // Speed 0 stops only the movement; the direction flag and the table bytes are still refreshed.
    EXPECT_EQ(B(0x0200005B), 1);
    EXPECT_EQ(B(0x0200009B), WmSineTable()[45]);
    SetW(0x02000026, 256);
    SetW(0x0200009B, 0);
    SetW(0x02000073, 360);
    WmAdvancePosition();
    EXPECT_EQ(X24(), 0x012345u);
    EXPECT_EQ(Y24(), 0x067890u);
    // Heading 360 is turned away before the factor is stored, so the word cleared above stays 0.
    EXPECT_EQ(W(0x0200009B), 0);
}

// ---- descent --------------------------------------------------------------------------

TEST_F(WorldMapCoreTest, DescentSpeedsUpToItsLimitAndEndsAtTheGround) {
    // Speeds are signed 16-bit and drop by 0x20 a step. The ground test adds the old speed to the
    // height: 0x0100 - 0x0100 = 0 still descends, while 0x0100 - 0x0101 is below 0 and ends it
    // with speed 0 and status 4. 0xFE20 may still reach 0xFE00, but 0xFE10 would pass that limit
    // and is kept as it is.
    const struct {
        uint16_t height, speed, status, speedAfter, statusAfter;
    } cases[] = {
        {0x0100, 0xFF00, 0x0001, 0xFEE0, 0x0001},
        {0x0100, 0xFEFF, 0x0301, 0x0000, 0x0004},
        {0x4000, 0xFE10, 0x0001, 0xFE10, 0x0001},
        {0x4000, 0xFE20, 0x0001, 0xFE00, 0x0001},
        {0x4000, 0x0100, 0x0001, 0x00E0, 0x0001},
    };
    for (const auto& c : cases) {
        SetW(0x0200002F, c.height);
        SetW(0x0200002D, c.speed);
        SetW(0x02000019, c.status);
        WmStepDescentSpeed();
        EXPECT_EQ(W(0x0200002D), c.speedAfter) << std::hex << c.speed;
        EXPECT_EQ(W(0x02000019), c.statusAfter) << std::hex << c.speed;
        // The step changes the speed alone; the height is only read.
        EXPECT_EQ(W(0x0200002F), c.height);
    }
}

// ---- frame waits ------------------------------------------------------------------------

TEST_F(WorldMapCoreTest, GroundCountdownsCountFrameWaits) {
    // The fast variant takes 2 off per wait and stops at 0 without wrapping: 5, 3, 1, 0 is three
    // waits. A countdown of 0 still waits one frame in both variants.
    const struct {
        void (*wait)();
        uint8_t countdown;
        int frames;
    } cases[] = {{WmRunGroundCountdown, 0, 1}, {WmRunGroundCountdown, 5, 5}, {WmRunGroundCountdownFast, 5, 3},
                 {WmRunGroundCountdownFast, 4, 2}, {WmRunGroundCountdownFast, 0, 1}};
    for (const auto& c : cases) {
        g_frames = 0;
        PendingReset();
        SetB(0x02000023, c.countdown);
        SetB(0x020000E8, 0xC1);
        c.wait();
        EXPECT_EQ(g_frames, c.frames) << int(c.countdown);
        EXPECT_EQ(B(0x02000023), 0);
        EXPECT_EQ(B(0x02000024), 0);
        // Only bit 7 of the request byte is cleared; 0xC1 keeps its other bits.
        EXPECT_EQ(B(0x020000E8), 0x41);
    }
}

TEST_F(WorldMapCoreTest, AerialCountdownRunsItsFirstWaitThenTheViewResets) {
    SetB(0x02000023, 3);
    SetW(0x02000087, 100);
    SetW(0x02001F64, 2);
    WmRunAerialCountdown();
    EXPECT_EQ(g_frames, 1 + 2);
    EXPECT_EQ(B(0x03007105), 2);
    EXPECT_EQ(B(0x03007131), 0x83);
    EXPECT_EQ(W(0x03007209), 124);
    // Each wait repeats frames until the flag rises.
    g_frames = 0;
    g_flagEvery = 3;
    SetB(0x02000023, 0);
    SetW(0x02001F64, 7);
    WmRunAerialCountdown();
    // Even a countdown of 0 makes two waits here, each lasting three frames until the flag rises.
    EXPECT_EQ(g_frames, 6);
    EXPECT_EQ(B(0x03007131), 0x03);
}

TEST_F(WorldMapCoreTest, AFlagThatNeverRisesEndsTheWaitAfterItsLimit) {
    g_flagEvery = 0;
    SetB(0x02000023, 1);
    WmRunGroundCountdown();
    // The limit keeps a wait from hanging when nothing raises the flag.
    EXPECT_EQ(g_frames, kWmFrameWaitLimit);
    EXPECT_EQ(B(0x02000024), 0);
}

TEST_F(WorldMapCoreTest, TheRailRideStateNeverTicksSoAWaitThereEndsAfterOnePass) {
    g_flagEvery = 0;
    SetB(0x02001500, 4);
    SetB(0x02000023, 1);
    WmRunGroundCountdown();
    // One pass instead of kWmFrameWaitLimit: state 4 ends the wait although the flag stayed down.
    EXPECT_EQ(g_frames, 1);
    EXPECT_EQ(B(0x02000024), 0);
}

TEST_F(WorldMapCoreTest, FlashOrAerialCountdownPlaysItsSoundThenFlashesOrHolds) {
    SetW(0x02001F64, 5);
    WmRunFlashOrAerialCountdown();
    EXPECT_EQ(B(0x02001301), 0xC1);
    EXPECT_EQ(B(0x02001302), 0x80);
    // Destination 5 takes the flash branch, which leaves WmFlashActive set; destinations 1 and 2
    // below hold for 20 frames and run the countdown to 0.
    EXPECT_EQ(g_frames, 29);
    EXPECT_EQ(WmFlashState.state, 5);
    EXPECT_EQ(WmFlashActive, 1);

    for (uint8_t destination : {1, 2}) {
        g_frames = 0;
        SetW(0x02001F64, destination);
        SetB(0x02000023, 3);
        WmRunFlashOrAerialCountdown();
        EXPECT_EQ(g_frames, 20);
        EXPECT_EQ(B(0x02000066), 0);
        EXPECT_EQ(B(0x02000023), 0);
    }
}

}  // namespace

}  // namespace worldmap_core_test
