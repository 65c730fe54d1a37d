// The roster of monster kinds still in the battle, the escape threshold and the two escape
// bits, rebuilt from the monsters that count.
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "wram/battle.h"

namespace {

namespace dp = wram::btl;

constexpr uint8_t kEscapeFree = 0x02;    // escape without progress
constexpr uint8_t kEscapeSecond = 0x04;  // the second escape bit
constexpr uint32_t kRosterEntries = 4;

EmuWord RosterId(uint32_t k) { return EmuWord{wram::kRosterIds.address + 2 * k}; }
EmuWord RosterCount(uint32_t k) { return EmuWord{wram::kRosterCounts.address + 2 * k}; }

void SetFlags2(uint8_t bits) { dp::kBattleFlags2.Set(dp::kBattleFlags2.Get() | bits); }

bool Counts(uint32_t x) {
    if ((wram::ForCombatant(wram::kCombatantFlags, x).Get() & 0x01) == 0) return false;
    const uint8_t own = EmuMapRead8(wram::kOwnBit.address + x + 1);
    if ((own & wram::kFallenMonsters.Low().Get()) != 0 || (own & wram::kMonstersMayCount.Get()) == 0) return false;
    return (wram::ForCombatant(wram::kStatusWord1, x).Get() & 0xC2) == 0;
}

// The first entry that is empty or holds the group takes the monster; with four other
// groups entered it is left out.
void Enter(uint16_t group) {
    for (uint32_t k = 0; k < kRosterEntries; ++k) {
        if (RosterId(k).Get() & 0x8000) {
            RosterId(k).Set(group);
            wram::kRosterKinds.Word().Set(wram::kRosterKinds.Word().Get() + 1);
        }
        if (RosterId(k).Get() == group) {
            RosterCount(k).Set(RosterCount(k).Get() + 1);
            return;
        }
    }
}

}  // namespace

extern "C" {

void BtlRefreshMonsterRoster() {
    for (int k = 3; k >= 0; --k) {
        RosterCount(static_cast<uint32_t>(k)).Set(0);
        RosterId(static_cast<uint32_t>(k)).Set(0xFFFF);
    }
    dp::kBattleFlags2.Set(dp::kBattleFlags2.Get() & ~(kEscapeFree | kEscapeSecond));
    if (wram::kSpecialBattleMode.Get() != 0) SetFlags2(kEscapeFree);
    if (wram::kArrangementCode.Get() == 2 && (wram::kArrangementGroup1.Get() & wram::kMonsterBitSet.Low().Get()) != 0 &&
        (wram::kArrangementGroup2.Get() & wram::kMonsterBitSet.Low().Get()) != 0)
        SetFlags2(kEscapeFree);
    wram::kEscapeThreshold.Set(0);
    wram::kRosterKinds.Set(0);
    for (uint32_t x = 8; x <= 18; x += 2) {
        if (!Counts(x)) continue;
        const uint8_t record = wram::ForCombatant(wram::kRecordFlags, x).Get();
        if (record & 0x08) SetFlags2(kEscapeFree | kEscapeSecond);
        wram::kEscapeThreshold.Set(wram::kEscapeThreshold.Get() + 2 + 4 * (record & 1));
        if ((EmuMapRead8(wram::kRecordWord11.address + x + 1) & 0x04) == 0)
            Enter(wram::ForCombatant(wram::kGroupId, x).Get());
    }
    if (wram::kArrangementCode.Get() == 3 || (dp::kBattleFlags.Get() & 0x40)) wram::kEscapeThreshold.Set(0);
    if (wram::kPartyCountedForMonsters.Get() != 0) SetFlags2(kEscapeFree);
}

}  // extern "C"
