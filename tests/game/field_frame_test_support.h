// Shared set-up of the field engine's tests: clean work RAM and CPU state, the idle event
// script, a leader standing on a tile, and the pending log of the neighbours.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "menus/menu_entry.h"
#include "native/field_display.h"
#include "screens/field_overlays.h"
#include "wram/field.h"

namespace field_frame_test {

inline constexpr uint16_t kLeaderOffset = 41 * 2;  // object record 2
inline constexpr uint32_t kLeaderRecord = 0x02000867 + kLeaderOffset;

inline void PlaceLeader(uint8_t tileX, uint8_t tileY) {
    wram::kActiveLeader.Set(kLeaderOffset);
    wram::kPartyTileX.Set(tileX);
    wram::kPartyTileY.Set(tileY);
    EmuMapWrite16(kLeaderRecord + 3, tileX * 16u);
    EmuMapWrite16(kLeaderRecord + 6, tileY * 16u);
}

class FieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        EmuResetCpuState();
        EmuResetFaultCounts();
        PendingReset();
        UiFlags = 0;
        wram::kEventAddressHigh.Set(0xFA);  // the idle script: offset 0 of bank 0xFA
        FldMapJustLoaded = FldAutoSaveArmed = FldAutoSaveRequest = FldAutoSaveCause = 0;
        FldIconHoldFrames = 0;
        MenuUseTouchUi = 0;
    }
    void TearDown() override {
        PendingReset();
        UiFlags = 0;
    }
};

}  // namespace field_frame_test
