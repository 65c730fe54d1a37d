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

// The party's known magic into the four members' magic lists.
void BtlSetBuildMagicList();
// X = party combatant: the member's own magic list; usable spells and beast byte in
// 0x020000F6 and 0x020000F7.
void BtlSetPrepareMemberMagic();
// X = party combatant: the member's battle command list.
void BtlSetBuildCommandList();
}
