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

// Battle set-up: results and rewards. Translated routines on the emulated registers.
extern "C" {
// The rewards of a won battle while the battle screen is up: experience, magic points and
// learning, level-ups, abilities, one item reward and money, each announced by a battle
// message; in a wager battle only the prize. A, X and Y not kept; the status register kept.
void BtlSetShowResults();
// A (8-bit) = battle message number, 255 none: shows the message through graphics command
// 4 (display script 2, message). X, Y and the status register kept; A not kept.
void BtlSetShowBattleMessage();
// The item list entry at 0x02002E72-0x02002E76 goes into the battle item list (graphics
// commands 5 and 10). A not kept.
void BtlSetQueueRewardItem();

// Built beside the results.
// Brings the battle display to rest and hands reserved items and changed equipment back.
void BtlSetCloseOutBattle();
// X = record offset: the share in 0x02002F35-0x02002F37 added to the experience, capped.
void BtlSetAddExperience();
// X = record offset, 0x020000F2 = message of the first level-up: as many levels as the
// experience allows.
void BtlSetApplyLevelUps();
// A = character id: 0x020000F4 := the address of the character's spell-learning table.
void BtlSetPointLearnTable();
// X = record offset: the spells of the six worn items advance.
void BtlSetLearnFromEquipment();
// A = phantom beast: its five spells advance.
void BtlSetLearnFromBeast();
// Announces the spells of the current table learned in this battle.
void BtlSetAnnounceLearnedSpells();
}

// The item reward steps of the results (the monster ids as the bestiary count left them).
// The prize of a wager battle, counted for the battle-count achievement.
void BtlSetGivePrize();
// The fixed item of a formation listed for one; false when the formation has none.
bool BtlSetGiveFormationReward();
// The items the defeated monsters drop, one draw per defeated monster.
void BtlSetGiveMonsterDrops();
