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

// Battle set-up: party slots, arrangement and start gauges, and the set-up steps of the
// party and its lists that the set-up runs.
extern "C" {
// Fills the four party slot words (0x02003ED8 + X) from the active party, the lone fighter
// or the chained battle's line-up, places the formation's special party record on top and
// gives each occupied slot its presence, row bit, character bit, record offset and display
// record. Flags kept; A, X and Y not.
void BtlSetAssignPartySlots();
// Y = character record number: Y := 37 x Y (the record offset, 16 bits), A.lo := the
// record's character id. X and the carry kept.
void BtlSetReadCharacterId();
// The arrangement applied to the party: row bits flipped (from behind) or cleared
// (surrounded), or the first-strike roll; then the row bits into the display records.
void BtlSetApplyArrangement();
// X = 2 x arrangement code: that arrangement's effect (codes above 3 act as code 0).
void BtlSetArrangementEffects();
// Every combatant's start gauge (0x02003219 + X) from a random position, the arrangement,
// the first strike and its speed. Flags kept.
void BtlSetRollStartGauges();
// A (16 bits) = mask: X := the number of its highest set bit (0 for 0 and 1), carry := the
// last bit shifted out, A := 0. Y kept.
void BtlSetHighestBitNumber();

// The party members' battle records and lists, the battle item list, the ability lists.
void BtlSetSetUpParty();
void BtlSetBuildItemList();
void BtlSetBuildAbilityLists();
}
