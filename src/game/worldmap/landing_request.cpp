// The request to land the flying vehicle or to get off the mount: refused on terrain that
// forbids a landing, a landing script on the second world's special terrain, one of two
// map entrances at their places, or the landing itself.
#include <cstdint>

#include "game/field/field_regs.h"
#include "game/worldmap/flight_travel.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/memory_map.h"
#include "machine/wram.h"
#include "wram/field.h"
#include "wram/native.h"
#include "wram/worldmap.h"

namespace {

namespace wm = wram::wm;

constexpr uint32_t kLandingScriptBit15 = 0x0875BDF2;  // 3-byte script pointers
constexpr uint32_t kLandingScriptBit14 = 0x0875BDEF;
constexpr uint32_t kLandingFlagByte = 0x02001EB7;     // event flag 443
constexpr uint32_t kEntranceWorldFlag = 0xE4;         // of the world-map flag block
constexpr uint32_t kPortFlag8Byte = kEmuPortFlagArray + 1;

void StartScript(uint32_t pointer) {
    EmuMapWrite8(wm::kWmScriptPointer, EmuMapRead8(pointer));
    EmuMapWrite8(wm::kWmScriptPointer + 1, EmuMapRead8(pointer + 1));
    EmuMapWrite8(wm::kWmScriptPointer + 2, (EmuMapRead8(pointer + 2) + kWmScriptBaseBank) & 0xFF);
    wm::kWmScriptOffset.Set(0);
    wm::kWmScriptFlags.Set(wm::kWmScriptFlags.Get() | 0x41);
}

void EnterMap(uint32_t map) {
    wm::kWmExitMap.Set(map);
    wram::kReturnPoint.map.Set(map);
    wm::kWmExitVehicleState.Word().Set(0x0080);
    wm::kWmExitRequest.Set(0xFF);
    EmuMapWrite8(wm::kWmScriptPointer, 0);
    EmuMapWrite8(wm::kWmScriptPointer + 1, 0);
    EmuMapWrite8(wm::kWmScriptPointer + 2, kWmScriptBaseBank);
}

void Land() {
    wm::kWmExitRequest.Set(3);
    wm::kWmViewFlags.Set(wm::kWmViewFlags.Get() | 0x01);
    EmuMapWrite32(wm::kWmTurnRate, 0);
    wm::kWmSpeed.Set(0);
    wm::kWmSpeedExtra.Set(0);
    wm::kWmClimbRate.Set(0);
    const uint32_t tile = ((wm::kWmPositionX.Get() >> 4) & 0xFF) + ((wm::kWmPositionY.Get() << 4) & 0xFF00);
    wram::kWorldArrivalPosition.Set(tile);
    if (wm::kWmViewKind.Get() == 1) wm::kWmParkedVehicleTile.Set(tile);
}

bool Inside(uint32_t v, uint32_t low, uint32_t end) { return v >= low && v < end; }

// The request itself; the caller's status is kept around it.
void Request() {
    const uint32_t props = wm::kWmTerrainProps.Get();
    if (wm::kWmViewKind.Get() != 2) {
        if (props & 0x0002) return;
        if (wram::kDestinationMap.Low().Get() == 1) {
            if (props & 0x8000) {
                StartScript(kLandingScriptBit15);
                return;
            }
            if (props & 0x4000) {
                StartScript(kLandingScriptBit14);
                return;
            }
        }
    }
    if (props & 0x2000) {
        EmuMapWrite8(kLandingFlagByte, EmuMapRead8(kLandingFlagByte) | 0x08);
        Land();
        return;
    }
    const uint32_t x = wm::kWmPositionX.Get(), y = wm::kWmPositionY.Get();
    emu::Put<8>(emu::kA, kEntranceWorldFlag);
    WmTestWorldFlag();
    if (!emu::Zero() && Inside(x, 0x310, 0x360) && Inside(y, 0x50, 0xB0)) {
        EnterMap(0xE3);
    } else if ((EmuMapRead8(kPortFlag8Byte) & 0x01) && Inside(x, 0xE50, 0xEA8) && Inside(y, 0x840, 0x8A0)) {
        EnterMap(0xE5);
    } else {
        Land();
    }
}

}  // namespace

extern "C" {

void WmRequestLanding() {
    fld::PushStatus();
    Request();
    fld::PullStatus();
}

}  // extern "C"
