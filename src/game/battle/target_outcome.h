// What an attack does to one target: the hit test, the amount and its formulas, the
// booking into the pending damage and healing words, the status requests, and the pass
// that changes HP and MP and queues the numbers shown.
//
// Translated routines on the emulated registers with 8-bit index registers; X is the
// attacker and Y the target where a routine works on both. The entry points the attack
// application calls are declared in battle_actions.h.
#pragma once

extern "C" {

// ---- hit test -----------------------------------------------------------------------------
// Y = target: carry set when the target escapes the hit-rate roll or resists.
void BtlActRollHitChance();
// Y = target: carry set when its resistance byte is not below a draw of 0-127.
void BtlActRollResistance();
// Y = party target: A := evade kind 1-8, 0 for none. Y kept, X changed.
void BtlActPickEvadeKind();

// ---- amount -------------------------------------------------------------------------------
// X = attacker: the amount 0x020000F0 scaled by the attacker's HP share (effect 4). X, Y
// and the flags kept.
void BtlActScaleByAttackerHp();
// Stages the action's display words and rewrites the reserved display entry with them.
void BtlActRewriteActionDisplay();
// Overwrites the reserved display entry with the staged one; both offsets kept. X and the
// flags kept.
void BtlActRewriteReservedDisplayEntry();
// X = attacker, Y = target: the standard amount into 0x020000F0. X, Y and the flags kept.
void BtlActModifyDamage();
// X = attacker, Y = target: a sixteenths share of the target's HP or MP into 0x020000F0.
// X, Y and the flags kept.
void BtlActComputeFractionDamage();
// The amount 0x020000F0 := amount x byte 0x020000E8 / 256 + 1. Flags kept.
void BtlActScaleDamage();
// For an attack on MP, X and Y move 20 up to the MP words.
void BtlActSelectMpIndexes();

// ---- status requests ---------------------------------------------------------------------
// Statuses 0x020000F8/0x020000FA and the attack's status words: the add words
// 0x020000FC/0x020000FE and the remove words 0x020000F4/0x020000F6. Y = the combatant
// whose countdown a cure resets. X kept. The menus use it outside battle too.
void BtlActComputeStatusChanges();
void BtlActPickStatusesToAdd();
void BtlActPickStatusesToRemove();
// A (16 bits) ORed into target Y's first-word add request.
void BtlActAddStatusRequest();

// ---- booking ------------------------------------------------------------------------------
// X = attacker, Y = target: books the amount and direction (and a drain's share). X, Y
// kept.
void BtlActRecordDamage();
// Y = combatant: adds the amount to its healing word when carry XOR the direction bit is
// 1, else to its damage word; capped at 9999. Y and the flags kept.
void BtlActAddPendingAmount();
// X = attacker, Y = target: a drain limited to what the loser has and the gainer can take.
// X, Y and the flags kept.
void BtlActLimitDrain();
// Y = target: one draw; may request status 0x04 or 0x01.
void BtlActRollHitStatus();
// A (8 bits) ORed into the low byte of target Y's first-word add request.
void BtlActAddTargetStatusByte();

// ---- pending changes ------------------------------------------------------------------------
// Carry clear: one display command 0x0B per value to show; carry set: nothing. Carry
// clear at the end.
void BtlActShowNumbersSingly();
// Carry set: display command 3 and the ten values into the next group slot; carry clear:
// nothing. Flags kept.
void BtlActShowNumbersAsGroup();
// X = attacker, Y = target: nets and applies the target's pending amounts. X, Y and the
// flags kept.
void BtlActApplyTargetChange();
// X = 0 for HP, 2 for MP; Y = target: carry set when the target took damage.
void BtlActChangeHpOrMp();
// Y = target: A := healing - damage; carry = no borrow, zero = net 0.
void BtlActNetPendingChange();
// Y = target: HP to 0, knock-out requested unless it has status 0x0002; carry set, X 0.
void BtlActKnockOut();
}

// Whether an evade kind of the current attack holds a combatant in either slot: the
// attack then books no hit side effects and costs no target HP or MP.
bool BtlActEvadeSlotFilled();

// The group displays left out because all eight slots of the action were used; their
// numbers were shown singly instead. Reported on stderr the first time.
unsigned BtlActGetGroupSlotsRefused();
void BtlActResetGroupSlotsRefused();
