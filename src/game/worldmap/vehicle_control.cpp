// The player's control of the flying vehicle and the mount in the perspective views:
// turn rate, speed and climb rate from the pad and the touch overlay, heading nudges,
// strafe mode, the overlay's upkeep, the field-menu script, the aerial encounter of the
// second world and the landing and dismount requests.
#include <cstdint>

#include "game/worldmap/flight_travel.h"
#include "game/worldmap/worldmap_sprites.h"
#include "store/buttons.h"
#include "machine/memory_map.h"
#include "screens/field_overlay_bridges.h"
#include "machine/wram.h"
#include "native/worldmap_view.h"
#include "screens/field_overlays.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/sound.h"
#include "wram/worldmap.h"

namespace {

namespace wm = wram::wm;

constexpr uint32_t kFieldMenuScriptPointer = 0x0875BDE6;  // low, high, bank offset
constexpr uint32_t kAerialFormation = 0x087FF88E + 0x174;

constexpr uint32_t kPadA = 0x0080, kPadRight = 0x0100, kPadLeft = 0x0200, kPadUp = 0x0800,
                   kPadB = 0x8000;

uint32_t Pad() { return wram::kRawPadWord.Get(); }

int32_t TurnRate() { return static_cast<int32_t>(EmuMapRead32(wm::kWmTurnRate)); }
void SetTurnRate(int32_t v) { EmuMapWrite32(wm::kWmTurnRate, static_cast<uint32_t>(v)); }
int32_t Signed16(uint32_t v) { return static_cast<int16_t>(v & 0xFFFF); }

// A blow icon that is not there answers -1: only an answer of 1 is a tap.
bool Tapped(int answer) { return answer > 0; }

// Turn rate with neither Left nor Right, flying vehicle: back toward 0 by 0x10, a small
// positive rate straight to 0.
void DecayFlyingTurn() {
    const int32_t rate = TurnRate();
    if (rate < 0) {
        SetTurnRate(rate + 0x10);
    } else if (rate > 0) {
        SetTurnRate(rate < 0x10 ? 0 : rate - 0x10);
    }
}

void DecayClimb() {
    const int32_t climb = Signed16(wm::kWmClimbRate.Get());
    if (climb < 0) {
        wm::kWmClimbRate.Set(climb + 0x10);
    } else if (climb >= 0x10) {
        wm::kWmClimbRate.Set(climb - 0x10);
    }
}

void Brake() {
    const int32_t s = Signed16(wm::kWmSpeed.Get() - 0x80);
    wm::kWmSpeed.Set(s < 0 ? 0 : s);
}

// L+Left and R+Right turn the heading by 2 degrees on top of the turn rate.
void NudgeHeading() {
    const uint32_t pad = Pad();
    if ((pad & 0x220) == 0x220) {
        uint32_t h = (wm::kWmViewHeading.Get() + 2) & 0xFFFF;
        if (h >= 360) h -= 360;
        wm::kWmViewHeading.Set(h);
    }
    if ((pad & 0x110) == 0x110) {
        uint32_t h = (wm::kWmViewHeading.Get() - 2) & 0xFFFF;
        if (h & 0x8000) h = (h + 360) & 0xFFFF;
        wm::kWmViewHeading.Set(h);
    }
}

void NormalMode() {
    const uint32_t pad = Pad();
    if (pad & kPadRight) {
        EmuHideBlowIcon();
        SetTurnRate(TurnRate() - 0x20 < -0x200 ? -0x200 : TurnRate() - 0x20);
    } else if (pad & kPadLeft) {
        EmuHideBlowIcon();
        SetTurnRate(TurnRate() + 0x20 > 0x200 ? 0x200 : TurnRate() + 0x20);
    } else {
        DecayFlyingTurn();
    }
    if (pad & kPadUp) {
        EmuHideBlowIcon();
        if (wm::kWmSpeed.Get() + 0x40 <= 0x800) wm::kWmSpeed.Set(wm::kWmSpeed.Get() + 0x40);
    } else {
        Brake();
    }
    const int32_t climb = Signed16(wm::kWmClimbRate.Get());
    if (UiTouchRdIsPressed() || AppIsWmDescendHeld()) {
        EmuHideBlowIcon();
        if (climb - 0x20 >= -0x200) wm::kWmClimbRate.Set(climb - 0x20);
    } else if (UiTouchRdIsHeld() || AppIsWmClimbHeld()) {
        EmuHideBlowIcon();
        if (climb + 0x20 <= 0x200) wm::kWmClimbRate.Set(climb + 0x20);
    } else {
        DecayClimb();
    }
    NudgeHeading();
    if (Tapped(UiTouchBlowQuery()) || AppIsWmActionHeld()) {
        if ((wm::kWmTerrainProps.Get() & 0x02) == 0) {
            UiTouchMoveClose();
            UiFieldMenuIconClose();
            UiNaviHintClose();
            UiNaviMapClose();
        }
        WmRequestLanding();
    }
}

// Moves x (32-bit at 0x02000033) or y (0x02000037) and its counter word by d.
void Shift(uint32_t at, EmuWord counter, uint32_t d, bool down) {
    const uint32_t v = EmuMapRead32(at);
    EmuMapWrite32(at, down ? v - d : v + d);
    counter.Set(down ? counter.Get() - d : counter.Get() + d);
}

// About 2 pixels a frame relative to the heading, whatever the speed; the speed, turn
// and climb rates decay meanwhile.
void StrafeMode() {
    if (!AppIsWmStrafeHeld()) UiGroundArrowShow();
    const uint32_t m = (Pad() >> 8) & 0x0F;
    // Up and Down together (masks 12-15) name no direction: no move.
    if (m != 0 && m < kWmMoveDirections) {
        EmuHideBlowIcon();
        uint32_t angle = (wm::kWmViewHeading.Get() + WmMoveDirectionTable()[m]) & 0xFFFF;
        if (angle >= 360) angle -= 360;
        // A heading stored by a script may be any word; the table lookup stays in 0-359.
        angle %= 360;
        wm::kWmScratch.Set(angle);
        const uint32_t a = angle >= 180 ? angle - 180 : angle;
        const uint8_t* sine = WmSineTable();
        const uint32_t dy = 2 * uint32_t{sine[kWmCosineOffset + a]}, dx = 2 * uint32_t{sine[a]};
        Shift(0x02000037, wm::kWmScrollAccumulatorY, dy, angle < 90 || angle >= 270);
        Shift(0x02000033, wm::kWmScrollAccumulatorX, dx, angle < 180);
        wm::kWmPositionX.Set(wm::kWmPositionX.Get() & 0x0FFF);
        wm::kWmPositionY.Set(wm::kWmPositionY.Get() & 0x0FFF);
    }
    DecayFlyingTurn();
    DecayClimb();
    Brake();
}

void HideIconOnRequest() {
    if (wm::kWmStateFlags.Get() & 0x01) {
        wm::kWmStateFlags.Set(wm::kWmStateFlags.Get() & ~0x01u);
        WmHideBlowIcon();
    }
}

// The field menu hands the next frames to the field-menu script.
void StartFieldMenuScript() {
    UiTouchMoveClose();
    UiFieldMenuIconClose();
    UiNaviHintClose();
    WmCloseFieldOverlays();
    WmCloseNaviMapMarkers();
    wm::kWmScriptOffset.Set(0);
    wram::kWmPresetAltitude.Set(wm::kWmAltitude.Get());
    wram::kWmPresetHeading.Set(wm::kWmViewHeading.Get() | 0x8000);
    EmuMapWrite8(wm::kWmScriptPointer, EmuMapRead8(kFieldMenuScriptPointer));
    EmuMapWrite8(wm::kWmScriptPointer + 1, EmuMapRead8(kFieldMenuScriptPointer + 1));
    EmuMapWrite8(wm::kWmScriptPointer + 2, (EmuMapRead8(kFieldMenuScriptPointer + 2) + kWmScriptBaseBank) & 0xFF);
    wm::kWmScriptFlags.Set(wm::kWmScriptFlags.Get() | 0x41);
}

// The second world's aerial encounter, at the two 64-pixel blocks of the work block.
void AerialEncounter() {
    if (wram::kDestinationMap.Low().Get() != 1 || UiTouchHoldUpdate() != 0 || AppIsWmStrafeHeld() != 0 ||
        (Pad() & kPadUp) == 0 || (wram::kGameStatusFlags2.Get() & 0x01) != 0)
        return;
    const uint32_t bx = (wm::kWmPositionX.Get() >> 6) & 0xFF, by = (wm::kWmPositionY.Get() >> 6) & 0xFF;
    wm::kWmScratch.Set(bx);
    EmuMapWrite16(wm::kWmArgs + 2, by);
    for (uint32_t spot = 0; spot < 2; ++spot) {
        const uint32_t at = wm::kWmAerialSpots + 4 * spot;
        if (EmuMapRead16(at) != bx || EmuMapRead16(at + 2) != by) continue;
        UiFieldMenuIconSetMode(-1);
        UiFieldMenuIconClose();
        UiNaviHintClose();
        UiTouchMoveClose();
        EmuCloseBlowIcon();
        WmCloseFieldOverlays();
        WmCloseNaviMapMarkers();
        for (uint32_t a = wm::kWmSpeed.address; a <= wm::kWmClimbRate.address + 1u; ++a) EmuMapWrite8(a, 0);
        wram::kFormationNumber.Set(EmuMapRead16(kAerialFormation));
        wram::kBattleBackground.Word().Set(0x29);
        wram::kBattleByte4.Set(0);
        wm::kWmStateFlags.Set(wm::kWmStateFlags.Get() | 0x22);
        wram::kWmVehicleState.Set(wram::kWmVehicleState.Get() | 0x01);
        return;
    }
}

void FlyingVehicle() {
    UiTouchMoveOpen();
    UiNaviHintOpen();
    UiTouchBlowSetHeight(wm::kWmHeight.Get());
    UiFieldCompassSetHeading(wm::kWmViewHeading.Get());
    UiNaviMapOpen();
    UiNaviMapShow();
    UiFieldMenuIconEnable();
    UiNaviHintApplyVisibility();
    if (wm::kWmTerrainProps.Get() & 0x02) {
        EmuHideBlowIcon();
    } else {
        EmuShowBlowIcon();
    }
    if (UiTouchHoldUpdate() != 0 || AppIsWmStrafeHeld() != 0) {
        StrafeMode();
    } else {
        UiGroundArrowHide();
        NormalMode();
    }
    HideIconOnRequest();
    wm::kWmPreviousPad.Set(Pad());
    if (wm::kWmExitRequest.Word().Get() == 0 && UiFieldMenuIconPoll() != 0) StartFieldMenuScript();
    AerialEncounter();
}

void Mount() {
    UiFieldCompassSetHeading(wm::kWmViewHeading.Get());
    EmuShowBlowIcon();
    UiNaviMapOpen();
    UiNaviMapShow();
    UiFieldMenuIconDisable();
    UiNaviHintApplyVisibility();
    const uint32_t pad = Pad();
    if (pad & kPadRight) {
        EmuHideBlowIcon();
        SetTurnRate(TurnRate() - 0x20 < -0x200 ? -0x200 : TurnRate() - 0x20);
    } else if (pad & kPadLeft) {
        EmuHideBlowIcon();
        SetTurnRate(TurnRate() + 0x20 > 0x200 ? 0x200 : TurnRate() + 0x20);
    } else if (TurnRate() != 0) {
        // Steps of 0x20 with no stop at 0: the mount's own steps always land on it.
        SetTurnRate(TurnRate() < 0 ? TurnRate() + 0x20 : TurnRate() - 0x20);
    }
    if (pad & (kPadUp | kPadA)) {
        EmuHideBlowIcon();
        if (wm::kWmSpeed.Get() + 0x40 <= 0x200) wm::kWmSpeed.Set(wm::kWmSpeed.Get() + 0x40);
    } else {
        Brake();
    }
    NudgeHeading();
    if (Tapped(EmuQueryBlowIcon()) || AppIsWmActionHeld()) {
        WmRequestLanding();
        EmuCloseBlowIcon();
        UiNaviMapRefresh();
        UiNaviHintRefresh();
    } else if (pad & kPadB) {
        EmuCloseBlowIcon();
        UiFieldMenuIconClose();
        WmRequestLanding();
    }
    HideIconOnRequest();
    wm::kWmPreviousPad.Set(Pad());
}

}  // namespace

extern "C" {

void WmControlVehicle() {
    if (wm::kWmViewKind.Get() == 2) {
        Mount();
    } else {
        FlyingVehicle();
    }
}

}  // extern "C"
