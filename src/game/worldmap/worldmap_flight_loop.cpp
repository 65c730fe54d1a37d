// The flight-type loop of the world map: the frame loop the flight, riding and small-map
// views share once their set-ups are done. Its common start takes the view's start values
// (or, back from a battle, keeps the restored ones), the fade-in brings the picture up,
// and each pass is one emulated frame of travel, camera, objects and tile streaming until
// a battle, a way out or a landing ends the view.

#include "game/battle/battle_flow.h"
#include "game/field/field_game.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "game/worldmap/worldmap_views.h"
#include "game/worldmap/worldmap_work.h"
#include "store/host_frame.h"
#include "store/run_state.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/display_regs.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "wram/worldmap.h"

namespace {

using namespace wram;
using namespace wram::wm;

constexpr uint32_t kInidisp = 0x03007100, kBgMode = 0x03007105, kCgadsub = 0x03007131;
constexpr uint32_t kNmitimen = 0x03007200, kHtime = 0x03007207, kVtime = 0x03007209, kHdmaEnable = 0x0300720C;

constexpr uint8_t kStateNaviMapClosed = 0x01, kStateBattle = 0x02, kStateTransition = 0x10;
constexpr uint8_t kStateScriptWaiting = 0x40;
constexpr uint8_t kStateLanded = 0x1C;  // skip patches, skip the tile block, play the arrival

constexpr uint8_t kExitLeave = 0xFF, kExitDescending = 0x01, kExitLanded = 0x04;

// The areas where a landing leaves for a field map of its own.
struct LandingArea {
    uint32_t xFrom, xTo, yFrom, yTo;
    uint16_t map;
};
constexpr uint32_t kAreaOneWorldFlag = 0xE4;
constexpr uint32_t kAreaTwoPortFlag = 8;
constexpr LandingArea kAreaOne{0x310, 0x360, 0x50, 0xB0, 0xE3};
constexpr LandingArea kAreaTwo{0xE50, 0xEA8, 0x840, 0x8A0, 0xE5};

uint8_t StateFlags() { return kWmStateFlags.Get(); }
// The loop tests the flags as the word 0x020011F6 (the byte after them is the preset
// altitude's neighbour and never has bit 1 or 6 of its own meaning here).
uint16_t StateWord() { return EmuMapRead16(kWmStateFlags.address); }

uint8_t ViewKind() { return kWmViewKind.Get(); }

void DefaultFocusWait() {
    HostPumpEvents();
    // Nothing moves until the focus comes back: sleep until the next host event.
    if (AppFocusState == kAppFocusLost) HostWaitForEvents(100);
}
WmFocusWaitFn g_focusWait = DefaultFocusWait;

void WaitForFocus() {
    while (AppFocusState == kAppFocusLost && AppRunningFlag != 0) g_focusWait();
}

// The number of perspective lines from the base and the signed shift. A negative shift
// is complemented, not negated (one less than its magnitude), as the game does.
void UpdateHorizon() {
    uint16_t shift = kWmHorizonShift.Get();
    if (shift & 0x8000) shift ^= 0xFFFF;
    kWmHorizonLines.Set((kWmHorizonBase.Get() + (shift >> 1)) & 0xFFFF);
}

// A pending script pointer becomes the running world-map script. A bank without bit 7
// is a script of the field's banks: it is read through the ROM mirror and marked so that
// the way out hands the field its own bank again.
void StartPendingScript() {
    const uint8_t low = EmuMapRead8(kWmPendingScript), high = EmuMapRead8(kWmPendingScript + 1);
    const uint8_t bank = EmuMapRead8(kWmPendingScript + 2);
    kWmScriptPointerWord.Set(low | high << 8);
    kWmScriptBank.Set(bank);
    if ((low | high | bank) == 0) return;
    kWmScriptOffset.Set(0);
    if (bank & 0x80) {
        kWmScriptFlags.Set((kWmScriptFlags.Get() | 0x01) & ~0x40);
    } else {
        kWmScriptBank.Set(bank | 0x80);
        kWmScriptFlags.Set(kWmScriptFlags.Get() | 0x41);
    }
}

void CommonStart() {
    kWmSecondTransferSelector.Set(1);
    kWmFirstTransferSelector.Set(ViewKind() == 2 ? 3 : 1);
    WmSetUpFlightHdma();
    WmBuildStepTable();
    WmWriteVramHighBytes();
    WmSetUpSpriteGrid();
    WmFillSpriteHighTableFlight();
    WmClearVramMaps();
    WmLoadSceneMetasprites();
    WmClearScreenSprites();
    emu::CallNative(NFldRefreshMode7Lines);
    kWmTileTransferAddressA.Set(0x8000);
    kWmTileTransferAddressB.Set(0x8000);

    // Back from a battle the restored zero page already holds the view's values; a
    // follow-up script after the battle starts the view afresh.
    const uint16_t state = StateWord();
    if (state & kStateScriptWaiting) {
        EmuMapWrite16(kWmStateFlags.address, state & ~kStateScriptWaiting);
    } else if (state & kStateBattle) {
        return;
    }
    kWmPerspectiveStep.Set(0x0020);
    const uint16_t preset = kWmPresetHeading.Get();
    if (preset & 0x8000) {
        kWmViewHeading.Set(preset & 0x7FFF);
        kWmPresetHeading.Set(0);
        kWmAltitude.Set(kWmPresetAltitude.Get());
    } else {
        kWmViewHeading.Set(0);
    }
    kWmPerspectiveScale.Set(0xA000);
    kWmPerspectiveScaleB.Set(0xA000);
    kWmNearDistance.Set(0);
    kWmFarDistance.Set(0xFF00);
    kWmTargetBrightness.Set(15);
    kWmBrightness.Set(0);
    kWmFrameTick.Set(0);
    UpdateHorizon();
    StartPendingScript();
}

void FadeIn() {
    EmuMapWrite8(kHtime, 0xC8);
    EmuEnableJoypadRead();
    EmuMapWrite8(kNmitimen, 0xB1);
    emu::CallNative(NFldWaitForVBlank);
    WmWaitFrameTick();
    if (StateFlags() & kStateTransition) WmRunCameraIntro();
    kWmStateFlags.Set(StateFlags() & ~kStateBattle);
    if (!(StateFlags() & kStateNaviMapClosed)) WmHideBlowIcon();
    EmuMapWrite8(kBgMode, 2);
    WmWaitFrameTick(WmUpdateObjects);
}

void ScreenOff() {
    EmuMapWrite8(kInidisp, 0x80);
    EmuMapWrite8(kNmitimen, 0);
    EmuMapWrite8(kHdmaEnable, 0);
    EmuDisableJoypadRead();
}

int BattleHandOff() {
    WmRunFlashOrAerialCountdown();
    WmSaveZeroPage();
    ScreenOff();
    uint8_t* const registers = EmuRegisterFileHost();
    const uint8_t dataBank = registers[kEmuRegDataBank];
    const uint32_t flags = EmuFlags;
    BtlRunBattle();
    EmuFlags = flags;
    registers[kEmuRegDataBank] = dataBank;
    ScreenOff();
    EmuEndFrame(4);
    return kWmViewBattle;
}

// The endings' shared tail, from its first or its second step.
int EndView(bool withFadeOutScene) {
    if (withFadeOutScene && ViewKind() != 2) WmRunFlightFadeOutScene();
    if ((StateFlags() & kStateTransition) && ViewKind() == 2) WmRunFlightEventScene();
    ScreenOff();
    return kWmExitRequest.Get() == kExitLeave ? kWmViewLeaveForField : kWmViewLanded;
}

bool Inside(const LandingArea& area, uint32_t x, uint32_t y) {
    return x >= area.xFrom && x < area.xTo && y >= area.yFrom && y < area.yTo;
}

bool WorldFlagSet(uint32_t flag) {
    EmuSetA(flag);
    WmTestWorldFlag();
    return (EmuGetA() & 0xFF) != 0;
}

bool PortFlagSet(uint32_t flag) { return (EmuMapRead8(kEmuPortFlagArray + (flag >> 3)) >> (flag & 7)) & 1; }

// A landing in one of the special areas leaves for that area's own map, on foot and
// without a script.
bool InSpecialLandingArea() {
    const uint32_t x = kWmPositionX.Get(), y = kWmPositionY.Get();
    const LandingArea* area = nullptr;
    if (WorldFlagSet(kAreaOneWorldFlag) && Inside(kAreaOne, x, y)) {
        area = &kAreaOne;
    } else if (PortFlagSet(kAreaTwoPortFlag) && Inside(kAreaTwo, x, y)) {
        area = &kAreaTwo;
    }
    if (area == nullptr) return false;
    kWmExitMap.Set(area->map);
    kWmSpecialExitMap.Set(area->map);
    kWmExitVehicleState.Word().Set(0x80);
    kWmExitRequest.Set(kExitLeave);
    kWmScriptPointerWord.Set(0);
    kWmScriptBank.Set(0xFA);
    return true;
}

// One pass of the loop; answers -1 to go on, else how the view ended.
int Pass() {
    WaitForFocus();
    EmuMapWrite8(kBgMode, 2);
    EmuMapWrite8(kCgadsub, kWmDestinationMap.Low().Get() == 2 ? 0x83 : 0x03);
    FldReadPad();
    EmuPpuRegisters.scroll[6] = kWmLayerScroll.Get();
    EmuMapWrite16(kVtime, (0xE0 - kWmHorizonLines.Get()) & 0xFFFF);
    WmUpdateFlight();
    // A battle goes before any way out asked in the same frame.
    if (StateWord() & kStateBattle) return BattleHandOff();
    UpdateHorizon();
    WmUpdateAerialView();
    WmWalkObjectList(0);
    WmBuildScreenSprites();
    if (!(StateFlags() & kStateNaviMapClosed)) WmUpdateNaviMapMarkers();
    if (EmuMapRead16(kWmViewKind.address) == 4) {
        WmStreamSmallMapTiles();
    } else {
        WmStreamMapTiles();
        WmAnimateTiles();
    }

    const uint8_t request = kWmExitRequest.Get();
    if (request == kExitLeave) {
        WmRunAerialCountdown();
        WmClearSpecialSpriteSlots();
        return EndView(false);
    }
    if (request != 0) {
        if (request & kExitDescending) WmStepDescentSpeed();
        if (InSpecialLandingArea()) return EndView(true);
        if (kWmExitRequest.Get() & kExitLanded) {
            kWmStateFlags.Set(StateFlags() | kStateLanded);
            return EndView(true);
        }
    }

    // The pass is one frame: it does not wait for the tick.
    EmuEndFrame(4);
    emu::CallNative(NFldUpdateMode7Matrix);
    WmRunFrameInterrupt();
    kWmFrameTick.Set(0);
    WmStepBrightness();
    return -1;
}

}  // namespace

void WmSetFocusWait(WmFocusWaitFn wait) { g_focusWait = wait != nullptr ? wait : DefaultFocusWait; }

extern "C" int WmRunFlightTypeLoop() {
    CommonStart();
    FadeIn();
    for (;;) {
        const int end = Pass();
        if (end >= 0) return end;
    }
}
