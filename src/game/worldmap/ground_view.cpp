// The ground view: the party walks the world map, drawn as a mode-7 floor, with the
// navigation map, the field menu icon and the hint on screen. Its opening loads the
// world map's colours and graphics, its frame loop serves the global-data saves and the
// travel update's requests, and its four ways out hand over to the menus, the flying
// vehicle, the field after a battle, or the common exit.
#include <cstdio>

#include "bridges/screen_setup.h"
#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "game/worldmap/ground_view.h"
#include "game/worldmap/world_travel.h"
#include "game/worldmap/worldmap_core.h"
#include "game/worldmap/worldmap_entry.h"
#include "game/worldmap/worldmap_exit.h"
#include "game/worldmap/worldmap_graphics.h"
#include "game/worldmap/worldmap_sprites.h"
#include "game/worldmap/worldmap_tilemap.h"
#include "game/worldmap/worldmap_work.h"
#include "store/display.h"
#include "machine/bank.h"
#include "machine/bios.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/dma.h"
#include "machine/memory_map.h"
#include "machine/native_params.h"
#include "machine/vblank.h"
#include "machine/wram.h"
#include "store/event_flags.h"
#include "native/worldmap_view.h"
#include "render/mosaic.h"
#include "screens/field_overlays.h"
#include "wram/events.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/sound.h"
#include "wram/worldmap.h"

uint16_t WmTouchResetRequest = 0;

namespace {

using namespace wram::wm;

// Names the ground view gives to places of the world map's zero page.
constexpr EmuWord kHorizonShift = kWmRotationAngle;  // signed; used once on opening
constexpr EmuByte kTileColumn{kWmGroundX.address + 1};
constexpr EmuByte kTileRow{kWmGroundY.address + 1};
constexpr EmuWord kLeaderScratchPosition = kWmScratch;
constexpr EmuWord kLeaderScratchIndex{kWmArgs + 2};

constexpr uint32_t kCharacterRecords = 0x02001600;  // 16 records of 37 bytes
constexpr uint32_t kCharacterPaletteBytes = wram::kStoredGraphicBits;
constexpr uint32_t kBestiaryCounts = 0x02039800;    // a word a monster: bits 0-14 defeated
constexpr EmuByte kPortFlags96{kEmuPortFlagArray + 12};
constexpr uint8_t kPortFlag98 = 0x04, kPortFlag100 = 0x10, kPortFlag101 = 0x20;

// Registers.
constexpr uint32_t kHtime = 0x03007207, kVtime = 0x03007209;

// ROM data.
constexpr uint32_t kGraphicsPointerTable = 0x0873AE8C;
constexpr uint32_t kWorldColours = 0x0871CF4C;  // bg map 0, bg map 1, sprites map 0, sprites map 1
constexpr uint32_t kMenuScript = 0x0875BDE9;    // started after menu exit code 2
constexpr uint32_t kBattleFollowUpScript = 0x0875BDF5;
constexpr uint32_t kScriptBankBase = 0x087A0000;  // bank 0xFA

// The ground view's music while event flag 443 is set.
constexpr uint8_t kEventMusic = 0x19;
constexpr uint32_t kFlagSecondMusic = 440, kFlagEventMusic = 443, kFlagKeepMusic = 460;
constexpr uint32_t kFlagSpecialPlaces = 205;

constexpr uint32_t kSpecialPlaceFrames = 120;
constexpr uint16_t kGuardedFormation = 639, kGuardMonster = 417, kCountedMonster = 76;
constexpr uint16_t kSpecialPlaceMap = 228, kGuardedExitMap = 431;

void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

// The 65816 bank byte of an emulated address (0x7E for work RAM, 0xFA for 0x087A0000).
uint8_t BankByteOf(uint32_t address) { return static_cast<uint8_t>(EmuAddressToBank(address)); }

// Only world maps 0 and 1 have a ground view (map 2 always opens the small-map view): a
// low byte other than 0 takes map 1's colours, graphics and music.
uint8_t MapIndex() { return wram::kDestinationMap.Low().Get() != 0 ? 1 : 0; }

void PostMusic() {
    wram::kSoundCommand.Set(0x10);
    EmuMapWrite8(wram::kSoundCommand.address + 2, 0xFF);
    uint8_t id;
    if (EvtTestFlag(kFlagKeepMusic)) {
        id = wram::kWmCurrentMusic.Get();
    } else {
        const uint32_t index = MapIndex() * 2 + (EvtTestFlag(kFlagSecondMusic) ? 1 : 0);
        id = EvtTestFlag(kFlagEventMusic) ? kEventMusic : kWmViewMusicTable.ground[index];
        wram::kWmCurrentMusic.Set(id);
    }
    EmuMapWrite8(wram::kSoundCommand.address + 1, id);
    EmuPostSoundCommand();
}

// One decompression of a graphics-table entry through the native parameter block.
void Decompress(uint32_t entry, uint16_t destination, uint8_t destinationBank) {
    const uint32_t pointer = kGraphicsPointerTable + 3 * entry;
    EmuNativeParamBlock[0] = static_cast<uint8_t>(destination);
    EmuNativeParamBlock[1] = static_cast<uint8_t>(destination >> 8);
    EmuNativeParamBlock[2] = destinationBank;
    for (uint32_t i = 0; i < 3; ++i) EmuNativeParamBlock[4 + i] = EmuMapRead8(pointer + i);
    WmDecompressRelocatedData();
}

void LoadColours() {
    const uint8_t dataBank = EmuRegisterFileHost()[kEmuRegDataBank];
    SetDataBank(0x7E);
    const uint32_t m = MapIndex();
    EmuCopy(kWorldColours + 0x100 * m, kWmPaletteWork, 0x100);
    EmuCopy(kWorldColours + 0x200 + 0x100 * m, kWmPaletteWork + 0x100, 0x100);
    SetDataBank(dataBank);
}

void LoadGraphics() {
    const bool second = MapIndex() != 0;
    Decompress(20, 0x2000, 0x7E);
    Decompress(second ? 25 : 2, 0x2800, 0x7E);
    Decompress(second ? 24 : 23, 0x4000, 0x7E);
    WmCopyEventPaletteColour();
    Decompress(21, 0x4800, 0x7E);
    WmUploadTileBuffer();
    // A landing keeps the tile block and the map data it left behind.
    if (kWmStateFlags.Get() & 0x08) {
        kWmStateFlags.Set(kWmStateFlags.Get() & 0xF7);
    } else {
        Decompress(second ? 8 : 4, kWmMetatileTable & 0xFFFF, BankByteOf(kWmMetatileTable));
        WmUploadTileBlock();
        WmInitTileAnimation();
    }
    if (kWmStateFlags.Get() & 0x04) {
        kWmStateFlags.Set(kWmStateFlags.Get() & 0xFB);
    } else {
        Decompress(second ? 10 : 3, 0x0000, 0x7F);
        WmApplyMapPatches();
    }
}

void StartPendingScript() {
    const uint8_t low = EmuMapRead8(wram::kResumeEventOffset.address);
    const uint8_t high = EmuMapRead8(wram::kResumeEventOffset.address + 1);
    const uint8_t bank = wram::kResumeEventBank.Get();
    kWmScriptPointerWord.Set(low | high << 8);
    kWmScriptBank.Set(bank);
    if (low == 0 && high == 0 && bank == 0) return;
    kWmScriptOffset.Set(0);
    if (bank & 0x80) {
        kWmScriptFlags.Set((kWmScriptFlags.Get() | 0x01) & 0xBF);
    } else {
        kWmScriptBank.Set(bank | 0x80);
        kWmScriptFlags.Set(kWmScriptFlags.Get() | 0x41);
    }
}

// Menu exit code 2 asks for the menu's own script, which replaces a pending one.
void StartMenuScript() {
    if (wram::kMenuExitCode.Get() != 2) return;
    kWmScriptPointerWord.Set(EmuMapRead8(kMenuScript) | EmuMapRead8(kMenuScript + 1) << 8);
    kWmScriptBank.Set((EmuMapRead8(kMenuScript + 2) + 0xFA) & 0xFF);
    kWmScriptOffset.Set(0);
    kWmScriptFlags.Set(kWmScriptFlags.Get() | 0x41);
    wram::kMenuExitCode.Set(0);
}

// The member of the active party in the lowest position (of equal positions the lowest
// character) gives the leader's graphics and palette.
void ChooseLeader() {
    kLeaderScratchPosition.Set(4);
    const uint32_t party = wram::kCurrentParty.Get();
    for (uint32_t c = 0; c < 16; ++c) {
        const uint32_t b = EmuMapRead8(wram::kCharacterStatusCopy + c);
        const uint32_t position = (b >> 3) & 3;
        if ((b & 0x40) && (b & 7) == party && position < kLeaderScratchPosition.Get()) {
            kLeaderScratchPosition.Set(position);
            kLeaderScratchIndex.Set(c);
        }
    }
    const uint32_t leader = kLeaderScratchIndex.Get();
    EmuMapWrite8(kEmuMultiplicandA, leader & 0xFF);
    EmuMapWrite8(kEmuMultiplicandB, 37);
    EmuMultiplyInline();
    const uint32_t offset = EmuMapRead16(kEmuRemainder);
    wram::kWmLeaderGraphics.Set(EmuMapRead8(kCharacterRecords + 1 + offset));
    wram::kWmLeaderPalette.Set(EmuMapRead8(kCharacterPaletteBytes + leader) >> 1);
}

void FrameEnd() {
    EmuEndFrame();
    emu::CallNative(NFldUpdateMode7Matrix);
    WmRunFrameInterrupt();
}

void Opening() {
    PostMusic();
    wram::kPressedButtons.Set(0);
    const uint16_t world = wram::kWmWorldPosition.Get();
    kTileColumn.Set(world & 0xFF);
    kTileRow.Set(world >> 8);
    kWmPositionX.Set(kWmGroundX.Get() >> 4);
    kWmPositionY.Set(kWmGroundY.Get() >> 4);
    LoadColours();
    LoadGraphics();
    WmBuildMode7Tilemap();
    EmuCopy(kWmPaletteWork + 0x100, kWmPaletteWork + 0x120, 32);

    kWmExitMap.Low().Set(wram::kDestinationMap.Low().Get());
    kWmGroundFacing.Set(wram::kWmPartyFacing.Get());
    // A facing from a save or another view may carry higher bits: only four rows exist.
    kWmLeaderSpriteFrame.Set(kWmFacingFrameTable[(kWmGroundFacing.Get() & 3) * 4]);
    kWmSceneNumber.Set(3);
    kWmViewKind.Set(3);
    kWmScreenOriginX.Low().Set(0x80);
    kWmScreenOriginY.Low().Set(0x70);
    kWmSecondTransferSelector.Set(2);
    kWmFirstTransferSelector.Set(2);

    WmSetUpGroundHdma();
    WmHideAllSprites();
    WmFillWorkBlockPattern();
    WmClearVramMaps();
    WmLoadSceneMetasprites();
    WmClearScreenSprites();

    kWmTileTransferAddressA.Set(0x8000);
    kWmTileTransferAddressB.Set(0x8000);
    kWmPerspectiveStep.Set(0x0020);
    kWmViewHeading.Set(0);
    kWmPerspectiveScale.Set(0x9000);
    kWmPerspectiveScaleB.Set(0x9000);
    kWmNearDistance.Set(0x8FFF);
    kWmFarDistance.Set(0xFFFF);
    kWmTargetBrightness.Word().Set(0x000F);
    kWmBrightness.Word().Set(0);

    uint16_t shift = kHorizonShift.Get();
    if (shift & 0x8000) shift = static_cast<uint16_t>((shift ^ 0xFFFF) + 1);
    kWmHorizonLines.Set(static_cast<uint16_t>((shift >> 1) + kWmHorizonBase.Get()));

    StartPendingScript();
    StartMenuScript();
    ChooseLeader();
    emu::CallNative(NFldRefreshMode7Lines);

    EmuMapWrite16(kHtime, 0x00C8);
    EmuMapWrite16(kVtime, 0x0090);
    EmuEnableJoypadRead();
    EmuMapWrite8(kEmuNmitimen, 0xB1);

    emu::CallNative(NFldWaitForVBlank);
    WmWaitFrameTick();

    if (kWmStateFlags.Get() & 0x10) {
        UiNaviMapClose();
        WmRunGroundEntrySequence();
        UiNaviMapOpen();
        UiNaviMapShow();
    }
    if (!(kWmStateFlags.Get() & 0x01)) WmHideBlowIcon();
}

// ---- global-data saves -------------------------------------------------------------------

bool g_saveFailureLogged = false;

// A request of the given stage is served for the listed kinds and refused for the others;
// either way it is done with. A failing device is reported once and not tried again
// every frame: the request is gone like a served one.
void ServeGlobalSave(uint8_t stage, bool fifthKindToo) {
    if (GlobalSaveRequest == 0 || GlobalSaveStage != stage) return;
    const uint8_t kind = GlobalSaveKind;
    if (kind == 0 || kind == 2 || (fifthKindToo && kind == 5)) {
        const int result = AppSaveGlobalData(2);
        if (result != 0 && !g_saveFailureLogged) {
            g_saveFailureLogged = true;
            std::fprintf(stderr, "[worldmap] the global save could not be written (code %d)\n", result);
        }
    }
    GlobalSaveRequest = 0;
    GlobalSaveStage = 0;
    GlobalSaveKind = 0;
}

// ---- special places and the bestiary tests ---------------------------------------------

uint16_t DefeatCount(uint32_t monster) { return EmuMapRead16(kBestiaryCounts + 2 * monster) & 0x7FFF; }

// A forced way out to a fixed map, with no script to hand on.
void ForceExit(uint16_t map) {
    kWmExitMap.Set(map);
    wram::kWmSpecialExitMap.Set(map);
    EmuMapWrite16(kWmExitVehicleState.address, 0x0080);
    kWmExitRequest.Set(0xFF);
    kWmScriptPointerWord.Set(0);
    kWmScriptBank.Set(BankByteOf(kScriptBankBase));
}

void SpecialPlaces() {
    if ((kPortFlags96.Get() & kPortFlag100) || !EvtTestFlag(kFlagSpecialPlaces)) return;
    kPortFlags96.Set(kPortFlags96.Get() & ~kPortFlag101);
    const uint8_t column = kTileColumn.Get(), row = kTileRow.Get();
    const bool first = column == 0x71 && row == 0x50, second = column == 0x7C && row == 0x4C;
    if (!first && !second) return;
    if (second) kPortFlags96.Set(kPortFlags96.Get() | kPortFlag101);
    ForceExit(kSpecialPlaceMap);
    for (uint32_t n = kSpecialPlaceFrames; n != 0; --n) {
        WmBuildScreenSpritesClipped();
        WmSetSpecialSpriteFromRecord();
        WmAnimateTiles();
        WmUpdateGroundView();
        FrameEnd();
    }
}

void FormationAndBestiaryTests() {
    if (wram::kFormationNumber.Get() == kGuardedFormation && DefeatCount(kGuardMonster) != 0) {
        wram::kFormationNumber.Set(0);
        ForceExit(kGuardedExitMap);
    }
    if (DefeatCount(kCountedMonster) >= 10) kPortFlags96.Set(kPortFlags96.Get() | kPortFlag98);
}

// ---- the ways out ------------------------------------------------------------------------

void BlankForHandOff() {
    ppu::kInidisp.Set(0x8F);
    EmuDisableJoypadRead();
    cpureg::kHdmaEnable.Set(0);
}

void KeepPositionForLater() {
    wram::kResumeEventOffset.Set(0);
    wram::kResumeEventBank.Set(0);
    wram::kWmWorldPosition.Set(kTileColumn.Get() | kTileRow.Get() << 8);
}

int MenuHandOff() {
    UiFieldMenuIconSetMode(-1);
    UiPartyChangeSetAvailable(-1);
    UiFieldMenuIconClose();
    UiPartyChangeClose();
    UiNaviHintClose();
    UiTouchMoveClose();
    EmuCloseBlowIcon();
    WmRunGroundCountdownFast();

    BlankForHandOff();
    wram::kMenuId.Set(0);
    wram::kMenuOperand.Set(0x80);
    EmuMapWrite8(kEmuNmitimen, 0);

    KeepPositionForLater();
    wram::kWmPartyFacing.Set(kWmGroundFacing.Get());

    WmRestoreWorkBlock();
    EmuSaveContext();
    emu::CallNative(EmuEnterMenuMode);

    // An entry without conditions answers -1, which counts as met.
    if (EmuEvalAlbumEntryConditions(76) != 0) EmuSetProgressFlag(0x807C, 1);
    if (EmuEvalAlbumEntryConditions(82) != 0) EmuSetProgressFlag(0x807D, 1);
    UiFieldMenuIconOpen();
    FldUpdatePartyEquipFlags();
    WmTouchResetRequest = 1;

    if (wram::kMenuExitCode.Get() == 0xFF) {
        const uint8_t restart = SaveQuickSaved;
        SaveQuickSaved = 0;
        if (restart != 0) return kWmViewRestart;
    }
    ppu::kInidisp.Set(0x80);
    return kWmViewChooseAgain;
}

int TakeOff() {
    kWmStateFlags.Set(kWmStateFlags.Get() | 0x10);
    WmRunGroundExitSequence();
    BlankForHandOff();
    KeepPositionForLater();
    WmRestoreWorkBlock();
    return kWmViewTakeOff;
}

// The battle ran inside the travel update, which restored the work block before it.
int AfterBattle() {
    const uint8_t status = wram::kGameStatusFlags.Get();
    if (status & 0x01) {
        WmExitToFieldMap();
        return kWmViewReturned;
    }
    if (status & 0x80) {
        EmuMapWrite8(wram::kResumeEventOffset.address, EmuMapRead8(kBattleFollowUpScript));
        EmuMapWrite8(wram::kResumeEventOffset.address + 1, EmuMapRead8(kBattleFollowUpScript + 1));
        wram::kResumeEventBank.Set((EmuMapRead8(kBattleFollowUpScript + 2) + 0xFA) & 0x7F);
    }
    return kWmViewChooseAgain;
}

int Closing() {
    if (kWmExitRequest.Get() & 0x80) {
        WmRunGroundCountdown();
    } else {
        WmRunGroundCountdownFast();
    }
    WmCloseFieldOverlays();
    WmCloseNaviMapMarkers();
    SetDataBank(0x7E);
    ppu::kInidisp.Set(0x80);
    EmuMapWrite8(kEmuNmitimen, 0);
    cpureg::kHdmaEnable.Set(0);
    EmuDisableJoypadRead();
    return kWmViewLeaveForField;
}

}  // namespace

extern "C" int WmRunGroundView() {
    Opening();
    for (;;) {
        ppu::kCgadsub.Set(kWmViewKind.Get() == 4 ? 0xA3 : 0x63);
        FldReadPad();
        if (WmEntryCountdown != 0) wram::kPressedButtons.Low().Set(0);
        ServeGlobalSave(3, false);
        WmUpdateGroundTravel();
        ServeGlobalSave(2, true);
        GfxUpdateMosaicEffect();
        if (WmTouchResetRequest != 0) {
            AppClearTouches();
            WmTouchResetRequest = 0;
        }
        const bool menuHeld = (kWmHdmaFlags.Get() & 0x10) != 0;
        if (!menuHeld && (kWmGroundRequests.Get() & 0x01)) return MenuHandOff();
        kWmHdmaFlags.Set(kWmHdmaFlags.Get() & ~0x10);
        if (kWmGroundRequests.Get() & 0x40) return TakeOff();
        if (kWmGroundRequests.Get() & 0x10) return AfterBattle();

        kWmHorizonLines.Set(224);
        WmUpdateGroundView();
        kWmHdmaFlags.Word().Set(kWmHdmaFlags.Word().Get() | 0x0004);
        WmUpdateObjects();
        WmBuildScreenSpritesClipped();
        if (!(kWmStateFlags.Get() & 0x01)) WmUpdateNaviMapMarkers();
        WmStreamMapTiles();
        WmAnimateTiles();
        SpecialPlaces();
        FormationAndBestiaryTests();
        if (kWmExitRequest.Get() != 0) return Closing();

        FrameEnd();
        kWmFrameTick.Set(0);
        WmStepBrightness();
    }
}
