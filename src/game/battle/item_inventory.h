// The item inventory's routines, and the best-equipment pick that re-equips one party
// member from it.
//
// The inventory is 288 slots in two parallel arrays (wram::kInventoryItems and
// wram::kInventoryCounts): a slot's 9-bit item is its id byte plus bit 7 of its count
// byte as bit 8; bits 0-6 of the count byte are the count, 1 to 99. A free slot holds
// id byte 0xFF and count byte 0. Each item stands in at most one slot, and a new item
// takes the lowest free slot. Routines hand items to one another in ItemIdScratch.
#pragma once

extern "C" {
// Y = slot: as BtlSetGetItemAtX with the slot in Y.
void BtlSetGetItemAtY();
// Y = slot: as BtlSetGetItemWordAtX with the slot in Y.
void BtlSetGetItemWordAtY();
// Y = slot, ItemIdScratch = item: the id byte := the item's low byte; for an item of 256
// and above the count byte := 0x80 (count 0, bit 8 set), otherwise it is not written.
void BtlSetPutItemAtY();
// Y = slot, A (8-bit) = count: the count byte := its bit 7 + the count.
void BtlSetPutCountAtY();
// ItemIdScratch = item: one less of it (the slot is freed with its last one); nothing for
// 0xFF or an item no slot holds. Y kept.
void BtlSetRemoveOneItem();
// ItemIdScratch = item: one more of it, in its slot or else the lowest free one. Y kept,
// A (16-bit) = 0; the carry is set when the item could not go in (its stack holds 99, or
// no slot is free), clear otherwise (0xFF, no item, counts as done).
void BtlSetAddOneItem();

// The best-equipment pick for the character whose index is in 0x02000201: the four worn
// pieces of the hands and the armour go back to the inventory, and each of the four places
// takes the best piece the character may wear there. Needs the character in the current
// party; any other index changes nothing.
void BtlSetOptimumEquipment();
// The zero-page table of the current party by position (characters, record offsets, party
// bytes), from the party bytes at 0x02001850.
void BtlSetBuildPartySlots();
void BtlSetClearPartySlots();
// Position in 0x02000028: returns the four pieces and fills the four places.
void BtlSetPickBestEquipment();
// Position in 0x02000028: one of each piece worn in record bytes 31-34 goes back to the
// inventory and its byte becomes 0xFF; a piece the inventory cannot take stays worn.
void BtlSetUnequipToInventory();
// Position in 0x02000028: X := the position, A := its character, then the stat rule.
void BtlSetCalcSlotCharacterStats();
// Position in 0x02000028: Y := its record offset, also kept at 0x02000067.
void BtlSetGetSlotRecord();

// Candidate lists of the pick (inventory slots whose item fits a place, best first).
void BtlSetResetCandidateList();
// Position in 0x02000028: the character's equip mask into 0x020000E7; Y = record offset.
void BtlSetGetEquipMask();
void BtlSetListWeaponCandidates();  // items of kind 1
void BtlSetListShieldCandidates();  // items of kind 3
// 0x0200004B = 2: kind 4 (record byte 33); 3: kind 2 (record byte 34).
void BtlSetListSlotCandidates();
// Sorts the list by item power, highest first; equal powers keep slot order.
void BtlSetSortCandidates();
void BtlSetBubbleSortCandidates();
// ItemIdScratch := the first listed item that is not excluded, 0xFF when none.
void BtlSetPickCandidate();
// As BtlSetPickCandidate, preferring the first listed weapon with the two-hand grip flag.
void BtlSetPickTwoHandedWeapon();
}
