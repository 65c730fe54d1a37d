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

// Experience, level-ups and the learning of spells and abilities in a won battle's
// results. A routine that takes a character record has the record's offset from
// 0x02001600 in X (16 bits); the current learning table is the one whose address (bank
// 0x7E) is in the direct-page word 0x020000F4.
extern "C" {
// Adds the 24-bit share in 0x02002F35-0x02002F37 to the record's experience, which stops
// at 15 000 000. X and the flags kept.
void BtlSetAddExperience();
// Raises the level while the experience reaches the next one's requirement (never past
// 99), showing the message in 0x020000F2 (then cleared) before the first rise. X kept.
void BtlSetApplyLevelUps();
// One level more, with its HP and MP growth and the equipped beast's bonus. X, Y and the
// flags kept.
void BtlSetLevelUp();
// X = 2 x bonus number, Y = record offset: one level-up bonus on the gains in
// 0x020000FC-0x020000FF or on a stat of the record.
void BtlSetApplyBeastBonus();
// A (8 bits) = phantom beast number: X := A := the offset of its 11-byte teaching record.
void BtlSetBeastRecordOffset();

// A (8 bits) = character id: the current learning table := the character's. The flags
// and X, Y kept.
void BtlSetPointLearnTable();
// Advances the spells the record's six worn items teach. X kept.
void BtlSetLearnFromEquipment();
// A (8 bits) = phantom beast number: advances the spells it teaches. X kept.
void BtlSetLearnFromBeast();
// A (8 bits) = learning rate, Y = spell: advances the spell in the current table by the
// rate times the battle's magic points.
void BtlSetAdvanceSpell();
// Announces each spell of the current table learned in this battle, highest first, and
// marks it learned. Y kept.
void BtlSetAnnounceLearnedSpells();
// A = new level x 256 + character id: what that character learns by reaching the level.
// Y kept.
void BtlSetLearnAtLevel();
// A = level x 256, X = offset into the ability level bytes: A := the bit of the first of
// the entries from X that holds the level, 0 when none; zero flag from A.
void BtlSetFindLevelAbility();
}

// The battle's result messages.
extern "C" {
// A (8 bits) = battle message number, 255 none: shows the message through graphics
// command 4 (display script 2, message). X, Y and the flags kept; A not kept.
void BtlSetShowBattleMessage();
}
// Battle set-up: results and rewards. Translated routines on the emulated registers.
extern "C" {
// The rewards of a won battle while the battle screen is up: experience, magic points and
// learning, level-ups, abilities, one item reward and money, each announced by a battle
// message; in a wager battle only the prize. A, X and Y not kept; the status register kept.
void BtlSetShowResults();
// The item list entry at 0x02002E72-0x02002E76 goes into the battle item list (graphics
// commands 5 and 10). A not kept.
void BtlSetQueueRewardItem();
}

// The item reward steps of the results (the monster ids as the bestiary count left them).
// The prize of a wager battle, counted for the battle-count achievement.
void BtlSetGivePrize();
// The fixed item of a formation listed for one; false when the formation has none.
bool BtlSetGiveFormationReward();
// The items the defeated monsters drop, one draw per defeated monster.
void BtlSetGiveMonsterDrops();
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
}
// ---- Battle set-up: outcome check, write-back and close-out -------------------------------
extern "C" {
// Monster slots 5 down to 0 whose id is below 256: the id's bit set in the 256-bit list at
// 0x02001D2C. X not kept.
void BtlSetRecordFormationMonsters();
// X = combatant: its four status bytes cleared. X kept.
void BtlSetClearStatus();
// The battle's outcome into the game state: the party's statuses, HP and MP into the
// character records (leavers out of the party), the battle item list into the inventory,
// the wagered item taken, the tracked HP and the event bytes back, the formation seen.
// A, X and Y not kept.
void BtlSetWriteBackResults();
// X = party slot offset: the slot's character leaves every party. X kept.
void BtlSetRemoveFromParty();
// Brings the display to rest, hands held items back to the item list and equipment
// changes to the records. A, X and Y not kept.
void BtlSetCloseOutBattle();
// A = the loss message, 0xFF none: marks the loss, closes the battle out, shows it.
void BtlSetEndBattleLost();
}
