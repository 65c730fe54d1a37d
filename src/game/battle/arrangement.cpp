// How party and monsters stand at the start of a battle, applied to the party: row bits
// flipped when attacked from behind, cleared when surrounded, and otherwise a roll for
// the first strike.
#include <iterator>

#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/battle_setup.h"
#include "game/battle/combatant_state.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/field.h"

using emu::kA;
using emu::kX;

namespace {

namespace dp = wram::btl;

constexpr uint8_t kRowBit = 0x20;
constexpr uint8_t kGuestMayJoin = 0x01;
constexpr uint8_t kFirstStrike = 0x40;        // battle flags
constexpr uint8_t kPartyDisplaced = 0x20;     // second battle flags: behind or surrounded
constexpr uint8_t kNoFirstStrikeRoll = 0x80;  // second battle flags
constexpr uint8_t kNoStartEvents = 0x04;      // formation flags byte 3
constexpr uint8_t kFirstStrikeDoubled = 0x01;  // the party's combined effect byte

EmuByte Flags2(uint32_t x) { return wram::ForCombatant(wram::kCombatantFlags2, x); }

// Normal and side arrangements: the party strikes first when a draw falls below the
// threshold (32 or 56 of 256, doubled by the party's equipment).
void RollFirstStrike(uint32_t x) {
    if ((dp::kBattleFlags2.Get() & kNoFirstStrikeRoll) != 0) return;
    if ((wram::kFormationFlagsByte3.Get() & kNoStartEvents) != 0) return;
    uint8_t threshold = static_cast<uint8_t>((x << 2) | 0x20);
    if ((wram::kPartyStatusUnion.Get() & kFirstStrikeDoubled) != 0) threshold = static_cast<uint8_t>(threshold << 1);
    dp::kScratchWord.Low().Set(threshold);
    BtlRandom();
    if (emu::Get<8>(kA) < threshold) wram::SetBits(dp::kBattleFlags, kFirstStrike);
}

void FromBehind(uint32_t) {
    for (int x = 6; x >= 0; x -= 2) Flags2(x).Set(Flags2(x).Get() ^ kRowBit);
    wram::SetBits(dp::kBattleFlags2, kPartyDisplaced);
}

void Surrounded(uint32_t) {
    for (int x = 6; x >= 0; x -= 2) {
        emu::Put<8>(kA, static_cast<uint8_t>(~kRowBit));
        btl::LoadIndex8(kX, x);
        BtlAndCombatantFlags2();
    }
    wram::SetBits(dp::kBattleFlags2, kPartyDisplaced);
}

// By arrangement code: normal, attacked from behind, surrounded, attacked from the side.
void (*const kArrangementEffects[])(uint32_t) = {RollFirstStrike, FromBehind, Surrounded, RollFirstStrike};

}  // namespace

extern "C" {

void BtlSetApplyArrangement() {
    const uint8_t code = wram::kArrangementCode.Get();
    if (code != 0) wram::ClearBits(wram::kBattleByte4, kGuestMayJoin);
    btl::LoadIndex8(kX, 2u * code);
    BtlSetArrangementEffects();
    for (int x = 6; x >= 0; x -= 2)
        EmuMapWrite8(wram::kDisplayRowBit.address + 16u * x, Flags2(x).Get() & kRowBit);
}

void BtlSetArrangementEffects() {
    const uint32_t x = emu::Get<8>(kX);
    const uint32_t entry = x / 2 < std::size(kArrangementEffects) ? x / 2 : 0;
    kArrangementEffects[entry](x);
}

}  // extern "C"
