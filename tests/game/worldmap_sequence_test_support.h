// The fixture of the world map's sequence object tests: work and internal RAM kept and
// put back, the object areas cleared, and the direct run of one type routine.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "common/pending_call.h"
#include "game/worldmap/worldmap_objects.h"
#include "game/worldmap/worldmap_sprites.h"
#include "machine/cpu_ops.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "native/random_table.h"
#include "render/world3d_scene.h"
#include "support/wm_frame_trace.h"
#include "wram/worldmap.h"

namespace wmseqtest {

inline uint8_t B(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t W(uint32_t a) { return EmuMapRead16(a); }
inline void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }
inline uint8_t& DataBank() { return EmuRegisterFileHost()[kEmuRegDataBank]; }

inline constexpr uint32_t kStage = 0x0200B5D0;
inline constexpr uint32_t kParams = 0x0200B650;
inline constexpr uint32_t kPieces = 0x0200B660;
inline constexpr uint32_t kSlot0 = 0x020000CA;

// A routine of the type table, by type number 6-24.
inline void (*RoutineOf(int type))() {
    static constexpr void (*kRoutines[])() = {
        WmUpdateVehicleLiftOffObject, WmUpdateVehicleArrivalObject, WmUpdateVehicleDepartureObject,
        WmUpdateVehicleTouchDownObject, WmUpdateDismountObject, WmEndDismountObject, WmStartSteeredFlyerObject,
        WmUpdateSteeredFlyerObject, WmStartEmergingFigureObject, WmUpdateEmergingFigureObject,
        WmStartShakingVehicleObject, WmUpdateShakingVehicleObject, WmStartFlyerObject, WmUpdateFlyerObject,
        WmUpdateFlyAwayObject, WmStartTrailObject, WmUpdateTrailObject, WmStartRisingFigureObject,
        WmUpdateRisingFigureObject,
    };
    return kRoutines[type - 6];
}

// Runs one type routine with the walk's entry conditions (A = X = type * 2, the list
// offset pushed), without emptying the special sprite table first.
inline void RunType(int type) {
    emu::Push<16>(0);
    emu::Put<16>(emu::kA, type * 2);
    emu::Put<16>(emu::kX, type * 2);
    RoutineOf(type)();
    emu::PullRaw<16>();
}

// The first index of the random table that holds `value` (the table is a shuffle of 0-255).
inline uint16_t RandomIndexOf(uint8_t value) {
    for (uint32_t i = 0; i < 256; ++i) {
        if (RandomTable[i] == value) return static_cast<uint16_t>(i);
    }
    return 0;
}

class SequenceTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memset(EmuMemory::WorkRam(), 0, 0x100);
        std::memset(EmuMemory::WorkRam() + 0xB5D0, 0, 0x180);
        PendingReset();
        WmClearSpecialSpriteSlots();
        savedBank_ = DataBank();
        WmSpriteBackFlag = 0;
        GfxWorldMapScene().pitchOffset = 0;
        // The parked vehicle's sheet follows the variant flag and the world word: world 0
        // and the first variant, whatever an earlier test left there.
        savedVariant_ = WmVehicleVariantFlag;
        WmVehicleVariantFlag = 0;
        wram::kWmDestinationMap.Set(0);
    }
    void TearDown() override {
        WmVehicleVariantFlag = savedVariant_;
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        DataBank() = savedBank_;
        WmClearSpecialSpriteSlots();
        WmSpriteBackFlag = 0;
        GfxWorldMapScene().pitchOffset = 0;
        PendingReset();
    }
    std::vector<uint8_t> savedWram_, savedIram_;
    uint8_t savedBank_ = 0;
    int32_t savedVariant_ = 0;
};

}  // namespace wmseqtest
