// The field's random sources, the random-encounter check and the event start.
#include "game/field/field_game.h"
#include "machine/bank.h"
#include "machine/cpu_ops.h"
#include "native/random_table.h"
#include "render/battle_state.h"
#include "wram/field.h"
#include "wram/sound.h"

namespace {

// Encounter rate per step, by the party's rate mode (rows) and the map's rate class.
constexpr uint16_t kEncounterRates[16] = {
    0x0070, 0x0040, 0x0160, 0x0200,  // mode 0: normal
    0x0038, 0x0020, 0x00B0, 0x0100,  // mode 1: halved
    0, 0, 0, 0,                      // modes 2 and 3: no encounters
    0, 0, 0, 0,
};

constexpr uint32_t kMapRateClasses = 0x085F581A;    // two bits a map, four maps a byte
constexpr uint32_t kMapEncounterGroups = 0x08712870;  // one byte a map
constexpr uint32_t kFormationTable = 0x08711190;    // four formation words a group
constexpr uint16_t kEncounterScript = 0x0018;

// Draws from the table through an index byte; the offset byte moves on by `raise` each
// time the index wraps to 0. X is kept on the emulated stack.
void DrawWithOffset(EmuByte index, EmuByte offset, uint32_t raise) {
    emu::PushReg<16>(emu::kX);
    const uint8_t i = static_cast<uint8_t>(index.Get() + 1);
    index.Set(i);
    if (i == 0) offset.Set(offset.Get() + raise);
    emu::Put<8>(emu::kA, (RandomTable[i] + offset.Get()) & 0xFF);
    emu::Pull<16>(emu::kX);
}

uint32_t LeaderRecord() { return wram::kFieldObjectRecords + wram::kActiveLeader.Get(); }

// The leader stands exactly on a tile: no fraction and no pixel inside the tile.
bool LeaderOnTile() {
    const uint32_t r = LeaderRecord();
    return EmuMapRead8(r + 2) == 0 && EmuMapRead8(r + 5) == 0 && (EmuMapRead8(r + 3) & 0x0F) == 0 &&
           (EmuMapRead8(r + 6) & 0x0F) == 0;
}

}  // namespace

extern "C" {

void FldRandom() {
    emu::PushReg<16>(emu::kX);
    const uint8_t i = static_cast<uint8_t>(wram::kFieldRandomIndex.Get() + 1);
    wram::kFieldRandomIndex.Set(i);
    emu::Put<8>(emu::kA, RandomTable[i]);
    emu::Pull<16>(emu::kX);
}

void FldRandomWithOffsetA() { DrawWithOffset(wram::kRandomAIndex, wram::kRandomAOffset, 17); }

void FldRandomWithOffsetB() { DrawWithOffset(wram::kRandomBIndex, wram::kRandomBOffset, 23); }

void FldCheckRandomEncounter() {
    if (wram::kMapLoadPending.Get() != 0 || wram::kExitMarker.Low().Get() != 0 ||
        (wram::kEventFlags456.Get() & 0x20) != 0)
        return;
    if (wram::kEventAddressLow.Word().Get() != 0 || wram::kEventAddressHigh.Get() != 0xFA) return;  // an event runs
    if ((wram::kMapEncounterFlags.Get() & 0x80) == 0) return;
    if (!LeaderOnTile()) return;
    if (wram::kStepFlag.Get() == 0) return;
    wram::kStepFlag.Set(0);
    wram::kStepCount.Set(wram::kStepCount.Get() + 1);

    const uint16_t map = wram::kFieldMapNumber.Get();
    const uint8_t rateClass = (EmuMapRead8(kMapRateClasses + (map >> 2)) >> (2 * (map & 3))) & 3;
    wram::kScratch1A.Set(rateClass);
    const uint16_t rate = kEncounterRates[(wram::kEquipFlags.Get() & 3) * 4 + rateClass];
    if (rate == 0) return;
    const uint32_t counter = uint32_t{wram::kWmEncounterCounter.Get()} + rate;
    wram::kWmEncounterCounter.Set(counter > 0xFFFF ? 0xFF00 : counter);

    FldRandomWithOffsetA();
    if ((EmuGetA() & 0xFF) >= wram::kEncounterDanger.Get()) return;

    // An encounter: fill the battle bytes and start the encounter script.
    // The object scripts leave out their tile priority steps until the battle drawers
    // take over.
    GfxSetEncounterCue(1);
    wram::kWmEncounterCounter.Set(0);
    uint32_t x = uint32_t{EmuMapRead8(kMapEncounterGroups + map)} * 8;
    FldRandomWithOffsetB();
    const uint8_t r2 = EmuGetA() & 0xFF;
    x += r2 < 0x50 ? 0 : r2 < 0xA0 ? 2 : r2 < 0xF0 ? 4 : 6;
    wram::kFormationNumber.Set(EmuMapRead16(kFormationTable + x));
    wram::kBattleBackground.Set(wram::kMapBattleBackground.Get() & 0x7F);
    wram::kBattleByte3.Set(0);
    wram::kMapLoadPosition.Set(EmuMapRead16(wram::kLayer1TileX.address));
    EmuMapWrite16(wram::kDestinationTileX.address, EmuMapRead16(wram::kPartyTileX.address));
    wram::kBattleByte4.Set((wram::kEventFlags696.Get() & 0x10) >> 1);
    wram::kEncounterCount.Set(wram::kEncounterCount.Get() + 1);

    const uint32_t leader = LeaderRecord();
    EmuMapWrite16(leader + 10, 0);
    EmuMapWrite16(leader + 12, 0);
    for (uint32_t i = 0; i < 6; ++i) EmuMapWrite16(wram::kLayerBaseSpeeds + 2 * i, 0);

    FldStartEventScript(kEncounterScript);
    EmuMapWrite8(leader + 22, EmuMapRead8(leader + 21));
    EmuMapWrite8(leader + 21, 4);
    wram::kMapEntryFlags.Set(0x80);
}

}  // extern "C"
