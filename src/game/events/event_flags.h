// The game's routines around the event flags (the flag store itself is store/event_flags.h).
#pragma once

#include <cstdint>

extern "C" {
// Party-membership bytes 0x02001EB4/0x02001EB5 := the character objects 0-15 of the
// current party.
void ObjMarkPartyMembers();
// 1 when (x, y) is one of the byte pairs of `list`, which ends with 0xFF, 0xFF.
int EvtFindMapPosition(const uint8_t* list, int x, int y);

// Game routines (registers in, registers out).
// Bits 0-3 of the leader byte := the leader's facing as one set bit, bit 4 := bit 7 of
// the held buttons (after a registered tap counts as that button). Leaves Y = the
// leader's record offset, X = its facing, A low = the new leader byte.
void EvtSyncLeaderFlags();
// A (16 bits) = flag number; bit 14 selects the port flags. Leaves A low = the flag's
// masked byte (high byte kept, less bit 14), zero and negative from that byte, Y = the
// byte offset and X = the bit.
void EvtTestFlagOrPortFlag();
}
