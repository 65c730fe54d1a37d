/*
 * Adds a finished battle's defeats to the save block's counters. The two Record functions read the
 * formation number and settle a slot mask, the slot walk picks monsters by mask or status, and the
 * single-counter routine checks each number, raises its word and reports it to the achievements.
 * They keep no state of their own, so the battle's formation, id and status words must still be in
 * work RAM at the call.
 */
#include "game/battle/bestiary_counters.h"

#include <cstdio>

#include "store/achievements.h"
#include "machine/memory_map.h"

namespace {

constexpr uint32_t kFormation = 0x02003ED4;
constexpr uint32_t kMonsterIds = 0x02002001;     // + 2 slot
constexpr uint32_t kMonsterStatus = 0x02003EEC;  // + 2 slot
constexpr int kEmptySlot = 0xFFFF;
constexpr uint8_t kDefeatedBits = 0xC2;
constexpr uint16_t kCountMask = 0x7FFF;

struct FormationMask {
    int formation;
    uint8_t mask;
};
constexpr FormationMask kVictoryMasks[] = {
    {387, 0x80}, {475, 0x80}, {629, 0x80}, {432, 0xC0}, {433, 0xC0}, {627, 0xC0}, {435, 0xE0},
    {442, 0xD0}, {484, 0xD0}, {459, 0xB8}, {462, 0x98}, {471, 0x80},
};

}  // namespace

extern "C" {

void MenuBestiaryCountMonster(int monster) {
    if (monster == kEmptySlot) return;
    // The word after the counters is the block's checksum; a number past them would
    // overwrite it or the save data behind the block.
    if (monster < 0 || monster >= kMonsterCounterWords) {
        std::fprintf(stderr, "[bestiary] monster number %d has no counter; not counted\n", monster);
        return;
    }
    const uint32_t address = kMonsterDefeatCounters + 2 * static_cast<uint32_t>(monster);
    const uint16_t word = static_cast<uint16_t>(EmuMapRead16(address));
    const uint16_t count = word & kCountMask;
    // At 0x7FFF the write is skipped, since one more would carry into the viewed bit; 0x8005
    // becomes 0x8006.
    if (count != kCountMask) EmuMapWrite16(address, static_cast<uint16_t>((word & 0x8000) | (count + 1)));
    AppAchievementOnMonster(monster);
}

void MenuBestiaryCountBattleMonsters(int mask) {
    for (uint32_t slot = 0; slot < 6; ++slot) {
        const bool defeated = (EmuMapRead8(kMonsterStatus + 2 * slot) & kDefeatedBits) != 0;
        // Bit 7 is slot 0, so 0xB8 forces slots 0, 2, 3 and 4.
        const bool forced = (mask >> (7 - slot) & 1) != 0;
        if (defeated || forced) MenuBestiaryCountMonster(EmuMapRead16(kMonsterIds + 2 * slot));
    }
}

void MenuBestiaryRecordVictory() {
    const int formation = EmuMapRead16(kFormation);
    // This must precede the slot walk, which reads the id back from memory.
    if (formation == 424 || formation == 452) EmuMapWrite16(kMonsterIds, 281);
    // These nine are counted in addition to slot 0, which mask 0x80 forces.
    if (formation == 471)
        for (int monster = 343; monster <= 351; ++monster) MenuBestiaryCountMonster(monster);
    uint8_t mask = 0;
    for (const FormationMask& entry : kVictoryMasks)
        if (entry.formation == formation) mask = entry.mask;
    MenuBestiaryCountBattleMonsters(mask);
}

void MenuBestiaryRecordSpecialEnd() {
    const int formation = EmuMapRead16(kFormation);
    if (formation == 439 || formation == 477) MenuBestiaryCountBattleMonsters(0xC0);
}

}  // extern "C"
