// Attack resolution: the repeats of a prepared attack, its base amount, its application
// to the targets (and again from a set of combatants), substitutes, the attacker memory of
// the targets, the boost steps and the aligned-target marks.
//
// Translated routines on the emulated registers with 8-bit index registers; X is the
// attacker and Y the target where a routine works on both.
#pragma once

extern "C" {

// ---- resolution ---------------------------------------------------------------------------
// X = attacker, the attack in the attack data block: runs every repeat (0x02003A70 counts
// them down to 0xFF). X kept.
void BtlActResolveAttack();
// X = attacker: the attacker alone is the target, then as BtlActResolveAttack.
void BtlActResolveAttackOnSelf();

// ---- base amount --------------------------------------------------------------------------
// X = attacker: the physical amount into 0x020011B0 (flags kept), or, for a magic attack,
// BtlActCalcMagicDamage with the carry clear.
void BtlActCalcPhysicalDamage();
// Carry set = four times the power: the magic amount into 0x020011B0.
void BtlActCalcMagicDamage();
// X = attacker: raises 0x020011B0 by the attacker's boost bits. Flags kept.
void BtlActApplyAttackerBoosts();
// A (8 bits) = n: A (16 bits) := bits n + 1 to n + 16 of the 32-bit 0x020000E8-0x020000EB;
// the word at 0x020000EA is left shifted. X kept.
void BtlActShiftProductRight();
// A (16 bits) = a, 0x020000E8 = factor: A := a x factor / 16, 0xFFFF when that exceeds
// 16 bits.
void BtlActScaleBySixteenths();

// ---- application --------------------------------------------------------------------------
// X = attacker: settles the targets, pays the MP cost, hit-tests and treats every target
// and queues the action record.
void BtlActApplyAttackToTargets();
// Marks the action's attack as learned this battle when the learner may learn it. X and
// the flags kept.
void BtlActMarkLearnedAttack();
// A (16 bits) = set of sources, X = attacker: sends the attack again from each source (or
// several times from one while a repeat count is set) at a target picked anew.
void BtlActReapplyAttackFromSet();

// ---- substitutes ----------------------------------------------------------------------------
// X = attacker: may make one substitute the only target. X and the flags kept.
void BtlActPickSubstituteTarget();
// X = candidate: collects it and keeps the best one. Flags kept.
void BtlActTestSubstituteCandidate();
// Y = the target replaced: the best candidate becomes the only target, once.
void BtlActTakeSubstitute();

// ---- attacker memory, display entry and boost steps -------------------------------------
// X = attacker, Y = target: records who hit the target with what. Flags kept.
void BtlActRecordHitOnTarget();
// X = attacker, Y = target: notes the attacker (a second one this action by a coin toss).
// Flags kept.
void BtlActNoteAttackerRandomly();
// X = attacker, Y = target, carry = marker: notes an attacker unless one is marked. A and
// the flags kept.
void BtlActNoteAttacker();
// X = Y = combatant, carry = marker: it becomes its own attacker and requests its own
// knock-out.
void BtlActMarkSelfKnockOut();
// X = combatant, A (8 bits) = status bits: ORs them into its first add request; A := the
// new byte.
void BtlActAddStatusRequestByte();
// Appends the action's display words, keeping the entry's offset for a later rewrite. X
// and the flags kept.
void BtlActReserveDisplayEntry();
// Stages the action's display words as the display entry. Flags kept.
void BtlActCopyActionDisplayWords();
// A (16 bits) = amount: A := amount raised by half of itself per boost step; the steps
// are used up. Y kept.
void BtlActApplyBoostSteps();

// ---- aligned targets ------------------------------------------------------------------------
// X = attacker: marks the opposing combatants aligned with it; carry as the arrangement
// test leaves it. X kept.
void BtlActMarkAlignedTargets();
}

// Faults the resolution mends, counted since the last reset; each is reported on stderr
// the first time it happens.
struct BtlActResolutionFaults {
    unsigned scaleSaturated;  // a sixteenths product above 16 bits answered 0xFFFF
    unsigned repeatCountLeft;  // a re-application's repeat count was left set, and cleared
};
BtlActResolutionFaults BtlActGetResolutionFaults();
void BtlActResetResolutionFaults();
// Counts one mended fault and reports the first of its kind.
void BtlActNoteResolutionFault(unsigned BtlActResolutionFaults::*count, bool& said, const char* text);
