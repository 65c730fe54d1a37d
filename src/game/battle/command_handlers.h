// Battle command handlers and the steps that attack resolution runs around every repeat:
// follow-up attacks, the attack's name entry and the redirection to marked combatants.
//
// Translated routines on the emulated registers with 8-bit index registers.
#pragma once

extern "C" {

// X = 2 x name kind, Y = attacker, A = 1: A.lo := the value the name entry shows; kinds
// 9 and above give A back unchanged. Some kinds also rewrite the staged entry.
void BtlActPickAttackNameValue();

// ---- fight commands -----------------------------------------------------------------------

// Y = actor. 0: the fight, with a party member's small chance of its special attack.
// 6: the fight, or for one character one of four ways of fighting chosen by weight.
void BtlActCommand0();
void BtlActCommand6();

// ---- battle-state commands ---------------------------------------------------------------

// Y = actor. 32: the formation 0x020000B8 replaces the monsters. 36: operation
// 0x020000B8 on the monsters of the mask byte 0x020000B9. 39: battle messages with the
// values of combatant 0x020000B6. 42: the party members asked to leave do so.
void BtlActCommand32();
void BtlActCommand36();
void BtlActCommand39();
void BtlActCommand42();
// X = 2 x operation, A.lo = the monster's bit, Y = the monster: 0 bring in at full HP,
// 1 hide, 2 bring in, 3 remove, 4 (and X above 10) remove as idle, 5 remove and mark.
void BtlActChangeMonsterPresence();
// A.lo = monster bit, Y = the monster: no longer present nor targetable, shown as removed.
void BtlActRemoveMonster();

// ---- script variable and battle control commands -------------------------------------

// Y = actor. 46: sets script variable 0x020000B6 to bits 0-5 of 0x020000B8, or with bit 7
// adds them (bit 6: subtracts). 47: toggles (operation 0x020000B6 = 0), sets (1) or
// clears (2 and up) bit 0x020000B9 of script variable 0x020000B8. 48: sub-command
// 0x020000B6 (0 to 13, others as 0) with the argument 0x020000B8.
void BtlActCommand46();
void BtlActCommand47();
void BtlActCommand48();
// A.lo = value, X = script variable number, Y = actor: stores the variable (numbers from
// 0x24 up all mean the actor's own variable).
void BtlActWriteScriptVariable();
// Y = actor, 0x020000B8 = status bit number (0 to 31): the action's attack prepared for
// the actor, adding that status; then X = Y and command 0x12.
void BtlActAddStatusToAttack();

// ---- attack commands -----------------------------------------------------------------------

// Y = actor. Each prepares the action's attack and resolves it: 17, 22, 24 to 28 and 45 on
// the action's targets; 20, 21, 34 and 41 on the actor alone (41's actor is 0x02003A7D);
// 38 makes combatant 0x020000B6 attack itself with attack 0x020000B8; 19 either resolves
// on the actor or goes on as command 2. 30 resolves an attack and then shows display
// word 0x2106. 34 and 38 may end without an attack.
void BtlActCommand17();
void BtlActCommand19();
void BtlActCommand20();
void BtlActCommand21();
void BtlActCommand22();
void BtlActCommand24();
void BtlActCommand25();
void BtlActCommand26();
void BtlActCommand27();
void BtlActCommand28();
void BtlActCommand30();
void BtlActCommand34();
void BtlActCommand38();
void BtlActCommand41();
void BtlActCommand45();
// A.lo = weapon model byte: models 0x1D to 0x24 set A.lo and the weapon display byte
// 0x020000BD to 2; others change nothing.
void BtlActMarkWeaponRange();


// ---- item, numbered-attack and self-targeted commands ----------------------------------

// Y = actor. Items: 1 (from 0xE6 on, the item's own record without the actor's stats;
// below, as command 2 with the attack the targeting chose), 8 and 9 (argument less
// 0xA3); each leaves the actor's pending item entry only when the targeting asked for it
// and marks the actor in 0x02003A8C.
void BtlActCommand1();
void BtlActCommand8();
void BtlActCommand9();
// Y = actor. Attacks by number: 2 (also 23, and where command 19 goes on; character 0
// queues a one-time command 35 first), 7 (sub-code 1 toggles the party mode), 10, 12 (also 29), 15.
void BtlActCommand2();
void BtlActCommand7();
void BtlActCommand10();
void BtlActCommand12();
void BtlActCommand15();
// Y = actor. The queued command's attack: on the actor itself (3, 4 when enabled, 11)
// or with special effect 0xA4 (5).
void BtlActCommand3();
void BtlActCommand4();
void BtlActCommand5();
void BtlActCommand11();
// Y = actor. 13: effect 0xAA, then the attack it leaves by the combatant it leaves. 14:
// the linked combatant takes the action over, or effect 0xA6. 16: the command for the
// argument run inside, under a borrowed model, with the status bits restored after.
void BtlActCommand13();
void BtlActCommand14();
void BtlActCommand16();
}
