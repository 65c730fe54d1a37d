// Battle set-up and the game rules the field uses.
#pragma once

extern "C" {
// Game routine: runs the optimum-equipment pick for the party slot whose character id
// (among the bytes 0x02000069-0x0200006C) is in work RAM 0x02000201.
void BtlSetPickOptimumEquipment();
}

extern "C" {
// Copies the party's turn gauges, meter display bytes and timer bytes for the battle display.
void BtlSetPublishPartyGauges();
}
