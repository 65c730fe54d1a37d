// Action choice and targeting: the turn start with the automatic command choice, the
// argument pickers, the preparation of every queued action, the random monster attack,
// the targeting set-up with the attack records, and the target choice.
//
// All routines but BtlPickRandomMenuCommand's acceptance answer are translated routines:
// they take no arguments and work on the emulated registers and work RAM, with 8-bit
// index registers; the register each one keeps or leaves is said beside it.
#pragma once

#include <cstdint>

extern "C" {

// ---- turn start and automatic command choice ------------------------------------------
// X = combatant (kept). Gives it something to do: re-prepares its queued actions, or
// queues a 0x1F placeholder (monster), runs its turn script (scripted member) or an
// automatically chosen command (any other member).
void BtlStartTurn();
// X = party member (kept). A (16 bits) := the chosen action word. Answers 1 when the
// port's acceptance test refuses the choice and the turn start must choose again, else 0.
int BtlPickRandomMenuCommand();
// A (16 bits) = action word: 0x8C0C becomes 0x8C1E, anything else passes. Flags kept.
void BtlSubstituteActionWord();

// ---- automatic command arguments ------------------------------------------------------------
// Y = acting combatant; the argument in A's low byte. The pickers for commands 0x02 (and
// 0x17), 0x03, 0x07 and 0x0C may refuse their command (BtlRejectMenuCommand).
void BtlPickArgForCommand02();
void BtlPickArgForCommand03();
void BtlPickArgForCommand07();
void BtlPickArgForCommand09();
void BtlPickArgForCommand0A();
void BtlPickArgForCommand0C();
void BtlPickArgForCommand10();  // X and the flags kept
void BtlPickArgForCommand13();  // X kept
void BtlPickArgForCommand1D();
// A low = start offset, A high = count, list pointer in 0x020000EE: a random usable list
// entry, or 0. X and Y kept.
void BtlPickListedArgument();
// Takes the command being chosen out of the candidates: lowers the candidate count,
// writes 0xFF over the command byte on top of the emulated stack; A (16 bits) := 0.
void BtlRejectMenuCommand();

// ---- action preparation and random monster attack --------------------------------------------
// A (16 bits) = action word, X = combatant, targets in 0x020000B8: stages the action,
// adds its value to the combatant's sum, sets its targeting up and chooses targets when
// none is left. Flags kept; A kept only for commands 0x1E and above.
void BtlPrepareAction();
// X = monster (kept): queues one of its four attack choices, drawn at random.
void BtlQueueRandomMonsterAttack();

// ---- targeting set-up ---------------------------------------------------------------------
// A (16 bits) = action word: command 15 with an argument 54-80 becomes command 25 with
// the argument less 54. X and Y kept.
void BtlRemapActionCommand();
// A (16 bits) = action word: targeting flags, target mode and attack record of the action.
// Carry set when only an argument record was read. A's low byte, X and Y kept (their high
// bytes 0).
void BtlSetupActionTargeting();
// A (8 bits) = argument (or command), X = record kind 0, 2, 4, 6 or 8.
void BtlLoadAttackParameters();
// A (8 bits) = argument: reads its 30-byte argument record; A := the record's attack byte,
// negative flag = its bit 7. Carry kept.
void BtlApplyArgumentRecord();
// A (16 bits) := low byte of A x 30. Carry and negative flag kept.
void BtlMultiplyBy30();
// A (8 bits) = record number: attack record n (or 256 + n) into the attack data, with its
// effect byte prepared. X and the flags kept.
void BtlLoadAttackRecord();
void BtlLoadAttackRecordHigh();

// ---- target choice --------------------------------------------------------------------------
// X = actor: turns the preset mask in 0x020000B8 into the action's targets. X, Y and the
// flags kept (high bytes of X and Y 0).
void BtlChooseTargets();
void BtlFilterTargets();       // X = actor; flags kept
void BtlMaskAllowedTargets();  // flags kept
void BtlDropUntargetable();    // X and the flags kept
void BtlNarrowTargets();       // X = actor
void BtlBuildSideTargets();    // X = actor

// 1 while the action being shown was rewritten from command 15 to command 25; the attack
// animation picks its effect routine by it and clears it.
extern uint8_t BtlRemappedCommandFlag;

}  // extern "C"
