// The 16-byte action records that tell the battle display what an action looks like, and
// the party display block that the display reads.
#pragma once

#include <cstdint>

extern "C" {
// Clears the record being built, 0x020000A0-0x020000AF. X, Y, A and the status kept.
void BtlClearActionRecord();
// X = actor, target mask in 0x020000B8: fills the record's flag byte, actor slot and both
// target masks, adds the side bits to the targeting flags 0x020000BA and clears bit 4 of
// the battle flags 0x020000B0. X and Y kept; the status register restored.
void BtlSetActionRecordFlags();
// Appends the record to the battle action display queue at the next free offset. X, Y
// and the status register kept.
void BtlQueueActionRecord();
// Copies the party members' pools and status words into the party display block. Y and
// the status register kept.
void BtlCopyPartyDisplayValues();
}
