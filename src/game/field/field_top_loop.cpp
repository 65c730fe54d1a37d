// The game's top loop: the game start, the map cycle and the field frame, with the
// hand-offs to the world map, battles, the main menu and the game load.
//
// FldRunGame is entered once by the machine reset and never returns. Its three steps
// (game start, map cycle start, one field frame) are separate functions so that each
// frame's hand-off can say where the loop continues.
#include <chrono>
#include <thread>

#include "game/events/event_script.h"
#include "game/events/handoff_commands.h"
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "game/maps/map_loading.h"
#include "game/objects/party_objects.h"
#include "store/host_frame.h"
#include "store/menu_game_data.h"
#include "store/display.h"
#include "game/save/save_packing.h"
#include "store/run_state.h"
#include "machine/cpu_state.h"
#include "machine/vblank.h"
#include "native/field_display.h"
#include "native/field_mode.h"
#include "render/mosaic.h"
#include "render/texture_slots.h"
#include "render/world_scene.h"
#include "screens/field_overlays.h"
#include "ui/ui_mgr.h"
#include "wram/events.h"
#include "wram/field.h"

extern "C" {
uint8_t FldSoftResetArmed = 0;
uint8_t FldAutoSaveRequest = 0;
uint8_t FldSnapshotAfterWorldMap = 0;
uint8_t FldAutoSaveCause = 0;
uint8_t FldMainMenuVisited = 0;
uint8_t FldAutoSaveArmed = 0;
}

namespace {

constexpr uint32_t kMemSel = 0x0300720D;  // $420D: fast ROM access

// Maps where no automatic save is armed.
constexpr uint16_t kNoSaveMaps[] = {0x00DE, 0x00DF, 0x01AF};
bool IsNoSaveMap(uint16_t map) {
    for (uint16_t m : kNoSaveMaps)
        if (m == map) return true;
    return false;
}

constexpr uint16_t kMapPlacedAtEntry = 209;
constexpr uint16_t kFirstFieldMap = 3;  // destinations 0-2 are the world map

// Event scripts the main menu's exits start.
constexpr uint16_t kScriptAfterPartyChange = 0x0034;
constexpr uint16_t kScriptAfterMenuExit3 = 0x0039;

// A map load waits for no fade and a pending request.
bool MapLoadDue() { return wram::kFadeControl.Get() == 0 && wram::kMapLoadPending.Get() != 0; }

void DefaultFocusPump() {
    HostPumpEvents();
    // Nothing to do but wait for the focus: a short sleep keeps the wait off the CPU.
    if (AppFocusState == kAppFocusLost) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}
FldPumpFn g_focusPump = DefaultFocusPump;

// ---- hand-offs ----------------------------------------------------------------------------

FldNext EnterWorldMapFromField() {
    FldCheckAutoSavePoint();
    FldAutoSaveRequest = FldAutoSaveRequest != 0 ? 2 : 0;
    GfxReleaseStepFlashPicture();
    UiDashShoesClose();
    if (FldEnterWorldMap() == -1) return FldNext::GameStart;
    FldCheckAutoSavePoint();
    FldSnapshotAfterWorldMap = 1;
    return FldNext::MapCycle;
}

FldNext RunBattleFromField() {
    wram::kBattleRequest.Set(0);
    FldStartBattle();
    if (wram::kExitMarker.Low().Get() == 0 && (wram::kEventFlags456.Get() & 0x20) == 0 &&
        !IsNoSaveMap(wram::kFieldMapNumber.Get()))
        FldAutoSaveRequest = 1;
    return FldNext::MapCycle;
}

FldNext LoadGameFromField() {
    wram::kLoadGameRequest.Set(0);
    fld::SetEventPointer(0x0000, fld::EventScriptBank());
    if (FldLoadSlotKeepingLevels() == -1) return FldNext::GameStart;
    FldRestoreAfterGameLoad();
    return FldNext::MapCycle;
}

// The event start of the main menu's exits: the leader is held by the event before the
// call stack is armed, and the interpreter's current object saves its control byte.
void StartEventAfterMainMenu(uint16_t offset) {
    const uint8_t bank = fld::EventScriptBank();
    fld::SetEventPointer(offset, bank);
    wram::kEventLoopStartOffset1.Set(offset);
    wram::kEventLoopStartBank1.Set(bank);
    const uint32_t leaderControl = fld::ObjectByte(fld::LeaderOffset(), fld::kObjControl);
    EmuMapWrite8(leaderControl, (EmuMapRead8(leaderControl) & 0xF0) | 4);
    fld::ArmEventCallStack();
    const uint16_t object = wram::kCurrentObject.Get();
    EmuMapWrite8(fld::ObjectByte(object, fld::kObjSavedControl), EmuMapRead8(fld::ObjectByte(object, fld::kObjControl)));
    EmuMapWrite8(fld::ObjectByte(object, fld::kObjControl), 4);
}

FldNext OpenMainMenuFromField() {
    wram::kMainMenuRequest.Set(0);
    wram::kMenuId.Set(0);
    wram::kScratch1A.Set(wram::kEventFlags440.Get() & 0x80);
    // The menu argument (the byte the ending also reads as its first scene).
    EmuMapWrite8(wram::kMenuOperand.address, (wram::kWaveMode.Get() & 0x03) | wram::kScratch1A.Get());
    FldOpenMainMenu();
    AppClearTouches();
    FldAutoSaveCause = 3;
    switch (wram::kMenuExitCode.Get()) {
        case 2:
            ObjRefreshPartyObjects();
            StartEventAfterMainMenu(kScriptAfterPartyChange);
            wram::kAfterBattle.Set(0);
            return FldNext::MapCycle;
        case 3:
            StartEventAfterMainMenu(kScriptAfterMenuExit3);
            wram::kAfterBattle.Set(0);
            return FldNext::MapCycle;
        case 0xFF: {
            // The quicksave-and-quit of the save menu ends at the title: the game restarts.
            const uint8_t quit = SaveQuickSaved;
            SaveQuickSaved = 0;
            return quit != 0 ? FldNext::GameStart : FldNext::MapCycle;
        }
        default:
            return FldNext::MapCycle;
    }
}

// Steps 3 to 7 of the map load; the world map instead when the destination is below 3.
bool LoadMapOrEnterWorldMap(FldNext* next) {
    const uint16_t map = wram::kDestinationMap.Get() & 0x03FF;
    EmuSetX(map);
    FldAutoSaveArmed = FldMainMenuVisited == 0 ? 1 : 0;
    FldMainMenuVisited = 0;
    if (map < kFirstFieldMap) {
        *next = EnterWorldMapFromField();
        return false;
    }
    MapLoadFieldMap();
    FldMapJustLoaded = 1;
    NFldWaitVBlankAndLatchDisplay();
    if ((FldAutoSaveArmed != 0 && FldAutoSaveRequest != 0) || FldSnapshotAfterWorldMap != 0) {
        AppSnapshotSaveRam();
        FldSnapshotAfterWorldMap = 0;
    }
    if (GfxGetMapId() == kMapPlacedAtEntry) FldPlaceLeaderAtEntry();
    if (FldAutoSaveCause == 1) FldAutoSaveCause = 0;
    GfxReleaseStepFlashPicture();
    UiDashShoesSetFieldCondition((wram::kEventFlags448.Get() & 0x02) == 0 ? 1 : 0);
    return true;
}

// The party leader's tile from its pixel position (16-pixel tiles).
void StoreLeaderTile() {
    const uint16_t leader = fld::LeaderOffset();
    wram::kPartyTileY.Set(EmuMapRead16(fld::ObjectByte(leader, fld::kObjY)) >> 4);
    wram::kPartyTileX.Set(EmuMapRead16(fld::ObjectByte(leader, fld::kObjX)) >> 4);
    EmuSetA(0);
}

// Step 14: movement and drawing.
void MoveAndDraw() {
    FldUpdateWindowState();
    FldStepWindowLineTables();
    ObjRunObjectScripts();
    FldUpdateLayerScroll();
    NFldMoveObjects();
    FldRefreshLayer1Tilemap();
    FldRefreshLayer2Tilemap();
    FldRefreshLayer3Tilemap();
    FldBuildPendingStrips();
    NFldBuildScrollStrips();
    NFldDrawObjectSprites();
    FldPlaceMapSprites();
    FldUpdatePartyChange();
    ObjStartPartyContactEvent();
    NFldUpdateCircleWindow();
    NFldUpdateSpotlightWindow();
    NFldUpdateWaveLines();
    FldIsTimerShown();
    FldUpdateFieldIcons();
}

}  // namespace

void FldSetFocusPump(FldPumpFn pump) { g_focusPump = pump != nullptr ? pump : DefaultFocusPump; }

void FldWaitForFocus() {
    while (AppFocusState == kAppFocusLost && AppRunningFlag != 0) g_focusPump();
}

void FldGameStart() {
    EmuDisableJoypadRead();
    EmuResetStack();
    EmuRegisterFileHost()[kEmuRegDataBank] = 0;
    EmuSetA(0);

    EmuMapWrite8(kMemSel, 1);
    EmuMapWrite8(kEmuMdmaen, 0);
    cpureg::kHdmaEnable.Set(0);
    ppu::kInidisp.Set(0x8F);  // forced blank, brightness 15
    EmuMapWrite8(kEmuNmitimen, 0);

    FldClearWorkRam();
    wram::kZeroWord.Set(0x0000);
    wram::kOnesWord.Set(0xFFFF);
    FldSetUpButtonMap();

    wram::kDestinationTileX.Set(8);
    wram::kDestinationTileY.Set(8);
    wram::kDestinationMap.Set(0x0003);
    wram::kNewGameClearB.Set(0);
    wram::kNewGameClearA.Set(0);
    wram::kMapEntryFlags.Set(0x40);
    FldInitNewGame();

    NFldDisableMapSnapshot();
    GfxLeaveWorld3d();
}

void FldMapCycleStart() {
    // The buttons are mapped by the configuration as it is now: a game just loaded, or a
    // map changed in the menus, brings its own custom map.
    FldSetUpButtonMap();
    NFldEnterFieldMode();
    wram::kFadeControl.Set(0);
    wram::kMapLoadPending.Set(1);
    UiDropWindowLayouts();
}

FldNext FldRunFieldFrame() {
    FldMapJustLoaded = 0;

    if (FldSoftResetArmed != 0 && (wram::kResetControl.Get() & 0x40) == 0 && (wram::kHeldButtons.Low().Get() & 0x80) != 0) {
        FldSoftResetArmed = 0;
        return FldNext::GameStart;
    }

    if (MapLoadDue()) {
        FldNext next = FldNext::Frame;
        if (!LoadMapOrEnterWorldMap(&next)) return next;
    }

    FldPrepareFrame();
    NFldBuildSpriteList();
    EmuEndFrame(1);
    FldAnimateTiles();
    FldUpdateAfterFrame();
    FldUpdateScreenShake();
    FldAnimatePalettes();

    StoreLeaderTile();

    FldCheckTimerExpiry();
    FldCheckEventTriggers();
    FldTickTimers();

    FldWaitForFocus();

    if (EvtRunEventScript() == -1) {
        EvtGameStartDone = 0;
        MapFlagAreaCopied = 0;
        return FldNext::GameStart;
    }

    // A map change requested by the event or an exit is loaded at once, without ending
    // another frame.
    FldCheckAutoSavePoint();
    if (MapLoadDue()) return FldNext::Frame;
    FldCheckTileExits();
    FldCheckAutoSavePoint();
    if (MapLoadDue()) return FldNext::Frame;

    FldCheckRandomEncounter();
    if (wram::kLoadGameRequest.Get() != 0) return LoadGameFromField();
    if (wram::kBattleRequest.Get() != 0) return RunBattleFromField();

    MoveAndDraw();

    if (wram::kFadeControl.Get() != 0) return FldNext::Frame;
    if (wram::kMainMenuRequest.Get() != 0) return OpenMainMenuFromField();
    return FldNext::Frame;
}

extern "C" {

void FldRunGame() {
    for (;;) {
        FldGameStart();
        FldNext next = FldNext::MapCycle;
        while (next != FldNext::GameStart) {
            if (next == FldNext::MapCycle) FldMapCycleStart();
            next = FldRunFieldFrame();
        }
    }
}

void FldCheckAutoSavePoint() {
    if (wram::kBattleRequest.Get() != 0 || wram::kMainMenuRequest.Get() != 0 || wram::kFadeControl.Get() != 0 ||
        wram::kMapLoadPending.Get() != 0 || wram::kPartyContactRequest.Get() != 0)
        return;
    if (FldMapJustLoaded != 0 || (wram::kEventFlags448.Get() & 0x04) != 0) return;
    if (IsNoSaveMap(wram::kFieldMapNumber.Get())) return;
    if (!fld::EventIsIdle()) return;
    // The first idle frame after a menu other than the main menu only forgets its type.
    if (FldLastMenuType == 0)
        FldAutoSaveRequest = 1;
    else
        FldLastMenuType = 0;
}

}  // extern "C"
