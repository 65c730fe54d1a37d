// Battle set-up and the game rules the field uses.
#pragma once

extern "C" {
// Sets the whole battle up and starts the battle display.
void BtlSetSetUpBattle();
// The outcome check (argument 0, or 1 when repeating after answer 4): 1 next pass, 2 set
// up again, 3 leave (results written back), 4 check again; anything else: go on.
int BtlSetCheckOutcome(int repeat);
}

extern "C" {
// Copies the party's turn gauges, meter display bytes and timer bytes for the battle display.
void BtlSetPublishPartyGauges();
// A (16 bits) = a maximum HP or MP word: A := the 14-bit base plus its boost (a quarter,
// a half or an eighth by bits 14-15), not capped; 0x020000EE := the base. X kept.
void BtlSetBoostMaxValue();
}

// Magic, command and item lists of the battle set-up.
extern "C" {
// The party's known magic: spells in the configured order, then the insights at fixed
// places, written to 0x02002726 (88 positions), their list positions + 1 by attack id to
// 0x02003084, and the entries (id, record byte 0, MP cost) of all four members' magic
// lists. The flags are kept.
void BtlSetBuildMagicList();
// A.lo = attack id: A (16 bits) := the MP cost (byte 5) over byte 0 of its spell record.
// X kept.
void BtlSetReadSpellInfo();
// X = party member: its own magic list from the party's: entry 0 its phantom beast, the
// entries it may use kept with adjusted costs, the others emptied; its usable-spell count
// to 0x02003CF8 + X. X and the flags kept.
void BtlSetPrepareMemberMagic();
// A.lo = phantom beast: A (16 bits) := the MP cost (byte 5) over byte 0 of its record.
// X kept.
void BtlSetReadPhantomBeastInfo();
// A.lo = MP cost: A.lo := the cost halved (rounded up) under flag bit 5, 1 under bit 6;
// A.hi := the flag byte 0x020000F8.
void BtlSetAdjustMpCost();
// X = party member: its four battle commands, rewritten, substituted and checked, with
// their targeting bytes; no magic-type command left zeroes its battle MP. X and the flags
// kept.
void BtlSetBuildCommandList();
// X = 2 x the availability row; the command on the top of the emulated stack, the member
// two bytes below it: the command byte becomes 0xFF when the command is not available;
// bit 0 of 0x020000F8 is set for a magic-type command that stays.
void BtlSetCheckCommand();
// The battle item list in the host work area: the 288 inventory slots, then the party's
// hand items; and the tool mask 0x02003A9B. The flags are kept.
void BtlSetBuildItemList();
// A.lo = equipment code: ItemIdScratch := its item id (0xE7-0xFE stand for 0x100-0x117).
void BtlSetExtendItemId();
}

// Battle set-up: ability lists, party set-up and member records
extern "C" {
// The learned-ability sets into the battle menu's lists: 0x02002020 := abilities of the
// first set - 1, 0x02003A80 := those of the second, 0x0200271E + n := n or 0xFF by bit n of
// the fourth, and the numbers 0-254 learned in the third through the data port from
// 0x0200261E, counted up in 0x02003A9A. A, X and Y not kept.
void BtlSetBuildAbilityLists();
// ItemIdScratch = item, 0x02002E75 = count byte, Y = work-area offset of the record's last
// byte: the item's battle record at Y - 4 to Y, emptied to (0xFF, 0, 0, 0, 0) when its
// count is 0. Y := Y - 5; X kept; A not.
void BtlSetStoreItemRecord();
// The party slots into the four party combatants (known magic first, then slot 3 to 0):
// character-to-slot map, presence mask 0x02003A8D and each member's values and lists.
// A and X not kept.
void BtlSetSetUpParty();
// X = party combatant: current and maximum HP and MP (at most 9999 and 999), status bytes
// and level from the character record, full HP and MP for the members in 0x020000B8.
// Flags restored; X kept.
void BtlSetLoadPartyMember();
}
