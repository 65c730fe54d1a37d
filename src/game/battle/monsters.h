// Monsters: their records from the ROM tables, the roster of monster kinds, the formation
// and arrangement of an encounter, target codes, and the AI script interpreter with its
// conditions. Translated routines on the emulated registers; index registers are 8 bits
// wide unless a comment says 16.
#pragma once

#include <cstdint>

extern "C" {
// ---- roster --------------------------------------------------------------------------
// Rebuilds the monster roster (four group ids and their counts), the number of kinds, the
// escape threshold and bits 1 and 2 of 0x020000B1 from the monsters that still count.
void BtlRefreshMonsterRoster();

// ---- AI scripts ------------------------------------------------------------------------
// X = owner; the slot in 0x020000F0 (script pointer), 0x020000F2 (resume pointer) and
// 0x020000F4 (pause section); starting targets in 0x020000B8; mode in 0x02003A98. Runs the
// script; 0x020000F2 and 0x020000F5 then hold what goes back to the slot. X and the status
// register kept.
void BtlRunCombatantScript();
// The run loop: fetches, tests and queues until a section end, the script end or a pause.
void BtlRunAiScript();
// X (16 bits) = script offset: the four script bytes there into 0x02003A2C-0x02003A2F;
// A.lo := the opcode, X := the offset. Status register kept.
void BtlFetchScriptBytes();
// 0x020000F5 := 0xFF: the run ends without a pause.
void BtlEndScriptRun();
// Drops the section's targets and goes on at the next section, or ends the run.
void BtlSkipScriptSection();
// X (16 bits) = offset: A.lo := the next section marker (0xFE or 0xFF), X := the offset
// after it.
void BtlScanForSectionEnd();
// A.lo = attack number n: A := the action word (command of n's range, argument n). X kept.
void BtlAttackToActionWord();
// A.lo := one of b1, b2, b3 at random; the zero flag is set when it is 0xFE. A.hi kept.
void BtlPickScriptOperand();

// ---- conditions ------------------------------------------------------------------------
// X = 2 x condition byte (8 bits), carry = its bit 7, Y = owner, parameters in
// 0x02003A2E-0x02003A2F: carry := the condition holds. A, X and Y not kept.
void BtlTestAiCondition();
// A.lo = target code, Y = owner: when it names someone, 0x020000FC := the mask, Y := the
// highest combatant in it, carry set; else carry clear. Code 0x36 leaves no party member
// in 0x020000FC.
void BtlSelectConditionTarget();
void BtlTestTargetStatusBit();
void BtlTestVariableBit();
void BtlCompareVariable();
void BtlCompareTargetByte();
void BtlDefaultMonsterMask();
// Inverts the carry; A kept.
void BtlInvertCarry();
// X = n: A := 1 shl n for n 0 to 15, rotated through the carry, so n repeats every 17.
void BtlBitForIndex16();

// ---- target codes ----------------------------------------------------------------------
// A.lo = target code, Y = actor, carry set = no side filters: 0x020000B8 and A := the
// target mask, carry := mask not 0. X and Y kept (high bytes 0).
void BtlResolveTargetCode();
// Y = actor: Y's own bits leave the mask 0x020000B8. Flags kept.
void BtlTargetsExcludeSelf();
// The mask 0x020000B8 := every combatant whose first (second) status word has bit 7.
void BtlTargetsWithStatus1Bit7();
void BtlTargetsWithStatus2Bit7();

// ---- formation -------------------------------------------------------------------------
// Resolves the formation number 0x020011E0 (remaps, random variant) and loads its flags
// and record. Flags kept.
void BtlResolveFormation();
// Draws the arrangement code from the formation's allowed arrangements into 0x0200201F
// and X.
void BtlChooseArrangement();

// ---- monster records -------------------------------------------------------------------
// Marks the six monster slots and loads every occupied one. Flags kept.
void BtlRefreshMonsterRecords();
// A = monster id (16 bits), Y = combatant: loads its record. X and flags kept.
void BtlLoadMonsterRecord();
// X = record offset (32 x id), Y = combatant: the record's status, mask and element
// fields. Flags kept.
void BtlApplyMonsterStatusFields();
// A = monster id, Y = combatant: the turn and reaction script offsets. A, X, flags kept.
void BtlLoadMonsterScript();
// Y = combatant: BtlQueueImmediateTurn for it. X kept; carry as it returns.
void BtlQueueImmediateTurnY();
// X = combatant: queues an immediate first turn when the record asks and the combatant is
// present; carry := queued.
void BtlQueueImmediateTurn();
// A (8 bits) = v: A = 0xFF for 0, 0x100 - 2v for 1 to 0x7F, 1 from 0x80.
void BtlDoubleAndNegate();
// A (8 bits) = v: A = min(v + v / 2, 0xFF).
void BtlScaleByOneAndHalf();
}

// The section scan on host values: moves `offset` (16 bits, wrapping) past the next section
// marker and answers the marker (0xFE or 0xFF). `budget` is the number of script bytes
// the caller lets it read, and shrinks by what it reads; a scan that spends it answers 0.
uint8_t BtlScanSection(uint16_t& offset, uint32_t& budget);

// Faults in script data that a run or a scan cut short rather than loop over, counted
// since the last reset; each is reported on stderr the first time.
struct BtlScriptFaults {
    uint32_t endlessScan;  // a scan found no section marker in the whole script area
    uint32_t endlessRun;   // a run met no end within its fetch budget
};
BtlScriptFaults BtlGetScriptFaults();
void BtlResetScriptFaults();
