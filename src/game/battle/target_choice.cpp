// The target choice: the preset mask kept or rebuilt by side, combatants that cannot be
// targeted removed, targets split by the encounter arrangement, and all of them or one
// at random kept.
#include <cstdint>

#include "game/battle/battle_kernel.h"
#include "game/battle/place_bits.h"
#include "game/battle/targeting.h"
#include "machine/cpu_ops.h"
#include "render/battle_state.h"
#include "wram/battle.h"

namespace {

// Targeting flag bits.
constexpr uint8_t kNotSelf = 0x01;
constexpr uint8_t kStrikeBack = 0x02;     // with kSideByIndex: a chance at the last actor
constexpr uint8_t kKeepEmpty = 0x04;      // an empty mask is not rebuilt by side
constexpr uint8_t kAnyState = 0x08;       // untargetable combatants stay
constexpr uint8_t kSideByIndex = 0x10;
constexpr uint8_t kFallback = 0x20;       // an empty result takes the fallback mask
// Forces the rebuild: BtlChooseTargets then ignores whatever the preset mask still holds after
// filtering.
constexpr uint8_t kAlwaysBySide = 0x40;
constexpr uint8_t kNoPartyMembers = 0x80;

// Target mode bits.
constexpr uint8_t kModeActorAlone = 0x02;  // the whole mode
constexpr uint8_t kModeNoSplit = 0x04;
constexpr uint8_t kModeAll = 0x08;
constexpr uint8_t kModeAllOrOne = 0x20;
constexpr uint8_t kModeOtherSide = 0x40;
constexpr uint8_t kModeLinkedRule = 0x41;  // the whole mode

// Side byte of the side build: bit 7 the monsters' side, bit 6 everybody.
constexpr uint8_t kMonsterSide = 0x80, kEverybody = 0x40;

constexpr uint8_t kArrangementPairs = 2, kArrangementParty = 3;
constexpr uint8_t kPartyGroup1 = 0x03, kPartyGroup2 = 0x0C;
constexpr uint8_t kAllMonsters = 0x3F, kAllMembers = 0x0F;
// Combatants are indexed by even byte offsets: 0 to 6 are the party members, 8 to 18 the monsters,
// so slot n sits at 2 x n.
constexpr uint32_t kLastCombatant = 18, kFirstMonster = 8;

uint8_t X8() { return emu::Get<8>(emu::kX); }
uint16_t Own(uint32_t x) { return wram::ForCombatant(wram::kOwnBit, x).Get(); }
uint8_t Flags() { return wram::btl::kTargetingFlags.Get(); }
uint8_t Mode() { return wram::btl::kTargetMode.Get(); }
uint16_t Mask() { return wram::btl::kTargetMask.Get(); }
void SetMask(uint32_t m) { wram::btl::kTargetMask.Set(m); }
// The mask keeps party members in its low byte and monsters in its high byte; 0x0302 is one member
// and two monsters.
uint8_t PartyHalf() { return Mask() & 0xFF; }
uint8_t MonsterHalf() { return Mask() >> 8; }
void SetHalves(uint8_t party, uint8_t monsters) { SetMask(monsters << 8 | party); }
uint16_t Status1(uint32_t x) { return wram::ForCombatant(wram::kStatusWord1, x).Get(); }
bool FirstStatusBit13(uint32_t x) { return (Status1(x) & 0x2000) != 0; }

// The answer comes back in the emulated carry, so it has to be read before any other emulated
// operation changes it.
bool RandomCarry() {
    BtlRandomCarry();
    return emu::Carry();
}

// The last action record appended to the display queue names an actor (its byte 1); none
// while the queue is empty, and only combatant slots count.
bool LastRecordedActor(uint8_t* slot) {
    const uint8_t offset = wram::kActionRecordOffset.Get();
    if (offset == 0) return false;
    // The offset points past the newest record and records are 0x10 bytes apart, so an offset of
    // 0x30 reads byte 0x21 of the queue.
    const uint8_t actor = EmuMapRead8(wram::kBattleActionDisplayQueue + static_cast<uint8_t>(offset - 0x10) + 1);
    if (actor > 9) return false;
    *slot = actor;
    return true;
}

}  // namespace

extern "C" {

// Expects the actor's offset in X and the preset in the target mask, and leaves its result in that
// mask. Flags, X and Y are put back on every way out, X and Y with only their low bytes.
void BtlChooseTargets() {
    const uint32_t flags = EmuFlags;
    const uint8_t x = X8(), y = emu::Get<8>(emu::kY);
    emu::Put<16>(emu::kX, x);
    emu::Put<16>(emu::kY, y);
    auto done = [&] {
        EmuFlags = flags;
        emu::Put<16>(emu::kY, y);
        emu::Put<16>(emu::kX, x);
    };
    auto pickOne = [&] {
        emu::Put<16>(emu::kA, Mask());
        BtlPickRandomBit();
        SetMask(emu::Get<16>(emu::kA));
        done();
    };

    if (Mode() == kModeActorAlone) {
        SetMask(Own(x));
        return done();
    }
    // Runs even when the mask is about to be rebuilt, because it uses up the skip bit; the filter
    // pass after the rebuild then takes full effect.
    BtlFilterTargets();
    bool rebuild = true;
    if ((Flags() & kAlwaysBySide) == 0) {
        if ((Flags() & kAnyState) == 0) BtlDropUntargetable();
        if (Mask() != 0) {
            // A preset mask that survives is not narrowed, and with the all-or-one bit it is kept
            // whole without a random draw.
            if ((Mode() & (kModeNoSplit | kModeAll | kModeAllOrOne)) == 0) return pickOne();
            return done();
        }
        rebuild = (Flags() & kKeepEmpty) == 0;
    }
    if (rebuild) {
        BtlBuildSideTargets();
        BtlFilterTargets();
        if ((Flags() & kAnyState) == 0) BtlDropUntargetable();
    }
    BtlNarrowTargets();
    // The fallback mask comes in after the filters and the narrowing, so none of them is applied
    // to it.
    if ((Flags() & kFallback) && Mask() == 0) SetMask(wram::kFallbackMask.Get());
    if (Mode() & (kModeNoSplit | kModeAll)) return done();
    // The random draw is made only when the mode bit is set; carry set keeps all targets, carry
    // clear falls through to a single one.
    if ((Mode() & kModeAllOrOne) && RandomCarry()) return done();
    pickOne();
}

void BtlFilterTargets() {
    const uint8_t control = wram::kTurnControl.Get();
    wram::kTurnControl.Set(control & ~0x02);
    if (control & 0x02) return;  // this pass is skipped, once
    BtlMaskAllowedTargets();
    if (Flags() & kNoPartyMembers) SetHalves(0, MonsterHalf());
    if (Flags() & kNotSelf) SetMask(Mask() & ~Own(X8()));
}

void BtlMaskAllowedTargets() {
    const uint16_t allowed = wram::kAllowedMonsterHalf.Get() << 8 | wram::kAllowedPartyHalf.Get();
    // A target must be in all of these sets to stay; the two allowed bytes are first joined in the
    // mask's own layout, monsters high.
    uint16_t mask = Mask() & allowed & wram::kInBattleSet.Get() & wram::kMayCount.Get();
    if (wram::kSuspendGate.Get() & 0x8000) mask &= ~wram::kSuspendedSet.Get();
    SetMask(mask);
}

void BtlDropUntargetable() {
    uint16_t mask = Mask();
    for (uint32_t x = 0; x <= kLastCombatant; x += 2) {
        const uint16_t own = Own(x);
        if ((own & mask) == 0) continue;
        // Bit 0x0080 rules out anybody, while 0x0040 and 0x0002 rule out monsters only.
        const uint16_t untargetable = x >= kFirstMonster ? 0x00C2 : 0x0080;
        if ((wram::ForCombatant(wram::kCombatantFlags, x).Get() & 1) == 0 || (Status1(x) & untargetable) != 0 ||
            (wram::ForCombatant(wram::kStatusWord2, x).Get() & 0x2000) != 0)
            mask &= ~own;
    }
    SetMask(mask);
}

void BtlBuildSideTargets() {
    const uint8_t x = X8();
    const uint8_t mode = Mode();
    // Starts as the actor's own side; each later XOR flips it, so two flips cancel out, while the
    // everybody bit, once set, overrides the side at the end.
    uint8_t side = x >= kFirstMonster ? kMonsterSide : 0;
    if (Flags() & kSideByIndex) {
        side ^= kMonsterSide;
    } else {
        if ((wram::ForCombatant(wram::kPairCBack, x).Get() & 0x80) == 0) side ^= kMonsterSide;
        if (Own(x) & wram::kOpposingParty.Get() & 0xFF) side ^= kMonsterSide;
        if ((mode & (kModeNoSplit | kModeAll)) == kModeNoSplit) side |= kEverybody;
        if (mode & kModeOtherSide) side ^= kMonsterSide;
        // A monster that a party member leads fights on the party's side.
        if (x >= kFirstMonster && mode == kModeLinkedRule) {
            // The OR forces the monsters' side whatever the earlier flips gave, but status bit 13
            // below can still flip it. Only results 0 to 3, the party slots, count.
            const int linked = GfxGetPairedCombatantB(x / 2);
            if (linked >= 0 && linked <= 3) side |= kMonsterSide;
        }
        if (Status1(x) & 0x0002) side |= kEverybody;
        if (FirstStatusBit13(x)) side ^= kMonsterSide;
    }
    // Members in this set are counted with the monsters. With 0x02 the monsters' side is 0x3F02,
    // the party's side 0x000D and everybody 0x3F0F.
    const uint8_t onMonsterSide = wram::kOpposingParty.Get();
    if (side & kEverybody)
        SetHalves(kAllMembers | onMonsterSide, kAllMonsters);
    else if (side & kMonsterSide)
        SetHalves(onMonsterSide, kAllMonsters);
    else
        SetHalves(kAllMembers ^ onMonsterSide, 0);
}

void BtlNarrowTargets() {
    const uint8_t x = X8();
    if (Flags() & kSideByIndex) {
        // The tests run in this order so that a random number is drawn only when the first two
        // allow it; carry set leaves the mask alone.
        if ((Flags() & kStrikeBack) == 0 || FirstStatusBit13(x) || RandomCarry()) return;
        uint8_t slot = 0;
        if (!LastRecordedActor(&slot)) return;
        const uint16_t own = Own(2u * slot);
        // The last actor replaces the mask only if it is still among the targets; otherwise all of
        // them stay.
        if (own & Mask()) SetMask(own);
        return;
    }
    const uint8_t m = Mode() & (kModeNoSplit | kModeAll);
    const bool monsterActor = x >= kFirstMonster;
    if ((m & kModeNoSplit) == 0) {
        const uint8_t arrangement = wram::kArrangementCode.Get();
        if (arrangement == kArrangementPairs) {
            const uint8_t g1 = wram::kArrangementGroup1.Get(), g2 = wram::kArrangementGroup2.Get();
            const uint8_t monsters = MonsterHalf();
            // A monster reaches only its own group: if its bit is in group 1, group 2 is removed,
            // otherwise group 1 is.
            if (monsterActor)
                SetHalves(PartyHalf(), monsters & ~((Own(x) >> 8) & g1 ? g2 : g1));
            else if ((monsters & g1) && (monsters & g2))
                SetHalves(PartyHalf(), monsters & ~(RandomCarry() ? g1 : g2));
        } else if (arrangement == kArrangementParty) {
            // The same rule with the roles swapped: a member keeps its own pair, and a monster
            // facing both pairs loses one at random.
            const uint8_t party = PartyHalf();
            if (!monsterActor)
                SetHalves(party & ~(Own(x) & kPartyGroup1 ? kPartyGroup2 : kPartyGroup1), MonsterHalf());
            else if ((party & kPartyGroup1) && (party & kPartyGroup2))
                SetHalves(party & ~(RandomCarry() ? kPartyGroup1 : kPartyGroup2), MonsterHalf());
        }
    }
    // Targets on both sides survive only when the no-split bit is set without the all bit;
    // otherwise one half goes.
    if (m != kModeNoSplit && PartyHalf() != 0 && MonsterHalf() != 0) {
        BtlRandom();
        // An even random byte keeps the monsters, an odd one the party; both halves hold targets
        // here, so the result is never empty.
        if ((emu::Get<8>(emu::kA) & 1) == 0)
            SetHalves(0, MonsterHalf());
        else
            SetHalves(PartyHalf(), 0);
    }
}

}  // extern "C"
