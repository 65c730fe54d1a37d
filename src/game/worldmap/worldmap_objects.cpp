// The world map's object list: four slots of object types walked once a frame, each
// type one routine entered with A = X = type * 2.
#include "game/worldmap/worldmap_objects.h"

#include "bridges/port_bridges.h"
#include "game/field/field_regs.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "wram/worldmap.h"

namespace {

// Walks the object slots in order and runs one routine for each occupied slot. The walk doubles
// the slot's type into X, and the handler halves it again to index the routine table. Control
// passes through the emulated registers and stack, so the walk saves the status, data bank and X
// around the routines.
void WmIdleObject() {}  // type 25

// The type routines in type order, from type 1.
using TypeRoutine = void (*)();
// Position is meaning: type n sits at index n - 1, so an entry inserted in the middle would
// renumber the types after it.
constexpr TypeRoutine kTypeRoutines[25] = {
    WmUpdateFlyingVehicleObject,     WmUpdateMountObject,            WmUpdateGroundPartyObject,
    WmUpdateLrSelectObject,          WmUpdateScriptSpriteObject,     WmUpdateVehicleLiftOffObject,
    WmUpdateVehicleArrivalObject,    WmUpdateVehicleDepartureObject, WmUpdateVehicleTouchDownObject,
    WmUpdateDismountObject,          WmEndDismountObject,            WmStartSteeredFlyerObject,
    WmUpdateSteeredFlyerObject,      WmStartEmergingFigureObject,    WmUpdateEmergingFigureObject,
    WmStartShakingVehicleObject,     WmUpdateShakingVehicleObject,   WmStartFlyerObject,
    WmUpdateFlyerObject,             WmUpdateFlyAwayObject,          WmStartTrailObject,
    WmUpdateTrailObject,             WmStartRisingFigureObject,      WmUpdateRisingFigureObject,
    WmIdleObject,
};

}  // namespace

extern "C" {

void WmUpdateObjects() { WmWalkObjectList(1); }

void WmWalkObjectList(int argument) {
    WmSpriteAutoClearArg = argument;
    WmSpriteAutoClear = 1;
    WmClearSpecialSpriteSlots();
    fld::PushStatus();
    fld::PushDataBank();
    emu::LoadImm<16>(emu::kX, 0);
    for (uint32_t offset = 0; offset < 2 * wram::wm::kWmObjectSlots; offset += 2) {
        emu::Put<16>(emu::kX, offset);
        emu::At(wram::wm::kWmObjectList + offset);
        emu::Load<16>(emu::kA);
        // An empty slot is skipped before X is pushed, which keeps the stack balanced.
        if (emu::Zero()) continue;
        emu::PushReg<16>(emu::kX);
        // A slot of 0x8003 becomes 0x0006 and runs type 3.
        emu::Asl<16>(emu::kA);  // bit 15 of the slot is lost here
        emu::Transfer<16>(emu::kA, emu::kX);
        WmRunObjectHandler();
        emu::Pull<16>(emu::kX);
    }
    fld::PullDataBank();
    fld::PullStatus();
}

void WmRunObjectHandler() {
    const uint32_t type = emu::Get<16>(emu::kX) >> 1;
    emu::CallNative([type] { EmuSetWorldMapPadState(static_cast<int>(type)); });
    // Type 0 is still possible, since a slot of 0x8000 is not zero but doubles to 0. Without this
    // test it would index outside the table.
    if (type < 1 || type > 25) return;
    kTypeRoutines[type - 1]();
}

}  // extern "C"
