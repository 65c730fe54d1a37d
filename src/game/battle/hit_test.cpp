// The hit test of one target: the early evasion rules, the hit-rate rules and the draw,
// and the evade check where party members may turn an evasion into a hit.
#include "game/battle/battle_actions.h"
#include "game/battle/battle_kernel.h"
#include "game/battle/combatant_state_internal.h"
#include "game/battle/target_outcome.h"

using namespace btl_state;

namespace {

namespace dp = wram::btl;
using emu::kA;

constexpr uint32_t kFirstMonster = 8;
constexpr uint8_t kAlwaysHits = 255;
constexpr uint8_t kFirstHitKind = 6;  // evade kinds 6-8 turn the evasion into a hit

// kEvadeCheck is provisional: BtlActTestHit passes it to EvadeCheck, which turns it into kHit or
// kMiss. kDropped fails like a miss but enters the target in kRecordExtraSet instead of the missed
// targets.
enum class Outcome { kHit, kMiss, kDropped, kEvadeCheck };

// Extra evade-kind bits of the current test, ORed into the target's own.
const EmuByte kExtraEvadeKinds = dp::kFlagDecode;
const EmuByte kReversalBits = wram::kPowerKeepBits;
const EmuWord kPool = wram::kDisplayCondition;

uint8_t Status1Low(uint32_t y) { return Of(wram::kStatusWord1, y).Get() & 0xFF; }
uint8_t Status1High(uint32_t y) { return Of(wram::kStatusWord1, y).Get() >> 8; }
bool Physical() { return wram::kAttackFlags1.Get() & 0x01; }

void OrByte(EmuByte b, uint8_t bits) { b.Set(b.Get() | bits); }

// The status-word-A rule: a status the target cannot receive keeps the attack off.
bool StatusAKeepsOff(uint32_t y) {
    return (wram::kAttackStatusA.Get() & 0x20) && !(wram::kAttackFlags3.Get() & 0x04) &&
           !(Of(wram::kStatusSet1, y).Get() & 0x20);
}

bool SealedAgainst(uint32_t y) {
    return (wram::kAttackFlags1.Get() & 0x02) && (Of(wram::kCombatantFlags2, y).Get() & 0x04);
}

// Low status bits 0x1A and monster targets miss before any evade kind is drawn. Otherwise a picked
// kind of 6 or more makes this a hit, with both attack status words zeroed in the shared attack
// state.
Outcome EvadeCheck(uint32_t y) {
    if (Status1Low(y) & 0x1A) return Outcome::kMiss;
    if (y >= kFirstMonster) return Outcome::kMiss;
    SetY(y);
    BtlActPickEvadeKind();
    if (emu::Get<8>(kA) < kFirstHitKind) return Outcome::kMiss;
    wram::kAttackStatusA.Set(0);
    wram::kAttackStatusB.Set(0);
    return Outcome::kHit;
}

// Steps 1 to 6: the rules that may decide before the hit rate is looked at.
Outcome EarlySteps(uint32_t y, bool& decided) {
    // Preset so that each early return counts as final. The fall-through at the end clears it, and
    // Decide then ignores the kHit returned there.
    decided = true;
    const uint8_t f3 = wram::kAttackFlags3.Get();
    // If one of the three keep-off rules applies, the target just gets a clear request for status
    // bit 0x10 and the later rules still run. Otherwise the test ends here: a non-physical attack
    // hits, while a physical one ends as a miss, because EvadeCheck finds the same 0x10 bit set.
    if ((dp::kActionFlagsB3.Get() & 0x80) && (Status1Low(y) & 0x10)) {
        if ((f3 & 0x40) || SealedAgainst(y) || StatusAKeepsOff(y))
            OrByte(Of(wram::kClearRequest1, y).Low(), 0x10);
        else
            return Physical() ? Outcome::kEvadeCheck : Outcome::kHit;
    }
    if (!(wram::kAttackFlags2.Get() & 0x02) && (Of(wram::kStatusWord2, y).Get() & 0x0080)) return Outcome::kDropped;
    if (SealedAgainst(y)) return Outcome::kEvadeCheck;
    // Goes to the evade check when status bit 0x80 and the reversal bit are equal, both set or
    // both clear; the attack goes on when they differ.
    if ((wram::kAttackFlags1.Get() & 0x04) && !((Status1Low(y) ^ Of(kReversalBits, y).Get()) & 0x80))
        return Outcome::kEvadeCheck;
    if (StatusAKeepsOff(y)) return Outcome::kEvadeCheck;
    const uint8_t command = dp::kActionCommand.Get();
    if ((command == 0 || command == 6) && wram::kAttackEffect.Get() == 0 && wram::kActionScratchEC9.Get() == 1 &&
        y < kFirstMonster) {
        // The random carry is drawn only for a target with status bit 0x4000, and success takes
        // precedence over the pool. The extra bit merely joins the target's own evade bits, so
        // another kind may still be picked.
        bool drawn = false;
        if (Of(wram::kStatusWord2, y).Get() & 0x4000) {
            BtlRandomCarry();
            drawn = emu::Carry();
        }
        if (drawn) {
            kExtraEvadeKinds.Set(0x40);
            return Outcome::kEvadeCheck;
        }
        if (kPool.Get() != 0) {
            kExtraEvadeKinds.Set(0x20);
            return Outcome::kEvadeCheck;
        }
    }
    decided = false;
    return Outcome::kHit;
}

// Steps 12 to 14 on the chance: the physical rules, then the evasion factor and the draw.
Outcome ChanceSteps(uint32_t x, uint32_t y) {
    uint32_t chance = wram::kAttackHitRate.Get();
    dp::kScratchWord.Low().Set(chance);
    if (Physical()) {
        if (Of(wram::kTurnFlags, y).Get() & 0x01) return Outcome::kHit;
        // This miss skips the evade check. Draws 0x00-0x3F, 64 of the 256 byte values, also
        // request clearing of the status; the + 1 addresses the high byte of the request word.
        if (Status1High(y) & 0x04) {
            BtlRandom();
            if (emu::Get<8>(kA) < 0x40) OrByte(EmuByte{Of(wram::kClearRequest1, y).address + 1}, 0x04);
            return Outcome::kMiss;
        }
    }
    const uint8_t factor = Of(Physical() ? wram::kPhysicalEvasion : wram::kMagicEvasion, y).Get();
    if (Physical()) {
        if (Status1Low(x) & 0x01) chance >>= 1;
        if (Of(wram::kStatBits, y).Get() & 0x04) chance >>= 1;
        if (!LacksStatus(y, 0x2003, 0x0404)) {
            // Adds a quarter, rounded to nearest: 90 gains 22 + 1 and becomes 113. The cap keeps
            // the sum in one byte, since 210 would give 263 and spill into the factor's byte
            // below.
            chance += (chance >> 2) + ((chance >> 1) & 1);
            if (chance > 0xFF) chance = 0xFF;
        }
        if (!LacksStatus(y, 0x4204, 0x0008)) chance -= chance >> 2;
    }
    // Chance goes in the low byte and factor in the high byte; the product's high byte is the
    // scaled chance. 100 with factor 128 gives 12800 >> 8 = 50, so draws 0-49 hit.
    emu::Put<16>(kA, chance | factor << 8);
    BtlMultiply8x8();
    chance = emu::Get<16>(kA) >> 8;
    dp::kScratchWord.Low().Set(chance);
    emu::Put<8>(kA, 100);
    BtlRandomBelow();
    return emu::Get<8>(kA) < chance ? Outcome::kHit : Outcome::kEvadeCheck;
}

Outcome Decide(uint32_t x, uint32_t y) {
    bool decided = false;
    const Outcome early = EarlySteps(y, decided);
    if (decided) return early;
    const uint8_t f3 = wram::kAttackFlags3.Get();
    if (f3 & 0x20) return Outcome::kHit;
    // This rule compares the target's multiplier byte with the hit rate by division, draws
    // nothing, and its miss bypasses the evade check.
    if (f3 & 0x40) {
        emu::Put<16>(kA, Of(wram::kMultiplierByte, y).Get());
        SetX(wram::kAttackHitRate.Get());
        BtlDivide16by8();
        return X() == 0 ? Outcome::kHit : Outcome::kMiss;
    }
    if (f3 & 0x10) {
        // BtlActRollHitChance takes its target from Y and answers in the carry, set for failure.
        SetY(y);
        BtlActRollHitChance();
        return emu::Carry() ? Outcome::kEvadeCheck : Outcome::kHit;
    }
    if (!LacksStatus(y, 0x8040, 0x0210)) return Outcome::kHit;
    if (wram::kAlignedTargets.Get() & Of(wram::kOwnBit, y).Get()) return Outcome::kHit;
    // Must come before ChanceSteps, where even 255 is scaled down: with factor 100 it would become
    // 25500 >> 8 = 99.
    if (wram::kAttackHitRate.Get() == kAlwaysHits) return Outcome::kHit;
    return ChanceSteps(x, y);
}

}  // namespace

// A slot with bit 7 set is empty; a target index, at most 18, leaves that bit clear.
bool BtlActEvadeSlotFilled() {
    return !(wram::kEvadeKindSlotA.Get() & 0x80) || !(wram::kEvadeKindSlotB.Get() & 0x80);
}

extern "C" {

// Tests the target in Y and answers in the carry: clear for a hit, set for a miss or a dropped
// target. A, X and Y are restored.
void BtlActTestHit() {
    const uint16_t a = EmuGetA();
    const uint16_t x = EmuGetX();
    const uint32_t y = Y();
    emu::Clc();
    btl::PushStatus();
    // Cleared for each test, or bits added for an earlier target would join this one's evade
    // kinds.
    kExtraEvadeKinds.Set(0);
    Outcome outcome = Decide(x & 0xFF, y);
    if (outcome == Outcome::kEvadeCheck) outcome = EvadeCheck(y);
    const uint16_t own = Of(wram::kOwnBit, y).Get();
    if (outcome == Outcome::kMiss) {
        OrByte(dp::kActionFlagsB2, 0x02);
        wram::kFollowUpAttack.Set(0);
        if (wram::kEmptyHitMessage.Get() != 0) wram::kMissedTargets.Set(wram::kMissedTargets.Get() | own);
    } else if (outcome == Outcome::kDropped) {
        dp::kRecordExtraSet.Set(dp::kRecordExtraSet.Get() | own);
    }
    btl::PullStatus();
    // Must follow PullStatus, which would overwrite the carry with the saved one.
    SetCarry(outcome != Outcome::kHit);
    EmuSetA(a);
    EmuSetX(x);
    EmuSetY(y);
}

// Two stages: hit rate times magic evasion over 256 against a draw, then the resistance roll. Rate
// 120 with evasion 200 gives 93, so draws of 93 and above fail with the carry set; lower ones
// leave the carry to BtlActRollResistance.
void BtlActRollHitChance() {
    const uint32_t y = Y();
    emu::Put<16>(kA, Of(wram::kMagicEvasion, y).Get() | wram::kAttackHitRate.Get() << 8);
    BtlMultiply8x8();
    const uint32_t chance = emu::Get<16>(kA) >> 8;
    dp::kScratchWord.Low().Set(chance);
    emu::Put<8>(kA, 100);
    BtlRandomBelow();
    if (emu::Get<8>(kA) >= chance) {
        emu::Sec();
        return;
    }
    BtlActRollResistance();
}

// Carry set means resisted. The draw is cut to 0-127 and equality resists, so resistance 0 still
// resists a draw of 0, and 127 or more resists every draw.
void BtlActRollResistance() {
    BtlRandom();
    const uint8_t r = emu::Get<8>(kA) & 0x7F;
    dp::kScratchWord.Low().Set(r);
    SetA8(r);
    SetCarry(Of(wram::kResistance, Y()).Get() >= r);
}

void BtlActPickEvadeKind() {
    const uint16_t y = EmuGetY();
    const uint32_t target = y & 0xFF;
    // Each combatant has two adjacent bytes, the first for physical attacks and the second for the
    // others. With no bits at all A is 0, which EvadeCheck takes as a miss, and the record stays
    // unwritten.
    const uint8_t bits = Of(wram::kEvadeKindBits, target + (Physical() ? 0 : 1)).Get() | kExtraEvadeKinds.Get();
    if (bits == 0) {
        emu::Put<16>(kA, 0);
        EmuSetY(y);
        return;
    }
    emu::Put<16>(kA, bits);
    BtlPickRandomBit();
    const uint8_t bit = emu::Get<8>(kA);
    // The slots hold the target's own even index, which is what the pool step of the
    // pending changes and the later turn step compare them with.
    if (bit == 0x40) wram::kEvadeKindSlotB.Set(target);
    if (bit == 0x20) wram::kEvadeKindSlotA.Set(target);
    emu::Put<8>(kA, bit);
    BtlHighestBitNumber();
    // Kinds are bit numbers plus one, which leaves 0 for no kind: bit 0x20 is number 5, hence kind
    // 6, the first that turns into a hit.
    const uint32_t kind = X() + 1;
    // The record has one byte per combatant, so the even index is halved: target 6 writes entry 3.
    EmuByte{dp::kRecordEvadeKinds.address + target / 2}.Set(kind);
    emu::Put<16>(kA, kind);
    EmuSetY(y);
}

}  // extern "C"
