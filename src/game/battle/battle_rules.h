// Battle rules that the field and the menus share: the inventory slot reader and the
// battle menus' low-seven-bit mask (the random table is native/random_table.h). Most of
// the battle is not here yet; what is missing answers through the pending mechanism.
#pragma once

#include <cstdint>

extern "C" {
// X = inventory slot: ItemIdScratch := the slot's 9-bit item id (the id byte, bit 7 of
// the count byte as bit 8); A (16-bit) := the id's low byte, high byte 0.
void BtlSetGetItemAtX();
// A := A AND 0x7F (8-bit).
void BMenuMaskLow7();
// A = character index 0-15: the character's stats from record and equipment into the
// scratch block 0x020011A0-0x020011DF; equipment flags ORed into 0x020011DF.
void BtlSetCalcCharacterStats();
}

// Item numbers in the two encodings: the equipment code of a character record's worn item
// and the inventory slot's whole 9-bit number.
extern "C" {
// A (8-bit) = equipment code: ItemIdScratch := its item number (codes 0xE7-0xFE stand for
// 0x100-0x117; every other code, 0xFF included, is the number itself); A (16-bit) := the
// number's low byte, high byte 0.
void BtlSetDecodeEquipCode();
// X = inventory slot: as BtlSetGetItemAtX, but A (16-bit) := the whole 9-bit number.
void BtlSetGetItemWordAtX();
// ItemIdScratch = item number: numbers with bit 8 set become number - 25; A (8-bit) = the
// low byte of ItemIdScratch, the equipment code.
void BtlSetEncodeEquipCode();
}
