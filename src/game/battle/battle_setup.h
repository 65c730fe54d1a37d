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
