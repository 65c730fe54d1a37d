// Work RAM, registers and bridges as a new FieldObjectWorld leaves them, without saving and
// restoring the whole arena again: for tables of cases that each start over inside one
// test that holds the world.
#pragma once

#include <cstring>

#include "bridges/ui_bridges.h"
#include "screens/field_overlay_bridges.h"
#include "screens/field_overlays.h"
#include "support/field_objects.h"

inline void FreshField() {
    std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
    std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
    EmuResetCpuState();
    EmuResetPortBridgeState();
    EmuResetUiBridgeState();
    EmuResetFieldOverlayBridgeState();
    PendingReset();
    UiFlags = 0;
    for (uint32_t n = 0; n <= 48; ++n) EmuMapWrite16(wram::kObjectRecordOffsetTable + 2 * n, 41 * n);
    std::memset(EmuMemory::WorkRam() + (wram::kObjectGrid - kEmuWorkRamBase), 0xFF, wram::kObjectGridSize);
    wram::kLayer0WidthMask.Set(0x0F);
    wram::kLayer0HeightMask.Set(0x0F);
    wram::kEventAddressHigh.Set(0xFA);  // no event runs
    wram::kCurrentParty.Set(1);
    wram::kFieldMapNumber.Set(1);
    for (int k = 0; k < 4; ++k) EmuMapWrite16(wram::kPartyObjectSlots + 2 * k, obj::kNullRecord);
}
