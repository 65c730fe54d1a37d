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
// The rewards of a won battle. A, X and Y not kept; the status register restored.
void BtlSetShowResults();
// A (8 bits) = battle message number, 255 none: shows it. X, Y and the status register kept.
void BtlSetShowBattleMessage();
}
