// The field's touch overlays (navigation hint, dash button, menu icon) while the field is
// idle, the main menu asked for by the menu button or a tap on the icon, and the
// automatic save that other parts of the game left pending.
#include <cstdio>

#include "game/field/field_game.h"
#include "game/save/save_packing.h"
#include "machine/bank.h"
#include "native/field_display.h"
#include "screens/field_overlays.h"
#include "wram/field.h"

extern "C" {
uint8_t FldIconHoldFrames = 0;
}

namespace {

constexpr uint16_t kMenuButton = 0x0040;
constexpr uint8_t kHintOnlyFlag = 0x04;  // bit 2 of 0x02001EB8: the hint stays, the rest closes
constexpr uint8_t kHoldFrames = 3;
constexpr uint32_t kIdleScriptAddress = 0x087A0000;

// Maps on which the overlays never open.
constexpr uint16_t kMapsWithoutIcons[] = {222, 223, 431};

// UI request bits: the two blow-icon requests; a message or event screen holds the
// overlays; the blow icon is diverted.
constexpr uint32_t kUiFlagsBlowIcon = 0x03;
constexpr uint32_t kUiFlagActionBubble = 0x01;
constexpr uint32_t kUiFlagSecondBlowIcon = 0x02;
constexpr uint32_t kUiFlagsHold = 0x18;
constexpr uint32_t kUiFlagDivert = 0x20;

bool g_saveFailureReported = false;

bool EventRunning() {
    const uint16_t offset =
        static_cast<uint16_t>(wram::kEventAddressLow.Get() | wram::kEventAddressMid.Get() << 8);
    return offset != 0 || wram::kEventAddressHigh.Get() != (EmuAddressToBank(kIdleScriptAddress) & 0xFF);
}

bool MapWithoutIcons(uint16_t map) {
    for (uint16_t m : kMapsWithoutIcons)
        if (m == map) return true;
    return false;
}

bool LeaderBetweenTiles(uint32_t record) {
    return EmuMapRead8(record + wram::kRecordXFraction) != 0 || EmuMapRead8(record + wram::kRecordYFraction) != 0 ||
           (EmuMapRead8(record + wram::kRecordXPixel) & 0x0F) != 0 ||
           (EmuMapRead8(record + wram::kRecordYPixel) & 0x0F) != 0;
}

// The automatic save left pending. After a menu, a battle or a scene (causes 1, 3 and
// above) it is dropped, as the world map drops it; a write that fails keeps everything
// for the next idle frame.
void RunPendingSave() {
    if ((wram::kEventFlags448.Get() & kHintOnlyFlag) != 0 || FldAutoSaveArmed == 0 || FldAutoSaveRequest == 0) return;
    if (FldAutoSaveCause == 0 || FldAutoSaveCause == 2) {
        FldStorePartyBytes();
        const int result = AppSaveGlobalData(FldAutoSaveRequest);
        if (result != 0) {
            if (!g_saveFailureReported)
                std::fprintf(stderr, "[field] the automatic save could not be written (code %d); it is tried again\n",
                             result);
            g_saveFailureReported = true;
            return;
        }
        g_saveFailureReported = false;
    }
    FldAutoSaveArmed = 0;
    FldAutoSaveRequest = 0;
    FldAutoSaveCause = 0;
}

void NotIdle(bool hintWanted) {
    if (FldIconHoldFrames != 0) {
        --FldIconHoldFrames;
        UiFieldMenuIconClearPressed();
        return;
    }
    if (UiTestFlags(kUiFlagsHold) == 0) {
        UiFieldMenuIconClose();
        UiDashShoesClose();
        if (hintWanted) {
            UiNaviHintOpen();
            UiNaviHintApplyVisibility();
        } else {
            UiPartyChangeClose();
            UiNaviHintClose();
            UiClearFlags(kUiFlagActionBubble);
            if (UiTestFlags(kUiFlagDivert) == 0) UiClearFlags(kUiFlagSecondBlowIcon);
        }
    } else if (hintWanted) {
        UiNaviHintOpen();
        UiNaviHintApplyVisibility();
    }
    UiFieldMenuIconClearPressed();
}

void EndMainPath() {
    FldIconHoldFrames = kHoldFrames;
    UiFieldMenuIconClearPressed();
}

}  // namespace

extern "C" {

void FldUpdateFieldIcons() {
    if (wram::kMainMenuRequest.Get() != 0) return NotIdle(false);
    const bool menuButton = (wram::kHeldButtons.Get() & kMenuButton) != 0;
    if (wram::kBattleRequest.Get() != 0 || wram::kMapLoadPending.Get() != 0 || wram::kFadeControl.Get() != 0 ||
        wram::kPartyContactRequest.Get() != 0 || FldMapJustLoaded != 0)
        return NotIdle(false);
    if (MapWithoutIcons(wram::kFieldMapNumber.Get())) return NotIdle(false);
    if (EventRunning()) return NotIdle(false);

    RunPendingSave();

    if ((wram::kEventFlags448.Get() & kHintOnlyFlag) != 0) return NotIdle(true);

    const uint32_t leader = wram::kFieldObjectRecords + wram::kActiveLeader.Get();
    if (EmuMapRead8(leader + wram::kRecordMovement) != 0) return EndMainPath();  // the overlays stay
    if (LeaderBetweenTiles(leader)) return NotIdle(false);

    UiNaviHintOpen();
    UiNaviHintApplyVisibility();
    UiDashShoesOpen();
    UiDashShoesUpdate();
    MenuUseTouchUi = 0;
    if (!menuButton) {
        UiFieldMenuIconKeepEnabled();
        if (UiFieldMenuIconIsPressed() == 0) {
            UiFieldMenuIconOpen();
            UiFieldMenuIconSetMode(0);
            return EndMainPath();
        }
        MenuUseTouchUi = 1;
    }
    UiClearFlags(kUiFlagsBlowIcon);
    wram::kMainMenuRequest.Set(1);
    FldRequestMapChange();
    EndMainPath();
}

}  // extern "C"
