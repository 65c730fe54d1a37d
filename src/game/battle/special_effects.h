// Special effects: the per-target table with its knock-out, status, contest and take
// members, and the members of the once-per-repeat table that work on the attacker rather
// than on the attack's targets.
//
// Translated routines with 8-bit index registers.
#pragma once

extern "C" {

// X = effect byte 0x0E or 0x1E, Y = attacker: unless the action missed or has no target,
// the attacker pays 12 (0x0E) or 28 (0x1E) plus a random 0-7 MP, when it has them, so
// that every application of the attack gets the double boost.
void BtlActPayDoubleBoostMp();
// Y = attacker: the weapon in use may break, with chance 1 in (current HP mod 10) + 1.
void BtlActBreakWeapon();

// ---- the per-target table -------------------------------------------------------------
// Entered through BtlActRunSpecialEffectA, which keeps the attacker on the emulated stack
// where the members read it. Y = target throughout.

// X = effect byte: the member of entry X >> 1; nothing above entry 91 or for an empty one.
void BtlActApplySpecialEffectA();
// Y = combatant, A.lo = request bits: ORed into the low byte of its update request word.
void BtlActRequestCombatantUpdateByte();
// Y = target, A.lo = display byte; carry clear: a target with the reversal bit is taken
// without a roll, carry set: always roll. Requests and shows the knock-out. A changed.
void BtlActTryInstantKnockOut();
// Y = target: adds at most one of the attack's statuses to its add requests, each set bit
// of the two status words with about the same chance. A changed.
void BtlActInflictRandomStatus();
// X = attacker, Y = target, carry = the reduced form (two thirds of the target's stat):
// carry clear on success, set on failure; A.lo = the quotient's low byte. X, Y kept.
void BtlActRollAgainstTarget();

// Members of the once-per-repeat table that the per-target table uses too.
// A (16 bits) = amount asked: spends it from the party's money; A := the amount spent,
// zero flag set when it is 0. X, Y kept.
void BtlActSpendPartyMoney();
// X = combatant to take out, Y = combatant whose attacker note may record it, carry = the
// note's marker: requests statuses 0x2000 and the knock-out. X, Y kept.
void BtlActRequestKnockOutStatuses();

}  // extern "C"

// ---- the once-per-repeat table: dispatch, amounts and target sets -------------------------
//
// BtlActRunSpecialEffectB (battle_actions.h) runs BtlActApplySpecialEffectB with X = the
// effect byte and Y = the attacker. The members change the attack before it reaches its
// targets and give nothing back in registers; Y is what the member leaves there (the
// attacker for most of them).
extern "C" {

// X = effect byte, Y = attacker: the member of entry X / 2 (0 to 91), or nothing.
void BtlActApplySpecialEffectB();
// The attack's target set 0x020000A4 := 0: it reaches no one.
void BtlActClearTargets();
// A (16 bits) = amount asked: spends it from the party's 24-bit money, or all of the money
// when there is less. A := the amount spent, the zero flag set for 0; X and Y kept.
void BtlActSpendPartyMoney();
// X = combatant to take out, Y = combatant whose attacker note may record X (carry = the
// note's bit 7): requests the knock-out and the leave status for X. X and Y kept.
void BtlActRequestKnockOutStatuses();

// Members whose work is more than a line (Y = attacker).
void BtlActRollDiceAmount();           // 0x12: the product of two or three dice
void BtlActAddMissingHpToAmount();     // 0x14
void BtlActShareHpAmongOthers();       // 0x2A
void BtlActTakeHpAsAmountOnSelf();     // 0x32: the attacker joins its own targets
void BtlActHitRateFromMoney();         // 0x3A: the last decimal digit of the money
void BtlActStepsOverPowerAmount();     // 0x3C
void BtlActStatTimesPowerAmount();     // 0x54: Y := the combatant drawn
void BtlActSpendMoneyAsAmount();       // 0xA2
void BtlActDropTargetsByStatus();      // 0x26
void BtlActKeepTargetsWithStatus();    // 0x38
void BtlActLeaveBattle();              // 0x2C: carry = the attacker note's bit 7
void BtlActEndBattleWithTransition();  // 0x30 and 0x9A, told apart by X
void BtlActPickNewTarget();            // 0x60
void BtlActCancelAttackClass();        // 0x62
void BtlActAimAtStricken();            // 0x66
void BtlActAimAtLinked();              // 0x88

}  // extern "C"
