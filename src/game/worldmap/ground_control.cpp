// The party's movement on the world map's ground view: turns, one-tile steps (diagonal
// only past free corners), the step counter, the field-menu request, the navigation
// overlays' toggle and the boarding of the parked flying vehicle.
#include "game/field/field_game.h"
#include "game/worldmap/ground_travel.h"
#include "game/worldmap/terrain_table.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "screens/field_overlay_bridges.h"
#include "store/event_flags.h"
#include "screens/field_overlays.h"
#include "wram/objects.h"
#include "wram/worldmap.h"

using namespace wram::wm;

extern "C" {
// 1 up, 2 right, 3 down, 4 left, 5 up-right, 6 down-right, 7 down-left, 8 up-left. It is written
// even when the tile ahead is blocked and keeps its last value while no direction is held.
int WmMoveDirection = 0;
}

namespace {

constexpr uint32_t kPadA = 0x0080, kPadRight = 0x0100, kPadLeft = 0x0200, kPadDown = 0x0400, kPadUp = 0x0800;
constexpr uint32_t kPadY = 0x4000;
// Masks for the low byte of the pressed-buttons word; the kPad masks test buttons held in the raw
// pad word.
constexpr uint32_t kNewA = 0x80, kNewX = 0x40;
constexpr uint32_t kStepPixels = 16;
constexpr uint32_t kFlagVehicleParked = 441, kFlagBoardingScript = 442;
constexpr uint32_t kStepCounterLimit = 9999999;

constexpr uint8_t kArrivalDue = 0x02, kOnRaisedTile = 0x10;
// Bits of kWmGroundRequests; the line above belongs to kWmScriptFlags and the line below to
// kWmHdmaFlags.
constexpr uint8_t kMenuRequest = 0x01, kArrivalDone = 0x08, kBoardRequest = 0x40;
constexpr uint8_t kNoMenuThisFrame = 0x10, kNormalFrame = 0x04;

// The property word of the tile at (dx, dy) from the party, through the shared routine.
uint32_t Props(int dx, int dy) {
    // Offsets travel in the 16-bit registers X and Y, so -1 is passed as 0xFFFF; the answer comes
    // back in A.
    emu::Put<16>(emu::kX, static_cast<uint32_t>(dx) & 0xFFFF);
    emu::Put<16>(emu::kY, static_cast<uint32_t>(dy) & 0xFFFF);
    WmGetTileProperties();
    return emu::Get<16>(emu::kA);
}

bool Blocked(uint32_t props) { return (props & kWmTileBlocked) != 0; }

// Facing runs clockwise from up: 0 up, 1 right, 2 down, 3 left.
void Face(uint32_t facing) {
    kWmGroundFacing.Set(facing);
    WmUpdatePartyWalkFrame();
}

struct Step {
    int dx = 0, dy = 0;
    uint32_t target = kWmTileBlocked;  // the props of the tile stepped onto; blocked: no step
};

// A horizontal direction (sx = +1 right, -1 left), with up or down maybe also held.
Step Horizontal(int sx, uint32_t pad) {
    // Turning comes before the tile tests, so a party that cannot move still faces the held
    // direction.
    Face(sx > 0 ? 1 : 3);
    const uint32_t h = Props(sx, 0);
    WmMoveDirection = sx > 0 ? 2 : 4;
    int sy = 0;
    if (pad & kPadUp) sy = -1;
    else if (pad & kPadDown) sy = 1;
    if (sy == 0) return {sx, 0, h};
    const uint32_t d = Props(sx, sy), v = Props(0, sy);
    // A diagonal needs the side, corner and vertical tiles all free. Otherwise a free vertical
    // tile wins over the horizontal one: with right and up held and only the corner blocked, the
    // party turns up and steps (0, -1). With the vertical tile blocked it tries the horizontal
    // step, which the caller drops if that tile is blocked too.
    if (!Blocked(h) && !Blocked(d) && !Blocked(v)) {
        WmMoveDirection = sy < 0 ? (sx > 0 ? 5 : 8) : (sx > 0 ? 6 : 7);
        return {sx, sy, d};
    }
    if (Blocked(v)) return {sx, 0, h};
    Face(sy < 0 ? 0 : 2);
    WmMoveDirection = sy < 0 ? 1 : 3;
    return {0, sy, v};
}

// Right is tested before left and both before down and up, so the last two tests see purely
// vertical input.
Step ChooseStep(uint32_t pad) {
    if (pad & kPadRight) return Horizontal(1, pad);
    if (pad & kPadLeft) return Horizontal(-1, pad);
    if (pad & kPadDown) {
        Face(2);
        WmMoveDirection = 3;
        return {0, 1, Props(0, 1)};
    }
    if (pad & kPadUp) {
        Face(0);
        WmMoveDirection = 1;
        return {0, -1, Props(0, -1)};
    }
    return {};
}

void CloseForBoarding() {
    EmuHideBlowIcon();
    EmuCloseBlowIcon();
    UiFieldMenuIconClose();
    UiNaviHintClose();
    WmCloseFieldOverlays();
    WmCloseNaviMapMarkers();
}

}  // namespace

extern "C" {

void WmControlGroundParty() {
    emu::Push<8>(EmuFlags);
    // Cleared on each call, so a velocity left from the previous step cannot carry on; the menu
    // test below also reads zero here as no step started.
    kWmGroundVelX.Set(0);
    kWmGroundVelY.Set(0);
    kWmScriptFlags.Set(kWmScriptFlags.Get() & 0x7F);

    const uint32_t pad = wram::kRawPadWord.Get();
    const Step step = ChooseStep(pad);
    if ((step.dx != 0 || step.dy != 0) && !Blocked(step.target)) {
        // Stepping onto a raised tile leaves the bit as it was; this routine only clears it.
        if ((step.target & kWmTileRaised) == 0) kWmScriptFlags.Set(kWmScriptFlags.Get() & ~kOnRaisedTile);
        kWmScriptFlags.Set(kWmScriptFlags.Get() | kArrivalDue);
        kWmGroundRequests.Set(kWmGroundRequests.Get() & ~kArrivalDone);
        // A step left is -16, stored as 0xFFF0.
        kWmGroundVelX.Set(static_cast<uint32_t>(step.dx * static_cast<int>(kStepPixels)) & 0xFFFF);
        kWmGroundVelY.Set(static_cast<uint32_t>(step.dy * static_cast<int>(kStepPixels)) & 0xFFFF);
        WmCountStep();
    }

    kWmStepSpeed.Set(0x10);

    // The field menu, on a frame on which no step starts.
    if (kWmGroundVelX.Get() == 0 && kWmGroundVelY.Get() == 0 && (kWmHdmaFlags.Get() & kNoMenuThisFrame) == 0) {
        UiFieldMenuIconKeepEnabled();
        bool request = false;
        // The icon is tested first, so a press on it selects the touch menu even if X went down
        // too. X counts only while A is not held.
        if (UiFieldMenuIconIsPressed()) {
            MenuUseTouchUi = 1;
            request = true;
        } else if ((pad & kPadA) == 0 && (wram::kPressedButtons.Low().Get() & kNewX) != 0) {
            MenuUseTouchUi = 0;
            request = true;
        }
        if (request) {
            kWmGroundRequests.Set(kWmGroundRequests.Get() | kMenuRequest);
            kWmStateFlags.Set(kWmStateFlags.Get() | 0x04);
        }
    }

    // Y pressed: the navigation overlays on or off.
    if ((kWmPreviousPad.Get() & kPadY) == 0 && (pad & kPadY) != 0) {
        // Bit 0 set means the overlays are switched off.
        if (kWmStateFlags.Get() & 0x01) {
            kWmStateFlags.Set(kWmStateFlags.Get() & ~0x01);
            WmHideBlowIcon();
        } else {
            kWmStateFlags.Set(kWmStateFlags.Get() | 0x01);
            WmCloseFieldOverlays();
            WmCloseNaviMapMarkers();
        }
    }
    // Stored after the Y test, which compares against the previous call; stored earlier, a press
    // of Y would never be seen.
    kWmPreviousPad.Set(pad);

    // The parked flying vehicle: its bubble on its tile, boarding by a tap or A.
    if ((kWmHdmaFlags.Get() & kNormalFrame) != 0 && EvtTestFlag(kFlagVehicleParked)) {
        const bool onVehicle =
            kWmGroundTileX.Get() == kWmAirshipMarkerX.Get() && kWmGroundTileY.Get() == kWmAirshipMarkerY.Get();
        if (onVehicle) {
            EmuOpenBlowIcon();
            EmuSetBlowIconValue(2);
            EmuShowBlowIcon();
            EmuSetBlowIconPos(240, 136);
        } else {
            EmuHideBlowIcon();
            EmuCloseBlowIcon();
        }
        // The tap may be anywhere on the screen; only the party's tile decides whether it boards.
        if ((EmuWasTapped() || (wram::kPressedButtons.Low().Get() & kNewA) != 0) && onVehicle) {
            CloseForBoarding();
            if (EvtTestFlag(kFlagBoardingScript)) {
                // The script starts at offset 0 of a three-byte pointer whose bank byte is
                // relative to the script base bank. Bit 0 of the script flags marks the script as
                // running, so it is set after the pointer is complete.
                kWmScriptPointerWord.Set(EmuMapRead16(kWmBoardingScriptPointer));
                kWmScriptBank.Set(EmuMapRead8(kWmBoardingScriptPointer + 2) + kWmScriptBaseBank);
                kWmScriptOffset.Set(0);
                kWmScriptFlags.Set(kWmScriptFlags.Get() | 0x41);
            } else {
                kWmGroundRequests.Set(kWmGroundRequests.Get() | kBoardRequest);
                kWmStateFlags.Set(kWmStateFlags.Get() | 0x0C);
            }
        }
    }

    // Only the two low bits of the status saved on entry are restored; the push and this pull must
    // stay paired on every path.
    EmuFlags = emu::PullRaw<8>() & 3;
    UiFieldMenuIconClearPressed();
}

void WmCountStep() {
    // The counter is 24 bits, low byte first.
    const uint32_t count = EmuMapRead8(wram::kStepCounter) | EmuMapRead8(wram::kStepCounter + 1) << 8 |
                           EmuMapRead8(wram::kStepCounter + 2) << 16;
    // A saved count above the limit holds too.
    if (count >= kStepCounterLimit) return;
    const uint32_t next = count + 1;
    // The low word and the high byte are written separately: 0x00FFFF becomes word 0x0000 and byte
    // 0x01. The limit, 0x98967F, fits in the three bytes.
    EmuMapWrite16(wram::kStepCounter, next & 0xFFFF);
    EmuMapWrite8(wram::kStepCounter + 2, next >> 16);
}

}  // extern "C"
