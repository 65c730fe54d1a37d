// Flight scripts assembled into the ROM image and flown through the flight frame: the
// interpreter's fetch, re-run and dispatch, the pad after-step, and the commands.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/navigation_screens.h"
#include "bridges/port_bridges.h"
#include "game/worldmap/scene_programs.h"
#include "render/event_effects.h"
#include "screens/field_overlays.h"
#include "support/field_buttons_screens.h"
#include "support/flight_fixture.h"
#include "support/lzss_encoder.h"

namespace flight_script_test {

namespace {

using namespace flight;

// Runs short command listings through the flight frame and checks what they leave in work RAM, the
// pad word and the screens. Fly assembles a listing, plants it and starts it; WmUpdateFlight then
// runs commands until one ends the frame or the script stops. Movement and wait commands last over
// several frames, while others pass straight on to the next fetch. The position is a pointer word
// at 0x020000EA, a bank at 0x020000EC and an offset at 0x020000ED that grows as bytes are fetched.
// Several tests compare the emulated stacks before and after, since a frame must leave them level.
constexpr uint32_t kLocks = 0x0200001E, kSpeed = 0x02000026, kClimb = 0x0200002D, kPad = 0x02000060,
                   kBrightness = 0x02000022, kFlags = 0x020000E7, kOffset = 0x020000ED;

class FlightScriptTest : public FlightFixture {
protected:
    void SetUp() override {
        UiFlags = 0;
        FlightFixture::SetUp();
        SetB(0x02000020, 1);
        SetW(kLocks, 0x40);  // the altitude stays where a test puts it
        // A marker value: 0xD4 stores 0x0F and 0xD9 stores 0, so the byte tells which branch ran,
        // and 0x55 means that neither command has been reached.
        SetB(kBrightness, 0x55);
    }
    // Plants and starts a script at the script base.
    void Fly(std::string_view listing) {
        Script(listing);
        StartScript(kScriptBase);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) WmUpdateFlight();
    }
};

TEST_F(FlightScriptTest, ContinuingCommandsRunInOneFrameEachWithPadAndRefresh) {
    Fly("D1\nD4\n79 00\nFF");
    const uint32_t stack = EmuStackPointer, values = EmuValueStackIndex();
    WmUpdateFlight();
    EXPECT_EQ(B(kFlags) & 0x20, 0x20);
    EXPECT_EQ(B(kBrightness), 0x0F);
    EXPECT_EQ(W(kPad), 0x0F30) << "L, R, Right, Left, Down and Up";
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 1);
    // One byte each for 0xD1 and 0xD4, and two for 0x79 with its count.
    EXPECT_EQ(W(kOffset), 4);
    WmUpdateFlight();  // count 0: the next frame fetches the end
    EXPECT_FALSE(ScriptRuns());
    EXPECT_EQ(B(kFlags) & 0x03, 0);
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0) << "the end allows the pad again";
    EXPECT_EQ(W(kPad), 0) << "the frame cleared the pad before the script";
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuValueStackIndex(), values);
}

TEST_F(FlightScriptTest, MovementHoldsItsButtonsForCountPlusOneFramesReRunningItsOpcode) {
    Fly("0E 02\nD4\nFF");  // Right, A and B for three frames
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        WmUpdateFlight();
        EXPECT_EQ(W(kPad), 0x8180);
        EXPECT_EQ(B(0x020000F0), 0x0E);
        EXPECT_EQ(B(kBrightness), 0x55);
    }
    // The opcode is kept at 0x020000F0 and re-run without a new fetch, so the offset stays just
    // past the two-byte command until the count is spent.
    EXPECT_EQ(W(kOffset), 2);
    WmUpdateFlight();
    EXPECT_EQ(B(kBrightness), 0x0F);
    EXPECT_FALSE(ScriptRuns());
}

TEST_F(FlightScriptTest, PadAfterStepTurnsWithInertiaAndStopsAtItsLimits) {
    // Each case plants a start value and a pad word, then applies the after-step the given number
    // of times. A turn button changes the rate by 0x20 a frame, so 0x200 takes 16 frames; without
    // one the rate falls back by 0x10 a frame, and 0x0100 becomes 0x00D0 after three. With L or R
    // held as well, the heading itself moves by 2 and wraps at 360, so 358 becomes 0 and 1 becomes
    // 359.
    const struct {
        const char* what;
        uint32_t pad;
        int frames;
        uint32_t address, start, after;
    } cases[] = {
        {"Left to 0x200", 0x0200, 16, 0x02000029, 0, 0x0200},
        {"Left stays", 0x0200, 20, 0x02000029, 0, 0x0200},
        {"Right to -0x200", 0x0100, 16, 0x02000029, 0, 0xFE00},
        {"Right stays", 0x0100, 20, 0x02000029, 0, 0xFE00},
        {"Right wins", 0x0300, 1, 0x02000029, 0, 0xFFE0},
        {"turn decays", 0x0000, 3, 0x02000029, 0x0100, 0x00D0},
        {"A to 0x800", 0x0080, 40, kSpeed, 0, 0x800},
        {"B to 0", 0x8000, 40, kSpeed, 0x800, 0},
        {"A and B", 0x8080, 1, kSpeed, 0x100, 0xC0},
        {"Up to -0x200", 0x0800, 20, kClimb, 0, 0xFE00},
        {"Down to 0x200", 0x0400, 20, kClimb, 0, 0x200},
        {"climb decays", 0x0000, 1, kClimb, 0xFFF0, 0},
        {"small climb stays", 0x0000, 1, kClimb, 0x000F, 0x000F},
        {"L+Left from 358", 0x0220, 1, 0x02000073, 358, 0},
        {"R+Right from 1", 0x0110, 1, 0x02000073, 1, 359},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The turn rate is 32 bits wide. Clearing just the low word would leave the sign of the
        // case before in the upper one.
        EmuMapWrite32(0x02000029, 0);
        SetW(kSpeed, 0);
        SetW(kClimb, 0);
        SetHeading(100);
        // This comes after the defaults because a case's start value replaces one of them.
        SetW(c.address, c.start);
        SetW(kPad, c.pad);
        for (int i = 0; i < c.frames; ++i) WmApplyScriptPad();
        EXPECT_EQ(W(c.address), c.after);
    }
    // Flown: Left held by a movement command reaches 0x200 and stays; its count runs out
    // after 32 frames and the rate then returns toward 0.
    EmuMapWrite32(0x02000029, 0);
    // Count 0x1F holds Left for 32 frames. The wait after it keeps the script running with no
    // button held, so frame 33 shows the first decay, 0x200 - 0x10 = 0x1F0.
    Fly("10 1F\nE0 01\nFF");
    Frames(20);
    EXPECT_EQ(W(0x02000029), 0x200);
    Frames(12);
    EXPECT_EQ(W(0x02000029), 0x200);
    Frames(1);
    EXPECT_EQ(W(0x02000029), 0x1F0);
    // The turn rate borrows into its upper word.
    EmuMapWrite32(0x02000029, 0);
    SetW(kPad, 0x0100);
    WmApplyScriptPad();
    // One step to the right makes the rate -0x20: 0xFFE0 in the low word and 0xFFFF in the upper
    // one.
    EXPECT_EQ(W(0x0200002B), 0xFFFF);
}

TEST_F(FlightScriptTest, ConditionalJumpsTestEventFlags) {
    const char* listing =
        "80 05 80 @other\n"  // jump unless flag 5 is clear
        "D4\nFF\n"
        "other: D9\nFF";
    // The condition word is 0x8005: flag 5, with bit 15 asking for it to be clear. When the flag
    // is set the condition fails, the jump is taken and 0xD9 leaves 0.
    for (bool set : {false, true}) {
        SCOPED_TRACE(set);
        SetB(kBrightness, 0x55);
        SetEventFlag(5, set);
        Fly(listing);
        WmUpdateFlight();
        EXPECT_EQ(B(kBrightness), set ? 0 : 0x0F);
    }
    // 0xB9: two conditions, jump unless one holds.
    const char* either =
        "B9 03 00 04 80 @other\n"  // flag 3 set, or flag 4 clear
        "D4\nFF\n"
        "other: D9\nFF";
    // Of the four combinations, flag 3 clear with flag 4 set is the one that fails both conditions
    // and so jumps.
    const struct {
        bool flag3, flag4, jumps;
    } cases[] = {{false, false, false}, {true, true, false}, {true, false, false}, {false, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.flag3 << c.flag4);
        SetB(kBrightness, 0x55);
        SetEventFlag(3, c.flag3);
        SetEventFlag(4, c.flag4);
        Fly(either);
        WmUpdateFlight();
        EXPECT_EQ(B(kBrightness), c.jumps ? 0 : 0x0F);
    }
}

TEST_F(FlightScriptTest, JumpTargetsAreOffsetsFromTheScriptBank) {
    // t2 = 1: bank 0xFB, ROM 0x087B0000 on.
    Fly("80 00 00 @FB1234");  // flag 0 is clear: the condition fails
    // Script address 0xFB1234 lies at ROM offset 0xFB1234 - 0x800000 = 0x7B1234, so the target's
    // commands are planted at 0x087B1234.
    RomImageSandbox::Plant(0x087B1234, "D4FF");
    WmUpdateFlight();
    EXPECT_EQ(ScriptPointer(), 0xFB1234u);
    // The offset starts again at the jump target: the two bytes counted are 0xD4 and 0xFF, not
    // those of the jump.
    EXPECT_EQ(W(kOffset), 2);
    EXPECT_FALSE(ScriptRuns());
    // t2 = 6: the sum wraps to bank 0x00, work RAM.
    Fly("80 00 00 @000300");
    // Bank 0x00 address 0x0300 is work RAM 0x02000300, so a single end command there finishes the
    // script. Fetching it moves the next address on to 0x000301.
    SetB(0x02000300, 0xFF);
    WmUpdateFlight();
    EXPECT_EQ(ScriptPointer(), 0x000300u);
    EXPECT_FALSE(ScriptRuns());
    EXPECT_EQ(WmGetScriptAddress(), 0x000301);
    // The address of the next byte carries from the pointer word into the bank.
    SetW(0x020000EA, 0xFFF0);
    SetB(0x020000EC, 0xFA);
    SetW(kOffset, 0x0020);
    // 0xFFF0 + 0x0020 = 0x10010: the low word becomes 0x0010 and the carry raises bank 0xFA to
    // 0xFB.
    EXPECT_EQ(WmGetScriptAddress(), 0xFB0010);
}

TEST_F(FlightScriptTest, EventFlagCommandsChangeOnlyTheFlagArea) {
    // Flags sit eight to a byte from 0x02001E80, so flag 1791 is bit 7 of 0x02001F5F, and flag
    // 1792 would be bit 0 of 0x02001F60. Taken as a plain number, 0x8005 would land in 0x02002E80,
    // which is why that byte is checked too.
    Fly("C8 FF 06\n"   // flag 1791: the last one
        "C8 00 07\n"   // 1792: past the area
        "C8 05 80\n"   // bit 15 is not a condition here: flag 0x8005 is past the area
        "C9 03 00\n"
        "80 00 07 @past\n"  // flag 1792 reads as clear even when the byte after is set
        "D4\nFF\n"
        "past: D9\nFF");
    SetEventFlag(3, true);
    SetB(0x02001F60, 0x01);
    SetB(0x02002E80, 0x00);
    WmUpdateFlight();
    EXPECT_TRUE(EventFlag(1791));
    EXPECT_EQ(B(0x02001F60), 0x01);
    EXPECT_EQ(B(0x02002E80), 0x00);
    EXPECT_FALSE(EventFlag(5));
    EXPECT_FALSE(EventFlag(3));
    EXPECT_EQ(B(kBrightness), 0);
}

TEST_F(FlightScriptTest, BattleTakesTheFormationWordByPlayTimeFrames) {
    // Entry 3 of a table with four bytes per entry holds two words, low byte first: 0x0111 and
    // 0x0222. The frame byte at 0x0200021E picks the first at 44 and the second at 45.
    RomImageSandbox::Plant(0x087FF88E + 3 * 4, "11012202");
    for (uint32_t frames : {44u, 45u}) {
        SCOPED_TRACE(frames);
        SetB(0x0200021E, frames);
        // Filled with ones to show that the one-byte operand 0x1F is stored as a whole word with
        // its upper byte cleared.
        SetW(0x020011E2, 0xFFFF);
        SetB(0x020011E4, 0xFF);
        SetB(0x020011F6, 0x00);
        Fly("CA 03 1F\nD4\nFF");
        SetB(kBrightness, 0x55);
        WmUpdateFlight();
        EXPECT_EQ(W(0x020011E0), frames == 44 ? 0x0111 : 0x0222);
        EXPECT_EQ(W(0x020011E2), 0x001F);
        EXPECT_EQ(B(0x020011E4), 0);
        EXPECT_EQ(B(0x020011F6), 0x02);
        EXPECT_EQ(B(kBrightness), 0x55) << "the battle ends the frame";
    }
}

TEST_F(FlightScriptTest, LeaveRequestFoldsTheOffsetAndReadsTheByteAfterTheCommand) {
    SetWorld(0x0001);
    SetPosition(0x9A7, 0x3C2);
    Fly("D3 09 02 22 11 80\nD4\nFF");
    WmUpdateFlight();
    EXPECT_EQ(W(0x020000F4), 0x0209);
    EXPECT_EQ(W(0x02001F69), 1);
    // The position is packed into one word in units of 16: 0x3C2 / 16 = 0x3C in the high byte and
    // 0x9A7 / 16 = 0x9A in the low one.
    EXPECT_EQ(W(0x02001F6B), 0x3C9A);
    EXPECT_EQ(W(0x0200001C), 0x1122);
    EXPECT_EQ(B(0x020000F1), 0xC0);
    EXPECT_EQ(B(0x020000F2), 0xD4) << "the next command's opcode";
    EXPECT_EQ(W(0x02000019), 0xFFFF);
    EXPECT_EQ(ScriptPointer(), kScriptBase + 6);
    // The six command bytes have been added to the pointer, but the offset is not reset by that
    // and still reads 6.
    EXPECT_EQ(W(kOffset), 6);
    EXPECT_EQ(B(kBrightness), 0x55);
    // Without bit 9 no return point is kept.
    SetW(0x02001F69, 0x7777);
    SetW(0x02000019, 0);
    // The first word here is 0x0009, with bit 9 clear, where 0x0209 above had it set; the planted
    // 0x7777 must therefore survive.
    Fly("D2 09 00 00 00 00\nFF");
    WmUpdateFlight();
    EXPECT_EQ(W(0x02001F69), 0x7777);
    EXPECT_EQ(B(0x020000F1), 0x00);
}

TEST_F(FlightScriptTest, WaitLastsFifteenFramesThenFourPerCount) {
    for (uint32_t n : {1u, 3u, 0u}) {
        SCOPED_TRACE(n);
        // A count of 0 waits as long as 1, and a count of 3 waits 15 + 4 * 2 = 23 frames. The next
        // command runs in the frame after those, so the marker is checked on both sides of that
        // frame.
        const int frames = n <= 1 ? 15 : 15 + 4 * static_cast<int>(n - 1);
        char listing[32];
        std::snprintf(listing, sizeof listing, "E0 %02X\nD4\nFF", n);
        SetB(kBrightness, 0x55);
        Fly(listing);
        Frames(frames);
        EXPECT_EQ(B(kBrightness), 0x55);
        EXPECT_TRUE(ScriptRuns());
        WmUpdateFlight();
        EXPECT_EQ(B(kBrightness), 0x0F);
        EXPECT_FALSE(ScriptRuns());
    }
}

// The scene programs run their own frames: the first end of frame inside one stops the
// test there, with the screen mode the program set (or the flight view's, kept).
struct SceneFrameReached {
    uint8_t mode;
};
// The exception also unwinds out of WmUpdateFlight, so the rest of that flight frame doesn't run
// and the catching test has to tidy up.
int StopAtSceneFrame() { throw SceneFrameReached{EmuScreenMode}; }

TEST_F(FlightScriptTest, SceneOpcodesStartTheirPrograms) {
    const struct {
        uint32_t op;
        uint8_t mode;
    } cases[] = {
        {0xE1, 9}, {0xF2, 9}, {0xF3, 13}, {0xF5, 13}, {0xF8, 14},
        {0xF9, kScreenModeWorldFlight}, {0xFA, 15}, {0xFC, kScreenModeWorldFlight}, {0xFE, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.op);
        char listing[16];
        std::snprintf(listing, sizeof listing, "%02X\nFF", c.op);
        Fly(listing);
        EmuScreenMode = kScreenModeWorldFlight;
        // The bit starts opposite to what the opcode must leave: 0xF3 has to set it and 0xF5 has
        // to clear it.
        SetB(0x020000E9, c.op == 0xF5 ? 0x08 : 0x00);
        EmuEndFrameHook = &StopAtSceneFrame;
        bool reached = false;
        try {
            WmUpdateFlight();
        } catch (const SceneFrameReached& r) {
            reached = true;
            EXPECT_EQ(r.mode, c.mode);
        }
        // The throwing hook is taken out before anything else can end a frame outside the try
        // block.
        EmuEndFrameHook = &RaisingEndOfFrame;
        EXPECT_TRUE(reached);
        if (c.op == 0xF3 || c.op == 0xF5) {
            EXPECT_EQ(B(0x020000E9) & 0x08, c.op == 0xF3 ? 0x08 : 0x00) << "the variant bit is set first";
        }
        GfxStopEventEffect();
        // The program was cut off midway, so the emulated processor state is reset before the next
        // opcode runs.
        EmuResetCpuState();
    }
}

TEST_F(FlightScriptTest, PaletteSplitRunsBetweenCommandsAndKeepsTheStack) {
    // A color word holds red in its low five bits, then green, then blue. Color 3 has red 3, green
    // 28 and blue 7, which makes 0x1F83; the split must spread these over three arrays of 128
    // bytes each.
    for (uint32_t i = 0; i < 128; ++i) SetW(0x0200E000 + 2 * i, (i & 0x1F) | (31 - (i & 0x1F)) << 5 | 7 << 10);
    Fly("F6\nD4\nFF");
    const uint32_t stack = EmuStackPointer, values = EmuValueStackIndex();
    WmUpdateFlight();
    for (uint32_t i = 0; i < 128; ++i) {
        ASSERT_EQ(B(0x0200BE62 + i), i & 0x1F) << i;
        ASSERT_EQ(B(0x0200BEE2 + i), 31 - (i & 0x1F)) << i;
        ASSERT_EQ(B(0x0200BF62 + i), 7) << i;
    }
    EXPECT_EQ(B(kBrightness), 0x0F) << "the next command runs in the same frame";
    EXPECT_FALSE(ScriptRuns());
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuValueStackIndex(), values);
}

TEST_F(FlightScriptTest, NavigationMapCommands) {
    navscreens::Screens screens;
    // 0xF7 opens the map only when the next byte is at ROM 0x087C3F5E.
    Script("F7\nFF", 0xFC3F5D);
    StartScript(0xFC3F5D);
    WmUpdateFlight();
    EXPECT_EQ(B(0x020000CA), 18);
    EXPECT_NE(screens.Map(), nullptr);
    EXPECT_EQ(UiNaviMapGetSize(), 1);
    UiNaviMapClose();
    SetB(0x020000CA, 0);
    Fly("F7\nFF");
    WmUpdateFlight();
    EXPECT_EQ(B(0x020000CA), 18);
    EXPECT_EQ(screens.Map(), nullptr);
    // 0xDD closes and ends the frame; 0xDF opens again and clears the hide request.
    UiNaviMapOpen();
    UiNaviMapMarkerOpen(1);
    Fly("DD\nDF\nFF");
    WmUpdateFlight();
    // Because 0xDD ends the frame, 0xDF waits for the next call, and the closed state can be
    // checked in between.
    EXPECT_EQ(B(0x020011F6) & 1, 1);
    EXPECT_EQ(screens.Map(), nullptr);
    EXPECT_EQ(screens.Marker(1), nullptr);
    UiFlags = 0xFF;
    WmUpdateFlight();
    EXPECT_EQ(B(0x020011F6) & 1, 0);
    EXPECT_NE(screens.Map(), nullptr);
    EXPECT_EQ(UiFlags, 0xFCu) << "the blow-icon requests are cleared, nothing else";
    // The end builds an active map again: a new screen.
    const int before = screens.Map()->handle;
    Fly("FF");
    WmUpdateFlight();
    ASSERT_NE(screens.Map(), nullptr);
    EXPECT_NE(screens.Map()->handle, before);
}

TEST_F(FlightScriptTest, StoresAndSelectorCommands) {
    fieldbuttons::Buttons buttons;
    // Two-byte operands come low byte first, so C1 34 01 stores heading 0x0134 and C3 FE FF stores
    // 0xFFFE. The listing needs no 0xFF because 0xDD ends the frame.
    Fly("C0 5A\nC1 34 01\nC2 02 01\nC3 FE FF\nC4 92 03\nC5 00 40\nC6 00 02\nC7 12 34\n"
        "DA\nDE 11 22\nD9\nDD");
    // Bit 0 is set beforehand to show that it survives: the first listing raises the byte to 0x07,
    // and the second brings it back to 0x01.
    SetB(0x020000E8, 0x01);
    SetB(0x0200B660, 0x77);
    WmUpdateFlight();
    EXPECT_EQ(B(kLocks), 0x5A);
    EXPECT_EQ(B(0x0200007B), 0x11);
    EXPECT_EQ(B(0x0200007D), 0x22);
    EXPECT_EQ(W(0x02000075), 0x0102);
    EXPECT_EQ(W(0x02001F62), 0x3412);
    EXPECT_EQ(B(0x020000E8), 0x07);
    EXPECT_EQ(B(0x0200B660), 0);
    EXPECT_NE(buttons.Snake(), nullptr) << "the left/right selector is open";
    EXPECT_EQ(B(kBrightness), 0);
    // 0xC0 set the locks to 0x5A: heading, bank, pitch and altitude are left as stored.
    EXPECT_EQ(Heading(), 0x134);
    EXPECT_EQ(W(0x02000083), 0xFFFE);
    EXPECT_EQ(W(0x0200002F), 0x4000);
    Fly("DB\nDC\nD1\nD0\nFF");
    WmUpdateFlight();
    EXPECT_EQ(B(0x020000E8), 0x01);
    // 0xD1 sets this bit and the 0xD0 right after it clears it again.
    EXPECT_EQ(B(kFlags) & 0x20, 0);
}

TEST_F(FlightScriptTest, GraphicsSetLoadsTilesAndPaletteAndWaitsOneFrame) {
    std::vector<uint8_t> tiles(0x1800);
    // i * 5 alone repeats every 256 bytes; adding i >> 8 makes the pages differ, so a page
    // unpacked to the wrong place is noticed.
    for (uint32_t i = 0; i < tiles.size(); ++i) tiles[i] = static_cast<uint8_t>(i * 5 + (i >> 8));
    const std::vector<uint8_t> packed = LzssEncode(tiles);
    std::memcpy(EmuMemory::Rom() + 0x200000, packed.data(), packed.size());
    // The three bytes read 0xAE81B2, which is ROM offset 0x2E81B2; taking off 0xE81B2 gives
    // 0x200000, where the packed tiles were copied.
    RomImageSandbox::Plant(0x0873AED7, "B281AE");  // 0xE81B2 above ROM offset 0x200000
    for (uint32_t i = 0; i < 32; ++i) RomImageSandbox::At(0x0871D24C + i) = static_cast<uint8_t>(0xA0 + i);
    Fly("F4\nD4\nFF");
    const uint32_t stack = EmuStackPointer, values = EmuValueStackIndex();
    WmUpdateFlight();
    for (uint32_t i = 0; i < tiles.size(); ++i) ASSERT_EQ(B(0x06000000 + 0xC800 + i), tiles[i]) << i;
    // The first byte past the 0x1800 tile bytes must stay untouched.
    EXPECT_EQ(B(0x06000000 + 0xC800 + 0x1800), 0);
    for (uint32_t i = 0; i < 32; ++i) ASSERT_EQ(B(0x0200E100 + i), 0xA0 + i);
    EXPECT_EQ(WmVehicleVariantFlag, 1);
    // This global lives outside work RAM, so it is put back to 0 by hand.
    WmVehicleVariantFlag = 0;
    EXPECT_EQ(B(0x03007200), 0xB1);
    EXPECT_EQ(B(0x0300720C), 0);
    EXPECT_EQ(B(0x03007100), 0x80);
    EXPECT_EQ(B(0x02000024), 0);
    EXPECT_EQ(g_framesEnded, 1);
    EXPECT_EQ(B(kBrightness), 0x55) << "the command ends the frame";
    EXPECT_EQ(EmuStackPointer, stack);
    EXPECT_EQ(EmuValueStackIndex(), values);
    // A frame flag that never rises stops the wait after 120 frames.
    g_raiseFlagEvery = 0;
    g_framesEnded = 0;
    Fly("F4\nFF");
    WmUpdateFlight();
    EXPECT_EQ(g_framesEnded, kWmGraphicsSetFrameLimit);
    EXPECT_EQ(EmuStackPointer, stack);
}

TEST_F(FlightScriptTest, AScriptThatNeverEndsAFrameIsEnded) {
    // Without a limit in the interpreter, WmUpdateFlight would never return from this loop. It
    // stops the script instead, which clears the two low bits of kFlags.
    Fly("loop: B8 00 00 @loop");  // flag 0 is clear: always jumps to itself
    const uint32_t stack = EmuStackPointer;
    WmUpdateFlight();
    EXPECT_EQ(B(kFlags) & 0x03, 0);
    EXPECT_EQ(EmuStackPointer, stack);
}

TEST_F(FlightScriptTest, AssemblerKnowsTheFlightCommandLengths) {
    // 0x80 takes one condition word and 0x87 takes eight, each followed by a three-byte target: 1
    // + 2 + 3 = 6 bytes against 1 + 16 + 3 = 20. Lines with an operand byte missing or one too
    // many must be refused.
    const struct {
        const char* line;
        bool ok;
    } cases[] = {
        {"79 00", true},         {"79", false},          {"80 05 80 01 02 03", true}, {"87 " "01 00 02 00 03 00 04 00 05 00 06 00 07 00 08 00 01 02 03", true},
        {"80 05 80 01 02", false}, {"C0 01", true},      {"C1 01 02", true},          {"D2 01 02 03 04 05", true},
        {"D3 01 02 03 04", false}, {"E0 03", true},      {"DE 01 02", true},          {"FF", true},
        {"FF 00", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(evtasm::Assemble(kScriptBase, c.line, evtasm::FlightCommandLength).ok(), c.ok);
    }
}

}  // namespace

}  // namespace flight_script_test
