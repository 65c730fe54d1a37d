// Port bridges: the virtual pad's decision, party-change maps, scene waits against an
// injected clock and event pump, the palette save, the flag clears and the map fix.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "store/menu_game_data.h"
#include "../support/navigation_screens.h"
#include "../render/render_test_support.h"
#include "common/pending_call.h"
#include "store/virtual_pad.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "bridges/port_bridges.h"
#include "machine/screen_mode.h"
#include "render/blend.h"
#include "render/fade_controls.h"
#include "ui/ui_mgr.h"
#include "support/test_paths.h"

namespace port_bridges_test {

namespace {

double g_now = 0.0;
double g_clockStep = 0.0;  // added on every read of the clock
int g_pumps = 0;
double g_pumpStep = 0.0;  // added by every pump

double FakeClock() {
    const double t = g_now;
    g_now += g_clockStep;
    return t;
}
void FakePump() {
    ++g_pumps;
    g_now += g_pumpStep;
}

constexpr uint32_t kCounter = 0x020000E3;
void SetMap(uint32_t map) { EmuMapWrite16(0x02000082, map); }
void SetTile(uint32_t x, uint32_t y) {
    EmuMapWrite8(0x020000AF, x);
    EmuMapWrite8(0x020000B0, y);
}

class PortBridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmuResetPortBridgeState();
        AppResetVirtualPad();
        g_now = 5000.0;
        g_clockStep = 0.0;
        g_pumps = 0;
        g_pumpStep = 0.0;
        EmuSetBridgeClock(FakeClock);
        EmuSetWaitPump(FakePump);
        SetMap(1);
        SetTile(0, 0);
        EmuScreenMode = kScreenModeField;
        // A fade or a brightness overlay an earlier test left hides the pad: no fade layer,
        // and a frame with the overlay off forgets the overlay.
        GfxDisableFadeLayer();
        GfxDisableBrightnessOverlay();
        GfxDrawBrightnessOverlay();
        PendingReset();
    }
    void TearDown() override {
        EmuSetBridgeClock(nullptr);
        EmuSetWaitPump(nullptr);
        EmuResetPortBridgeState();
        SetMap(0);
        EmuScreenMode = kScreenModeNone;
        PendingReset();
    }
    // A running fade-out of the renderer's fade manager covers the screen.
    static void CoverWithFade(bool on) {
        if (on) {
            GfxCreateFadeObjects();
            GfxEnableFadeLayer();
            GfxFadeOut(0, 30);
            ASSERT_EQ(GfxIsFadeCovering(), 1);
        } else {
            GfxDisableFadeLayer();
            GfxDestroyFadeManager();
        }
    }
    // One host frame's pad decision; true when the pad ends up enabled.
    static bool PadShown() {
        AppVirtualPadState.active = 2;  // neither answer: the decision must set it
        EmuUpdateVirtualPad();
        return AppVirtualPadState.active == 1;
    }
};

// ---- virtual pad -------------------------------------------------------------------------------

TEST_F(PortBridgeTest, PadDecision) {
    struct Case {
        const char* what;
        uint32_t map;
        int screenMode;
        int wmPadState;
        bool suppressed, fade, iconActive;
        bool shown;
    } const cases[] = {
        {"field", 1, 1, -1, false, false, false, true},
        {"suppressed", 1, 1, -1, true, false, false, false},
        {"fade covering", 1, 1, -1, false, true, false, false},
        {"world map mode 3, pad state unset", 0, 3, -1, false, false, false, true},
        {"world map mode 3, pad state 10", 0, 3, 10, false, false, false, false},
        {"world map mode 2, menu icon idle", 0, 2, -1, false, false, false, false},
        {"world map mode 4, menu icon playing", 0, 4, -1, false, false, true, true},
        {"world map other mode", 0, 8, 10, false, false, false, true},
    };
    fieldwin::Screens screens;
    navscreens::WriteIconAndHintLayouts(screens.folder);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EmuResetPortBridgeState();
        PendingReset();
        SetMap(c.map);
        EmuScreenMode = static_cast<uint8_t>(c.screenMode);
        if (c.wmPadState != -1) EmuSetWorldMapPadState(c.wmPadState);
        if (c.suppressed) EmuSuppressVirtualPad();
        CoverWithFade(c.fade);
        if (c.iconActive)
            UiFieldMenuIconOpen();
        else
            UiFieldMenuIconClose();
        EXPECT_EQ(PadShown(), c.shown);
        CoverWithFade(false);
    }
    UiFieldMenuIconClose();
    MenuGameData::Release();  // the icon's window layout made the menus' view for its colour
}

TEST_F(PortBridgeTest, DelayHidesThePadForItsFrames) {
    EXPECT_EQ(EmuSetVirtualPadDelay(16), 16);
    for (int frame = 1; frame <= 16; ++frame) EXPECT_FALSE(PadShown()) << frame;
    EXPECT_TRUE(PadShown());
}

TEST_F(PortBridgeTest, DelayAlsoRunsDownUnderAFade) {
    EmuSetVirtualPadDelay(3);
    CoverWithFade(true);
    for (int frame = 0; frame < 3; ++frame) EXPECT_FALSE(PadShown());
    CoverWithFade(false);
    EXPECT_TRUE(PadShown());
}

TEST_F(PortBridgeTest, PartyChangeMaps) {
    SetMap(30);
    EmuSuppressVirtualPad();
    EmuPartyChangeOpened();  // not a party-change map
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 1);

    SetMap(51);
    EmuPartyChangeOpened();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0);
    EmuMapWrite8(0x02001CF5, 2);
    EmuMapWrite8(0x0200055D, 2);
    EmuCheckPartySwitch();
    EXPECT_EQ(EmuIsPartySwitchPending(), 0);
    EmuMapWrite8(0x02001CF5, 3);
    EmuCheckPartySwitch();
    EXPECT_EQ(EmuIsPartySwitchPending(), 1);
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 1);
    EmuAllowVirtualPad();
    EXPECT_FALSE(PadShown());  // a pending switch still hides the pad
    EmuClearPartySwitch();
    EXPECT_EQ(EmuIsPartySwitchPending(), 0);
    EXPECT_TRUE(PadShown());

    SetMap(22);
    EmuPartyChangeClosed();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 1);
    EmuAllowVirtualPad();
    EmuEndPartyChangeMaps();
    EmuPartyChangeClosed();
    EXPECT_EQ(EmuIsVirtualPadSuppressed(), 0);
    EmuCheckPartySwitch();
    EXPECT_EQ(EmuIsPartySwitchPending(), 0);
}

// ---- scene timing ---------------------------------------------------------------------------------

// Catch-up after `lag` seconds behind real time (30 scene frames counted, 0.5 s, so the
// frame count is part of the lag computation).
int CatchUpAfter(int (*wait)(uint32_t), uint32_t counter, double lag) {
    EmuMapWrite16(kCounter, counter);
    g_now = 100.0;
    EmuStartSceneTimer();
    for (int i = 0; i < 30; ++i) EmuCountSceneFrame();
    g_now = 100.0 + 0.5 + lag;
    wait(kCounter);
    EmuStopSceneTimer();
    return EmuMapRead16(kCounter);
}

TEST_F(PortBridgeTest, CatchUpTakesTheLostFramesDownToTheFloor) {
    struct Case {
        int (*wait)(uint32_t);
        uint32_t counter;
        double lag;
        int left;
    } const cases[] = {
        {EmuCatchUpWait30, 100, 0.5, 70}, {EmuCatchUpWait30, 100, 2.0, 30}, {EmuCatchUpWait30, 20, 2.0, 20},
        {EmuCatchUpWait30, 100, 0.2, 100}, {EmuCatchUpWait40, 100, 0.5, 70}, {EmuCatchUpWait40, 100, 2.0, 40},
        {EmuCatchUpWait40, 35, 2.0, 35},
    };
    for (const Case& c : cases) EXPECT_EQ(CatchUpAfter(c.wait, c.counter, c.lag), c.left) << c.counter << " " << c.lag;
}

TEST_F(PortBridgeTest, CatchUpNeedsTheSceneTimer) {
    EmuMapWrite16(kCounter, 100);
    g_now = 100.0;
    EmuStartSceneTimer();
    EmuStopSceneTimer();
    g_now = 110.0;
    EXPECT_EQ(EmuCatchUpWait30(kCounter), 0);
    EXPECT_EQ(EmuCatchUpWait30Map236(kCounter), 0);
    EXPECT_EQ(EmuMapRead16(kCounter), 100);
}

TEST_F(PortBridgeTest, CatchUpOnMap236) {
    SetMap(236);
    SetTile(5, 15);  // rows 10 to 25: nothing
    EXPECT_EQ(CatchUpAfter(EmuCatchUpWait30, 100, 2.0), 100);
    SetTile(8, 9);
    EXPECT_EQ(CatchUpAfter(EmuCatchUpWait30, 330, 2.0), 330);  // the step wait spares 330 here
    EXPECT_EQ(CatchUpAfter(EmuCatchUpWait40, 330, 2.0), 330 - 120);
    SetTile(13, 28);
    EXPECT_EQ(CatchUpAfter(EmuCatchUpWait30Map236, 100, 2.0), 120);  // raised after the catch-up
    EXPECT_EQ(CatchUpAfter(EmuCatchUpWait30Map236, 200, 0.0), 200);
    SetMap(237);
    EXPECT_EQ(CatchUpAfter(EmuCatchUpWait30Map236, 100, 2.0), 30);
}

TEST_F(PortBridgeTest, WaitSinceMarkPumpsEventsUntilTheTimeHasPassed) {
    g_pumpStep = 0.1;
    EmuMarkTime();
    const double start = g_now;
    EXPECT_EQ(EmuWaitSinceMark(5), 1);
    EXPECT_NEAR(g_now - start, 5.0, 0.11);
    EXPECT_GE(g_pumps, 49);  // every poll pumps the events
}

TEST_F(PortBridgeTest, WaitWithoutAMarkReturnsAtOnce) {
    g_pumpStep = 0.1;
    EXPECT_EQ(EmuWaitSinceMark(5), 1);
    EXPECT_EQ(g_pumps, 0);
    // The wait set the mark: the next one waits.
    EmuWaitSinceMark(1);
    EXPECT_GE(g_pumps, 9);
}

TEST_F(PortBridgeTest, WaitIsBoundedToTenSeconds) {
    g_pumpStep = 0.5;
    EmuMarkTime();
    const double start = g_now;
    EmuWaitSinceMark(74);
    EXPECT_NEAR(g_now - start, 10.0, 0.51);
}

// The ten seconds count from the call, not from the mark; time that passed since the
// mark counts toward the request.
TEST_F(PortBridgeTest, WaitCountsItsBoundFromTheCallAndTheRequestFromTheMark) {
    g_pumpStep = 0.5;
    EmuMarkTime();
    const double mark = g_now;
    g_now += 3.0;  // the scene ran on for three seconds before it asks
    EmuWaitSinceMark(74);
    EXPECT_NEAR(g_now - mark, 13.0, 0.51);

    EmuMarkTime();
    g_now += 6.0;
    g_pumps = 0;
    EmuWaitSinceMark(5);  // already passed: no wait
    EXPECT_EQ(g_pumps, 0);

    EmuMarkTime();
    const double second = g_now;
    g_now += 2.0;
    EmuWaitSinceMark(5);  // three more seconds
    EXPECT_NEAR(g_now - second, 5.0, 0.51);
}

TEST_F(PortBridgeTest, WaitEndsWhenTheClockGoesBack) {
    g_pumpStep = -3600.0;  // the system time is set back an hour while waiting
    EmuMarkTime();
    EmuWaitSinceMark(5);
    EXPECT_EQ(g_pumps, 1);
}

// Without an injected pump the wait drains the host's event queue while it waits.
TEST_F(PortBridgeTest, DefaultPumpIsTheHostEventPump) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError();
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_USEREVENT;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
    EmuSetWaitPump(nullptr);
    g_clockStep = 0.5;
    EmuMarkTime();
    EmuWaitSinceMark(2);
    SDL_PumpEvents();
    EXPECT_EQ(SDL_PeepEvents(&e, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT), 0);
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

TEST_F(PortBridgeTest, SceneCues) {
    struct Case {
        int cue, seconds;
    } const cases[] = {{40, 53}, {50, 49}, {60, 51}, {70, 45}, {80, 49}, {90, 59}, {100, 74},
                       {110, 48}, {120, 39}, {130, 49}, {135, 46}, {55, 0}, {0, 0}};
    for (const Case& c : cases) EXPECT_EQ(EmuSceneCueSeconds(c.cue), c.seconds) << c.cue;

    g_pumpStep = 0.25;
    EmuMarkTime();
    EXPECT_EQ(EmuWaitSceneCue(55), 0);
    EXPECT_EQ(EmuWaitSceneCue(-1), 0xFFFF);
    EXPECT_EQ(EmuWaitSceneCue(0xFFFF), 0xFFFF);
    EXPECT_EQ(g_pumps, 0);
    EXPECT_EQ(EmuWaitSceneCue(120), 0);
    EXPECT_GE(g_pumps, 39);
}

// ---- palette, flags, map fix, scenes ------------------------------------------------------------

TEST_F(PortBridgeTest, PaletteSaveRoundTrip) {
    uint8_t* source = EmuMemory::WorkRam() + 0x7400;
    for (int i = 0; i < 512; ++i) source[i] = static_cast<uint8_t>(i * 7);
    EmuSavePaletteBuffer(0x02007400);
    std::memset(source, 0, 512);
    EmuCopyPaletteAside(0x02007400);
    EXPECT_EQ(source[1], 0);
    EmuRestorePaletteBuffer(0x02007400);
    for (int i = 0; i < 512; ++i) ASSERT_EQ(source[i], static_cast<uint8_t>(i * 7)) << i;
    EXPECT_EQ(PaletteSave[3], 21);
}

// A restore that starts 16 bytes before the end of work RAM writes those 16 bytes only.
TEST_F(PortBridgeTest, PaletteRestoreStaysInTheMap) {
    std::memset(PaletteSave, 0x6D, sizeof PaletteSave);
    std::memset(EmuMemory::Rom(), 0, 16);
    EmuResetStrayCounts();
    const uint32_t at = kEmuWorkRamBase + kEmuWorkRamSize - 16;
    EmuRestorePaletteBuffer(at);
    EXPECT_EQ(EmuMapRead8(at + 15), 0x6D);
    EXPECT_EQ(EmuMemory::Rom()[0], 0);
    EXPECT_GT(EmuStrayWriteCount(), 0u);
    EmuResetStrayCounts();
}

TEST_F(PortBridgeTest, ClearsFlags76To80OfPage3) {
    // Page 3 of the event flags starts at 0x02001EE0: flags 76-79 are the high nibble of
    // its byte 9, flag 80 the lowest bit of byte 10.
    uint8_t* page3 = EmuMemory::WorkRam() + 0x1EE0;
    const uint8_t saved[3] = {page3[9], page3[10], page3[11]};
    page3[9] = page3[10] = page3[11] = 0xFF;
    EmuClearFlags76To80();
    EXPECT_EQ(page3[9], 0x0F);
    EXPECT_EQ(page3[10], 0xFE);
    EXPECT_EQ(page3[11], 0xFF);
    std::memcpy(page3 + 9, saved, 3);
}

TEST_F(PortBridgeTest, TintDirectionsWithoutAChange) {
    int r = 9, g = 9, b = 9;
    EmuGetTintDirections(&r, &g, &b);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 0);
    EXPECT_EQ(b, 0);
    EmuGetTintDirections(nullptr, nullptr, nullptr);
}

TEST_F(PortBridgeTest, FixesTheTilesOfMap280Only) {
    uint8_t* layer = EmuMemory::WorkRam() + 0x10000;
    std::memset(layer, 0, 0x8000);
    SetMap(279);
    EmuFixMap280Tiles();
    for (int i = 0; i < 0x8000; ++i) ASSERT_EQ(layer[i], 0) << i;

    SetMap(280);
    EmuFixMap280Tiles();
    struct Cell {
        int x, y, tile;
    } const cells[] = {{53, 110, 1},  {52, 110, 239}, {53, 109, 150}, {52, 109, 239}, {34, 111, 1},
                       {33, 111, 239}, {34, 110, 150}, {33, 110, 239}, {40, 106, 1},  {40, 111, 1},
                       {39, 106, 223}, {39, 107, 239}, {39, 110, 239}, {39, 111, 255}, {39, 112, 190}};
    for (const Cell& c : cells) EXPECT_EQ(layer[256 * c.y + c.x], c.tile) << c.x << "," << c.y;
    int written = 0;
    for (int i = 0; i < 0x8000; ++i) written += layer[i] != 0;
    EXPECT_EQ(written, 21);
}

TEST_F(PortBridgeTest, SkyIslandFlashOpensOnceWithItsScale) {
    EmuOpenSkyIslandFlash();  // no UI manager: nothing kept
    EmuCloseSkyIslandFlash();

    // The flash's row (an animation screen) on a layout of shapes only.
    render_test::DataFolder folder;
    std::ifstream in(std::filesystem::path(QX7_TEST_DATA) / "flb/layouts/clip.flb", std::ios::binary);
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    folder.Write("Flb/Event/Demo_SkyIsland.flb.gz", file);
    UiMgrInit();
    EmuOpenSkyIslandFlash();
    EmuOpenSkyIslandFlash();
    ASSERT_EQ(UiGetMgr()->Records().size(), 1u);  // opened once
    cUiFlbBase* screen = UiGetMgr()->Records().front().screen;
    EXPECT_STREQ(screen->idString, "EVENT_FLASH_SKYISLANDDEMO");
    EXPECT_EQ(screen->Layout()->overrideScaleX, 1.0f);
    EXPECT_EQ(screen->Layout()->overrideScaleY, 1.0f);
    EmuCloseSkyIslandFlash();
    EmuCloseSkyIslandFlash();
    EXPECT_EQ(UiGetMgr()->Records().size(), 0u);
    UiMgrShutdown();
}

TEST_F(PortBridgeTest, ObjectScriptMark) {
    EmuSetObjectScriptMark(0xDEADBEEF);
    EXPECT_EQ(EmuGetObjectScriptMark(), 0xDEADBEEFu);
}

}  // namespace

}  // namespace port_bridges_test
