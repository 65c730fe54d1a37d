// Battle actions (declarations the battle flow uses).
#pragma once

#include <cstdint>

extern "C" {
// One byte per combatant number 0 to 9 (twelve bytes): non-zero triples the next
// physical hit of that combatant.
extern uint8_t BtlActBoostFlags[12];
// A target mask a special effect saved; 0 at the start of every command.
extern uint16_t BtlActSavedTargetMask;

// ---- display script ----------------------------------------------------------------------
// Appends the staged entry 0x02003A28-0x02003A2B to the display script. A, X, flags kept.
void BtlActQueueDisplayEntry();
// A (16 bits) = display command (low) and first parameter (high): stages and appends.
void BtlActQueueDisplayWord();
// A (8 bits) = display command: stages it, keeping the staged first parameter; appends.
void BtlActQueueDisplayByte();
// BtlActQueueDisplayWord with the flags saved around it.
void BtlActQueueDisplayWordKeepFlags();

// ---- shared action routines -----------------------------------------------------------------
// A (16 bits) = a, 0x020000E8 = m: a x m in 0x020000E8-0x020000EA, A := product >> 8.
// Flags kept.
void BtlActMultiply16By8();
// Keeps the target mask (bit 15 of 0x02003414) or recalls the remembered one; A := mask.
void BtlActSwapTargetMemory();

// ---- follow-ups, attack name and redirection ---------------------------------------------
void BtlActStartFollowUpAction();      // X = attacker: a pending follow-up becomes the attack
void BtlActRollFollowUpAttack();       // may pend a follow-up and add a repeat
void BtlActQueueAttackName();          // X = attacker (kept): once per action
void BtlActRedirectToMarkedTargets();  // X = attacker (kept)
void BtlActTakeSelfKnockOutMark();     // X = attacker

// ---- per-target outcome --------------------------------------------------------------------
// X = attacker, Y = target: carry set when the target avoids the attack. A, X kept.
void BtlActTestHit();
// X = attacker, Y = target: the target's status requests. X, Y and the flags kept.
void BtlActRequestStatusChanges();
// X = attacker, Y = target: resolves and books the amount. X, Y and the flags kept.
void BtlActResolveTargetDamage();
// X = attacker: changes HP and MP as booked and queues the numbers. X, Y kept.
void BtlActApplyPendingChanges();

// ---- special effects -------------------------------------------------------------------------
// X = attacker, Y = target: the first table's member for the effect byte. X, Y, flags kept.
void BtlActRunSpecialEffectA();
// X = attacker: the second table's member, once per repeat. X and the flags kept.
void BtlActRunSpecialEffectB();
// X = party member, Y = its linked monster: rebuilds the member's linked attack list.
void BtlActRebuildLinkedList();
}
