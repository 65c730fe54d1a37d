// The world map's ground script: assembled scripts run through the ground frame and run
// by themselves, the run loop's rules and the commands, and the castle commands.
#include <gtest/gtest.h>

#include <string>

#include "../support/navigation_screens.h"
#include "../../tools/event_script_asm.h"
#include "game/worldmap/ground_travel.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_sprites.h"
#include "store/param_record.h"
#include "machine/cpu_ops.h"
#include "bridges/port_bridges.h"
#include "render/world3d_scene.h"
#include "screens/field_overlays.h"
#include "support/ground_travel_world.h"

namespace worldmap_ground_script_test {

using namespace ground;

namespace {

constexpr uint32_t kScriptFlags = 0x020000E7, kRequests = 0x020000E8;
constexpr uint32_t kVelX = 0x020000E3, kVelY = 0x020000E5, kFacing = 0x020000F6;
// The next script byte is read at bank:pointer plus the 16-bit offset. A jump rewrites bank and
// pointer and sets the offset to 0, while plain commands only move the offset on.
constexpr uint32_t kPointer = 0x020000EA, kBank = 0x020000EC, kOffset = 0x020000ED;
constexpr uint32_t kCounter = 0x020000EF, kTimer = 0x020000F1, kSpeed = 0x020000F3;
constexpr uint32_t kLeave = 0x02000019;
constexpr uint32_t kScriptAt = 0xFA1000;

// Tests either call WmRunGroundScript directly, one run at a time, or go through
// WmUpdateGroundTravel, where movement between tiles takes frames of its own.
class GroundScriptTest : public ::testing::Test {
protected:
    World world_;
    void SetUp() override {
        UiFlags = 0;
        PlaceParty(0x40, 0x40);
    }

    // Assembles the listing at `at` and starts it as a trigger would.
    evtasm::Program Start(const std::string& listing, uint32_t at = kScriptAt) {
        evtasm::Program p = evtasm::AssembleAndPlant(at, listing, evtasm::GroundCommandLength);
        // An ASSERT cannot be used in a function that returns a value, so a listing that fails to
        // assemble is reported here and the test goes on.
        EXPECT_TRUE(p.ok()) << p.error;
        SetW(kPointer, at & 0xFFFF);
        SetB(kBank, at >> 16);
        SetW(kOffset, 0);
        SetB(kCounter, 0);
        // Bit 0 marks a running script. Bit 2, which makes a run repeat the kept opcode instead of
        // fetching, must be clear so that the first command is read. The other bits survive, so a
        // test that needs exact flags sets them after this call.
        SetB(kScriptFlags, (B(kScriptFlags) & ~0x04) | 0x41);
        return p;
    }
    // Ground frames until the script has ended (at most `limit`); the count run.
    int FramesUntilEnd(int limit) {
        for (int f = 1; f <= limit; ++f) {
            WmUpdateGroundTravel();
            if ((B(kScriptFlags) & 1) == 0) return f;
        }
        // A script that outlasts the limit gives -1, so the caller's comparison fails instead of
        // the test hanging.
        return -1;
    }
};

// The walk opcodes here fit 0x80 + 4 * (runs - 1) + facing: 0x9D is 0x80 + 4 * 7 + 1, eight runs
// to the right. The first run fetches the opcode, and bit 2 stays set until the counter reaches 0.
TEST_F(GroundScriptTest, AWalkRunsItsFramesThenTheNextRunFetches) {
    SetB(kSpeed, 16);
    Start("9D\nD1\nE0 01");
    SetB(kScriptFlags, 0x51);  // standing on a raised tile
    for (int run = 1; run <= 8; ++run) {
        WmRunGroundScript();
        ASSERT_EQ(W(kVelX), 16) << run;
        ASSERT_EQ(W(kVelY), 0) << run;
        ASSERT_EQ(B(kFacing), 1) << run;
        ASSERT_EQ(B(kCounter), 8 - run) << run;
        ASSERT_EQ((B(kScriptFlags) & 0x04) != 0, run < 8) << run;
        ASSERT_EQ(W(kOffset), 1) << "the walk's re-runs read nothing";
        ASSERT_EQ(B(kScriptFlags) & 0x10, 0) << "the tile to the right is plain";
    }
    // The ninth run reads 0xD1 and the two bytes of the wait, moving the offset from 1 to 4. The
    // wait lasts 15 runs and this one is already spent, so the timer shows 14.
    WmRunGroundScript();
    EXPECT_EQ(W(kVelX), 0) << "velocities are zeroed on every run";
    EXPECT_EQ(B(kScriptFlags) & 0x20, 0x20) << "0xD1 ran, then the wait ended the frame";
    EXPECT_EQ(W(kOffset), 4);
    EXPECT_EQ(W(kTimer), 14);
}

TEST_F(GroundScriptTest, ThroughTheGroundFrameAWalkFrameCarriesTheStepToTheNextTile) {
    SetB(kSpeed, 16);
    // Speed 16 adds 16 to the position word each frame. Sixteen frames add 0x100, taking it from
    // 0x4000 to 0x4100, one tile to the right, and the end command is fetched only once the party
    // stands there.
    Start("81\nFF");  // one frame right at one pixel a frame
    EXPECT_EQ(FramesUntilEnd(40), 17) << "16 frames between tiles, the end on the next tile";
    EXPECT_EQ(W(0x020000DF), 0x4100);
    EXPECT_EQ(B(kScriptFlags) & 0x03, 0);
}

// dx and dy name the tile whose height decides bit 4. Velocities are two's complement words: 0xAA
// at speed 64 goes two columns left and one row up, so -128 is 0xFF80 and -64 is 0xFFC0. At speed
// 0 the facing and bit 4 are still updated.
TEST_F(GroundScriptTest, MoveVelocitiesFacingsAndTileOffsets) {
    struct Case {
        const char* listing;
        uint8_t speed;
        uint16_t vx, vy;
        uint8_t facing;
        int dx, dy;
    };
    const Case cases[] = {
        {"80", 4, 0, 0xFFFC, 0, 0, -1},      {"9D", 16, 16, 0, 1, 1, 0},          {"82", 32, 0, 32, 2, 0, 1},
        {"83", 8, 0xFFF8, 0, 3, -1, 0},      {"AA", 64, 0xFF80, 0xFFC0, 3, -2, -1}, {"A0", 4, 4, 0xFFFC, 0, 1, -1},
        {"A4", 16, 16, 0xFFE0, 0, 1, -2},    {"A5", 16, 32, 0xFFF0, 1, 2, -1},    {"A6", 8, 16, 8, 1, 2, 1},
        {"A7", 8, 8, 16, 2, 1, 2},           {"A8", 8, 0xFFF8, 16, 2, -1, 2},     {"A9", 8, 0xFFF0, 8, 3, -2, 1},
        {"AB", 8, 0xFFF8, 0xFFF0, 0, -1, -2}, {"A2", 4, 0xFFFC, 4, 2, -1, 1},
        // A speed of 0 leaves the party standing in every direction.
        {"80", 0, 0, 0, 0, 0, -1},           {"AA", 0, 0, 0, 3, -2, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        for (const bool raised : {false, true}) {
            // Some moves reach two tiles away, so the 5x5 area is freed before the one target tile
            // is set.
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx) SetTile(0x40 + dx, 0x40 + dy, kFree);
            SetTile(0x40 + c.dx, 0x40 + c.dy, raised ? kRaised : kFree);
            SetB(kSpeed, c.speed);
            SetB(kCounter, 0);
            Start(c.listing);
            // Bit 4 starts set, so a plain target has to lower it and a raised one has to leave it
            // alone.
            SetB(kScriptFlags, 0x51);
            SetB(kRequests, 0xFF);
            WmRunGroundScript();
            EXPECT_EQ(W(kVelX), c.vx);
            EXPECT_EQ(W(kVelY), c.vy);
            EXPECT_EQ(B(kFacing), c.facing);
            EXPECT_EQ(B(kScriptFlags) & 0x10, raised ? 0x10 : 0) << "raised " << raised;
            EXPECT_EQ(B(kRequests), 0xFF) << "the 16-bit AND leaves the next byte alone";
        }
    }
}

TEST_F(GroundScriptTest, AReRunDispatchesTheKeptOpcodeWithoutReading) {
    Start("E0 03\nFF");
    // The kept opcode disagrees with the script's first byte on purpose. Flags 0x45 have bit 2
    // set, so the run repeats the walk, takes the counter from 2 to 1 and never reaches the wait
    // at offset 0.
    SetB(0x020000F0, 0x81);  // a walk is kept
    SetB(kScriptFlags, 0x45);
    SetB(kCounter, 2);
    SetB(kSpeed, 8);
    WmRunGroundScript();
    EXPECT_EQ(W(kOffset), 0);
    EXPECT_EQ(W(kVelX), 8);
    EXPECT_EQ(B(kCounter), 1);
}

TEST_F(GroundScriptTest, TheVirtualPadIsAllowedOnlyForTheEndAndTheSecondLeave) {
    struct Case {
        const char* listing;
        bool allowed;
    };
    const Case cases[] = {{"FF", true}, {"D3 05 00 00 00 00", true}, {"D2 05 00 00 00 00", false},
                          {"E0 02", false}, {"D1\nFF", true}, {"FF\n", true}, {"D0\nE0 01", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        // The pad starts in the opposite of the expected state, so the result has to come from the
        // run itself. With several commands in one run, the last one decides: hide then end allows
        // the pad.
        if (c.allowed) EmuSuppressVirtualPad();
        else EmuAllowVirtualPad();
        SetB(kCounter, 0);
        Start(c.listing);
        WmRunGroundScript();
        EXPECT_EQ(EmuIsVirtualPadSuppressed(), c.allowed ? 0 : 1);
    }
    // A re-run of the wait suppresses it again.
    EmuAllowVirtualPad();
    // The last case ended on a wait that is still counting, so this run repeats it without
    // fetching.
    WmRunGroundScript();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 1);
    EmuAllowVirtualPad();
}

TEST_F(GroundScriptTest, TheNavigationMapClosesWhenTheNextByteIsAtFA54A6) {
    navscreens::Screens screens;
    UiNaviMapOpen();
    Start("C0\nD1\nE0 01", 0xFA54A4);
    WmRunGroundScript();
    // Fetching 0xD1 at 0xFA54A5 leaves the next byte at 0xFA54A6: the map closes.
    EXPECT_EQ(screens.Map(), nullptr);
}

// Each condition is a low-byte-first word holding a flag number, with bit 15 asking for the flag
// to be clear: 05 80 is 0x8005, flag 5 clear. 0xAC needs all five to hold, 0xB9 just one of two.
// The script jumps when the condition fails and goes on when it holds.
TEST_F(GroundScriptTest, FlagConditionsJumpOrSkip) {
    struct Case {
        const char* what;
        std::string listing;
        uint8_t flagByte0;  // flags 0-7
        bool jumps;
    };
    const Case cases[] = {
        {"0xB0 needs flag 5 clear: it is", "B0 05 80 @target", 0x00, false},
        {"0xB0 needs flag 5 clear: it is set", "B0 05 80 @target", 0x20, true},
        {"0xAC: five conditions, all hold", "AC 00 00 01 00 02 00 03 00 04 00 @target", 0x1F, false},
        {"0xAC: the fifth fails", "AC 00 00 01 00 02 00 03 00 04 00 @target", 0x0F, true},
        {"0xB9: neither holds", "B9 00 00 01 00 @target", 0x00, true},
        {"0xB9: the second holds", "B9 00 00 01 00 @target", 0x02, false},
        {"0xB8 with a clear-state word", "B8 07 80 @target", 0x00, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetB(0x02001E80, c.flagByte0);
        // The two paths can be told apart by bit 5: falling through runs 0xD1, which sets it,
        // while the target runs 0xD0. Both end in a wait, so the run stops there.
        const evtasm::Program p = Start(c.listing + "\nD1\nE0 01\ntarget: D0\nE0 01");
        WmRunGroundScript();
        if (c.jumps) {
            EXPECT_EQ(B(kBank) << 16 | W(kPointer), p["target"]);
            EXPECT_EQ(W(kOffset), 3) << "the jump set offset 0, then the target's commands ran";
        } else {
            EXPECT_EQ(B(kScriptFlags) & 0x20, 0x20);
            EXPECT_EQ(B(kBank) << 16 | W(kPointer), kScriptAt);
        }
        // Start keeps bit 5, so a hide left over from this case would let the next one pass
        // without running its own 0xD1.
        SetB(kScriptFlags, 0x41);
        SetB(kCounter, 0);
    }
}

TEST_F(GroundScriptTest, JumpTargetsAreOffsetsFromFA0000AndWrapTheBank) {
    // Operand 00 00 00 goes to 0xFA0000; bank operand 0x06 wraps to bank 0x00.
    RomImageSandbox::Plant(0x087A0000, "D1E001");
    Start("D4 00 00 00");
    WmRunGroundScript();
    EXPECT_EQ(B(kBank), 0xFA);
    EXPECT_EQ(W(kPointer), 0);
    EXPECT_EQ(B(kScriptFlags) & 0x20, 0x20);

    SetB(kCounter, 0);
    // The word is stored low byte first, so memory holds D1, E0 and then the 01 from the next
    // line. The operand's bank 0x06 plus 0xFA is 0x100, which leaves bank 0x00.
    SetW(0x02000000 + 0x3400, 0xE0D1);  // work RAM bank 0x00 holds a hide and a wait
    SetB(0x02003402, 0x01);
    Start("D4 00 34 06");
    // The first half left bit 5 set. It is cleared here so that the last check proves the hide in
    // work RAM ran.
    SetB(kScriptFlags, 0x41);
    WmRunGroundScript();
    EXPECT_EQ(B(kBank), 0x00);
    EXPECT_EQ(W(kPointer), 0x3400);
    EXPECT_EQ(B(kScriptFlags) & 0x20, 0x20);
}

TEST_F(GroundScriptTest, TheAButtonConditionJumpsUnlessAWasJustPressed) {
    for (const bool pressed : {false, true}) {
        // The other value is a fresh press of X, which must not count as A: the script still
        // jumps.
        SetW(0x02000008, pressed ? 0x0080 : 0x0040);
        SetB(kCounter, 0);
        const evtasm::Program p = Start("D4 @there\nD1\nE0 01\nthere: D0\nE0 01");
        SetB(kScriptFlags, 0x41);
        WmRunGroundScript();
        EXPECT_EQ(B(kScriptFlags) & 0x20, pressed ? 0x20 : 0) << pressed;
        EXPECT_EQ(B(kBank) << 16 | W(kPointer), pressed ? kScriptAt : p["there"]) << pressed;
    }
}

TEST_F(GroundScriptTest, TheFacingConditionJumpsToAnAbsoluteTarget) {
    for (const uint8_t facing : {2, 0, 3}) {
        SetB(kFacing, facing);
        SetB(kCounter, 0);
        // The absolute target names bank 0xFB directly (a relative one would say 0x01).
        RomImageSandbox::Plant(0x087B2000, "D1E001");
        const evtasm::Program p = Start("D5 02 &FB2000\nD0\nE0 01");
        EXPECT_EQ(p.bytes[4], 0xFB);
        // Bit 5 starts set, so with facing 2 the 0xD0 after the condition has to clear it. The
        // other facings jump to the planted hide.
        SetB(kScriptFlags, 0x61);
        WmRunGroundScript();
        if (facing == 2) {
            EXPECT_EQ(B(kBank) << 16 | W(kPointer), kScriptAt);
            EXPECT_EQ(B(kScriptFlags) & 0x20, 0);
        } else {
            EXPECT_EQ(B(kBank) << 16 | W(kPointer), 0xFB2000u);
            EXPECT_EQ(B(kScriptFlags) & 0x20, 0x20);
        }
    }
}

// The destination word 05 02 is 0x0205, and its bit 9 asks for the return point. The entrance word
// takes its high byte from the byte after the command: 80 and 7E give 0x7E80, and 0xD3 also sets
// bit 6, giving 0x7EC0. That byte is not consumed, so the offset stops at 6.
TEST_F(GroundScriptTest, LeavingWritesTheReturnPointOnlyWithBitNine) {
    struct Case {
        const char* listing;
        uint16_t destination;
        bool returnPoint;
        uint16_t entrance;
    };
    const Case cases[] = {{"D2 05 02 34 12 80\ndb 7E", 0x0205, true, 0x7E80},
                          {"D2 05 00 34 12 80\ndb 7E", 0x0005, false, 0x7E80},
                          {"D3 05 00 34 12 80\ndb 7E", 0x0005, false, 0x7EC0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        // The first case writes a return point and the others expect zeros there, so work RAM is
        // wiped before the party is placed again. The extra byte is reset by its own call.
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        PendingReset();
        PlaceParty(0x21, 0x43);
        SetB(kFacing, 1);
        SetW(0x02001F64, 0x0301);
        cMobileAdditionalParam::SetExtraByte(0);
        Start(c.listing, 0xFAFFFE);
        UiFlags = 0x0F;
        WmRunGroundScript();
        EXPECT_EQ(UiFlags, 0x0Bu);
        EXPECT_EQ(W(0x020000F4), c.destination);
        EXPECT_EQ(W(0x0200001C), 0x1234);
        EXPECT_EQ(W(kTimer), c.entrance);
        EXPECT_EQ(W(kLeave), 0xFFFF);
        EXPECT_EQ(W(kOffset), 6);
        // 0xFAFFFE + 6 is 0xFB0004: the advance carries from the pointer into the bank.
        EXPECT_EQ(B(kBank) << 16 | W(kPointer), 0xFB0004u) << "the base now names the next command";
        EXPECT_EQ(B(kScriptFlags) & 1, 1);
        // The expected values divide 0x0301 in two: 0x0101 goes into the saved word and the
        // remaining 0x0200 into the extra byte as 2.
        EXPECT_EQ(W(0x02001F69), c.returnPoint ? 0x101u : 0u);
        EXPECT_EQ(B(0x02001F6B), c.returnPoint ? 0x21u : 0u);
        EXPECT_EQ(B(0x02001F6C), c.returnPoint ? 0x43u : 0u);
        EXPECT_EQ(B(0x02001FD2), c.returnPoint ? 1u : 0u);
        EXPECT_EQ(cMobileAdditionalParam::GetExtraByte(), c.returnPoint ? 2 : 0);
    }
}

TEST_F(GroundScriptTest, WaitsLastFifteenPlusFourFramesPerCountAndZeroCountsAsOne) {
    struct Case {
        const char* listing;
        int frames;
    };
    // A count of n waits 15 + 4 * (n - 1) frames, so 3 gives 23, and a count of 0 is treated as 1.
    for (const Case c : {Case{"E0 01\nFF", 15}, Case{"E0 03\nFF", 23}, Case{"E0 00\nFF", 15}}) {
        SCOPED_TRACE(c.listing);
        SetB(kCounter, 0);
        Start(c.listing);
        // Through the ground frame: the end runs in the frame after the wait's last.
        EXPECT_EQ(FramesUntilEnd(100), c.frames + 1);
        EXPECT_EQ(W(kOffset), 3) << "the count byte was read once";
    }
}

TEST_F(GroundScriptTest, FlagsChangeOnlyInsideTheEventFlags) {
    SetB(0x02001E80 + 1791 / 8, 0x00);
    // 0xC8 sets a flag and 0xC9 clears one. FF 06 is 0x06FF, flag 1791, which is bit 7 of byte 223
    // and the last in the store. 00 07 is flag 1792, one past it. FF 86 is 0x86FF, taken whole and
    // out of range, so flag 1791 is not cleared by it.
    Start("C8 FF 06\nC8 05 00\nC9 05 00\nC8 07 00\nC8 00 07\nC9 FF 86\nE0 01");
    // 0x5A has bit 0 clear, so setting flag 1792 would turn it into 0x5B.
    SetB(0x02001E80 + 224, 0x5A);
    WmRunGroundScript();
    EXPECT_EQ(B(0x02001E80 + 1791 / 8), 0x80) << "flag 1791 set";
    EXPECT_EQ(B(0x02001E80), 0x80) << "flag 5 set and cleared, flag 7 set";
    EXPECT_EQ(B(0x02001E80 + 224), 0x5A) << "flag 1792 is past the store";
    // Six flag commands of three bytes and a wait of two make 20.
    EXPECT_EQ(W(kOffset), 20);
}

TEST_F(GroundScriptTest, SpeedsPosesFacingsTilesBrightnessAndObjects) {
    constexpr uint32_t kWalkStep = 0x0200B650, kLeaderFrame = 0x020000F7;
    navscreens::Screens screens;
    UiFieldMenuIconOpen();
    Start("C3\nC5 12 34\n05\nCE\nD9\nE1\nE0 01");
    // Only bit 4 is up at the start, so the 0x14 below shows that the run raised bit 2 and kept
    // what was there.
    UiFlags = 0x10;
    SetB(kWalkStep, 0);
    WmClearSpecialSpriteSlots();
    WmRunGroundScript();
    EXPECT_EQ(B(kSpeed), 32);
    EXPECT_EQ(UiFlags, 0x14u);
    EXPECT_EQ(screens.Icon(), nullptr) << "the icon closed";
    EXPECT_EQ(B(0x02001F62), 0x12);
    EXPECT_EQ(B(0x02001F63), 0x34);
    EXPECT_EQ(B(kFacing), 2);
    // The facing's walk frame runs after the pose: facing 2 at step 0 stands with frame 1,
    // and the party sprite shows it.
    EXPECT_EQ(B(kLeaderFrame), 0x01);
    ASSERT_NE(WmPartySpriteIndex, -1);
    EXPECT_EQ(WmSpecialSpriteSlot[WmPartySpriteIndex].spriteId & 0xFF, 0x01);
    EXPECT_EQ(B(0x02000022), 0);
    EXPECT_EQ(B(0x020000CA), 5);
    EXPECT_EQ(screens.Map(), nullptr) << "0xE1 opens no map";

    SetB(kCounter, 0);
    // Set back to 0 so that the 5 below has to come from 0xFC, which also opens the small map that
    // 0xE1 does not.
    SetB(0x020000CA, 0);
    PendingReset();
    Start("FC\nE0 01");
    WmRunGroundScript();
    EXPECT_EQ(B(0x020000CA), 5);
    EXPECT_NE(screens.Map(), nullptr);
    EXPECT_EQ(UiNaviMapGetSize(), 1);
    EXPECT_EQ(UiNaviMapIsActive(), 1);

    // A pose on its own: its frame is stored and the party sprite placed with it.
    PendingReset();
    WmClearSpecialSpriteSlots();
    SetB(kLeaderFrame, 0);
    Start("05\nE0 01");
    WmRunGroundScript();
    EXPECT_EQ(B(kLeaderFrame), 0x05);
    ASSERT_NE(WmPartySpriteIndex, -1);
    EXPECT_EQ(WmSpecialSpriteSlot[WmPartySpriteIndex].spriteId & 0xFF, 0x05);
}

TEST_F(GroundScriptTest, TheEndReopensAnActiveNavigationMapOnly) {
    for (const bool active : {false, true}) {
        SCOPED_TRACE(active);
        PendingReset();
        navscreens::Screens screens;
        if (active) UiNaviMapOpen();
        // Handles tell maps apart: a different one after the run means the map was closed and
        // opened anew, not just left standing.
        const int before = active ? screens.Map()->handle : 0;
        SetW(0x020011F6, 0x0107);
        Start("FF");
        // This gives 0x4B. The end clears bits 0 and 1 and keeps bits 3 and 6, which leaves 0x48.
        SetB(kScriptFlags, 0x4F & ~0x04);
        UiFlags = 0x0F;
        WmRunGroundScript();
        EXPECT_EQ(UiFlags, 0x0Bu);
        EXPECT_EQ(B(kScriptFlags), 0x48);
        EXPECT_EQ(W(0x020011F6), active ? 0x0106 : 0x0107);
        EXPECT_EQ(screens.Map() != nullptr, active);
        if (active) {
            EXPECT_NE(screens.Map()->handle, before) << "built again";
        }
    }
}

// With no new press of A, 0xD4 jumps to itself and never reaches a command that ends the frame.
// The run has to stop by itself and drop the script, or this test would not return.
TEST_F(GroundScriptTest, AScriptThatNeverEndsAFrameIsGivenUp) {
    Start("here: D4 @here");
    SetW(0x02000008, 0);
    WmRunGroundScript();
    EXPECT_EQ(B(kScriptFlags) & 0x03, 0);
}

// ---- the castle -----------------------------------------------------------------------------

class CastleTest : public GroundScriptTest {
protected:
    // The castle's state belongs to the shared scene and not to the fixture, so it is set to up
    // before each test and again afterwards for the tests that follow.
    void SetUp() override {
        GroundScriptTest::SetUp();
        GfxWorldMapScene().castle.state = WorldMap::cSinkCastle::kUp;
    }
    void TearDown() override { GfxWorldMapScene().castle.state = WorldMap::cSinkCastle::kUp; }
    // The 128 sprite entries of four bytes from 0x02006B30 end where this table begins. Its 32
    // bytes hold two bits for each entry.
    std::vector<uint8_t> HighTable() {
        std::vector<uint8_t> out;
        for (uint32_t i = 0; i < 32; ++i) out.push_back(B(0x02006D30 + i));
        return out;
    }
};

// The depth grows by 0x20 a frame from 0x6400: the first run shows 0x6420, and 320 * 0x20 is
// 0x2800, which ends at 0x8C00.
TEST_F(CastleTest, TheCastleSinksOverThreeHundredTwentyFramesWithItsDust) {
    Start("FD\nE0 01");
    // The Y byte of each entry gets a value other than 0xE0, so the check at the end sees exactly
    // which entries were hidden.
    for (uint32_t k = 0; k < 128; ++k) SetB(0x02006B31 + 4 * k, 0x40);
    const uint32_t stack = EmuStackPointer;
    // A value that stands out, so that a data bank changed during the runs and not restored would
    // be noticed.
    EmuRegisterFileHost()[kEmuRegDataBank] = 0x12;
    std::vector<uint32_t> depths;
    int frames = 0;
    std::vector<int> phaseChanges;
    // Bit 2 is still clear before the first run, so the loop tests it afterwards; it goes down
    // with the command's last frame. The limit of 400 ends the loop if that never happens.
    do {
        WmRunGroundScript();
        ++frames;
        depths.push_back(W(kTimer));
        if (frames == 1) {
            EXPECT_EQ(GfxWorldMapScene().castle.state, WorldMap::cSinkCastle::kSinking);
            EXPECT_EQ(B(0x0200B5D8 + 2), 0x6D);
            EXPECT_EQ(B(0x0200B5D8 + 4), 0x87);
            EXPECT_EQ(B(0x0200B5D8 + 8), 0x33 + 3);
            // Each dust record as the table starts it: x, y and phase staged, the speed
            // kept and added once.
            const uint8_t dust[6][4] = {{0x6D, 0x87, 0, 0x40}, {0x74, 0x89, 3, 0x30}, {0x7C, 0x8B, 2, 0x42},
                                        {0x82, 0x8B, 0, 0x38}, {0x89, 0x8B, 1, 0x48}, {0x90, 0x87, 0, 0x34}};
            // Staging records are 8 bytes apart and the working records 6. After one frame the
            // kept speed and the running sum are equal, because the sum started at 0.
            for (uint32_t i = 0; i < 6; ++i) {
                SCOPED_TRACE(i);
                EXPECT_EQ(B(0x0200B5D8 + 8 * i + 2), dust[i][0]);
                EXPECT_EQ(B(0x0200B5D8 + 8 * i + 4), dust[i][1]);
                EXPECT_EQ(B(0x0200B5D8 + 8 * i), 0x33 + dust[i][2]);
                EXPECT_EQ(B(0x0200B660 + 6 * i + 3), dust[i][3]);
                EXPECT_EQ(B(0x0200B660 + 6 * i + 4), dust[i][3]);
            }
        }
        if (frames <= 8) phaseChanges.push_back(B(0x0200B660 + 2));
        ASSERT_LE(frames, 400);
    } while (B(kScriptFlags) & 0x04);
    EXPECT_EQ(frames, 320);
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuRegisterFileHost()[kEmuRegDataBank], 0x12) << "the data bank is given back";
    EXPECT_EQ(depths.front(), 0x6420u);
    EXPECT_EQ(depths.back(), 0x8C00u);
    EXPECT_EQ(GfxWorldMapScene().castle.state, WorldMap::cSinkCastle::kDown);
    // Record 0 (speed 0x40) carries every fourth frame.
    EXPECT_EQ(phaseChanges, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 2}));
    // After: the staging records empty, sizes 5 x 0xAA, 8 x 0, 19 x 0xAA, entries 52-74 hidden.
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(B(0x0200B5D0 + i), 0) << i;
    std::vector<uint8_t> sizes(32, 0xAA);
    for (int i = 5; i < 13; ++i) sizes[i] = 0;
    EXPECT_EQ(HighTable(), sizes);
    for (uint32_t k = 0; k < 128; ++k)
        ASSERT_EQ(B(0x02006B31 + 4 * k), (k >= 52 && k <= 74) ? 0xE0 : 0x40) << k;
    WmRunGroundScript();
    EXPECT_EQ(W(kOffset), 3) << "the next run fetched the wait";
}

TEST_F(CastleTest, TheNavigationMapShowsSmallWhileTheCastleSinks) {
    navscreens::Screens screens;
    Start("FD\nE0 01");
    WmRunGroundScript();
    EXPECT_NE(screens.Map(), nullptr);
    EXPECT_EQ(UiNaviMapGetSize(), 1);
    EXPECT_EQ(UiNaviMapIsActive(), 1);
}

// Rising takes 0x20 off the depth each frame. After the first frame's 0x8AE0, another 312 frames
// take off 0x2700 and end at 0x63E0.
TEST_F(CastleTest, TheCastleRisesOverThreeHundredThirteenFrames) {
    GfxWorldMapScene().castle.state = WorldMap::cSinkCastle::kDown;
    Start("FE\nE0 01");
    int frames = 0;
    uint32_t first = 0;
    do {
        WmRunGroundScript();
        if (++frames == 1) first = W(kTimer);
        ASSERT_LE(frames, 400);
    } while (B(kScriptFlags) & 0x04);
    EXPECT_EQ(frames, 313);
    EXPECT_EQ(first, 0x8AE0u);
    EXPECT_EQ(W(kTimer), 0x63E0u);
    EXPECT_EQ(GfxWorldMapScene().castle.state, WorldMap::cSinkCastle::kUp);
    // The rise clears just the first word of each dust record, whereas the sinking empties the
    // whole staging area.
    for (uint32_t i = 0; i < 6; ++i) {
        EXPECT_EQ(W(0x0200B5D8 + 8 * i), 0) << i;
        EXPECT_NE(B(0x0200B5D8 + 8 * i + 4), 0) << "the rest of the staging record stays";
    }
    // The size pattern the first frame set stays (the special slots are not emptied).
    std::vector<uint8_t> sizes(32, 0);
    for (int i = 0; i < 5; ++i) sizes[i] = 0xAA;
    EXPECT_EQ(HighTable(), sizes);
}

}  // namespace

}  // namespace worldmap_ground_script_test
