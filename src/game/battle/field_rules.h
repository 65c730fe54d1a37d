// The game rules that battle, field and menus share about a character's equipment and
// recovery: the stat block from a character's record and worn items, item and spell use
// outside battle, and the three bridges through which the menus run them.
//
// Translated routines on the emulated registers (index registers 8 bits wide inside); the
// bridges are host functions without arguments that run a rule on the game's own context.
// BtlSetCalcCharacterStats itself is declared in battle_rules.h.
#pragma once

#include <cstdint>

#include "machine/memory_map.h"

// Two host cells through which the menus hand a rule its target (a character index, the
// byte after it 0) and its item or spell id.
uint32_t RuleTargetCellAddress();
uint32_t RuleArgumentCellAddress();
inline EmuWord RuleTargetCell() { return EmuWord{RuleTargetCellAddress()}; }
inline EmuWord RuleArgumentCell() { return EmuWord{RuleArgumentCellAddress()}; }

// Step-word changes by a worn item's nibble 0-15; the last four nibbles change nothing.
extern const int16_t NibbleStepTable[16];

extern "C" {

// ---- stats from equipment -----------------------------------------------------------------
// The menus' bridge: the stat rule for the character in RuleTargetCell.
void BtlSetBridgeCalcStats();
// A (8 bits) = equipment code, Y = place 0-5, 0x020000FE = the wearer's first status
// byte: adds the worn item to the stat block. X and Y kept.
void BtlSetAddWornItem();
// A (8 bits) = bit mask m: A (16 bits) := 0x80, 0x40, 0xC0 or 0 by which of m, m >> 1 and
// (m >> 1) << 2 meets 0x020011D5.
void BtlSetBoostCodeFromBits();
// X = the word at 0x020011CE: a hand's power and the grip bits by what the hands hold.
void BtlSetApplyHandRules();
// Clears bit 6 of 0x020011DA and 0x020011DB; A := 0x40.
void BtlSetClearGripBits();
// ItemIdScratch = item id: the multiplier's product word := id x 30; A (16 bits) := 0.
void BtlSetItemRecordOffset();

// ---- item use outside battle --------------------------------------------------------------
// The menus' bridge: item RuleArgumentCell on character RuleTargetCell.
void BtlSetBridgeUseItem();
// ItemIdScratch = item id, Y = record offset: current HP and/or MP raised and clamped. Y
// kept.
void BtlSetApplyItemHpMp();
// X = item record offset: 0x020000B2 := the record's byte 20 as a word.
void BtlSetLoadItemAmount();
// 0x020000E9-0x020000EB := (word 0x020000F3 x byte 0x020000B2) / 16, 24 bits.
void BtlSetScaleBySixteenths();
// Word 0x020000F3 = a stored maximum: := its effective value; 0x020000E7 := the 14-bit
// base; X := 2 x the boost code.
void BtlSetBoostScratchMax();
// Word 0x020000F3 capped at 9999 (HP) or 999 (MP).
void BtlSetCapHp();
void BtlSetCapMp();
// Y = record offset: word 0x020000F3 := the effective capped maximum; the current value
// lowered to it when not below it.
void BtlSetClampCurrentHp();
void BtlSetClampCurrentMp();

// ---- magic use outside battle and the field effect ----------------------------------------
// The menus' bridge: spell RuleArgumentCell on character RuleTargetCell.
void BtlSetBridgeCastSpell();
// A (8 bits) = item or spell id, X = 2 item / 0 spell, status words at 0x020000F8-FB:
// new status words at 0x020000FC-FF; for a spell the amount at 0x020011B0. X, Y (8
// bits), the data bank and the flags kept.
void BtlSetRunFieldEffect();
// As BtlSetRunFieldEffect, without the status change: the attack data filled.
void BtlSetPrepareFieldEffect();
}
