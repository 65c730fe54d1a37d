/*
 * Serves the game's calls that depend on host time or host state: the virtual pad, scene timing,
 * cue waits, palette saving, a map patch and a flash screen. The calls share g_state, which
 * EmuResetPortBridgeState returns to its defaults. Pad calls mostly just record conditions, and
 * EmuUpdateVirtualPad settles them into shown or hidden. For scene timing the timer is started,
 * frames are counted as they run, and the catch-up calls compare that count with the clock and
 * shorten a wait counter in emulated memory. Cue waits are separate and measure from their own
 * time mark.
 */
#include "bridges/port_bridges.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "store/host_frame.h"
#include "bridges/ui_bridges.h"
#include "store/pacing.h"
#include "store/virtual_pad.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/screen_mode.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "render/fade_controls.h"
#include "render/screen_tint.h"
#include "bridges/screen_services.h"
#include "ui/ui_mgr.h"

namespace {

constexpr uint32_t kPaletteSaveBytes = sizeof PaletteSave;
// Stands for no time taken, so a replacement clock must not return exactly this value.
constexpr double kNoMark = -1.0;
// One emulated frame as the game's float constant.
constexpr double kFrameSeconds = 0.016666660085320473;
// Seconds of lag that are tolerated, about 15 frames, before a counter is touched.
constexpr double kCatchUpThreshold = 0.25;
// Upper limit in seconds for a single call of EmuWaitSinceMark, however old or new the mark is.
constexpr double kLongestWait = 10.0;
constexpr int kSkyIslandFlashScreen = 269;

struct SceneTimerState {
    uint8_t active = 0;
    double start = 0.0;
    // Times kFrameSeconds, this is how long the scene should have taken so far.
    uint32_t countedFrames = 0;
    // Seconds the host was paused (focus lost) while the timer ran: no frames run then and
    // the music is suspended, so that time is not lag.
    double correction = 0.0;
    // Clock reading at which the current pause began, or kNoMark while not paused.
    double pausedAt = kNoMark;
};

struct State {
    uint8_t virtualPadSuppressed = 0;
    uint8_t partyChangeMaps = 0;
    uint8_t partySwitchPending = 0;
    // Updates for which the pad still stays hidden; EmuUpdateVirtualPad counts it down.
    int32_t virtualPadDelay = 0;
    int16_t wmPadState = -1;
    uint32_t objectScriptMark = 0;
    SceneTimerState sceneTimer;
    double timeMark = kNoMark;
    // Handle of the open flash screen, -1 while there is none.
    int floatContinentFlash = -1;
    uint8_t unreadFlag = 0;
    uint8_t unreadFlag2 = 0;
};

State g_state;

void DefaultWaitPump() {
    HostPumpEvents();
    // The wait polls a wall clock; yielding a moment keeps it from spinning a core.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// Neither pointer is ever null: the setters put the default back when given null.
EmuClockFn g_clock = AppNowSeconds;
EmuPumpFn g_pump = DefaultWaitPump;

bool OnPartyChangeMap() {
    const uint16_t map = wram::kFieldMapNumber.Get();
    return map == 51 || map == 22;
}

int TintDirection(int16_t change) { return change > 0 ? 1 : change < 0 ? 2 : 0; }

// Catch-up of a scene wait counter with floor `floor`: the counter loses the frames the
// scene has fallen behind real time, but never goes below the floor.
int CatchUp(uint32_t counter, uint32_t floor, bool stepWait) {
    // 0 tells the caller that no timer runs. Otherwise the answer is 1, even if the counter was
    // left as it was.
    if (!g_state.sceneTimer.active) return 0;
    if (wram::kFieldMapNumber.Get() == 236) {
        const uint8_t row = wram::kPartyTileY.Get();
        // On this map the counter is left alone in rows 10 to 25, and for step waits also on tile
        // (8, 9) while it stands at 330.
        if (row >= 10 && row <= 25) return 1;
        if (stepWait && wram::kPartyTileX.Get() == 8 && row == 9 && EmuMapRead16(counter) == 330) return 1;
    }
    // Real time since the start, less pauses, less the time the counted frames stand for. Started
    // at 100 and read at 110 with 540 frames counted, the lag is about 1 second, or 60 frames.
    const double lag = EmuBridgeNow() - g_state.sceneTimer.start - g_state.sceneTimer.correction -
                       g_state.sceneTimer.countedFrames * kFrameSeconds;
    if (lag > kCatchUpThreshold) {
        const uint32_t v = EmuMapRead16(counter);
        // A counter already below the floor is not raised, and the test keeps v - floor from
        // wrapping.
        if (v >= floor) {
            const double behind = lag / kFrameSeconds;
            // Capped first, because converting a double too large for uint32_t is undefined.
            const uint32_t k = behind >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<uint32_t>(behind);
            // With 60 frames behind and a floor of 30, a counter of 100 drops to 40, while one of
            // 80 stops at 30.
            EmuMapWrite16(counter, k > v - floor ? floor : v - k);
        }
    }
    return 1;
}

}  // namespace

// ---- clock and pump ------------------------------------------------------------------------

void EmuSetBridgeClock(EmuClockFn clock) { g_clock = clock ? clock : AppNowSeconds; }
void EmuSetWaitPump(EmuPumpFn pump) { g_pump = pump ? pump : DefaultWaitPump; }
double EmuBridgeNow() { return g_clock(); }

// The clock and pump hooks are not part of the state and survive a reset.
void EmuResetPortBridgeState() {
    g_state = State{};
    std::memset(PaletteSave, 0, sizeof PaletteSave);
}

// Seconds to wait for a cue, counted from the time mark; 0 means the cue has no wait.
int EmuSceneCueSeconds(int cue) {
    switch (cue) {
    case 40: return 53;
    case 50: case 80: case 130: return 49;
    case 60: return 51;
    case 70: return 45;
    case 90: return 59;
    case 100: return 74;
    case 110: return 48;
    case 120: return 39;
    case 135: return 46;
    default: return 0;
    }
}

extern "C" {

// ---- virtual pad -------------------------------------------------------------------------------

void EmuSuppressVirtualPad() { g_state.virtualPadSuppressed = 1; }
void EmuAllowVirtualPad() { g_state.virtualPadSuppressed = 0; }
int EmuIsVirtualPadSuppressed() { return g_state.virtualPadSuppressed; }

// Zero or less means no delay.
int EmuSetVirtualPadDelay(int frames) {
    g_state.virtualPadDelay = frames;
    return frames;
}

void EmuPartyChangeOpened() {
    if (!OnPartyChangeMap()) return;
    g_state.partyChangeMaps = 1;
    g_state.virtualPadSuppressed = 0;
}

// Hides the pad again only if EmuPartyChangeOpened ran before on these maps.
void EmuPartyChangeClosed() {
    if (OnPartyChangeMap() && g_state.partyChangeMaps) g_state.virtualPadSuppressed = 1;
}

// A party differing from the previous one marks a switch as pending, and the pad stays hidden
// until EmuClearPartySwitch.
void EmuCheckPartySwitch() {
    if (!g_state.partyChangeMaps || !OnPartyChangeMap()) return;
    if (wram::kCurrentParty.Get() != wram::kContactPreviousParty.Get()) {
        g_state.partySwitchPending = 1;
        g_state.virtualPadSuppressed = 1;
    }
}

void EmuEndPartyChangeMaps() { g_state.partyChangeMaps = 0; }
int EmuIsPartySwitchPending() { return g_state.partySwitchPending; }

void EmuClearPartySwitch() {
    // Without a pending switch nothing is touched, so a suppression set for another reason stays.
    if (!g_state.partySwitchPending) return;
    g_state.virtualPadSuppressed = 0;
    g_state.partySwitchPending = 0;
}

void EmuSetWorldMapPadState(int value) { g_state.wmPadState = static_cast<int16_t>(value); }

// The order of the tests matters: suppression comes first and freezes the delay, while a covering
// fade lets it run down.
void EmuUpdateVirtualPad() {
    if (g_state.virtualPadSuppressed || g_state.partySwitchPending) {
        AppDisableVirtualPad();
        return;
    }
    if (GfxIsFadeCovering() || GfxWasBrightnessOverlayDrawn()) {
        if (g_state.virtualPadDelay > 0) --g_state.virtualPadDelay;
        AppDisableVirtualPad();
        return;
    }
    // A delay of 2 hides the pad for two updates; the third goes on to the map rules.
    if (g_state.virtualPadDelay > 0) {
        --g_state.virtualPadDelay;
        AppDisableVirtualPad();
        return;
    }
    bool show = true;
    if (wram::kFieldMapNumber.Get() == 0) {  // the world map
        switch (EmuScreenMode) {
        case kScreenModeWorldRiding: show = g_state.wmPadState != 10; break;
        case kScreenModeWorldGround:
        case kScreenModeWorldFlight: show = EmuFieldMenuIconIsActive() != 0; break;
        default: break;
        }
    }
    if (show)
        AppEnableVirtualPad();
    else
        AppDisableVirtualPad();
}

void EmuSetObjectScriptMark(uint32_t value) { g_state.objectScriptMark = value; }
uint32_t EmuGetObjectScriptMark() { return g_state.objectScriptMark; }

// ---- palette and flags -------------------------------------------------------------------------

void EmuGetTintDirections(int* red, int* green, int* blue) {
    int16_t change[3] = {0, 0, 0};
    GfxGetScreenTintChange(&change[0], &change[1], &change[2]);
    int* out[3] = {red, green, blue};
    for (int i = 0; i < 3; ++i)
        if (out[i]) *out[i] = TintDirection(change[i]);
}

// Byte by byte through the map: an address near a region's end or outside every region
// reads 0 and drops writes instead of running into host state.
void EmuSavePaletteBuffer(uint32_t address) {
    for (uint32_t i = 0; i < kPaletteSaveBytes; ++i) PaletteSave[i] = EmuMapRead8(address + i);
}

void EmuRestorePaletteBuffer(uint32_t address) {
    for (uint32_t i = 0; i < kPaletteSaveBytes; ++i) EmuMapWrite8(address + i, PaletteSave[i]);
}

void EmuCopyPaletteAside(uint32_t /*address*/) {}

void EmuClearFlags76To80() {
    for (int n = 76; n <= 80; ++n) EvtClearFlagB(n);
}

// ---- scene timing ------------------------------------------------------------------------------

void EmuStartSceneTimer() {
    // A second start keeps the running timer and its original start time.
    if (g_state.sceneTimer.active) return;
    // The fields not listed take their defaults: no correction and no pause.
    g_state.sceneTimer = SceneTimerState{1, EmuBridgeNow(), 0};
}

void EmuStopSceneTimer() {
    if (!g_state.sceneTimer.active) return;
    g_state.sceneTimer = SceneTimerState{0, EmuBridgeNow(), 0};
}

// Only the first pause call counts until the resume. Paused at 50 and resumed at 53, the
// correction grows by 3 seconds.
void EmuPauseSceneTimer(int paused) {
    SceneTimerState& t = g_state.sceneTimer;
    if (paused != 0) {
        if (t.pausedAt == kNoMark) t.pausedAt = EmuBridgeNow();
        return;
    }
    if (t.pausedAt == kNoMark) return;
    const double seconds = EmuBridgeNow() - t.pausedAt;
    // A clock that went backwards adds nothing.
    if (t.active && seconds > 0) t.correction += seconds;
    t.pausedAt = kNoMark;
}

void EmuCountSceneFrame() {
    if (g_state.sceneTimer.active) ++g_state.sceneTimer.countedFrames;
}

int EmuCatchUpWait30(uint32_t counter) { return CatchUp(counter, 30, true); }
int EmuCatchUpWait40(uint32_t counter) { return CatchUp(counter, 40, false); }

int EmuCatchUpWait30Map236(uint32_t counter) {
    if (!CatchUp(counter, 30, true)) return 0;
    // Runs after the catch-up, which may have cut the counter to 30; on this tile it is lifted
    // back to 120.
    if (wram::kFieldMapNumber.Get() == 236 && wram::kPartyTileX.Get() == 13 && wram::kPartyTileY.Get() == 28 &&
        EmuMapRead16(counter) < 120)
        EmuMapWrite16(counter, 120);
    return 1;
}

void EmuMarkTime() { g_state.timeMark = EmuBridgeNow(); }

// Waits until the given seconds have passed since the mark. With the mark at 100 and 53 seconds
// asked, a call at 148 ends at 153, but a call at 130 ends at 140 through the limit. Without a
// mark there is no wait.
int EmuWaitSinceMark(int seconds) {
    if (g_state.timeMark != kNoMark) {
        const double started = EmuBridgeNow();
        for (;;) {
            const double now = EmuBridgeNow();
            if (now - g_state.timeMark >= seconds) break;
            if (now - started >= kLongestWait) break;
            // A clock set back would stretch the wait without bound; end it instead.
            if (now < started) break;
            // A replacement pump used with a replacement clock has to let that clock advance, or
            // the loop does not end.
            g_pump();
        }
    }
    // The next wait is measured from the end of this one, and the first call sets the mark.
    g_state.timeMark = EmuBridgeNow();
    return 1;
}

int EmuWaitSceneCue(int cue) {
    // Both forms of -1, full width and 16 bits, mean no cue and come back as 0xFFFF.
    if (cue == -1 || cue == 0xFFFF) return 0xFFFF;
    const int seconds = EmuSceneCueSeconds(cue);
    // A cue without a listed time returns at once and leaves the mark untouched.
    if (seconds > 0) EmuWaitSinceMark(seconds);
    return 0;
}

// ---- map fix and scenes ------------------------------------------------------------------------

void EmuFixMap280Tiles() {
    if (wram::kFieldMapNumber.Get() != 280) return;
    struct Cell {
        uint8_t x, y, tile;
    };
    static constexpr Cell kCells[] = {
        {53, 110, 1},   {52, 110, 239}, {53, 109, 150}, {52, 109, 239}, {34, 111, 1},   {33, 111, 239},
        {34, 110, 150}, {33, 110, 239}, {40, 106, 1},   {40, 107, 1},   {40, 108, 1},   {40, 109, 1},
        {40, 110, 1},   {40, 111, 1},   {39, 106, 223}, {39, 107, 239}, {39, 108, 239}, {39, 109, 239},
        {39, 110, 239}, {39, 111, 255}, {39, 112, 190},
    };
    // Rows are 256 bytes wide, so cell (53, 110) lies 28213 bytes into the layer.
    for (const Cell& c : kCells) EmuMapWrite8(wram::kLayerMap0 + 256u * c.y + c.x, c.tile);
}

void EmuOpenSkyIslandFlash() {
    // One flash at a time: a second open would lose the handle needed to close the first.
    if (g_state.floatContinentFlash != -1) return;
    const int handle = EmuOpenUiScreen(kSkyIslandFlashScreen);
    // The stored handle stays -1, so a later call can try again.
    if (handle <= 0) return;  // no UI manager, or the screen could not be made
    g_state.floatContinentFlash = handle;
    if (cUiFlbBase* screen = UiGetScreen(handle)) screen->SetScale(1.0f, 1.0f);
}

void EmuCloseSkyIslandFlash() {
    if (g_state.floatContinentFlash == -1) return;
    EmuCloseUiScreen(g_state.floatContinentFlash);
    g_state.floatContinentFlash = -1;
}

// Flags kept for the callers; nothing reads them.
void EmuClearUnreadFlag() { g_state.unreadFlag = 0; }
void EmuSetUnreadFlag() { g_state.unreadFlag = 1; }
void EmuSetUnreadFlag2() { g_state.unreadFlag2 = 1; }

int EmuGetWorldMapPadState() { return g_state.wmPadState; }

}  // extern "C"
