// The world map's entry: the common set-up, the choice of view, the openings the views
// share and every way out (to a field map, after a battle, the restart of the field's map
// cycle). Views follow one another inside WmRunWorldMap; only leaving returns.
#include "game/worldmap/worldmap_entry.h"

#include "game/worldmap/worldmap_draw.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "render/char_sheets.h"
#include "render/sheet_upload.h"
#include "screens/field_overlays.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace {

using namespace wram;
using namespace wram::wm;

// The follow-up script pointer after a won battle (low, high, stored bank) in the ROM.
constexpr uint32_t kBattleFollowUpScript = 0x0875BDF8;

enum class View { kFlight, kRiding, kSmallMap, kGround };

constexpr uint8_t kStateBattle = 0x02;
constexpr uint8_t kStateScriptAfterBattle = 0x20;
constexpr uint8_t kStateScriptWaiting = 0x40;

void SetDataBank(uint8_t bank) { EmuHostWrite8(EmuRegisterFilePtr + kEmuRegDataBank, bank); }

uint8_t StateFlags() { return kWmStateFlags.Get(); }

void SetPendingScript(uint8_t low, uint8_t high, uint8_t bank) {
    EmuMapWrite8(kWmPendingScript, low);
    EmuMapWrite8(kWmPendingScript + 1, high);
    EmuMapWrite8(kWmPendingScript + 2, bank);
}

View ByVehicle() {
    switch (kWmVehicleState.Get() & 3) {
        case 0: return View::kGround;
        case 2: return View::kRiding;
        default: return View::kFlight;
    }
}

bool OnSmallMap() { return (kWmDestinationMap.Get() & 0x1FF) == 2; }

View FirstChoice() {
    if (OnSmallMap()) return View::kSmallMap;
    const uint8_t facing = kWmPartyFacing.Get();
    if (facing & 0x80) {
        kWmPartyFacing.Set(facing & 0x7F);
    } else {
        kWmPartyFacing.Set((kWmDestinationMap.Get() >> 12) & 3);
    }
    if (kWmPresetHeading.Get() & 0x8000) return View::kFlight;
    return ByVehicle();
}

View ChooseAgain() {
    SetDataBank(0);
    if (OnSmallMap()) return View::kSmallMap;
    return ByVehicle();
}

// The world position in 16-pixel tiles becomes the flight camera's position.
void StartCamera() {
    const uint16_t world = kWmWorldPosition.Get();
    kWmPositionX.Set((world << 4) & 0x0FF0);
    kWmPositionY.Set((world >> 4) & 0x0FF0);
    kWmScreenOriginX.Set(0x80);
    kWmScreenOriginY.Set(0xD0);
}

bool ReEnteredAfterBattle() { return (StateFlags() & kStateBattle) != 0; }

int OpenAndRun(View view) {
    switch (view) {
        case View::kFlight:
            NFldSetScreenMode(4);
            WmResetVideoRegisters();
            kEventFlags440.Set(kEventFlags440.Get() & ~0x08);
            if (ReEnteredAfterBattle()) {
                WmRestoreZeroPage();
            } else {
                WmSaveWorkBlock();
                StartCamera();
            }
            return WmRunFlightView();
        case View::kSmallMap:
            NFldSetScreenMode(5);
            ppu::kInidisp.Set(0x80);
            WmResetVideoRegisters();
            if (ReEnteredAfterBattle()) {
                WmRestoreZeroPage();
                kWmBrightness.Set(0);
                kWmTargetBrightness.Set(15);
            } else {
                WmSaveWorkBlock();
                StartCamera();
            }
            return WmRunSmallMapView();
        case View::kRiding:
            NFldSetScreenMode(3);
            // Re-entered after its battle the field's block is already kept: saving again
            // would hand the field the world map's block at the end.
            if (!ReEnteredAfterBattle()) WmSaveWorkBlock();
            WmResetVideoRegisters();
            if (ReEnteredAfterBattle()) {
                WmRestoreZeroPage();
                kWmBrightness.Set(0);
                kWmTargetBrightness.Set(15);
            }
            return WmRunRidingView();
        case View::kGround:
            break;
    }
    UiNaviMapOpen();
    UiNaviMapShow();
    NFldSetScreenMode(2);
    WmSaveWorkBlock();
    WmResetVideoRegisters();
    return WmRunGroundView();
}

// Hands the exit the travel code wrote to the field: destination, position, vehicle
// state and the script to run there.
void LeaveForFieldMap() {
    const uint16_t exitMap = kWmExitMap.Get();
    const uint32_t script = kWmScriptPointerWord.address;
    uint8_t low = EmuMapRead8(script), high = EmuMapRead8(script + 1), bank = EmuMapRead8(script + 2);
    if (kWmScriptFlags.Get() & 0x40) {
        if ((exitMap & 0x1FF) <= 2) {
            bank = static_cast<uint8_t>(bank - 0x80);
        } else {
            low = 0, high = 0, bank = 0xFA;
        }
    }
    const uint8_t vehicle = kWmExitVehicleState.Get();
    const uint16_t position = kWmExitPosition.Get();
    WmRestoreWorkBlock();
    kWmDestinationMap.Set(exitMap);
    if ((exitMap & 0x1FF) >= 2) {
        kWmFieldEntryPosition.Set(position);
    } else {
        kWmWorldPosition.Set(position);
    }
    kWmVehicleState.Set(vehicle);
    SetPendingScript(low, high, bank);
}

// A won battle may be followed by a script: its pointer comes from the ROM with the bank
// counted from the script bank 0xFA.
void ArmScriptAfterBattle() {
    if (kGameStatusFlags2.Get() & 1) {
        SetPendingScript(EmuMapRead8(kBattleFollowUpScript), EmuMapRead8(kBattleFollowUpScript + 1),
                         (EmuMapRead8(kBattleFollowUpScript + 2) + 0xFA) & 0x7F);
    }
    kWmStateFlags.Set((StateFlags() & ~kStateScriptAfterBattle) | kStateScriptWaiting);
}

}  // namespace

extern "C" int WmRunWorldMap(int entry) {
    if (entry == 1 || entry == 2) return WmRunRailRide();

    GfxRestoreAllSheetPalettes();
    GfxReloadCharacterPalettes();
    UiNaviMapClose();
    SetDataBank(0);
    kWmStateFlags.Set(StateFlags() & ~kStateBattle);
    for (uint32_t i = 0; i < 6; ++i) EmuMapWrite16(kWmPadWords + 2 * i, 0);

    View view = FirstChoice();
    for (;;) {
        switch (OpenAndRun(view)) {
            case kWmViewLeaveForField:
                LeaveForFieldMap();
                return 0;
            case kWmViewLanded:
                WmRestoreWorkBlock();
                kWmVehicleState.Set(0);
                SetPendingScript(0, 0, 0);
                view = ChooseAgain();
                break;
            case kWmViewBattle:
                if (kGameStatusFlags.Get() & 1) {
                    WmExitToFieldMap();
                    return 0;
                }
                if (StateFlags() & kStateScriptAfterBattle) ArmScriptAfterBattle();
                view = ChooseAgain();
                break;
            case kWmViewRestart:
                return -1;
            case kWmViewChooseAgain:
                view = ChooseAgain();
                break;
            case kWmViewTakeOff:
                view = View::kFlight;
                break;
            default:
                return 0;
        }
    }
}

extern "C" int WmEnterRailRide() { return WmRunWorldMap(2); }
