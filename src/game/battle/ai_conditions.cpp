// The conditions of AI scripts (instruction 0xFC): 29 tests of the battle state, many of
// which also aim the section's actions at the combatant or set they found, through the
// run's default target mask.
#include "game/battle/battle_kernel.h"
#include "game/battle/battle_regs.h"
#include "game/battle/monsters.h"
#include "game/battle/place_bits.h"
#include "machine/cpu_ops.h"
#include "wram/battle.h"
#include "wram/field.h"
#include "wram/sound.h"

using emu::kA;
using emu::kX;
using emu::kY;

namespace {

namespace dp = wram::btl;

// For this target code BtlSelectConditionTarget empties the low byte of the default targets, the
// party's half, whether or not a target was found.
constexpr uint8_t kActorCode = 0x36;

// The instruction is 0xFC, condition, p1, p2, so the operands sit at buffer bytes 2 and 3. They
// are read afresh at each call because BtlDefaultMonsterMask and BtlTestTargetStatusBit rewrite
// them in place.
uint8_t P1() { return EmuMapRead8(wram::kScriptBuffer + 2); }
uint8_t P2() { return EmuMapRead8(wram::kScriptBuffer + 3); }
uint32_t YIndex() { return emu::Get<8>(kY); }

// The carry is the answer the script interpreter reads: set goes on to the next instruction, clear
// skips the section.
void Result(bool holds) {
    if (holds)
        emu::Sec();
    else
        emu::Clc();
}
// A test that holds, or else leaves the carry it started with.
void HoldsOrAsBefore(bool holds) {
    // The starting carry is bit 7 of the condition byte, so with that bit set the test holds
    // whatever the state is.
    if (holds) emu::Sec();
}

// The combatant found becomes the section's target.
void Found(uint32_t y) {
    btl::LoadIndex8(kY, y);
    dp::kDefaultTargets.Set(wram::ForCombatant(wram::kOwnBit, y).Get());
    emu::Sec();
}

// Hit record (`combatant`, `value`) of the owner: its value equals p1 or p2.
void HitValueEquals(uint32_t combatant, uint32_t value) {
    const uint32_t y = YIndex();
    const uint8_t who = EmuMapRead8(combatant + y);
    const uint8_t v = EmuMapRead8(value + y);
    // A combatant byte with bit 7 set names no one, so it must fail before Found uses it as an
    // index.
    if ((who & 0x80) == 0 && (v == P1() || v == P2()))
        Found(who);
    else
        emu::Clc();
}

bool SelectTarget() {
    emu::Put<8>(kA, P1());
    BtlSelectConditionTarget();
    return emu::Carry();
}

void None() {}
void Hit0() { HitValueEquals(wram::kHitCombatant0.address, wram::kHitValue0.address); }
void Hit1() { HitValueEquals(wram::kHitCombatant1.address, wram::kHitValue1.address); }
// With bit 7 of the condition byte (the starting carry) the bytes one further are read.
void Hit2() {
    // Y steps by two per combatant, so the byte one further is the other half of the same owner's
    // pair.
    const uint32_t further = emu::Carry() ? 1 : 0;
    HitValueEquals(wram::kHitCombatant2.address + further, wram::kHitValue2.address + further);
}
void Hit3Bits() {
    const uint32_t further = emu::Carry() ? 1 : 0;
    const uint32_t y = YIndex();
    const uint8_t who = EmuMapRead8(wram::kHitCombatant3.address + further + y);
    const uint8_t v = EmuMapRead8(wram::kHitValue3.address + further + y);
    if ((who & 0x80) == 0 && (v & P1()) != 0)
        Found(who);
    else
        emu::Clc();
}
void Linked() {
    const uint8_t who = wram::ForCombatant(wram::kRecordedLink, YIndex()).Get();
    // With no link the carry stays as it came in, so condition byte 0x85 holds even then, with the
    // targets unchanged.
    if ((who & 0x80) == 0) Found(who);
}
void FirstPoolAtMost() {
    if (!SelectTarget()) return;
    // p2 counts steps of 128: p2 = 10 holds up to 1280 HP. The largest, 255, gives 32640, so the
    // product fits 16 bits.
    Result(((P2() * 128u) & 0xFFFF) >= wram::ForCombatant(wram::kCurrentHp, YIndex()).Get());
}
void SecondPoolAtMost() {
    if (!SelectTarget()) return;
    Result(P2() >= wram::ForCombatant(wram::kCurrentMp, YIndex()).Get());
}
void StatusBit() { BtlTestTargetStatusBit(); }
void NoStatusBit() {
    // A target code that finds no one also clears the carry, so after the inversion the condition
    // holds in that case too.
    BtlTestTargetStatusBit();
    BtlInvertCarry();
}
void OwnTimeReached() {
    // The counter runs at twice the script's unit: p1 = 0x2C and p2 = 0x01 make 300, reached when
    // the counter stands at 600.
    Result((wram::ForCombatant(wram::kTimeCounter, YIndex()).Get() >> 1) >= (P1() | P2() << 8));
}
void VariableBelow() {
    BtlCompareVariable();
    BtlInvertCarry();
}
void VariableAtLeast() { BtlCompareVariable(); }
void TargetByteBelow() {
    BtlCompareTargetByte();
    BtlInvertCarry();
}
void TargetByteAtLeast() { BtlCompareTargetByte(); }
void OneKindLeft() { Result(wram::kRosterKinds.Get() <= 1); }
void MonstersInSet() {
    BtlDefaultMonsterMask();
    Result((P1() & ~wram::kMonstersCounted.Get()) == 0);
}
void MonstersGone() {
    // RunLoop skips a section at its first action while this mode is nonzero and copies the mode
    // anew for the next section, so clearing it lasts for this section.
    dp::kRestrictedMode.Set(0);
    BtlDefaultMonsterMask();
    // The XOR leaves the loaded monsters that are not counted: loaded 0x07 and counted 0x05 give
    // 0x02, so p1 = 0x02 holds and 0x03 fails.
    Result((P1() & ~(wram::kLoadedSlots.Get() ^ wram::kMonstersCounted.Get())) == 0);
}
void SideCount() {
    // The two sides compare opposite ways: at most p2 monsters, but at least p2 party members.
    if (P1() != 0)
        Result(P2() >= wram::kMonsterSideCount.Get());
    else
        Result(wram::kPartySideCount.Get() >= P2());
}
void VariableBitSet() { BtlTestVariableBit(); }
void VariableBitClear() {
    BtlTestVariableBit();
    BtlInvertCarry();
}
void BattleTimeReached() { Result((wram::kBattleTimeCounter.Get() >> 1) >= (P1() | P2() << 8)); }
void TargetFound() { SelectTarget(); }
void GameBitClear() { HoldsOrAsBefore((wram::kResetControl.Get() & 0x08) == 0); }
void OwnerInMask() { HoldsOrAsBefore((EmuMapRead8(wram::kOwnBit.address + YIndex() + 1) & P1()) != 0); }
void TargetBitsMeet() {
    if (!SelectTarget()) return;
    Result((wram::ForCombatant(wram::kDoubleClasses, YIndex()).Get() & P2()) != 0);
}
void FormationIs() { Result((P1() | P2() << 8) == wram::kFormationNumber.Get()); }
void Unrestrict() {
    dp::kRestrictedMode.Set(0);
    emu::Sec();
}

// The position is the condition number that scripts use, so entries must keep their places.
// Numbers 0 and 10 test nothing and hold just when bit 7 is set.
constexpr void (*kConditions[29])() = {
    None,          Hit0,           Hit1,          Hit2,           Hit3Bits,        Linked,
    FirstPoolAtMost, SecondPoolAtMost, StatusBit, NoStatusBit,    None,            OwnTimeReached,
    VariableBelow, VariableAtLeast, TargetByteBelow, TargetByteAtLeast, OneKindLeft, MonstersInSet,
    MonstersGone,  SideCount,      VariableBitSet, VariableBitClear, BattleTimeReached, TargetFound,
    GameBitClear,  OwnerInMask,    TargetBitsMeet, FormationIs,   Unrestrict};

}  // namespace

extern "C" {

// X is the condition byte doubled in 8 bits, which drops bit 7: 0x83 arrives as 6 with the carry
// set and runs Hit2. Numbers from 29 up leave the carry as it came.
void BtlTestAiCondition() {
    const uint32_t n = emu::Get<8>(kX) >> 1;
    if (n < 29) kConditions[n]();
}

void BtlSelectConditionTarget() {
    const uint8_t code = static_cast<uint8_t>(emu::Get<8>(kA));
    emu::Sec();
    BtlResolveTargetCode();
    // The answer is kept aside because the search below may change the carry; Result puts it back
    // at the end.
    const bool found = emu::Carry();
    if (found) {
        dp::kDefaultTargets.Set(emu::Get<16>(kA));
        BtlFindCombatantByBit();
    }
    if (code == kActorCode) dp::kDefaultTargets.Low().Set(0);
    Result(found);
}

void BtlTestTargetStatusBit() {
    if (!SelectTarget()) return;
    uint8_t p2 = P2();
    // For p2 = 0x13 the targets are cut to the counted party, bit 4 picks the second status word,
    // and the 3 that remains becomes the mask 0x0008.
    if (p2 >= 0x10) dp::kDefaultTargets.Set(dp::kDefaultTargets.Get() & wram::kPartyCounted.Word().Get());
    const bool second = (p2 & 0x10) != 0;
    p2 &= ~0x10;
    EmuMapWrite8(wram::kScriptBuffer + 3, p2);
    dp::kConditionPointer.Set((second ? wram::kStatusWord2 : wram::kStatusWord1).address & 0xFFFF);
    btl::LoadIndex8(kX, p2);
    BtlBitForIndex16();
    dp::kScratchWord.Set(emu::Get<16>(kA));
    const uint32_t words = 0x02000000 + dp::kConditionPointer.Get();
    // Strikes out each of the ten combatants whose status word lacks the bit; one of those left is
    // then picked at random as the single target.
    for (int y = 18; y >= 0; y -= 2) {
        if ((EmuMapRead16(words + static_cast<uint32_t>(y)) & dp::kScratchWord.Get()) == 0)
            dp::kDefaultTargets.Set(dp::kDefaultTargets.Get() & ~wram::ForCombatant(wram::kOwnBit, static_cast<uint32_t>(y)).Get());
    }
    if (dp::kDefaultTargets.Get() == 0) {
        emu::Clc();
        return;
    }
    emu::Put<16>(kA, dp::kDefaultTargets.Get());
    BtlPickRandomBit();
    dp::kDefaultTargets.Set(emu::Get<16>(kA));
    emu::Sec();
}

void BtlTestVariableBit() {
    btl::LoadIndex8(kX, P2());
    BtlBitForIndex();
    // The mask is copied out before A and X are used again to load the variable.
    const uint8_t mask = static_cast<uint8_t>(emu::Get<8>(kA));
    btl::LoadIndex8(kX, P1());
    BtlLoadScriptVariable();
    Result((mask & dp::kScratchWord.Low().Get()) != 0);
}

void BtlCompareVariable() {
    btl::LoadIndex8(kX, P1());
    BtlLoadScriptVariable();
    Result(dp::kScratchWord.Low().Get() >= P2());
}

void BtlCompareTargetByte() {
    if (!SelectTarget()) return;
    Result(wram::ForCombatant(wram::kMultiplierByte, YIndex()).Get() >= P2());
}

void BtlDefaultMonsterMask() {
    // Writing the owner's bit into the buffer makes the caller's next P1() read it, so p1 = 0
    // means the owner itself.
    if (P1() == 0) EmuMapWrite8(wram::kScriptBuffer + 2, EmuMapRead8(wram::kOwnBit.address + YIndex() + 1));
}

void BtlInvertCarry() { EmuFlags ^= 1u; }

void BtlBitForIndex16() {
    const uint32_t n = emu::Get<8>(kX);
    emu::LoadImm<16>(kA, 0);
    emu::Sec();
    // The first rotation brings the carry in at bit 0 and the others move it up: X = 3 gives
    // 0x0008. At X = 16 the bit is back in the carry and A is 0.
    for (uint32_t i = 0; i <= n; ++i) emu::Rol<16>(kA);
}

}  // extern "C"
