// The end of a game frame and the emulated VBlank work: interrupt gates, key
// conversion, display-register copy, the palette colour work and the hand-off to one
// host frame. The host frame runs for real (no window); a fake wall clock keeps its
// pacing from waiting.
#include <gtest/gtest.h>

#include "sound/sound_bridge.h"

#include <algorithm>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "app/app.h"
#include "app/frame_draw.h"
#include "store/pacing.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/line_tables.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/vblank.h"
#include "menus/interrupt.h"
#include "platform/clock.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "battle_ui/battle_command.h"
#include "support/fake_clock.h"

namespace vblank_test {

namespace {

uint16_t Colour(uint32_t r, uint32_t g, uint32_t b) { return static_cast<uint16_t>(r | g << 5 | b << 10); }
uint16_t Read16(uint32_t a) { return EmuMapRead16(a); }
void Write16(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

class EmuVBlankTest : public ::testing::Test {
protected:
    void SetUp() override {
        fakeclock::Install();
        PendingReset();
        AppRunningFlag = 1;
        EmuResetCpuState();
        EmuInitLineTables();
        EmuResetDisplayState();
        EmuInstallInterrupts();
        EmuSetKeyRepeatMask(0x00F0);
        EmuKeyState = {0, 0, 0x00F0, 0, 0};
        EmuDisableJoypadRead();
        EmuResetMissedVBlankCount();
        EmuScreenMode = kScreenModeField;
        ppu::kInidisp.Set(15);
        ppu::kColdata.Set(0xE0);
        ppu::kCgadsub.Set(0);
        Write16(kEmuKeyInput, 0xFFFF);
        std::fill_n(EmuMemory::WorkRam() + 0x21D00, 0x840, 0);
        std::fill_n(EmuMemory::Palette(), kEmuPaletteSize, 0);
    }
    void TearDown() override {
        fakeclock::Remove();
        PendingReset();
    }

    // One game frame's VBlank work as the host frame gives it.
    static void VBlank() {
        EmuFrameSync &= static_cast<uint16_t>(~1u);
        EmuVBlankHandler();
    }

    // Fills the unfaded game colours and port palettes with distinct colours.
    // The field's frame-end step copies background palette 8 into sprite palette 10 once
    // the overlap sprites map them so: a mark of that step having run after the upload.
    static void MapOverlapPalette() {
        for (uint32_t i = 0; i < 16; ++i) EmuMapWrite8(0x02030600 + i, 0);
        EmuMapWrite8(0x02030608, 10);
    }
    static bool FieldStepRan() {
        for (uint32_t i = 0; i < 16; ++i)
            if (Read16(kEmuPaletteBase + 0x340 + 2 * i) != Read16(kEmuPaletteBase + 0x100 + 2 * i)) return false;
        return Read16(kEmuPaletteBase + 0x100) != 0;
    }
    static void FillPalettes() {
        for (uint32_t i = 0; i < 128; ++i) Write16(kEmuPortPalettes + 2 * i, Colour(i % 32, (i / 2) % 32, 10));
        for (uint32_t i = 0; i < 416; ++i) Write16(kEmuGameColours + 2 * i, Colour(20, i % 32, (3 * i) % 32));
    }
};

// ---- interrupts ------------------------------------------------------------------------

TEST_F(EmuVBlankTest, InstallInterruptsSetsTheRunningValues) {
    EmuFrameSync = 1;
    EmuInstallInterrupts();
    EXPECT_EQ(Read16(kEmuIme), 1);
    EXPECT_EQ(Read16(kEmuIe), 7);
    EXPECT_EQ(Read16(kEmuDispstat), 0xDC38);
    EXPECT_EQ(Read16(kEmuTimer3Control), 0x80);
    EXPECT_EQ(EmuFrameSync, 0);
    EXPECT_EQ(EmuVBlankGatesOpen(), 1);
}

TEST_F(EmuVBlankTest, EnableInterruptsChangesIeWithImeKept) {
    for (uint16_t ime : {0, 1}) {
        Write16(kEmuIme, ime);
        Write16(kEmuIe, 0x2001);
        EXPECT_EQ(EmuEnableInterrupts(7, 0), 0x2001u);
        EXPECT_EQ(Read16(kEmuIe), 0x2000);
        EXPECT_EQ(EmuEnableInterrupts(7, 1), 0x2000u);
        EXPECT_EQ(Read16(kEmuIe), 0x2007);
        EXPECT_EQ(Read16(kEmuIme), ime);
    }
}

// ---- the VBlank work ----------------------------------------------------------------------

TEST_F(EmuVBlankTest, WorkCountsTicksAndCopiesOncePerGameFrame) {
    for (uint32_t off = 0; off < kEmuDisplayShadowSize; off += 2) EmuDisplayShadow::Write16(off, 0x100 + off);
    Write16(kEmuKeyInput, 0xFFFE);  // A held
    const uint32_t counter = EmuFrameCounter;
    const uint16_t ticks = MusicTickCounter;  // the sound bridge's music fade step counts VBlanks

    VBlank();
    EXPECT_EQ(EmuFrameCounter, counter + 1);
    EXPECT_EQ(EmuFrameSync, 1);
    EXPECT_EQ(EmuKeyState.held, 1);
    EXPECT_EQ(Read16(0x04000000), 0x100);
    for (uint32_t off = 8; off < 0x56; off += 2) ASSERT_EQ(Read16(0x04000000 + off), 0x100 + off) << off;
    EXPECT_EQ(Read16(0x04000004), 0xDC38);  // DISPSTAT is not part of the copy
    EXPECT_EQ(MusicTickCounter, ticks + 1);

    // A second VBlank before the game ends its next frame only counts and ticks.
    Write16(kEmuKeyInput, 0xFFFF);
    EmuDisplayShadow::Write16(0, 0x999);
    EmuVBlankHandler();
    EXPECT_EQ(EmuFrameCounter, counter + 2);
    EXPECT_EQ(EmuKeyState.held, 1);
    EXPECT_EQ(Read16(0x04000000), 0x100);
    EXPECT_EQ(MusicTickCounter, ticks + 2);
}

TEST_F(EmuVBlankTest, WorkDispatchesTheMenuInterruptObjectInTheMenus) {
    // The dispatch runs the current object's VBlank operation and sets the check bit.
    struct Counter : cInterrupt {
        void OnVBlank() override { ++vblanks; }
        int vblanks = 0;
    } menu;
    cInterrupt* previous = cInterrupt::SetCurrent(&menu);
    for (uint8_t mode : {0, 1, 6, 10, 16}) {
        menu.vblanks = 0;
        Write16(0x03007FF8, 0);
        EmuScreenMode = mode;
        VBlank();
        const bool menus = mode == 10 || mode == 16;
        EXPECT_EQ(menu.vblanks, menus ? 1 : 0) << int(mode);
        EXPECT_EQ(Read16(0x03007FF8) & 1, menus ? 1 : 0) << int(mode);
    }
    cInterrupt::SetCurrent(previous);
}

// ---- keys --------------------------------------------------------------------------------

TEST_F(EmuVBlankTest, HeldDirectionRepeatsOnTheTwentyFirstFrameThenEverySixth) {
    std::vector<int> reported;
    Write16(kEmuKeyInput, 0xFFBF);  // Up held
    for (int frame = 0; frame < 30; ++frame) {
        VBlank();
        if (EmuKeyState.newOrRepeated & 0x40) reported.push_back(frame);
    }
    EXPECT_EQ(reported, (std::vector<int>{0, 21, 27}));

    Write16(kEmuKeyInput, 0xFFFF);
    VBlank();
    EXPECT_EQ(EmuKeyState.held, 0);
    EXPECT_EQ(EmuKeyState.lastRepeating, 0);
}

TEST_F(EmuVBlankTest, ButtonsOutsideTheRepeatMaskDoNotRepeat) {
    Write16(kEmuKeyInput, 0xFFFE);  // A
    int reports = 0;
    for (int frame = 0; frame < 40; ++frame) {
        VBlank();
        if (EmuKeyState.newOrRepeated & 1) ++reports;
    }
    EXPECT_EQ(reports, 1);

    EmuSetKeyRepeatMask(0);
    Write16(kEmuKeyInput, 0xFFEF);  // Right, with repeat switched off
    reports = 0;
    for (int frame = 0; frame < 40; ++frame) {
        VBlank();
        if (EmuKeyState.newOrRepeated & 0x10) ++reports;
    }
    EXPECT_EQ(reports, 1);
}

TEST_F(EmuVBlankTest, JoypadRegisterFollowsTheHeldKeysWhenAutoReadIsOn) {
    const uint32_t nmitimen = 0x03007200;
    Write16(kEmuJoy1, 0x5555);
    Write16(kEmuKeyInput, static_cast<uint16_t>(~(0x1 | 0x40 | 0x200)));  // A, Up, L
    VBlank();
    EXPECT_EQ(Read16(kEmuJoy1), 0x5555);  // auto-read off: untouched

    EmuEnableJoypadRead();
    EmuMapWrite8(nmitimen, 0x01);
    VBlank();
    EXPECT_EQ(Read16(kEmuJoy1), 0);

    Write16(kEmuJoy2, 0x1234);
    EmuMapWrite8(nmitimen, 0x81);
    VBlank();
    EXPECT_EQ(Read16(kEmuJoy1), 0x0080 | 0x0800 | 0x0020);
    EXPECT_EQ(Read16(kEmuJoy2), 0);

    Write16(kEmuKeyInput, static_cast<uint16_t>(~(0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x80 | 0x100)));
    VBlank();
    EXPECT_EQ(Read16(kEmuJoy1), 0x8000 | 0x4000 | 0x0040 | 0x0100 | 0x0200 | 0x0400 | 0x0010);
}

// ---- end of frame --------------------------------------------------------------------------

TEST_F(EmuVBlankTest, EndFrameRunsOneHostFrameThenUploadsAndSwaps) {
    FillPalettes();
    MapOverlapPalette();
    const uint32_t counter = EmuFrameCounter;
    const uint8_t selector = EmuLineTables.selector;
    BCmdManagerGet()->hasRun = 0;
    const uint32_t drawn = AppDrawnFrameCounter;
    EmuEndFrame();

    EXPECT_EQ(AppDrawnFrameCounter, drawn + 1);  // exactly one host frame
    EXPECT_EQ(BCmdManagerGet()->hasRun, 1);      // which ran the battle interface's update
    EXPECT_EQ(EmuFrameCounter, counter + 1);
    EXPECT_EQ(EmuMissedVBlankCount(), 0u);
    EXPECT_NE(EmuLineTables.selector & 1, selector & 1);
    // The field's palette step follows the frame and the upload: it copied the uploaded
    // background palette 8 (sprite palettes 10-15 lie past the 832 uploaded bytes).
    EXPECT_TRUE(FieldStepRan());
    // Palette RAM: the faded buffer from 0x02022100, colour 0 taken from the game's.
    EXPECT_EQ(Read16(kEmuPaletteBase), Read16(kEmuGameColours));
    for (uint32_t i = 1; i < 416; ++i)
        ASSERT_EQ(Read16(kEmuPaletteBase + 2 * i), Read16(kEmuFadedPortPalettes + 2 * i)) << i;
    EXPECT_EQ(Read16(kEmuPaletteBase + 2 * 128), Read16(kEmuGameColours));  // game colour 0
}

// What the host frame finds and leaves in the faded palette buffer, read and written
// while its pacing sleeps (once per end of frame).
uint16_t g_fadedSeenInFrame = 0;
int g_frameSleeps = 0;
void MarkingSleep(uint32_t ms) {
    if (g_frameSleeps++ == 0) {
        g_fadedSeenInFrame = EmuMapRead16(kEmuFadedGameColours + 2 * 5);
        EmuMapWrite16(kEmuFadedGameColours + 2 * 6, 0x1357);
    }
    fakeclock::Sleep(ms);
}

TEST_F(EmuVBlankTest, EndFrameFadesBeforeTheHostFrameAndUploadsAfterIt) {
    for (uint32_t i = 0; i < 416; ++i) Write16(kEmuGameColours + 2 * i, 0x7FFF);
    EmuScreenMode = kScreenModeNone;
    ppu::kInidisp.Set(7);
    Write16(kEmuKeyInput, 0xFFFE);  // A held
    EmuDisplayShadow::Write16(kShadowDispcnt, 0x1F40);
    AppStartFramePacing();
    g_frameSleeps = 0;
    g_fadedSeenInFrame = 0;
    platform::SetSleepHook(&MarkingSleep);
    EmuEndFrame();

    ASSERT_GT(g_frameSleeps, 0);
    EXPECT_EQ(g_fadedSeenInFrame, Colour(14, 14, 14));  // the fade was done when the frame ran
    EXPECT_EQ(Read16(kEmuPaletteBase + 2 * (128 + 5)), Colour(14, 14, 14));  // and reached palette RAM
    EXPECT_EQ(Read16(kEmuPaletteBase + 2 * (128 + 6)), 0x1357);  // the upload came after the frame
    EXPECT_EQ(Read16(kEmuPaletteBase), Colour(14, 14, 14));  // colour 0 from the game's faded colour 0
    // The frame's VBlank work converted the keys and copied the display shadow.
    EXPECT_EQ(EmuKeyState.held, 1);
    EXPECT_EQ(Read16(0x04000000), 0x1F40);
}

TEST_F(EmuVBlankTest, EndFrameOutsideTheFieldSkipsTheFieldPaletteStep) {
    EmuScreenMode = kScreenModeNone;
    FillPalettes();
    MapOverlapPalette();
    BCmdManagerGet()->hasRun = 0;
    const uint32_t drawn = AppDrawnFrameCounter;
    EmuEndFrame();
    EXPECT_FALSE(FieldStepRan());
    EXPECT_EQ(AppDrawnFrameCounter, drawn + 1);
    EXPECT_EQ(BCmdManagerGet()->hasRun, 1);
}

TEST_F(EmuVBlankTest, EndFrameDoesNothingOnceTheHostStopsRunning) {
    AppRunningFlag = 0;
    const uint8_t selector = EmuLineTables.selector;
    const uint32_t drawn = AppDrawnFrameCounter;
    EmuEndFrame();
    AppRunningFlag = 1;
    EXPECT_EQ(AppDrawnFrameCounter, drawn) << "no frame was drawn";
    EXPECT_EQ(EmuLineTables.selector, selector);
}

TEST_F(EmuVBlankTest, EndFrameNoSwapKeepsTheLineTables) {
    const uint8_t selector = EmuLineTables.selector;
    const uint32_t counter = EmuFrameCounter;
    FillPalettes();
    MapOverlapPalette();
    EmuEndFrameNoSwap();
    EXPECT_EQ(EmuLineTables.selector, selector);
    EXPECT_EQ(EmuFrameCounter, counter + 1);
    EXPECT_TRUE(FieldStepRan());
}

TEST_F(EmuVBlankTest, WaitEndsWithTheFrameWhenTheInterruptGatesAreShut) {
    struct Case {
        const char* label;
        uint32_t address;
        uint16_t value;
    } const cases[] = {
        {"IME 0", kEmuIme, 0},
        {"IE VBlank off", kEmuIe, 6},
        {"DISPSTAT VBlank IRQ off", kEmuDispstat, 0xDC30},
    };
    for (const Case& c : cases) {
        EmuInstallInterrupts();
        EmuResetMissedVBlankCount();
        PendingReset();
        BCmdManagerGet()->hasRun = 0;
        const uint32_t drawn = AppDrawnFrameCounter;
        Write16(c.address, c.value);
        Write16(0x04000000, 0x0080);
        EmuDisplayShadow::Write16(kShadowDispcnt, 0x1F40);
        EmuKeyState.held = 0;
        Write16(kEmuKeyInput, 0xFFFE);  // A held
        const uint32_t counter = EmuFrameCounter;
        const uint8_t selector = EmuLineTables.selector;
        EmuEndFrame();  // returns: one host frame, no VBlank work
        EXPECT_EQ(EmuFrameCounter, counter) << c.label;
        EXPECT_EQ(Read16(0x04000000), 0x0080) << c.label;  // the shadow was not copied
        EXPECT_EQ(EmuKeyState.held, 0) << c.label;          // nor the keys converted
        EXPECT_EQ(EmuMissedVBlankCount(), 1u) << c.label;
        EXPECT_EQ(AppDrawnFrameCounter, drawn + 1) << c.label;  // exactly one host frame
        EXPECT_EQ(BCmdManagerGet()->hasRun, 1) << c.label;
        EXPECT_NE(EmuLineTables.selector & 1, selector & 1) << c.label;
    }
}

// ---- colour work ----------------------------------------------------------------------------

TEST_F(EmuVBlankTest, BrightnessFadeOfTheGameColours) {
    struct Case {
        uint8_t mode, inidisp;
        uint16_t expected;  // colour (31, 31, 31) after the fade
        bool written;       // whether the faded buffer is written at all
    } const cases[] = {
        {1, 0x0F, 0x7FFF, true},                        // full brightness: copied
        {1, 0x8F, 0x0000, true},                        // forced blank: black
        {1, 0x07, Colour(14, 14, 14), true},            // 31 x 119 >> 8
        {1, 0x00, 0x0000, true},
        {6, 0x0F, 0x1234, false},                       // battle at full brightness: left alone
        {6, 0x08, Colour(16, 16, 16), true},            // 31 x 136 >> 8
    };
    for (const Case& c : cases) {
        PendingReset();
        EmuScreenMode = c.mode;
        ppu::kInidisp.Set(c.inidisp);
        for (uint32_t i = 0; i < 416; ++i) {
            Write16(kEmuGameColours + 2 * i, 0x7FFF);
            Write16(kEmuFadedGameColours + 2 * i, 0x1234);
        }
        EmuApplyBrightness();
        for (uint32_t i = 0; i < 416; ++i)
            ASSERT_EQ(Read16(kEmuFadedGameColours + 2 * i), c.written ? c.expected : 0x1234)
                << "mode " << int(c.mode) << " INIDISP " << int(c.inidisp) << " colour " << i;
    }
}

// The renderer's fade: a covering fade-out of 10 frames, and the colour it fades to.
void StartCoveringFade() {
    GfxCreateFadeObjects();
    GfxEnableFadeLayer();
    GfxEnableBlankCheck();
    GfxAllowFadeCancel();
    GfxFadeOut(1, 10);  // white
}
float FadeTargetRed() { return GfxGetFadeManager()->targetR; }

TEST_F(EmuVBlankTest, BlackPaletteSetsABlackFadeAndKeepsIt) {
    StartCoveringFade();
    ASSERT_EQ(GfxIsFadeCovering(), 1);
    ppu::kInidisp.Set(0x80);  // forced blank: everything faded to black
    EmuApplyBrightness();
    EXPECT_EQ(GfxIsPaletteBlack(), 1);
    EXPECT_EQ(FadeTargetRed(), 0.0f);  // the black fade colour
    EXPECT_EQ(GfxGetFadeManager()->targetA, 1.0f);
    EXPECT_EQ(GfxIsFadeCovering(), 1);
}

TEST_F(EmuVBlankTest, VisiblePaletteCancelsACoveringFade) {
    FillPalettes();
    for (uint8_t inidisp : {0x08, 0x0F}) {
        StartCoveringFade();
        ppu::kInidisp.Set(inidisp);
        EmuApplyBrightness();
        EXPECT_EQ(GfxIsFadeCovering(), inidisp == 0x0F ? 1 : 0) << int(inidisp);
        EXPECT_EQ(FadeTargetRed(), 1.0f) << int(inidisp);  // still the fade's own white
    }
}

TEST_F(EmuVBlankTest, BattleBrightnessCancelsTheFadeWhenItFades) {
    FillPalettes();
    EmuScreenMode = kScreenModeBattle;
    StartCoveringFade();
    ppu::kInidisp.Set(0x0F);
    EmuApplyBrightness();
    EXPECT_EQ(GfxIsFadeCovering(), 1);  // full brightness in battle: nothing to fade
    ppu::kInidisp.Set(0x08);
    EmuApplyBrightness();
    EXPECT_EQ(GfxIsFadeCovering(), 0);
}

TEST_F(EmuVBlankTest, WhiteFadeAtLevelFifteenTurnsEveryColourWhite) {
    FillPalettes();
    EmuSetWhiteFade(1, 15);
    EXPECT_EQ(EmuFadeControl, 0x0F01);
    EmuEndFrame();
    for (uint32_t i = 0; i < 416; ++i) ASSERT_EQ(Read16(kEmuFadedPortPalettes + 2 * i), 0x7FFF) << i;
}

TEST_F(EmuVBlankTest, WhiteFadeLevelsAddToEveryChannel) {
    Write16(kEmuPortPalettes, Colour(0, 10, 31));
    EmuApplyWhiteFade(5);  // w = 85, f = 31 x 85 >> 8 = 10
    EXPECT_EQ(Read16(kEmuFadedPortPalettes), Colour(10, 20, 31));
    EmuApplyWhiteFade(0);
    EXPECT_EQ(Read16(kEmuFadedPortPalettes), Colour(0, 10, 31));
}

TEST_F(EmuVBlankTest, FixedColourIsOffWithColdataE0) {
    ppu::kColdata.Set(0xE0);
    ppu::kCgadsub.Set(0x42);
    EmuFixedColorApplied = 1;
    EmuEndFrame();
    EXPECT_EQ(EmuFixedColorApplied, 0);
    EXPECT_EQ(EmuRememberedCgadsub, 0x42);
}

TEST_F(EmuVBlankTest, FixedColourIsAppliedOnlyInTheFieldAtFullBrightness) {
    struct Case {
        uint8_t mode, inidisp;
        bool applied;
    } const cases[] = {{1, 15, true}, {1, 14, false}, {1, 0x8F, false}, {0, 15, false}, {6, 15, false}};
    for (const Case& c : cases) {
        EmuScreenMode = c.mode;
        ppu::kInidisp.Set(c.inidisp);
        ppu::kColdata.Set(0x85);
        ppu::kCgadsub.Set(0x11);
        EmuRememberedCgadsub = 0;
        EmuEndFrame();
        EXPECT_EQ(EmuFixedColorApplied, c.applied ? 1 : 0) << int(c.mode) << " " << int(c.inidisp);
        EXPECT_EQ(EmuRememberedCgadsub, c.applied ? 0 : 0x11) << int(c.mode) << " " << int(c.inidisp);
    }
}

TEST_F(EmuVBlankTest, FixedColourAddsToItsRangesOnly) {
    for (uint32_t i = 0; i < 128; ++i) Write16(kEmuPortPalettes + 2 * i, Colour(1, 2, 3));
    for (uint32_t i = 0; i < 416; ++i) {
        Write16(kEmuGameColours + 2 * i, Colour(1, 2, 3));
        Write16(kEmuFadedGameColours + 2 * i, 0x1111);  // what the brightness fade left
    }
    EmuApplyFixedColor(0x85, 0);  // blue 5
    const uint16_t plus = Colour(1, 2, 8);
    for (uint32_t i = 0; i < 128; ++i) ASSERT_EQ(Read16(kEmuFadedPortPalettes + 2 * i), plus) << "port " << i;
    for (uint32_t i = 0; i < 416; ++i) {
        uint16_t expected = 0x1111;
        if (i >= 4 && i <= 120) expected = plus;
        if (i == 121) expected = Colour(1, 2, 3);
        ASSERT_EQ(Read16(kEmuFadedGameColours + 2 * i), expected) << "game colour " << i;
    }
}

TEST_F(EmuVBlankTest, FixedColourSubtractsAndClampsAtZero) {
    Write16(kEmuGameColours + 2 * 20, Colour(3, 9, 9));
    EmuApplyFixedColor(0x65, 1);  // red and green 5, subtracted
    EXPECT_EQ(Read16(kEmuFadedGameColours + 2 * 20), Colour(0, 4, 9));
    Write16(kEmuGameColours + 2 * 20, Colour(30, 0, 28));
    EmuApplyFixedColor(0xBF, 0);  // red and blue 31, added
    EXPECT_EQ(Read16(kEmuFadedGameColours + 2 * 20), Colour(31, 0, 31));
}

TEST_F(EmuVBlankTest, FixedColourOnTheTwoExemptMapsTouchesColoursFourToFifteenOnly) {
    for (int map : {336, 356}) {
        for (uint32_t i = 0; i < 416; ++i) {
            Write16(kEmuGameColours + 2 * i, Colour(1, 1, 1));
            Write16(kEmuFadedGameColours + 2 * i, 0x2222);
        }
        EmuMapWrite16(0x02000082, map);
        EmuApplyFixedColor(0x85, 0);
        for (uint32_t i = 0; i < 130; ++i)
            ASSERT_EQ(Read16(kEmuFadedGameColours + 2 * i), i >= 4 && i <= 15 ? Colour(1, 1, 6) : 0x2222)
                << "map " << map << " colour " << i;
    }
    EmuMapWrite16(0x02000082, 0);
}

TEST_F(EmuVBlankTest, BattleUploadAtFullBrightnessTakesTheUnfadedPalettes) {
    FillPalettes();
    EmuScreenMode = kScreenModeBattle;
    EmuUploadPalette();
    EXPECT_EQ(Read16(kEmuPortPalettes), Read16(kEmuGameColours));
    for (uint32_t i = 0; i < 416; ++i)
        ASSERT_EQ(Read16(kEmuPaletteBase + 2 * i), Read16(kEmuPortPalettes + 2 * i)) << i;
    EXPECT_EQ(Read16(kEmuPaletteBase + 0x340), 0);  // 832 bytes only
}

TEST_F(EmuVBlankTest, UploadBlackTestRunsByModeAndLevel) {
    // The faded buffers are all black; whether the upload reacts shows in the fade colour.
    struct Case {
        uint8_t mode, inidisp;
        bool blackFade;
    } const cases[] = {{6, 15, true}, {6, 0, false}, {1, 0, true}, {1, 5, false}, {1, 15, false}};
    for (const Case& c : cases) {
        StartCoveringFade();
        EmuScreenMode = c.mode;
        ppu::kInidisp.Set(c.inidisp);
        EmuUploadPalette();
        EXPECT_EQ(FadeTargetRed(), c.blackFade ? 0.0f : 1.0f) << int(c.mode) << " " << int(c.inidisp);
    }
}

TEST_F(EmuVBlankTest, FadePaletteScalesWholeBlocks) {
    for (uint32_t i = 0; i < 20; ++i) Write16(0x02003000 + 2 * i, 0x7FFF);
    EmuFadePalette(0x02003000, 0x02004000, 7, 40);  // one block of 16 colours
    for (uint32_t i = 0; i < 16; ++i) ASSERT_EQ(Read16(0x02004000 + 2 * i), Colour(14, 14, 14)) << i;
    EXPECT_EQ(Read16(0x02004000 + 32), 0);
    EmuFadePalette(0x02003000, 0x02004000, 15, 32);
    EXPECT_EQ(Read16(0x02004000), 0x7FFF);
    EmuFadePalette(0x02003000, 0x02003000, 0, 8);
    EXPECT_EQ(Read16(0x02003000 + 6), 0);
    EXPECT_EQ(Read16(0x02003000 + 8), 0x7FFF);
}

TEST_F(EmuVBlankTest, LightenPaletteMovesColoursTowardWhite) {
    Write16(0x02003000, 0);
    Write16(0x02003002, Colour(0, 15, 31));
    EmuLightenPalette(0x02003000, 0x02003000, 14, 32);  // a = 8
    EXPECT_EQ(Read16(0x02003000), 0);  // black stays black
    EXPECT_EQ(Read16(0x02003002), Colour(1, 16, 31));
    EmuLightenPalette(0x02003000, 0x02003000, 0, 32);  // level 0: nothing
    EXPECT_EQ(Read16(0x02003002), Colour(1, 16, 31));
    Write16(0x02003002, Colour(0, 0, 1));
    EmuLightenPalette(0x02003000, 0x02003000, 1, 32);  // a = 112
    EXPECT_EQ(Read16(0x02003002), Colour(27, 27, 27));
}

TEST_F(EmuVBlankTest, ResetDisplayStateClearsFadeAffineAndShadow) {
    EmuSetWhiteFade(1, 9);
    EmuPpuRegisters.pa = 7;
    EmuPpuRegisters.pb = 7;
    EmuPpuRegisters.pc = 7;
    EmuPpuRegisters.pd = 7;
    EmuDisplayShadow::Write16(0x10, 0x55);
    EmuResetDisplayState();
    EXPECT_EQ(EmuFadeControl, 0);
    EXPECT_EQ(EmuPpuRegisters.pa, 256);
    EXPECT_EQ(EmuPpuRegisters.pb, 0);
    EXPECT_EQ(EmuPpuRegisters.pc, 0);
    EXPECT_EQ(EmuPpuRegisters.pd, 256);
    EXPECT_EQ(EmuDisplayShadow::Read16(0x10), 0);
}

}  // namespace

}  // namespace vblank_test
