// Battle actions: the action performer, the command loop and its table, the display and
// empty commands, and the small routines every command shares.
//
// Translated routines on the emulated registers with 8-bit index registers. The acting
// combatant is in Y during a command; X is the command number x 2 at the dispatch.
#pragma once

#include <cstdint>

extern "C" {

// ---- action performer ------------------------------------------------------------------

// X = actor, command 0x020000B5, argument 0x020000B6, target mask 0x020000B8: resets the
// action's state, runs the command, ends and plays the display script, queues reactions
// and brings combatants in or takes them out. X and the carry are kept.
void BtlActPerformAction();
// Appends the staged record 0x02003A28-0x02003A2B to the display script. A, X, Y and the
// flags kept.
void BtlActQueueDisplayEntry();
// A (16 bits) = display command (low) and first parameter (high): stages and appends.
void BtlActQueueDisplayWord();
// A (8 bits) = display command: stages it, keeping the staged first parameter, and appends.
void BtlActQueueDisplayByte();
// BtlActQueueDisplayWord with the flags saved around it.
void BtlActQueueDisplayWordKeepFlags();
// Steps of the performer over all combatants; X is the loop index and is not kept.
void BtlActDropIdleMonsterBits();
void BtlActBringInCombatants();
void BtlActTakeOutCombatants();
void BtlActQueueReactions();
// X = party member: queues at most one reaction into the member's own action list.
void BtlActQueuePartyReaction();

// ---- command loop ------------------------------------------------------------------------

// X = command x 2, Y = actor: clears the saved power flag and target mask, then dispatches.
void BtlActRunCommand();
// One dispatch: clears the command manager's action flag, returns for X above 103,
// else runs the handler of command X / 2 with the carry clear.
void BtlActDispatchCommand();
// Y = actor: the command for the attack number in 0x020000B6 becomes the action's
// command, and it is dispatched again (the saved words are kept).
void BtlActRedispatchByArgument();
// A (8 bits) = attack-name kind, Y = actor: the standard attack of a command, targeted,
// loaded with the actor's stats and resolved.
void BtlActRunCommandAttack();
// BtlActRunCommandAttack with name kind 0.
void BtlActRunCommandAttackPlain();
// A (8 bits) = attack number, X = actor: the targeting set-up for the action's command
// with that argument; carry as the set-up leaves it.
void BtlActPrepareCommandTargeting();
// X = actor: BtlActPrepareAttack for the command byte of the queue entry performed.
void BtlActPrepareActionAttack();
// A = command, X = actor: targeting set-up, always-hits bit, no effect and no attacker
// stats; carry as the set-up leaves it.
void BtlActPrepareAttack();
// X = actor: BtlActPrepareActionAttack with the power of both weapon slots (at most 255)
// and the actor's level and multiplier bytes.
void BtlActPrepareWeaponPowerAttack();
// Y = actor: queues display command 14 naming the actor.
void BtlActQueueActorDisplay();

// ---- display commands ----------------------------------------------------------------

// Commands that show the argument: 33 display command 16 and 37 display command 2, both
// with the low byte of the second parameter cleared; 35 display command 15.
void BtlActCommand33();
void BtlActCommand35();
void BtlActCommand37();
// Command 43: display command 20 with the action's target mask as second parameter.
void BtlActQueueTargetDisplay();
// Command 44: display command 14 naming the combatant of the performed entry's argument.
void BtlActCommand44();

// ---- shared action routines --------------------------------------------------------------

// A (16 bits) = a, 0x020000E8 = m: the 24-bit product a x m in 0x020000E8-0x020000EA and
// A := product >> 8. Carry and negative flag kept.
void BtlActMultiply16By8();
// Y = combatant: its model bytes from the model tables, then its model record applied.
// Y and the carry kept.
void BtlActLoadCombatantModelBytes();
// Keeps the action's target mask (bit 15 of 0x02003414 set) or recalls the remembered
// one into it; A (16 bits) := the mask. Carry kept.
void BtlActSwapTargetMemory();

// Native state of the command loop, 0 at every fresh entry: whether a special effect that
// does not take hold puts a saved power back, and a target mask saved by an effect.
extern uint16_t BtlActSavedPowerFlag;
// The attack power that the weapon command chose, kept while the flag is set so that an
// effect that does not take hold can give it back.
extern uint16_t BtlActSavedPower;
extern uint16_t BtlActSavedTargetMask;

// One byte per combatant number 0 to 9 (twelve bytes): non-zero triples the next
// physical hit of that combatant.
extern uint8_t BtlActBoostFlags[12];
// A.lo := a random attack number, 54-64 or 67-80. A.hi, X and Y kept; carry clear.
void BtlActPickRandomAttack();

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
// X = attacker: the second table's member, once per repeat. X and the flags kept; Y is
// what the member leaves (the attacker when it uses none).
void BtlActRunSpecialEffectB();
// X = party member, Y = its linked monster: the member's battle list shows the monster's
// four attacks, each flagged when the monster's MP does not cover it. X, Y, flags kept.
void BtlActRebuildLinkedList();
}

// Display records dropped because the script already held all it can before its end
// record; reported on stderr the first time.
uint32_t BtlActGetDroppedDisplayRecords();
void BtlActResetDroppedDisplayRecords();
