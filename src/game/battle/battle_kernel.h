// The battle's shared small routines: random draws, arithmetic on the emulated multiplier
// and divider, bit and combatant-set routines, the monster-script variable read and the
// status test.
//
// They are translated routines on the emulated registers (8-bit index registers, whose
// high bytes are 0). Each keeps exactly the registers its comment names, and callers rely
// on that; a register saved with an 8-bit push comes back with its entry low byte and a
// high byte of 0, and the negative and zero flags at the return then describe it.
#pragma once

#include <cstdint>

extern "C" {

// ---- random draws ---------------------------------------------------------------------
// Each draw first advances the battle random index (wrapping 255 to 0) and then reads the
// random table's entry there.

// A.lo := the drawn byte. Keeps A.hi, X.lo (X.hi becomes 0), Y and the carry; N and Z
// describe X.
void BtlRandom();
// Carry := bit 0 of the drawn byte. Keeps A (both bytes), X.lo (X.hi becomes 0) and Y;
// N and Z describe A.lo.
void BtlRandomCarry();
// A.lo = N: A.lo := high byte of (drawn byte x N), 0 to N - 1 (0 for N = 0). Keeps A.hi,
// X.lo and Y.lo (both high bytes become 0) and the carry; N and Z describe X.
void BtlRandomBelow();

// ---- arithmetic and bits -------------------------------------------------------------

// A := A.lo x A.hi (16 bits), through the multiplier registers. Keeps X, Y, the carry and
// the negative flag; the zero flag describes the product.
void BtlMultiply8x8();
// A := A / X.lo (16 bits), X := the remainder (8 bits), through the divider registers; a
// divisor of 0 gives 0xFFFF remainder 0. Keeps Y.lo (Y.hi becomes 0) and the carry.
void BtlDivide16by8();
// X := the number of set bits of A (16 bits); A := 0. Keeps Y.
void BtlCountBits();
// X := the number of set bits of A.lo; A.lo := 0. Keeps A.hi and Y.
void BtlCountBits8();
// X := the number of the highest set bit of A.lo (0 for 0 and 1); A.lo := 0; the carry is
// the last bit shifted out. Keeps A.hi and Y.
void BtlHighestBitNumber();
// Carry = bit 8 and A.lo = bits 0-7 of a bit number n: X := n / 8, A.lo := 1 shl (n mod
// 8), carry := 0. Keeps A.hi and Y.lo (Y.hi becomes 0).
void BtlBitNumberToMask();
// X.lo = bit number: A := 1 shl X (A.hi 0), X := 0xFF, carry := 0. Keeps Y.
void BtlBitForIndex();
// A = combatant set: Y := the highest combatant index whose own bit is in A, 0xFE for
// none. Keeps X.lo (X.hi becomes 0) and the carry.
void BtlFindCombatantByBit();
// A = mask: A := one of its set bits at random (0 for an empty mask, which draws
// nothing); the scratch word 0x020000EE := the mask. Keeps Y.lo and the carry.
void BtlPickRandomBit();
// A.lo bits 7-4 = allowed options 3-0, X = row offset into BtlOptionWeights (0, 4, 8, 12,
// 16): X := the option drawn by weight, A.lo := the drawn number. Keeps Y.
void BtlPickWeightedOption();
// X.lo = variable number, Y.lo = combatant: the byte 0x020000EE := battle variable X
// (numbers below 36) or combatant Y's variable (36 and up); carry := 0. Keeps A, X, Y.
void BtlLoadScriptVariable();

// ---- status test -----------------------------------------------------------------------

// Y = combatant; on the emulated stack a first-word mask, then a second-word mask (16
// bits each), which the routine removes. Carry := 1 when the combatant has none of the
// masked bits in its status words 1 and 2, else 0; A := the first mask (N and Z follow
// it). Keeps X and Y.
void BtlLacksStatus();
}

// Five rows of four option weights (bytes: weight - 1, option 3 first), each row adding
// up to 255; the row offset is 4 x the row number.
extern const uint8_t BtlOptionWeights[20];
