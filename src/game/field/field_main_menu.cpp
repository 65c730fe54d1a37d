// The main menu hand-off: the field leaves for the menu system and comes back, loading
// what some menus ask for on the way.
#include "bridges/screen_setup.h"
#include "game/field/field_events.h"
#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "store/save_image.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "native/field_mode.h"
#include "screens/field_overlays.h"
#include "ui/ui_mgr.h"
#include "wram/field.h"

extern "C" {
int MenuUseTouchUi = 1;
}

namespace {

// Menu ids with loading of their own.
constexpr uint8_t kMenuLoadSlot = 2;
constexpr uint8_t kMenuSystem = 9;      // the global block may be reloaded after it
constexpr uint8_t kMenuTitle = 12;      // the title menu: no party rebuild afterwards
constexpr uint8_t kMenuLoadGame = 14;

constexpr uint8_t kCancelled = 0x80;  // bit 7 of the exit code

uint8_t DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }
void SetDataBank(uint8_t bank) { EmuRegisterFileHost()[kEmuRegDataBank] = bank; }

// The game-loaded flag of the top loop: set whenever a game state or the global block
// came in here, so that the next map cycle arms no automatic save.
void NoteGameLoaded() { FldMainMenuVisited = 1; }

}  // namespace

extern "C" {

void FldOpenMainMenu() {
    FldBlankScreenAndStopInterrupts();
    FldStorePartyBytes();
    FldStoreCharacterGraphicBits();
    FldStoreCharacterPositions();
    FldSaveZeroPage();

    // What the field needs to come back to the same place.
    wram::kMapLoadPosition.Set(EmuMapRead16(wram::kLayer1TileX.address));
    EmuMapWrite16(wram::kDestinationTileX.address, EmuMapRead16(wram::kPartyTileX.address));
    const uint16_t leader = fld::LeaderOffset();
    wram::kSavedLeader.Set(leader);
    wram::kReturnPoint.facing.Set(EmuMapRead8(fld::ObjectByte(leader, fld::kObjFacing)));
    wram::kArrivalMode.Set(EmuMapRead8(wram::kMaskFlagB2));
    NFldSnapshotVisibleTiles();

    emu::Push<8>(EmuFlags & 3);
    emu::Push<8>(DataBank());
    SetDataBank(0);

    const uint8_t early = wram::kMenuId.Get();
    if (early == kMenuSystem || early == kMenuLoadGame) {
        AppLoadGlobalData();
        NoteGameLoaded();
        SaveLoadPending = 0;
    }

    EmuSaveContext();
    EmuEnterMenuMode();
    NFldEnterFieldMode();

    switch (wram::kMenuId.Get()) {
        case kMenuLoadSlot:
            // The field's overlays go before the slot replaces the game under them.
            UiFieldMenuIconClose();
            UiNaviHintClose();
            UiPartyChangeClose();
            UiDashShoesClose();
            UiDropWindowLayouts();
            AppLoadGameFromSlot();
            NoteGameLoaded();
            break;
        case kMenuLoadGame:
            FldRestoreCharacterBlock();
            AppClearTimerBlock();
            break;
        case kMenuSystem:
            FldRestoreCharacterBlock();
            if ((wram::kMenuExitCode.Get() & kCancelled) == 0) {
                AppLoadGlobalData();
                SaveApplyVolumes();
                NoteGameLoaded();
            }
            break;
        default:
            break;
    }

    SetDataBank(static_cast<uint8_t>(emu::PullRaw<8>()));
    EmuFlags = emu::PullRaw<8>() & 3;

    FldBlankScreenAndStopInterrupts();
    FldRestoreZeroPage();
    FldLoadPartyBytes();
    FldLoadCharacterMapWords();

    wram::kWindowColourIndex.Set(wram::kConfigByte1.Get() & 0x07);
    wram::kAfterBattle.Set(0);
    if (wram::kMenuId.Get() != kMenuTitle) wram::kAfterBattle.Set(1);
    wram::kMapEntryFlags.Set(0x80);
    wram::kBrightness.Set(0);
}

}  // extern "C"
