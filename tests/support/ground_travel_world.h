// A synthetic ground view of the world map for one test: the tile map, the party on a
// tile, and the ROM tables the ground view reads (event triggers, map exits, encounter
// regions and rates, formations, the boarding script pointer), planted in a ROM image of
// zeros (rom_image.h). Work RAM, internal RAM, the register file, the emulated stack and
// the host bytes of the travel code are put back at the end.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "common/pending_call.h"
#include "game/field/field_game.h"
#include "game/worldmap/ground_travel.h"
#include "machine/cpu_state.h"
#include "machine/memory_map.h"
#include "machine/vblank.h"
#include "menus/menu_entry.h"
#include "native/random_table.h"
#include "sound/sound_bridge.h"
#include "support/battle_set_ups.h"
#include "support/field_exit_tables.h"
#include "support/rom_image.h"

namespace ground {

// Tile ids of world 0 with the properties the tests need.
inline constexpr uint8_t kFree = 0x00;        // 0x0004
inline constexpr uint8_t kBlocked = 0x12;     // 0x001B: cannot be entered
inline constexpr uint8_t kEncounter = 0x02;   // 0x0044 (world 1: 0x0444)
inline constexpr uint8_t kRaised = 0x3D;      // 0x0366: raised, encounters, terrain 3

inline constexpr uint32_t kTileMap = 0x02010000;

struct PlantedTrigger {
    uint8_t x, y;
    uint32_t scriptOffset;  // from game address 0xFA0000
};

// The trigger table: a directory word per map (maps 0 to lastMap, one more word closing the
// last), then the 5-byte entries.
inline void PlantTriggers(uint16_t lastMap, const std::map<uint16_t, std::vector<PlantedTrigger>>& triggers) {
    exit_tables::PlantTable(kWmEventTriggerTable, lastMap, triggers, 5, [](uint32_t at, const PlantedTrigger& t) {
        exit_tables::Put8(at, t.x);
        exit_tables::Put8(at + 1, t.y);
        exit_tables::Put8(at + 2, t.scriptOffset);
        exit_tables::Put8(at + 3, t.scriptOffset >> 8);
        exit_tables::Put8(at + 4, t.scriptOffset >> 16);
    });
}

// One region's group byte (world, region 0-63, group sub-table 0-3) and rate byte (four
// 2-bit classes, sub-field s in bits 2s..2s+1).
inline void PlantRegionGroup(uint32_t world, uint32_t region, uint32_t selector, uint8_t group) {
    exit_tables::Put8(kWmEncounterRegionTable + world * 256 + region * 4 + selector, group);
}
inline void PlantRegionRates(uint32_t world, uint32_t region, uint8_t rates) {
    exit_tables::Put8(kWmEncounterRateMap + world * 64 + region, rates);
}
inline void PlantFormations(uint32_t group, uint16_t f0, uint16_t f1, uint16_t f2, uint16_t f3) {
    const uint16_t f[4] = {f0, f1, f2, f3};
    for (uint32_t s = 0; s < 4; ++s) exit_tables::Put16(kWmFormationTable + group * 8 + s * 2, f[s]);
}
inline void PlantBoardingScript(uint32_t scriptOffset) {
    exit_tables::Put8(kWmBoardingScriptPointer, scriptOffset);
    exit_tables::Put8(kWmBoardingScriptPointer + 1, scriptOffset >> 8);
    exit_tables::Put8(kWmBoardingScriptPointer + 2, scriptOffset >> 16);
}

inline uint8_t B(uint32_t a) { return EmuMapRead8(a); }
inline uint16_t W(uint32_t a) { return EmuMapRead16(a); }
inline void SetB(uint32_t a, uint32_t v) { EmuMapWrite8(a, v); }
inline void SetW(uint32_t a, uint32_t v) { EmuMapWrite16(a, v); }

inline void SetTile(uint32_t column, uint32_t row, uint8_t tile) { SetB(kTileMap + (row & 0xFF) * 256 + (column & 0xFF), tile); }

// The party exactly on a tile.
inline void PlaceParty(uint32_t column, uint32_t row) {
    SetW(0x020000DF, column << 8);
    SetW(0x020000E1, row << 8);
    SetW(0x02000034, column * 16);
    SetW(0x02000038, row * 16);
}

// The next random byte of source A (index 0x02001FA1, offset 0x02001FA4) or B (0x02001FA2,
// 0x02001FA3) made to be `value`.
inline void NextRandomA(uint8_t value) {
    const uint8_t i = static_cast<uint8_t>(B(0x02001FA1) + 1);
    if (i == 0) SetB(0x02001FA1, 0x01), NextRandomA(value);
    else SetB(0x02001FA4, static_cast<uint8_t>(value - RandomTable[i]));
}
inline void NextRandomB(uint8_t value) {
    const uint8_t i = static_cast<uint8_t>(B(0x02001FA2) + 1);
    if (i == 0) SetB(0x02001FA2, 0x01), NextRandomB(value);
    else SetB(0x02001FA3, static_cast<uint8_t>(value - RandomTable[i]));
}

inline int g_endFrames = 0;
inline int CountingEndFrame() {
    if (battletrace::BattleFrame()) return 1;
    ++g_endFrames;
    return 1;
}

class World {
public:
    World() {
        savedWram_.assign(EmuMemory::WorkRam(), EmuMemory::WorkRam() + kEmuWorkRamSize);
        savedIram_.assign(EmuMemory::InternalRam(), EmuMemory::InternalRam() + kEmuInternalRamSize);
        std::memcpy(savedRegisters_, EmuRegisterFileHost(), sizeof savedRegisters_);
        savedStack_ = EmuStackPointer;
        std::memset(EmuMemory::WorkRam(), 0, kEmuWorkRamSize);
        std::memset(EmuMemory::InternalRam(), 0, kEmuInternalRamSize);
        PendingReset();
        g_endFrames = 0;
        savedHook_ = EmuEndFrameHook;
        EmuEndFrameHook = &CountingEndFrame;
        FldAutoSaveArmed = FldAutoSaveRequest = FldAutoSaveCause = 0;
        SndResumeFlag = 0;
        MenuUseTouchUi = -1;
        WmMoveDirection = 0;
        PlaceParty(0x40, 0x40);
        SetB(0x020000F3, 0x10);
    }
    ~World() {
        EmuEndFrameHook = savedHook_;
        std::memcpy(EmuMemory::WorkRam(), savedWram_.data(), savedWram_.size());
        std::memcpy(EmuMemory::InternalRam(), savedIram_.data(), savedIram_.size());
        std::memcpy(EmuRegisterFileHost(), savedRegisters_, sizeof savedRegisters_);
        EmuStackPointer = savedStack_;
        FldAutoSaveArmed = FldAutoSaveRequest = FldAutoSaveCause = 0;
        SndResumeFlag = 0;
        MenuUseTouchUi = 0;
        PendingReset();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    RomImageSandbox rom;

private:
    std::vector<uint8_t> savedWram_, savedIram_;
    uint8_t savedRegisters_[kEmuRegisterFileSize] = {};
    uint32_t savedStack_ = 0;
    int (*savedHook_)() = nullptr;
};

}  // namespace ground
